/*
 * Forwards the public calls to the private object, which keeps the state and emits this object's
 * signals.
 */
#include "manager/kivo_whiteboard_manager.h"

#include "manager/kivo_whiteboard_manager_p.h"

namespace KIVOWHITEBOARDVIEW {

KivoWhiteboardManager::KivoWhiteboardManager(QObject* parent)
    : QObject(parent), d(new KivoWhiteboardManagerPrivate(this)) {}

// The private object is a QObject without a parent, so nothing else would delete it.
KivoWhiteboardManager::~KivoWhiteboardManager() {
    delete d;
}

KivoSeq KivoWhiteboardManager::queryWhiteboardList() {
    return d->queryWhiteboardList();
}

KivoSeq KivoWhiteboardManager::createWhiteboard(const KivoWhiteboardCreateConfig& config) {
    return d->createWhiteboard(config);
}

KivoSeq KivoWhiteboardManager::destroyWhiteboard(quint64 whiteboardId) {
    return d->destroyWhiteboard(whiteboardId);
}

KivoWhiteboardModel* KivoWhiteboardManager::whiteboardModel(quint64 whiteboardId) {
    return d->whiteboardModel(whiteboardId);
}

// Both ID queries share one queue; the flag gives the direction, true meaning that the ID passed
// is a whiteboard ID.
KivoSeq KivoWhiteboardManager::querySyncIdFromWhiteboardId(quint64 whiteboardId,
                                                           const QString& sheetName) {
    return d->queueIdQuery(true, whiteboardId, sheetName);
}

KivoSeq KivoWhiteboardManager::queryWhiteboardIdFromSyncId(quint64 syncId) {
    return d->queueIdQuery(false, syncId, QString());
}

}  // namespace KIVOWHITEBOARDVIEW
