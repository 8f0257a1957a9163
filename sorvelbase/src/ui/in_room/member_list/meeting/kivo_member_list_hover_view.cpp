/*
 * Leaves the controls to the base rules on every row, and shows the more button before adding up
 * the spans of all three buttons.
 */
#include "ui/in_room/member_list/meeting/kivo_member_list_hover_view.h"

#include "platform/widget_toolkit/kivo_tool_button.h"

KivoMemberListHoverView::KivoMemberListHoverView(QWidget* parent) : KivoMemberHoverBar(parent) {}

bool KivoMemberListHoverView::controlsAllowedOn(const QVariantMap&) const {
    return true;
}

int KivoMemberListHoverView::placeMoreAndMeasureButtons() {
    moreBtn()->setVisible(true);
    return spanOf(moreBtn()) + spanOf(microphoneBtn()) + spanOf(permissionBtn());
}
