#include "ui/in_room/member_list/meeting/kivo_member_list_hover_view.h"

#include "common/models/member_types.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "ui/in_room/member_list/kivo_member_row_map.h"

KivoMemberListHoverView::KivoMemberListHoverView(QWidget* parent) : KivoMemberHoverBar(parent) {}

void KivoMemberListHoverView::updateView() {
    const QVariantMap row = userData();
    if (row.isEmpty())
        return;
    const int role = row.value(member_row::kRole).toInt();
    const bool waiting = row.value(member_row::kIsWaiting).toBool();
    const bool mayControl = !waiting && localRole() != kMemberRoleAttendee;
    permissionBtn()->setVisible(mayControl && role == kMemberRoleAttendee);
    microphoneBtn()->setVisible(mayControl);
    moreBtn()->setVisible(true);
    setCaptions(row.value(member_row::kPermission).toUInt() != 0, row.value(member_row::kMicrophone).toBool());
    setNameWidth(kContentWidth - spanOf(moreBtn()) - spanOf(microphoneBtn()) - spanOf(permissionBtn()));
}
