// The room's whiteboards for the whiteboard library: lists the engine's
// synchronised whiteboards, creates plain and document whiteboards (one
// engine whiteboard per sheet of a spreadsheet), destroys them, follows
// other members' additions and removals, routes drawing notifications to
// the canvases and translates whiteboard IDs to sync IDs and back.
//
// Every request returns its number at once (KivoSeq, from the library's
// counter); the answer is a later signal carrying it, never emitted inside
// the call. The engine creates the one manager (whiteboardMananger()).
// Main thread.
#pragma once

#include <QObject>
#include <QPair>
#include <QString>
#include <QVector>

#include "engine/kivo_whiteboard_error.h"
#include "kivo_whiteboard_global.h"
#include "manager/kivo_whiteboard_create_config.h"
#include "service/whiteboard/kivo_whiteboard_service.h"

namespace KIVOWHITEBOARDVIEW {

class KivoWhiteboardManagerPrivate;
class KivoWhiteboardModel;

class KIVOWHITEBOARDVIEW_EXPORT KivoWhiteboardManager : public QObject {
    Q_OBJECT
  public:
    explicit KivoWhiteboardManager(QObject* parent = nullptr);
    ~KivoWhiteboardManager() override;

    KivoSeq queryWhiteboardList();
    KivoSeq createWhiteboard(const KivoWhiteboardCreateConfig& config);
    // 0 (nothing sent) when no published model has that ID.
    KivoSeq destroyWhiteboard(quint64 whiteboardId);
    // Valid while the model is published (in the room's table).
    KivoWhiteboardModel* whiteboardModel(quint64 whiteboardId);
    // The sync IDs of a whiteboard (one sheet's, or every sheet's for an
    // empty name); answered once the model is published, an unknown sheet
    // empty, an unpublished model empty after the query time-out.
    KivoSeq querySyncIdFromWhiteboardId(quint64 whiteboardId, const QString& sheetName);
    KivoSeq queryWhiteboardIdFromSyncId(quint64 syncId);

  signals:
    void queryWhiteboardListFinished(KIVOWHITEBOARDVIEW::KivoSeq seq,
                                     const QVector<quint64>& whiteboardIdList);
    void createWhiteboardFinished(KIVOWHITEBOARDVIEW::KivoSeq seq,
                                  KIVOWHITEBOARDVIEW::KivoWhiteboardError errorCode,
                                  qulonglong whiteboardId);
    void destroyWhiteboardFinished(KIVOWHITEBOARDVIEW::KivoSeq seq,
                                   KIVOWHITEBOARDVIEW::KivoWhiteboardError errorCode,
                                   qulonglong whiteboardId);
    void errorOccurred(KIVOWHITEBOARDVIEW::KivoWhiteboardError errorCode);
    void whiteboardAddedFromRemote(qulonglong whiteboardId);
    void whiteboardRemovedFromRemote(qulonglong whiteboardId);
    // Pairs of (sync ID, sheet name).
    void querySyncIdFromWhiteboardIdFinished(KIVOWHITEBOARDVIEW::KivoSeq seq,
                                             const QVector<QPair<quint64, QString>>& syncIds);
    // (whiteboard ID, sheet name); (0, "") when none was found in time.
    void queryWhiteboadIdFromSyncIdFinished(KIVOWHITEBOARDVIEW::KivoSeq seq,
                                            const QPair<quint64, QString>& whiteboardId);

  private:
    friend class KivoWhiteboardManagerPrivate;
    KivoWhiteboardManagerPrivate* d;
};

}  // namespace KIVOWHITEBOARDVIEW
