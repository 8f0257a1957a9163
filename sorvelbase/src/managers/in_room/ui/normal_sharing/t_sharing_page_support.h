// What the sharing area's page managers share: the room's watermark switch,
// whether a share is the local member's own, and the zoomable video page of
// a screen share or auxiliary camera. Services are looked up at each call.
// Main thread only.
#pragma once

#include <QSharedPointer>
#include <QString>

#include "common/models/share_model.h"

class KivoVideoSourceModel;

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

// A zoom page around a video page of `source` (null: none yet), fitted
// whole on "#1f2022", with the waiting label over the background naming the
// source after `waitingFormat`. The video page is the zoom page's; the zoom
// page has no parent, and its scale is left for the caller to set once it
// listens.
struct SharingZoomPages {
    ui::TScreenShareZoomAbilityPage* zoom = nullptr;
    ui::TSharingVideoPage* video = nullptr;
};
SharingZoomPages makeSharingZoomPages(const QSharedPointer<KivoVideoSourceModel>& source,
                                      bool watermark,
                                      const QString& waitingFormat);
// Attaches `source` to the zoom page's video page and, when there is a source
// and a waiting label, names it there; false without a video page.
bool attachSharingZoomSource(ui::TScreenShareZoomAbilityPage* zoom,
                             const QSharedPointer<KivoVideoSourceModel>& source,
                             const QString& waitingFormat);

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
