// How a room toolbar hides, as the host sets it.
#pragma once

#include <QMetaType>

namespace sorvel_base {

enum SVMeetingBarHiddenMode : int {
    kSVMeetingBarAutoHide = 0,
    kSVMeetingBarAlwaysHidden = 1,
    kSVMeetingBarAlwaysShown = 2,
};

}  // namespace sorvel_base

Q_DECLARE_METATYPE(sorvel_base::SVMeetingBarHiddenMode)
