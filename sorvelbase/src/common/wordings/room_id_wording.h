// The caption of a room's ID, "%1" standing for the ID: a large class names
// it by its live ID, every other room by its meeting ID. The window title and
// the screen share's floating bar take the same caption, so that one room
// never shows its ID under two names.
#pragma once

#include <QString>

#include "common/wordings/kivo_wordings.h"

namespace sorvel {
namespace wordings {

inline const QString& roomIdWording(bool largeRoom) {
    return largeRoom ? KivoWordings::m_live_id_p : KivoWordings::m_conference_id_placeholder_p;
}

}  // namespace wordings
}  // namespace sorvel
