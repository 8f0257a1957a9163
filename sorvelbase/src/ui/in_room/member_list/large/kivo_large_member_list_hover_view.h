// The large class's hover bar: the permission and microphone buttons only
// on on-stage members' rows; the more button as its list widget sets it,
// and only it takes from the name's width. Main thread.
#pragma once

#include "ui/in_room/member_list/kivo_member_hover_bar.h"

class KivoLargeMemberListHoverView : public KivoMemberHoverBar {
    Q_OBJECT
  public:
    explicit KivoLargeMemberListHoverView(QWidget* parent = nullptr);

  protected:
    bool controlsAllowedOn(const QVariantMap& row) const override;
    int placeMoreAndMeasureButtons() override;
};
