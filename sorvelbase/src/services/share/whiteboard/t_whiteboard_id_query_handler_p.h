// The ID query handler's tables and the slots that take the library's
// answers (queued). Main thread.
#pragma once

#include <QObject>
#include <QPair>
#include <QString>
#include <QVector>

#include "services/share/whiteboard/t_whiteboard_callback_table.h"
#include "services/share/whiteboard/t_whiteboard_id_query_handler.h"

namespace sorvel {
namespace services {

class TWhiteboardIDQueryHandlerPrivate : public QObject {
    Q_OBJECT

  public:
    explicit TWhiteboardIDQueryHandlerPrivate(TWhiteboardIDQueryHandler* handler) : q(handler) {}

    void onQuerySyncIdFromWhiteboardIdFinished(KIVOWHITEBOARDVIEW::KivoSeq seq,
                                               const QVector<QPair<quint64, QString>>& pairs);
    void onQueryWhiteboadIdFromSyncIdFinished(KIVOWHITEBOARDVIEW::KivoSeq seq,
                                              const QPair<quint64, QString>& pair);
    void onQueryFileIdUrlFinished(KIVOWHITEBOARDVIEW::KivoSeq seq,
                                  KIVOWHITEBOARDVIEW::KivoWhiteboardError error, const QString& url);

    TWhiteboardIDQueryHandler* q;
    TWhiteboardCallbackTable<WhiteboardQuerySyncIDCallBack> syncIdQueries;
    TWhiteboardCallbackTable<WhiteboardQueryWhiteboardIDCallBack> whiteboardIdQueries;
    TWhiteboardRequestCallbacks<WhiteboardQueryUrlSuccessCallBack> urlQueries;
};

}  // namespace services
}  // namespace sorvel
