/*
 * Holds fixed tables that tie each in-room interface ID to the name of the class behind it, and
 * builds the ordered list of IDs for a room type. creationOrder joins the common list with at most
 * one extra list, and classes turns each of those IDs into a class name. The two sides meet only
 * through the ID strings, so an ID must be spelled the same in a list and in the table. Each table
 * is built on its first use and only read afterwards; no manager is created here.
 */
#include "managers/in_room/in_room_catalogue.h"

namespace sorvel {
namespace inroom {
namespace mgr {
namespace in_room_catalogue {

namespace {

// The 43 IDs that every room type gets, including types for which creationOrder has no extra list.
// The sequence is the creation order itself, so moving an entry changes which managers already
// exist when that one is created.
const QStringList& commonList() {
    // A function-local static is built once, on the first call, and C++ guards that first build
    // against concurrent callers. It also avoids any dependence on the order in which source files
    // initialise their globals.
    static const QStringList ids = {
        QStringLiteral("Sorvel.ITScreenShareToolbarMgr"),
        QStringLiteral("Sorvel.ITUsersMgr"),
        QStringLiteral("Sorvel.ITVisibleVideoSourceMgr"),
        QStringLiteral("Sorvel.ITVideoSourcesMgr"),
        QStringLiteral("Sorvel.ITAuthorityMgr"),
        QStringLiteral("Sorvel.ITRoomDeviceMgr"),
        QStringLiteral("Sorvel.ITSelfAVMgr"),
        QStringLiteral("Sorvel.ITRecordMgr"),
        QStringLiteral("Sorvel.ITShareMgr"),
        QStringLiteral("Sorvel.ITShareMediaMgr"),
        QStringLiteral("Sorvel.ITShareCoursewareMgr"),
        QStringLiteral("Sorvel.ITShareScreenMgr"),
        QStringLiteral("Sorvel.ITAuxiliaryCameraMgr"),
        QStringLiteral("Sorvel.ITShareScreenUIMgr"),
        QStringLiteral("Sorvel.ITRoomStatusMgr"),
        QStringLiteral("Sorvel.ITDevHelperUIMgr"),
        QStringLiteral("Sorvel.ITToolbarCtrlButtonsUIMgr"),
        QStringLiteral("Sorvel.ITTopToolbarUIMgr"),
        QStringLiteral("Sorvel.ITTopToolBarSharingUIMgr"),
        QStringLiteral("Sorvel.ITBottomToolbarUIMgr"),
        QStringLiteral("Sorvel.ITCanvasToolBarUIMgr"),
        QStringLiteral("Sorvel.ITPiPPageUIMgr"),
        QStringLiteral("Sorvel.ITSharingGuidePageUIMgr"),
        QStringLiteral("Sorvel.ITShareCoursewareUIMgr"),
        QStringLiteral("Sorvel.ITShareMediaUIMgr"),
        QStringLiteral("Sorvel.ITSharingScreenUIMgr"),
        QStringLiteral("Sorvel.ITNormalSharingUIMgr"),
        QStringLiteral("Sorvel.ITVideoSeatUIMgr"),
        QStringLiteral("Sorvel.ITRoomContentFrameUIMgr"),
        QStringLiteral("Sorvel.ITCloudDiskUIMgr"),
        QStringLiteral("Sorvel.ITCoursewareListUIMgr"),
        QStringLiteral("Sorvel.ITInviteUIMgr"),
        QStringLiteral("Sorvel.ITChatFrameUIMgr"),
        QStringLiteral("Sorvel.ITChatBottomUIMgr"),
        QStringLiteral("Sorvel.ITChatPopupUIMgr"),
        QStringLiteral("Sorvel.ITWaitingViewUIMgr"),
        QStringLiteral("Sorvel.ITRecordUIMgr"),
        QStringLiteral("Sorvel.ITRoomDialogUIMgr"),
        QStringLiteral("Sorvel.ITAuxiliaryCameraUIMgr"),
        QStringLiteral("Sorvel.ITLargeWaitUIMgr"),
        QStringLiteral("Sorvel.ITShareAuthorityMgr"),
        QStringLiteral("Sorvel.ITChatAuthorityMgr"),
        QStringLiteral("Sorvel.ITChatLogicMgr"),
    };
    // The reference stays valid until static objects are destroyed at exit, so a caller can hold
    // it without copying the list.
    return ids;
}

// Added after the common list for room types 1 and 3, giving 43 + 3 = 46 IDs. A manager that must
// exist before one of these has to stand in the common list or higher up in this one.
const QStringList& meetingList() {
    // The layout ID begins with "sorvl." rather than "Sorvel." here, in the large-class list and
    // in the classes table. IDs are matched as exact, case-sensitive strings, so changing only one
    // of the three places would leave the layout manager without a class name.
    static const QStringList ids = {
        QStringLiteral("Sorvel.ITMeetingMemberListUIMgr"),
        QStringLiteral("Sorvel.ITRoomLockMgr"),
        QStringLiteral("sorvl.ITRoomLayoutMgr"),
    };
    return ids;
}

// Added after the common list for room type 5, giving 43 + 4 = 47 IDs. The layout ID stands in the
// meeting list too, but the two lists are never joined in one order, so no order holds it twice.
const QStringList& largeClassList() {
    static const QStringList ids = {
        QStringLiteral("Sorvel.ITLargeMemberListUIMgr"),
        QStringLiteral("sorvl.ITRoomLayoutMgr"),
        QStringLiteral("Sorvel.ITWebViewPluginUIMgr"),
        QStringLiteral("Sorvel.ITMemberOnStageMgr"),
    };
    return ids;
}

}  // namespace

// The lists hold 43 + 3 + 4 = 50 entries; the layout ID is counted twice, which leaves the 49 keys
// here, so each ID creationOrder can return has a row. A new manager needs both a row here and a
// place in a list: a row alone never appears in a creation order, and a list entry alone finds no
// class name.
const QHash<QString, QString>& classes() {
    // A QHash has no dependable order, which is why the creation order lives in separate lists.
    // The doubled classes are TTopToolbarUIMgr, under ITTopToolbarUIMgr and
    // ITTopToolBarSharingUIMgr, and TShareScreenMgr, under ITShareScreenMgr and
    // ITShareScreenUIMgr. ITSharingScreenUIMgr is a separate ID that gives TShareScreenUIMgr, so
    // these near-alike names must not be swapped.
    static const QHash<QString, QString> table = {
        {QStringLiteral("Sorvel.ITMemberOnStageMgr"),
         QStringLiteral("sorvel::inroom::mgr::TMemberOnStageMgr")},
        {QStringLiteral("Sorvel.ITScreenShareToolbarMgr"),
         QStringLiteral("sorvel::inroom::mgr::TScreenShareToolBarMgr")},
        {QStringLiteral("Sorvel.ITUsersMgr"), QStringLiteral("sorvel::inroom::mgr::TUsersMgr")},
        {QStringLiteral("sorvl.ITRoomLayoutMgr"),
         QStringLiteral("sorvel::inroom::mgr::TRoomLayoutMgr")},
        {QStringLiteral("Sorvel.ITDevHelperUIMgr"),
         QStringLiteral("sorvel::inroom::mgr::TDevHelperUIMgr")},
        {QStringLiteral("Sorvel.ITVideoSeatUIMgr"),
         QStringLiteral("sorvel::inroom::mgr::TVideoSeatUIMgr")},
        {QStringLiteral("Sorvel.ITRoomContentFrameUIMgr"),
         QStringLiteral("sorvel::inroom::mgr::TRoomContentFrameUIMgr")},
        {QStringLiteral("Sorvel.ITRoomDialogUIMgr"),
         QStringLiteral("sorvel::inroom::mgr::TRoomDialogUIMgr")},
        {QStringLiteral("Sorvel.ITLargeMemberListUIMgr"),
         QStringLiteral("sorvel::inroom::mgr::TLargeMemberListUIMgr")},
        {QStringLiteral("Sorvel.ITMeetingMemberListUIMgr"),
         QStringLiteral("sorvel::inroom::mgr::TMeetingMemberListUIMgr")},
        {QStringLiteral("Sorvel.ITToolbarCtrlButtonsUIMgr"),
         QStringLiteral("sorvel::inroom::mgr::TToolbarCtrlButtonsUIMgr")},
        {QStringLiteral("Sorvel.ITTopToolbarUIMgr"),
         QStringLiteral("sorvel::inroom::mgr::TTopToolbarUIMgr")},
        {QStringLiteral("Sorvel.ITTopToolBarSharingUIMgr"),
         QStringLiteral("sorvel::inroom::mgr::TTopToolbarUIMgr")},
        {QStringLiteral("Sorvel.ITBottomToolbarUIMgr"),
         QStringLiteral("sorvel::inroom::mgr::TBottomToolbarUIMgr")},
        {QStringLiteral("Sorvel.ITInviteUIMgr"),
         QStringLiteral("sorvel::inroom::mgr::TInviteUIMgr")},
        {QStringLiteral("Sorvel.ITChatFrameUIMgr"),
         QStringLiteral("sorvel::inroom::mgr::TChatFrameUIMgr")},
        {QStringLiteral("Sorvel.ITChatBottomUIMgr"),
         QStringLiteral("sorvel::inroom::mgr::TChatBottomUIMgr")},
        {QStringLiteral("Sorvel.ITChatPopupUIMgr"),
         QStringLiteral("sorvel::inroom::mgr::TChatPopupUIMgr")},
        {QStringLiteral("Sorvel.ITRecordUIMgr"),
         QStringLiteral("sorvel::inroom::mgr::TRecordUIMgr")},
        {QStringLiteral("Sorvel.ITLargeWaitUIMgr"),
         QStringLiteral("sorvel::inroom::mgr::TLargeWaitUIMgr")},
        {QStringLiteral("Sorvel.ITVisibleVideoSourceMgr"),
         QStringLiteral("sorvel::inroom::mgr::TVisibleVideoSourceMgr")},
        {QStringLiteral("Sorvel.ITVideoSourcesMgr"),
         QStringLiteral("sorvel::inroom::mgr::TVideoSourcesMgr")},
        {QStringLiteral("Sorvel.ITAuthorityMgr"),
         QStringLiteral("sorvel::inroom::mgr::TAuthorityMgr")},
        {QStringLiteral("Sorvel.ITRoomLockMgr"),
         QStringLiteral("sorvel::inroom::mgr::TRoomLockMgr")},
        {QStringLiteral("Sorvel.ITRoomDeviceMgr"),
         QStringLiteral("sorvel::inroom::mgr::TRoomDeviceMgr")},
        {QStringLiteral("Sorvel.ITSelfAVMgr"), QStringLiteral("sorvel::inroom::mgr::TSelfAVMgr")},
        {QStringLiteral("Sorvel.ITRecordMgr"), QStringLiteral("sorvel::inroom::mgr::TRecordMgr")},
        {QStringLiteral("Sorvel.ITRoomStatusMgr"),
         QStringLiteral("sorvel::inroom::mgr::TRoomStatusMgr")},
        {QStringLiteral("Sorvel.ITShareMgr"), QStringLiteral("sorvel::inroom::mgr::TShareMgr")},
        {QStringLiteral("Sorvel.ITShareMediaMgr"),
         QStringLiteral("sorvel::inroom::mgr::TShareMediaMgr")},
        {QStringLiteral("Sorvel.ITShareCoursewareMgr"),
         QStringLiteral("sorvel::inroom::mgr::TShareCoursewareMgr")},
        {QStringLiteral("Sorvel.ITShareScreenMgr"),
         QStringLiteral("sorvel::inroom::mgr::TShareScreenMgr")},
        {QStringLiteral("Sorvel.ITAuxiliaryCameraMgr"),
         QStringLiteral("sorvel::inroom::mgr::TAuxiliaryCameraMgr")},
        {QStringLiteral("Sorvel.ITWebViewPluginUIMgr"),
         QStringLiteral("sorvel::inroom::mgr::TTeachingToolWebViewPluginUIMgr")},
        {QStringLiteral("Sorvel.ITShareScreenUIMgr"),
         QStringLiteral("sorvel::inroom::mgr::TShareScreenMgr")},
        {QStringLiteral("Sorvel.ITShareAuthorityMgr"),
         QStringLiteral("sorvel::inroom::mgr::TShareAuthorityMgr")},
        {QStringLiteral("Sorvel.ITChatAuthorityMgr"),
         QStringLiteral("sorvel::inroom::mgr::TChatAuthorityMgr")},
        {QStringLiteral("Sorvel.ITCanvasToolBarUIMgr"),
         QStringLiteral("sorvel::inroom::mgr::TCanvasToolBarUIMgr")},
        {QStringLiteral("Sorvel.ITPiPPageUIMgr"),
         QStringLiteral("sorvel::inroom::mgr::TPiPPageUIMgr")},
        {QStringLiteral("Sorvel.ITSharingGuidePageUIMgr"),
         QStringLiteral("sorvel::inroom::mgr::TSharingGuidePageUIMgr")},
        {QStringLiteral("Sorvel.ITShareCoursewareUIMgr"),
         QStringLiteral("sorvel::inroom::mgr::TShareCoursewareUIMgr")},
        {QStringLiteral("Sorvel.ITShareMediaUIMgr"),
         QStringLiteral("sorvel::inroom::mgr::TShareMediaUIMgr")},
        {QStringLiteral("Sorvel.ITSharingScreenUIMgr"),
         QStringLiteral("sorvel::inroom::mgr::TShareScreenUIMgr")},
        {QStringLiteral("Sorvel.ITNormalSharingUIMgr"),
         QStringLiteral("sorvel::inroom::mgr::TNormalSharingUIMgr")},
        {QStringLiteral("Sorvel.ITCloudDiskUIMgr"),
         QStringLiteral("sorvel::inroom::mgr::TCloudDiskUIMgr")},
        {QStringLiteral("Sorvel.ITCoursewareListUIMgr"),
         QStringLiteral("sorvel::inroom::mgr::TCoursewareListUIMgr")},
        {QStringLiteral("Sorvel.ITWaitingViewUIMgr"),
         QStringLiteral("sorvel::inroom::mgr::TWaitingViewUIMgr")},
        {QStringLiteral("Sorvel.ITAuxiliaryCameraUIMgr"),
         QStringLiteral("sorvel::inroom::mgr::TAuxiliaryCameraUIMgr")},
        {QStringLiteral("Sorvel.ITChatLogicMgr"),
         QStringLiteral("sorvel::inroom::mgr::TChatLogicMgr")},
    };
    return table;
}

// A room type other than 1, 3 or 5, such as 0 or 2, is not an error: it gets the 43 common IDs
// alone.
QStringList creationOrder(int roomType) {
    // Copying a QStringList shares its data until one copy changes. The += below therefore
    // detaches ids first, and the static common list keeps its 43 entries however often this runs.
    QStringList ids = commonList();
    if (roomType == 1 || roomType == 3) {
        ids += meetingList();
    } else if (roomType == 5) {
        // Extra IDs go at the end, so a room type's own managers come after all the common ones;
        // for type 5 they take places 44 to 47.
        ids += largeClassList();
    }
    return ids;
}

}  // namespace in_room_catalogue
}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
