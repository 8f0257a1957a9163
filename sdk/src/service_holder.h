// The owner of one facade service singleton (one per class), created by
// init and deleted by uninit. Main thread.
#pragma once

#include <memory>

namespace kivo_halla {

template <typename T>
struct ServiceDeleter {
    void operator()(T* service) const { delete service; }
};

// reset: deletes the service and answers null. Otherwise creates it when
// absent and `create` is set; answers the service, possibly null.
template <typename T>
T* holdService(bool create, bool reset) {
    static std::unique_ptr<T, ServiceDeleter<T>> owner;
    if (reset) {
        owner.reset();
        return nullptr;
    }
    if (!owner && create)
        owner.reset(new T);
    return owner.get();
}

}  // namespace kivo_halla
