// The meeting room's hover bar: the permission and microphone buttons on any
// row the base rules allow, the more button always; every visible button
// takes from the name's width. Main thread.
#pragma once

#include "ui/in_room/member_list/kivo_member_hover_bar.h"

class KivoMemberListHoverView : public KivoMemberHoverBar {
    Q_OBJECT
  public:
    explicit KivoMemberListHoverView(QWidget* parent = nullptr);

  protected:
    bool controlsAllowedOn(const QVariantMap& row) const override;
    int placeMoreAndMeasureButtons() override;
};
