#include "services/share/whiteboard/t_whiteboard_id_query_handler.h"

#include "common/log/log_stream.h"
#include "engine/kivo_whiteboard_view_engine.h"
#include "manager/kivo_whiteboard_manager.h"
#include "service/docs/kivo_file_manager_extend.h"
#include "services/share/whiteboard/t_whiteboard_id_query_handler_p.h"

namespace sorvel {
namespace services {

using namespace KIVOWHITEBOARDVIEW;

namespace {

KivoWhiteboardManager* manager() {
    return KivoWhiteboardViewEngine::instance()->whiteboardMananger();
}

}  // namespace

TWhiteboardIDQueryHandler::TWhiteboardIDQueryHandler(QObject* parent)
    : QObject(parent), d(std::make_unique<TWhiteboardIDQueryHandlerPrivate>(this)) {
    HALLA_INFO << "ENTRY";
    // Queued: a caller records the accepted request before any answer runs.
    connect(manager(), &KivoWhiteboardManager::queryWhiteboadIdFromSyncIdFinished, d.get(),
            &TWhiteboardIDQueryHandlerPrivate::onQueryWhiteboadIdFromSyncIdFinished,
            Qt::QueuedConnection);
    connect(manager(), &KivoWhiteboardManager::querySyncIdFromWhiteboardIdFinished, d.get(),
            &TWhiteboardIDQueryHandlerPrivate::onQuerySyncIdFromWhiteboardIdFinished,
            Qt::QueuedConnection);
    connect(KivoFileManagerExtend::global(), &KivoFileManagerExtend::queryFileIdUrlFinished,
            d.get(), &TWhiteboardIDQueryHandlerPrivate::onQueryFileIdUrlFinished,
            Qt::QueuedConnection);
}

// The private part is the receiver: its connections go with it.
TWhiteboardIDQueryHandler::~TWhiteboardIDQueryHandler() {
    HALLA_INFO << "ENTRY";
}

bool TWhiteboardIDQueryHandler::querySyncIdFromSDKId(quint64 whiteboardId,
                                                     const QString& sheetName,
                                                     const QPointer<QObject>& caller,
                                                     const WhiteboardQuerySyncIDCallBack& callback) {
    const KivoSeq seq = manager()->querySyncIdFromWhiteboardId(whiteboardId, sheetName);
    if (seq == 0)
        return false;
    d->syncIdQueries.store(seq, caller, callback);
    return true;
}

bool TWhiteboardIDQueryHandler::querySDKIdFromSyncId(
    quint64 syncId, const QPointer<QObject>& caller,
    const WhiteboardQueryWhiteboardIDCallBack& callback) {
    const KivoSeq seq = manager()->queryWhiteboardIdFromSyncId(syncId);
    if (seq == 0)
        return false;
    HALLA_INFO << "sync id:" << syncId << ", seq:" << seq;
    d->whiteboardIdQueries.store(seq, caller, callback);
    return true;
}

bool TWhiteboardIDQueryHandler::queryFileIdUrl(const QString& fileId,
                                               const QPointer<QObject>& caller,
                                               const WhiteboardQueryUrlSuccessCallBack& success,
                                               const WhiteboardQueryUrlFailCallBack& fail) {
    const KivoSeq seq = KivoFileManagerExtend::global()->queryFileIdUrl(fileId);
    if (!d->urlQueries.keep(seq, caller, success, fail))
        return false;
    HALLA_INFO << "file id:" << fileId << ", seq:" << seq;
    return true;
}

void TWhiteboardIDQueryHandlerPrivate::onQuerySyncIdFromWhiteboardIdFinished(
    KivoSeq seq, const QVector<QPair<quint64, QString>>& pairs) {
    QVector<quint64> ids;
    ids.reserve(pairs.size());
    for (const QPair<quint64, QString>& pair : pairs)
        ids.append(pair.first);
    syncIdQueries.answer(seq, "SUCCESS", ids);
}

void TWhiteboardIDQueryHandlerPrivate::onQueryWhiteboadIdFromSyncIdFinished(
    KivoSeq seq, const QPair<quint64, QString>& pair) {
    whiteboardIdQueries.answer(seq, "SUCCESS", pair.first, pair.second);
}

void TWhiteboardIDQueryHandlerPrivate::onQueryFileIdUrlFinished(KivoSeq seq,
                                                                KivoWhiteboardError error,
                                                                const QString& url) {
    urlQueries.answer(seq, error, url);
}

}  // namespace services
}  // namespace sorvel
