// Once-only, process-wide instances of the connection layer's shared objects.
//
// Get creates the object on its first call (under std::call_once, from any
// thread) and returns a copy of the process-global pointer. An atexit handler
// drops that global reference at process exit; the object itself lives on
// until the last copy held elsewhere is released. From then on Get returns
// null: code that may run during exit checks the result.
#pragma once

#include <cstdlib>
#include <memory>
#include <mutex>

namespace KIVO {
namespace CONNECTION {

template <class T>
class KivoProcessSingleton {
  public:
    static std::shared_ptr<T> Get() {
        std::call_once(Once(), [] {
            std::atomic_store(&Slot(), std::shared_ptr<T>(new T()));
            std::atexit(&Reset);
        });
        return std::atomic_load(&Slot());
    }

  private:
    static void Reset() { std::atomic_store(&Slot(), std::shared_ptr<T>()); }
    static std::once_flag& Once() {
        static std::once_flag once;
        return once;
    }
    // Never destroyed, so threads still running at exit read a valid (empty) slot.
    static std::shared_ptr<T>& Slot() {
        static auto* slot = new std::shared_ptr<T>();
        return *slot;
    }
};

}  // namespace CONNECTION
}  // namespace KIVO
