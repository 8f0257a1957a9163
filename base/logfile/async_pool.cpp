#include "base/logfile/async_pool.h"

#include <atomic>
#include <thread>

#include <spdlog/details/thread_pool.h>

namespace klogger {
namespace {

struct pool_owner {
    std::shared_ptr<spdlog::details::thread_pool> pool;
    std::atomic<std::thread::id> worker{};
};

// Deletes the logger, then lets go of the pool off the worker thread.
class owning_deleter {
  public:
    explicit owning_deleter(std::shared_ptr<pool_owner> owner) : owner_(std::move(owner)) {}

    void operator()(spdlog::async_logger* logger) {
        delete logger;
        std::shared_ptr<pool_owner> owner = std::move(owner_);
        if (owner && owner->worker.load() == std::this_thread::get_id()) {
            std::thread([owner = std::move(owner)]() mutable { owner.reset(); }).detach();
        }
    }

  private:
    std::shared_ptr<pool_owner> owner_;
};

}  // namespace

std::shared_ptr<spdlog::async_logger> make_async_logger_with_pool(std::string logger_name,
                                                                  spdlog::sink_ptr sink,
                                                                  std::size_t queue_size) {
    auto owner = std::make_shared<pool_owner>();
    // The pool lives inside the owner and joins its worker before the owner
    // is freed, so the worker may use the plain pointer.
    pool_owner* raw = owner.get();
    owner->pool = std::make_shared<spdlog::details::thread_pool>(
        queue_size, 1, [raw] { raw->worker.store(std::this_thread::get_id()); });
    auto* logger = new spdlog::async_logger(std::move(logger_name), std::move(sink), owner->pool,
                                            spdlog::async_overflow_policy::block);
    return std::shared_ptr<spdlog::async_logger>(logger, owning_deleter(std::move(owner)));
}

}  // namespace klogger
