/*
 * Reads the row map's on-stage flag, where a missing key counts as false, and reports the more
 * button's span alone as the buttons' width.
 */
#include "ui/in_room/member_list/large/kivo_large_member_list_hover_view.h"

#include "ui/in_room/member_list/kivo_member_row_map.h"

KivoLargeMemberListHoverView::KivoLargeMemberListHoverView(QWidget* parent) : KivoMemberHoverBar(parent) {}

bool KivoLargeMemberListHoverView::controlsAllowedOn(const QVariantMap& row) const {
    return row.value(member_row::kIsOnStage).toBool();
}

int KivoLargeMemberListHoverView::placeMoreAndMeasureButtons() {
    return spanOf(moreBtn());
}
