// The whiteboard handler's state and the slots that take the library's
// answers. Main thread.
#pragma once

#include <QMetaObject>
#include <QObject>
#include <QVector>

#include "engine/kivo_whiteboard_error.h"
#include "manager/kivo_whiteboard_create_config.h"
#include "services/share/whiteboard/t_whiteboard_callback_table.h"
#include "services/share/whiteboard/t_whiteboard_handler.h"

namespace sorvel {
namespace services {

// Readiness climbs in two steps, engineReady and then handlerReady, and falls back only in uninit.
// The public class reads and resets these fields directly, so a new piece of state here needs its
// reset there too.
class TWhiteboardHandlerPrivate : public QObject {
    Q_OBJECT

  public:
    explicit TWhiteboardHandlerPrivate(TWhiteboardHandler* handler) : q(handler) {}

    void connectWhiteboard();
    void disconnectWhiteboard();
    void queryWhiteboardList();
    bool create(const KIVOWHITEBOARDVIEW::KivoWhiteboardCreateConfig& config,
                const QPointer<QObject>& caller, const WhiteboardSuccessCallBack& success,
                const WhiteboardFailCallBack& fail);

    void onInitFinished(KIVOWHITEBOARDVIEW::KivoWhiteboardError error);
    void onQueryWhiteboardListFinished(KIVOWHITEBOARDVIEW::KivoSeq seq, const QVector<quint64>& ids);
    void onCreateWhiteboardFinished(KIVOWHITEBOARDVIEW::KivoSeq seq,
                                    KIVOWHITEBOARDVIEW::KivoWhiteboardError error,
                                    qulonglong whiteboardId);
    void onDestroyWhiteboardFinished(KIVOWHITEBOARDVIEW::KivoSeq seq,
                                     KIVOWHITEBOARDVIEW::KivoWhiteboardError error,
                                     qulonglong whiteboardId);
    void onWhiteboardErrorOccurred(KIVOWHITEBOARDVIEW::KivoWhiteboardError error);

    // Not owned: the handler holds this object through a unique_ptr and so outlives it.
    TWhiteboardHandler* q;
    // Survives a failed init, so that a later successful one sends the query.
    bool listRefreshPending = false;
    bool engineReady = false;
    bool handlerReady = false;
    // Holds creations and destructions alike until their answers arrive.
    TWhiteboardRequestCallbacks<WhiteboardSuccessCallBack> callbacks;
    // Kept so that exactly these connections can be cut before a new init makes them again.
    QVector<QMetaObject::Connection> managerConnections;
    QMetaObject::Connection engineConnection;
};

}  // namespace services
}  // namespace sorvel
