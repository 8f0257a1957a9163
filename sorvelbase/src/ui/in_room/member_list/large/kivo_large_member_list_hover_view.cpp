#include "ui/in_room/member_list/large/kivo_large_member_list_hover_view.h"

#include "common/models/member_types.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "ui/in_room/member_list/kivo_member_row_map.h"

KivoLargeMemberListHoverView::KivoLargeMemberListHoverView(QWidget* parent) : KivoMemberHoverBar(parent) {}

void KivoLargeMemberListHoverView::updateView() {
    const QVariantMap row = userData();
    if (row.isEmpty())
        return;
    const int role = row.value(member_row::kRole).toInt();
    const bool waiting = row.value(member_row::kIsWaiting).toBool();
    const bool onStage = row.value(member_row::kIsOnStage).toBool();
    const bool mayControl = !waiting && onStage && localRole() != kMemberRoleAttendee;
    permissionBtn()->setVisible(mayControl && role == kMemberRoleAttendee);
    microphoneBtn()->setVisible(mayControl);
    setCaptions(row.value(member_row::kPermission).toUInt() != 0, row.value(member_row::kMicrophone).toBool());
    setNameWidth(kContentWidth - spanOf(moreBtn()));
}
