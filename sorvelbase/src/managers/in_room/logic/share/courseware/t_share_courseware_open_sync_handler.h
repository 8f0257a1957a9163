// Shows the sharer of a document how many of the other members have opened
// it: a tip over the sharing area with "<opened> / <expected>", closed with a
// one-line tooltip once all have; and reports, once per share model, that
// this client has opened the current share (the report feeds the sharer's
// count through the share's creator). One per courseware manager, driven by
// it: init on entering the room, updateShareModel for each new current
// share, the view model's load signal, updateOpenSyncState for each member
// that reported opening a share. The counts per share ID live as long as
// the handler. Main thread.
#pragma once

#include <memory>

#include <QObject>
#include <QRectF>
#include <QString>

#include "common/models/share_model.h"
#include "engine/kivo_whiteboard_error.h"

class QGraphicsScene;

namespace sorvel {
namespace inroom {
namespace mgr {

class TShareCoursewareOpenSyncHandlerPrivate;

class TShareCoursewareOpenSyncHandler : public QObject {
    Q_OBJECT

  public:
    explicit TShareCoursewareOpenSyncHandler(QObject* parent = nullptr);
    ~TShareCoursewareOpenSyncHandler() override;

    // Creates the hidden tip; outside large rooms follows the member count
    // and the tip's close button.
    void init();
    // The room's new current share (null for none). True while the tip is
    // shown for it or nothing is shared.
    bool updateShareModel(TShareModelSharedPointer model);
    void hide();
    void show();
    void updateScene(QGraphicsScene* scene);
    void updateViewGeometry(const QRectF& rect);
    // A member (user ID) reported opening the share of that ID.
    void updateOpenSyncState(const QString& shareID, const QString& userID);

    // For tests: the tip, null before init.
    QWidget* tip() const;

  public slots:
    // Reports the current share as opened when it is still new to this
    // client and the load succeeded; a failed load keeps it new.
    void onFileLoadFinished(quint64 whiteboardId, KIVOWHITEBOARDVIEW::KivoWhiteboardError error);

  private:
    friend class TShareCoursewareOpenSyncHandlerPrivate;
    std::unique_ptr<TShareCoursewareOpenSyncHandlerPrivate> d;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
