/*
 * Free space is asked of one replaceable back-end shared by the whole process. Both back-ends
 * check that the folder exists before giving figures, and a default StorageDescription, invalid
 * with zero bytes, stands for no answer.
 */
#include "platform/desktop/storage_info.h"

#include <QFileInfo>
#include <QStorageInfo>

namespace {

class QtStorageBackend : public StorageInfoBackend {
  public:
    StorageDescription volumeOf(const QString& folder) const override {
        if (!QFileInfo(folder).isDir())
            return {};
        const QStorageInfo storage(folder);
        if (!storage.isValid() || !storage.isReady())
            return {};
        return {true, storage.bytesAvailable()};
    }
};

std::unique_ptr<StorageInfoBackend>& backend() {
    static std::unique_ptr<StorageInfoBackend> instance = std::make_unique<QtStorageBackend>();
    return instance;
}

}  // namespace

StorageDescription StorageInfo::volumeOf(const QString& folder) {
    return backend()->volumeOf(folder);
}

void StorageInfo::setBackend(std::unique_ptr<StorageInfoBackend> replacement) {
    backend() = replacement ? std::move(replacement) : std::make_unique<QtStorageBackend>();
}

StorageDescription TestStorageBackend::volumeOf(const QString& folder) const {
    // The folder is looked up on the real disk even here; only the byte count is made up.
    if (!QFileInfo(folder).isDir())
        return {};
    return {true, m_bytesAvailable};
}
