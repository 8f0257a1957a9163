// KivoSingleton<T>: one object of T for the process, created on the first
// CreateInstance() (thread-safe function-local static) and never deleted,
// since the engine library's threads may call into it until the process ends.
#pragma once

namespace KIVO {
namespace STRATA {

template <typename T>
class KivoSingleton {
  public:
    static T* CreateInstance() {
        static T* const instance = new T();
        return instance;
    }

    KivoSingleton() = delete;
};

}  // namespace STRATA
}  // namespace KIVO
