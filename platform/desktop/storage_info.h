// The volume that holds a folder: whether it can be read and how many bytes
// are free for the user. The answers come from a back-end: Qt's storage
// information by default, or a test back-end whose figures the test sets.
// A folder that does not exist has no valid volume. Any thread for the Qt
// back-end; set the back-end before other threads ask.
#pragma once

#include <memory>

#include <QString>

struct StorageDescription {
    bool valid = false;
    qint64 bytesAvailable = 0;
};

class StorageInfoBackend {
  public:
    virtual ~StorageInfoBackend() = default;
    virtual StorageDescription volumeOf(const QString& folder) const = 0;
};

class StorageInfo {
  public:
    static StorageDescription volumeOf(const QString& folder);
    // Null restores Qt's storage information.
    static void setBackend(std::unique_ptr<StorageInfoBackend> backend);
};

// Every folder lies on one volume with the figures the test sets; a folder
// that does not exist still has no valid volume.
class TestStorageBackend : public StorageInfoBackend {
  public:
    explicit TestStorageBackend(qint64 bytesAvailable) : m_bytesAvailable(bytesAvailable) {}
    StorageDescription volumeOf(const QString& folder) const override;

  private:
    qint64 m_bytesAvailable;
};
