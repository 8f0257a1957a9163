// What the sharing area's page managers share: the room's watermark switch,
// whether a share is the local member's own, and the zoomable video page of
// a screen share or auxiliary camera as its manager holds it. Services are
// looked up at each call. Main thread only.
#pragma once

#include <functional>

#include <QPointer>
#include <QSharedPointer>
#include <QString>

#include "common/models/share_model.h"

class KivoVideoSourceModel;
class QObject;
class QWidget;

namespace sorvel {
namespace inroom {
namespace ui {
class TScreenShareZoomAbilityPage;
class TSharingVideoPage;
}  // namespace ui

namespace mgr {

// Off without the room-entrance service.
bool roomWatermarkSwitch();
// False for a null share, without the member-list service or its current
// member, and for a share without creator.
bool createdByCurrentMember(const TShareModelSharedPointer& share);
// Whether the local member may close the share for the whole room: its
// creator, the host or an assistant host. False where the above is false.
bool closableByCurrentMember(const TShareModelSharedPointer& share);

// A zoom page around a video page of the share's source, fitted whole on
// "#1f2022", with a waiting label over the background naming the source.
// The zoom page has no parent and belongs to the widget tree it is placed
// in; once that deletes it (or the video page closed itself) the holder
// reads null, and every operation but create is a no-op.
class TSharingZoomPageHolder {
  public:
    // `waitingFormat` (one placeholder, for the source's name) is read at
    // each use, so it follows the language.
    TSharingZoomPageHolder(const QString* waitingFormat, bool videoDeleteOnClose);

    // Builds the pages once: `scaleChanged` (run in `context`) hears every
    // scale, from the first 1.0 on. Later calls return the zoom page.
    QWidget* create(const QSharedPointer<KivoVideoSourceModel>& source,
                    bool watermark,
                    const QObject* context,
                    std::function<void(double)> scaleChanged);
    ui::TScreenShareZoomAbilityPage* zoomPage() const;

    void setWatermark(const QString& text);
    void setScaleFactor(double factor);
    // 1 without a page.
    double scaleFactor() const;
    void enableVideoRender(bool on);
    // Takes `source` (a null one keeps the shown one and its text); the
    // local member's own share shows only the background.
    void update(const QSharedPointer<KivoVideoSourceModel>& source, bool ownShare);

  private:
    const QString* m_waitingFormat;
    bool m_videoDeleteOnClose;
    QPointer<ui::TScreenShareZoomAbilityPage> m_zoomPage;
    QPointer<ui::TSharingVideoPage> m_videoPage;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
