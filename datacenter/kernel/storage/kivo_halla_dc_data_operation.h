// KIVO::KivoHallaDCDataOperation: the library's local key-value database. It
// owns the database wrapper and runs every access on its own task "ldc", so
// leveldb is touched by one thread only; result functions run on "ldc" and
// must hand further work to their own task.
//
// AddData and SyncReadData block until their job ran (inline when called on
// "ldc"); before the first Init, while "ldc" does not run, they answer
// false / not found at once. A later Init with another path reopens the
// database there. Values are logged by length only.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "base/task/kivo_queue_runner.h"

class CKIVOTaskBase;

namespace KIVO {

class KivoHallaDataBaseOperation;

class KivoHallaDCDataOperation {
  public:
    using ReadCallback = std::function<void(bool found, const std::string& value)>;
    using UserReadCallback = std::function<void(bool ok,
                                                const std::string& sessionId,
                                                const std::string& account,
                                                const std::string& userInfo)>;

    KivoHallaDCDataOperation();
    ~KivoHallaDCDataOperation();
    KivoHallaDCDataOperation(const KivoHallaDCDataOperation&) = delete;
    KivoHallaDCDataOperation& operator=(const KivoHallaDCDataOperation&) = delete;

    // Starts "ldc" when needed and queues the opening; returns at once.
    void Init(const std::string& appName, const std::string& dbPath);
    void UnInit();
    bool IsInited();

    bool AddData(const std::string& key, const std::string& value, const std::string& tag);
    void ReadData(const ReadCallback& fn, const std::string& key);
    void ReadData(const UserReadCallback& fn,
                  const std::string& sessionIdKey,
                  const std::string& accountKey,
                  const std::string& userInfoKey);
    void SyncReadData(const ReadCallback& fn, const std::string& key);

    // For tests: the task the jobs run on.
    CKIVOTaskBase* GetTask() const { return task_; }

  private:
    bool TaskRunning() const;

    std::recursive_mutex mutex_;
    bool inited_ = false;
    std::string app_name_;
    // Touched on "ldc" only (and by the destructor once "ldc" stopped).
    std::unique_ptr<KivoHallaDataBaseOperation> db_;
    std::string db_path_;
    UTILS::CKivoQueueRunner runner_;
    CKIVOTaskBase* task_;
};

}  // namespace KIVO
