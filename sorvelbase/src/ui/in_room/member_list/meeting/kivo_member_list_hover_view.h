// The meeting room's hover bar: the permission (attendees only) and
// microphone buttons for members outside the waiting room, never for a
// local attendee; the more button always.
// Main thread.
#pragma once

#include "ui/in_room/member_list/kivo_member_hover_bar.h"

class KivoMemberListHoverView : public KivoMemberHoverBar {
    Q_OBJECT
  public:
    explicit KivoMemberListHoverView(QWidget* parent = nullptr);
    void updateView() override;
};
