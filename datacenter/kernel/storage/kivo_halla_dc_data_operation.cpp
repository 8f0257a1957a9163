#include "datacenter/kernel/storage/kivo_halla_dc_data_operation.h"

#include "base/task/kivo_task.h"
#include "datacenter/kernel/settings/dc_settings_log.h"
#include "datacenter/kernel/settings/kivo_halla_builtins.h"
#include "datacenter/kernel/storage/kivo_halla_database_operation.h"

namespace KIVO {

using Lock = std::lock_guard<std::recursive_mutex>;

KivoHallaDCDataOperation::KivoHallaDCDataOperation() : task_(new CKIVOTaskBase("ldc", 10, 1)) {}

KivoHallaDCDataOperation::~KivoHallaDCDataOperation() {
    task_->Stop();
    task_->Release();
    db_.reset();
}

bool KivoHallaDCDataOperation::TaskRunning() const {
    return task_->IsStarted();
}

void KivoHallaDCDataOperation::Init(const std::string& appName, const std::string& dbPath) {
    Lock lock(mutex_);
    if (inited_)
        return;
    if (!TaskRunning()) {
        DCS_INFO("%s, start data task", "Init");
        task_->Start();
    }
    runner_.run_job(
        [this, dbPath]() {
            if (db_ && db_path_ == dbPath)
                return;
            // Another environment names another database: reopen there.
            if (!db_)
                db_ = std::make_unique<KivoHallaDataBaseOperation>(Builtins()->db_store_key);
            db_path_ = dbPath;
            db_->OpenDB(dbPath);
        },
        task_);
    inited_ = true;
    app_name_ = appName;
    DCS_INFO("%s, over", "Init");
}

void KivoHallaDCDataOperation::UnInit() {
    Lock lock(mutex_);
    if (!inited_)
        return;
    inited_ = false;
    DCS_INFO("%s, over", "UnInit");
}

bool KivoHallaDCDataOperation::IsInited() {
    Lock lock(mutex_);
    return inited_;
}

bool KivoHallaDCDataOperation::AddData(const std::string& key,
                                       const std::string& value,
                                       const std::string& tag) {
    if (!TaskRunning()) {
        DCS_ERROR("invalid DB, abort");
        return false;
    }
    bool stored = false;
    runner_.sync_job(
        [&]() {
            if (!db_) {
                DCS_ERROR("invalid DB, abort");
                return;
            }
            stored = db_->AddData(key, value);
            DCS_INFO("%s: %u bytes to DB for key %s, result: %d", tag.c_str(),
                     static_cast<unsigned>(value.size()), key.c_str(), stored ? 1 : 0);
        },
        task_);
    return stored;
}

void KivoHallaDCDataOperation::ReadData(const ReadCallback& fn, const std::string& key) {
    auto job = [this, fn, key]() {
        std::string value;
        bool found = false;
        if (db_)
            found = db_->ReadData(key, value);
        else
            DCS_ERROR("invalid DB, abort");
        if (fn)
            fn(found, found ? value : std::string());
    };
    if (!TaskRunning()) {
        DCS_ERROR("invalid DB, abort");
        if (fn)
            fn(false, std::string());
        return;
    }
    runner_.run_job(job, task_);
}

void KivoHallaDCDataOperation::ReadData(const UserReadCallback& fn,
                                        const std::string& sessionIdKey,
                                        const std::string& accountKey,
                                        const std::string& userInfoKey) {
    if (!TaskRunning()) {
        DCS_ERROR("invalid DB, abort");
        if (fn)
            fn(false, std::string(), std::string(), std::string());
        return;
    }
    runner_.run_job(
        [this, fn, sessionIdKey, accountKey, userInfoKey]() {
            if (!db_) {
                DCS_ERROR("invalid DB, abort");
                if (fn)
                    fn(false, std::string(), std::string(), std::string());
                return;
            }
            std::string session, account, info;
            if (!db_->ReadData(sessionIdKey, session))
                DCS_ERROR("failed to read session id");
            if (!db_->ReadData(accountKey, account))
                DCS_ERROR("failed to read account");
            if (!db_->ReadData(userInfoKey, info))
                DCS_ERROR("failed to read userInfo");
            if (fn)
                fn(true, session, account, info);
        },
        task_);
}

void KivoHallaDCDataOperation::SyncReadData(const ReadCallback& fn, const std::string& key) {
    if (!TaskRunning()) {
        DCS_ERROR("invalid DB, abort");
        if (fn)
            fn(false, std::string());
        return;
    }
    runner_.sync_job(
        [&]() {
            std::string value;
            bool found = false;
            if (db_)
                found = db_->ReadData(key, value);
            else
                DCS_ERROR("invalid DB, abort");
            if (fn)
                fn(found, found ? value : std::string());
        },
        task_);
}

}  // namespace KIVO
