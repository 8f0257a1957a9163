// The large class's hover bar: the permission and microphone buttons only
// for on-stage members (the permission one for attendees), and never for a
// local attendee; the more button as its list widget sets it.
// Main thread.
#pragma once

#include "ui/in_room/member_list/kivo_member_hover_bar.h"

class KivoLargeMemberListHoverView : public KivoMemberHoverBar {
    Q_OBJECT
  public:
    explicit KivoLargeMemberListHoverView(QWidget* parent = nullptr);
    void updateView() override;
};
