// Fills a tile's overlay with the member of its source: share permission,
// microphone and camera actions, the microphone button by the user's
// rights, name, role and second line. Shared by the seat page and the
// pure-video page. Main thread only.
#pragma once

#include <QSharedPointer>

class KivoVideoSourceModel;
class KivoVideoSourcePlayerSurface;

namespace sorvel {
namespace inroom {
namespace ui {

struct SeatOverlayFill {
    // Fit mode 2 (crop) or 1; not set when false.
    bool setFitMode = true;
    bool crop = true;
    // showMoreBtn(videoSourceCount() > 1) right after the permission action.
    bool showMoreByCount = false;
};

// False, leaving the overlay as it was, for a null source or overlay or a
// source without member.
bool fillSeatOverlay(KivoVideoSourcePlayerSurface* surface,
                     const QSharedPointer<KivoVideoSourceModel>& source,
                     const SeatOverlayFill& fill);

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
