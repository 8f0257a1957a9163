/*
 * Each operation first appends a line to calls, so refused requests are on record too. It then
 * either refuses or makes a new reply double, which the manager owns as its QObject parent and
 * also lists through a QPointer. No reply emits anything here; the test picks one from the lists
 * and drives it.
 */
#include "support/file_manager_double.h"

#include "entry/installed_neighbours.h"

namespace sorvel_test {

KIVOWHITEBOARDVIEW::KivoFileUploadReply* FileManagerDouble::upload(
    const QString& path,
    KIVOWHITEBOARDVIEW::DocsRenderType renderType,
    const QString& password) {
    // The password adds its own leading space, so a call without one leaves no trailing blank:
    // "upload a.pdf 1", but "upload a.pdf 1 x" with password x.
    calls << QStringLiteral("upload %1 %2%3")
                 .arg(path)
                 .arg(static_cast<int>(renderType))
                 .arg(password.isEmpty() ? QString() : QStringLiteral(" ") + password);
    if (refuse)
        return nullptr;
    auto* reply = new UploadReplyDouble(this);
    uploads << reply;
    return reply;
}

KIVOWHITEBOARDVIEW::KivoFileCacheReply* FileManagerDouble::cacheFile(const QString& fileId,
                                                                     const QString&) {
    calls << QStringLiteral("cache ") + fileId;
    if (refuse)
        return nullptr;
    auto* reply = new CacheReplyDouble(this);
    caches << reply;
    return reply;
}

KIVOWHITEBOARDVIEW::KivoSeq FileManagerDouble::queryCacheIsExist(const QString& fileId,
                                                                 const QString&) {
    calls << QStringLiteral("query ") + fileId;
    // Incremented before it is returned, so the first accepted query gets 1 and 0 stays the mark
    // of a refusal, which uses up no number.
    return refuse ? 0 : ++lastSeq;
}

KIVOWHITEBOARDVIEW::KivoFileSaveAsReply* FileManagerDouble::saveAsFile(const QString& fileId,
                                                                       const QString& localPath,
                                                                       const QString&) {
    calls << QStringLiteral("saveAs %1 %2").arg(fileId, localPath);
    if (refuse)
        return nullptr;
    auto* reply = new SaveAsReplyDouble(this);
    saves << reply;
    return reply;
}

FileManagerInstall::FileManagerInstall(KIVOWHITEBOARDVIEW::KivoFileManager* manager)
    : m_neighbours(manager) {
    // The body runs once m_neighbours is built, and the destructor uninstalls it before that
    // member goes.
    installed_neighbours::install(&m_neighbours);
}

FileManagerInstall::~FileManagerInstall() {
    installed_neighbours::uninstall(&m_neighbours);
}

}  // namespace sorvel_test
