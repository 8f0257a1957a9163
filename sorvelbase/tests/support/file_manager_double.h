// A whiteboard file manager whose replies the test drives: it records each
// call, hands out replies the test can make emit, and is installed as the
// entry's neighbour while a FileManagerInstall lives. Main thread.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "entry/entry_neighbours.h"
#include "service/docs/kivo_file_manager.h"

namespace sorvel_test {

// A result code as the file manager's signals carry it.
inline KIVOWHITEBOARDVIEW::KivoWhiteboardError wbError(int code) {
    return static_cast<KIVOWHITEBOARDVIEW::KivoWhiteboardError>(code);
}

class UploadReplyDouble : public KIVOWHITEBOARDVIEW::KivoFileUploadReply {
    Q_OBJECT
  public:
    using KivoFileUploadReply::KivoFileUploadReply;
    void cancel() override { ++cancels; }
    int cancels = 0;
};

class CacheReplyDouble : public KIVOWHITEBOARDVIEW::KivoFileCacheReply {
    Q_OBJECT
  public:
    using KivoFileCacheReply::KivoFileCacheReply;
    void cancel() override { ++cancels; }
    int cancels = 0;
};

class SaveAsReplyDouble : public KIVOWHITEBOARDVIEW::KivoFileSaveAsReply {
    Q_OBJECT
  public:
    using KivoFileSaveAsReply::KivoFileSaveAsReply;
};

class FileManagerDouble : public KIVOWHITEBOARDVIEW::KivoFileManager {
    Q_OBJECT
  public:
    // "upload <path> <render type>", "cache <id>", "query <id>",
    // "saveAs <id> <path>".
    QStringList calls;
    // While set, every operation refuses (null reply, sequence number 0).
    bool refuse = false;
    QList<QPointer<UploadReplyDouble>> uploads;
    QList<QPointer<CacheReplyDouble>> caches;
    QList<QPointer<SaveAsReplyDouble>> saves;
    KIVOWHITEBOARDVIEW::KivoSeq lastSeq = 0;

    KIVOWHITEBOARDVIEW::KivoFileUploadReply* upload(const QString& path,
                                                    KIVOWHITEBOARDVIEW::DocsRenderType renderType,
                                                    const QString& password) override;
    KIVOWHITEBOARDVIEW::KivoFileCacheReply* cacheFile(const QString& fileId,
                                                      const QString& authKey) override;
    KIVOWHITEBOARDVIEW::KivoSeq queryCacheIsExist(const QString& fileId,
                                                  const QString& authKey) override;
    KIVOWHITEBOARDVIEW::KivoFileSaveAsReply* saveAsFile(const QString& fileId,
                                                        const QString& localPath,
                                                        const QString& authKey) override;
};

// The neighbours that answer `manager` (null: none).
class FileManagerNeighbours : public KivoEntryNeighbours {
  public:
    explicit FileManagerNeighbours(KIVOWHITEBOARDVIEW::KivoFileManager* manager)
        : m_manager(manager) {}
    KIVOWHITEBOARDVIEW::KivoFileManager* whiteboardFileManager() override { return m_manager; }

  private:
    KIVOWHITEBOARDVIEW::KivoFileManager* m_manager;
};

// Installs FileManagerNeighbours for its lifetime.
class FileManagerInstall {
  public:
    explicit FileManagerInstall(KIVOWHITEBOARDVIEW::KivoFileManager* manager);
    ~FileManagerInstall();
    FileManagerInstall(const FileManagerInstall&) = delete;
    FileManagerInstall& operator=(const FileManagerInstall&) = delete;

  private:
    FileManagerNeighbours m_neighbours;
};

}  // namespace sorvel_test
