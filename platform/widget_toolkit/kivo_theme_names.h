// Names of the theme's icons and icon tables that the in-room UI asks for.
#pragma once

namespace Theme {
namespace Icon {
constexpr char kGeneralClose[] = "general_close";
// A frameless window's own title bar: its window buttons (16 x 16).
constexpr char kTitleMinimize[] = "title_minimize";
constexpr char kTitleMaximize[] = "title_maximize";
constexpr char kTitleRestore[] = "title_restore";
constexpr char kCameraDisabledSettings[] = "camera_disabled_settings";
constexpr char kSignalBest[] = "signal_best";
constexpr char kSignalGood[] = "signal_good";
constexpr char kSignalAverage[] = "signal_average";
constexpr char kSignalBad[] = "signal_bad";
// The seat picture of a host without video (48 x 48).
constexpr char kSeatingVideoTeacherDefault[] = "seating_video_teacher_default";
constexpr char kCameraError[] = "camera_error";
// A sprite sheet of 8 x 9 cells of 96 x 96 pixels (768 x 864).
constexpr char kLoadingAnimationSprite[] = "loading_animation_sprite";
// Room frame: toolbars, tool pages and the join mask.
constexpr char kCameraDisabled[] = "camera_disabled";
constexpr char kCanvasTool[] = "canvas_tool";
constexpr char kCopyIDIcon[] = "copy_id_icon";
constexpr char kDeviceErrorIcon[] = "device_error_icon";
// The arrow beside a device button that opens its menu.
constexpr char kDeviceMenuArrow[] = "arrow_icon";
constexpr char kDocumentNext[] = "document_next";
constexpr char kDocumentPrevious[] = "document_previous";
constexpr char kDownArrow[] = "down_arrow";
constexpr char kListHide[] = "list_hide";
constexpr char kListShow[] = "list_show";
constexpr char kLiveToolbarStayBottom[] = "live_toolbar_stay_bottom";
constexpr char kLiveToolbarStayTop[] = "live_toolbar_stay_top";
constexpr char kRecord[] = "record";
constexpr char kScheduleDayScheduleArrowDown[] = "schedule_day_schedule_arrow_down";
constexpr char kSyncLayoutToolBarDownArrow[] = "sync_layout_tool_bar_down_arrow";
constexpr char kSyncLayoutToolBarEmbedVideo[] = "sync_layout_tool_bar_embed_video";
constexpr char kSyncLayoutToolBarEnterFullScreen[] = "sync_layout_tool_bar_enter_full_screen";
constexpr char kSyncLayoutToolBarGallery[] = "sync_layout_tool_bar_gallery";
constexpr char kSyncLayoutToolBarLeaveFullScreen[] = "sync_layout_tool_bar_leave_full_screen";
constexpr char kSyncLayoutToolBarOnlyData[] = "sync_layout_tool_bar_only_data";
constexpr char kSyncLayoutToolBarSpeechOrSidebySide[] =
    "sync_layout_tool_bar_speech_or_sideby_side";
constexpr char kSyncLayoutToolBarUpArrow[] = "sync_layout_tool_bar_up_arrow";
constexpr char kTipInfoCircle[] = "tip_info_circle";
// The settings window: its close button (18 x 18) and its pages' "i" buttons.
constexpr char kHomePopUpWindowClose[] = "home_pop_up_window_close";
constexpr char kSettingsTipInfoCircle[] = "settings_tip_info_circle";
// The settings window's signed-in devices (24 x 24).
constexpr char kDeviceMobile[] = "device_mobile";
constexpr char kDeviceDesktop[] = "device_desktop";
// The settings window's about page: its logo (white on blue) and the
// new-version badge over its update button (42 x 16), Chinese and English.
constexpr char kWhiteSettingsLogo[] = "white_settings_logo";
constexpr char kNewVersion[] = "new_version";
constexpr char kNewVersionEn[] = "new_version_en";
constexpr char kUpArrow[] = "up_arrow";
constexpr char kVideoFill[] = "video_fill";
constexpr char kVideoMirror[] = "video_mirror";
constexpr char kZoomIn[] = "zoom_in";
constexpr char kZoomOut[] = "zoom_out";
constexpr char kLoginFailedTip[] = "login_failed_tip";
// The class duration beside the top bar's clock.
constexpr char kLargeDuration[] = "large_duration";
// Video tiles and seats: overlay buttons, speaking waves, empty and waiting
// pages.
constexpr char kSeatMicWave[] = "seat_mic_wave";
constexpr char kPureVideoModeMicWave[] = "pure_video_mode_mic_wave";
constexpr char kPureVideoModeMicNameWave[] = "pure_video_mode_mic_name_wave";
constexpr char kSeatMic[] = "seat_mic";
constexpr char kSeatCamera[] = "seat_camera";
constexpr char kSeatMore[] = "seat_more";
constexpr char kPureVideoModeMic[] = "pure_video_mode_mic";
constexpr char kPureVideoModeCamera[] = "pure_video_mode_camera";
constexpr char kSyncLayoutSurfaceMore[] = "sync_layout_surface_more";
constexpr char kSaveFlowNetwork[] = "save_flow_network";
constexpr char kPureVideoEmpty[] = "pure_video_empty";
constexpr char kVideoSeatsEmpty[] = "video_seats_empty";
constexpr char kLargeWaitSeats[] = "large_wait_seats";
constexpr char kLargeWaitSharing[] = "large_wait_sharing";
// Member lists: row marks (16 x 16), the search bar and its empty page
// (90 x 90), the windows' close button and the more button's arrows.
constexpr char kMemberListPermissionOn[] = "member_list_permission_on";
constexpr char kMemberListPermissionOff[] = "member_list_permission_off";
constexpr char kMemberListMicOn[] = "member_list_mic_on";
constexpr char kMemberListMicOff[] = "member_list_mic_off";
constexpr char kMemberListCameraOn[] = "member_list_camera_on";
constexpr char kMemberListCameraOff[] = "member_list_camera_off";
constexpr char kMemberOnStage[] = "member_on_stage";
constexpr char kLargeMute[] = "large_mute";
constexpr char kMemberListSetSpeakerMute[] = "member_list_set_speaker_mute";
constexpr char kShareThumbnailWindowClose[] = "share_thumbnail_window_close";
constexpr char kOpenListDownArrow[] = "open_list_down_arrow";
constexpr char kOpenListUpArrow[] = "open_list_up_arrow";
// The open-shares header: the current share's kind (20 x 20), and the pause
// icon of the user's own playing media file in the list.
constexpr char kOpenListMedia[] = "open_list_media";
constexpr char kOpenListBlank[] = "open_list_blank";
constexpr char kOpenListFile[] = "open_list_file";
constexpr char kMediaSharePauseList[] = "media_share_pause_list";
constexpr char kMemberSearch[] = "member_search";
constexpr char kMemberSearchEmpty[] = "member_search_empty";
// Canvas tool bar: fold, unfold and the "more" pop-up's buttons.
constexpr char kMktoolPackup[] = "mktool_packup";
constexpr char kMktoolUnfold[] = "mktool_unfold";
constexpr char kMarkRevoke[] = "mark_revoke";
constexpr char kMarkRedo[] = "mark_redo";
constexpr char kMarkClean[] = "mark_clean";
// The desktop video window: its mode button, page buttons and fold button.
constexpr char kScreenSeatsDisplayAll[] = "screen_seats_display_all";
constexpr char kScreenSeatsOnlySelf[] = "screen_seats_only_self";
constexpr char kDesktopUpArrow[] = "desktop_up_arrow";
constexpr char kDesktopDownArrow[] = "desktop_down_arrow";
constexpr char kScreenShareFold[] = "screen_share_fold";
constexpr char kScreenShareUFold[] = "screen_share_ufold";

// Media sharing page: player controls.
constexpr char kMediaSharePlay[] = "media_share_play";
constexpr char kMediaSharePause[] = "media_share_pause";
constexpr char kMediaShareFastForward[] = "media_share_fast_forward";
constexpr char kMediaShareRewind[] = "media_share_rewind";
constexpr char kMediaShareSound[] = "media_share_sound";
constexpr char kMediaShareMute[] = "media_share_mute";
constexpr char kMediaShareCenterPlay[] = "media_share_center_play";

// Sharing area: the close-current-share button.
constexpr char kCoursewareClose[] = "courseware_close";

// The cloud-disk list: file kinds (20 x 16), row marks, the header box and
// the folder bar.
constexpr char kFormatPpt[] = "format_ppt";
constexpr char kFormatDoc[] = "format_doc";
constexpr char kFormatXlsx[] = "format_xlsx";
constexpr char kFormatPdf[] = "format_pdf";
constexpr char kFormatImage[] = "format_image";
constexpr char kFormatTxt[] = "format_txt";
constexpr char kFormatFolder[] = "format_folder";
constexpr char kFormatOther[] = "format_other";
constexpr char kCloudDiskFileUncached[] = "cloud_disk_file_uncached";
constexpr char kCloudDiskFailedAndReload[] = "cloud_disk_failed_and_reload";
constexpr char kCloudDiskCacheCancel[] = "cloud_disk_cache_cancel";
constexpr char kCloudDiskChecked[] = "cloud_disk_checked";
constexpr char kCloudDiskFolderBack[] = "cloud_disk_folder_back";
constexpr char kCloudDiskFolderNextLevel[] = "cloud_disk_folder_next_level";
// The cloud-disk window: the refresh button of its title bar (16 x 16).
constexpr char kCloudDiskRefresh[] = "cloud_disk_refresh";
// The cloud-disk page: its bottom buttons (16 x 16) and empty folder.
constexpr char kDiskUpload[] = "disk_upload";
constexpr char kCloudDiskFolderCreate[] = "cloud_disk_folder_create";
constexpr char kCloudDiskFolderMoveTo[] = "cloud_disk_folder_move_to";
constexpr char kCloudDiskDeleteAll[] = "cloud_disk_delete_all";
constexpr char kDocumentEmpty[] = "document_empty";

// Every name above: the built-in theme draws a placeholder for one that has
// no picture.
constexpr const char* kAllIcons[] = {
    kGeneralClose,
    kTitleMinimize,
    kTitleMaximize,
    kTitleRestore,
    kCameraDisabledSettings,
    kSignalBest,
    kSignalGood,
    kSignalAverage,
    kSignalBad,
    kSeatingVideoTeacherDefault,
    kCameraError,
    kLoadingAnimationSprite,
    kCameraDisabled,
    kCanvasTool,
    kCopyIDIcon,
    kDeviceErrorIcon,
    kDeviceMenuArrow,
    kDocumentNext,
    kDocumentPrevious,
    kDownArrow,
    kListHide,
    kListShow,
    kLiveToolbarStayBottom,
    kLiveToolbarStayTop,
    kRecord,
    kScheduleDayScheduleArrowDown,
    kSyncLayoutToolBarDownArrow,
    kSyncLayoutToolBarEmbedVideo,
    kSyncLayoutToolBarEnterFullScreen,
    kSyncLayoutToolBarGallery,
    kSyncLayoutToolBarLeaveFullScreen,
    kSyncLayoutToolBarOnlyData,
    kSyncLayoutToolBarSpeechOrSidebySide,
    kSyncLayoutToolBarUpArrow,
    kTipInfoCircle,
    kHomePopUpWindowClose,
    kSettingsTipInfoCircle,
    kDeviceMobile,
    kDeviceDesktop,
    kWhiteSettingsLogo,
    kNewVersion,
    kNewVersionEn,
    kUpArrow,
    kVideoFill,
    kVideoMirror,
    kZoomIn,
    kZoomOut,
    kLoginFailedTip,
    kLargeDuration,
    kSeatMicWave,
    kPureVideoModeMicWave,
    kPureVideoModeMicNameWave,
    kSeatMic,
    kSeatCamera,
    kSeatMore,
    kPureVideoModeMic,
    kPureVideoModeCamera,
    kSyncLayoutSurfaceMore,
    kSaveFlowNetwork,
    kPureVideoEmpty,
    kVideoSeatsEmpty,
    kLargeWaitSeats,
    kLargeWaitSharing,
    kMemberListPermissionOn,
    kMemberListPermissionOff,
    kMemberListMicOn,
    kMemberListMicOff,
    kMemberListCameraOn,
    kMemberListCameraOff,
    kMemberOnStage,
    kLargeMute,
    kMemberListSetSpeakerMute,
    kShareThumbnailWindowClose,
    kOpenListDownArrow,
    kOpenListUpArrow,
    kOpenListMedia,
    kOpenListBlank,
    kOpenListFile,
    kMediaSharePauseList,
    kMemberSearch,
    kMemberSearchEmpty,
    kMktoolPackup,
    kMktoolUnfold,
    kMarkRevoke,
    kMarkRedo,
    kMarkClean,
    kScreenSeatsDisplayAll,
    kScreenSeatsOnlySelf,
    kDesktopUpArrow,
    kDesktopDownArrow,
    kScreenShareFold,
    kScreenShareUFold,
    kMediaSharePlay,
    kMediaSharePause,
    kMediaShareFastForward,
    kMediaShareRewind,
    kMediaShareSound,
    kMediaShareMute,
    kMediaShareCenterPlay,
    kCoursewareClose,
    kFormatPpt,
    kFormatDoc,
    kFormatXlsx,
    kFormatPdf,
    kFormatImage,
    kFormatTxt,
    kFormatFolder,
    kFormatOther,
    kCloudDiskFileUncached,
    kCloudDiskFailedAndReload,
    kCloudDiskCacheCancel,
    kCloudDiskChecked,
    kCloudDiskFolderBack,
    kCloudDiskFolderNextLevel,
    kCloudDiskRefresh,
    kDiskUpload,
    kCloudDiskFolderCreate,
    kCloudDiskFolderMoveTo,
    kCloudDiskDeleteAll,
    kDocumentEmpty,
};
}  // namespace Icon

// Colour items of the theme (themeItem answers a colour name).
namespace Color {
constexpr char kDominant[] = "dominant";
constexpr char kHighlight[] = "highlight";
constexpr char kNormal[] = "normal";
constexpr char kText1[] = "text1";
// Secondary text: the rows of the open-shares list that are not current.
constexpr char kText3[] = "text3";
constexpr char kToolbarTextChecked[] = "toolbar_text_checked";
constexpr char kWidget8[] = "widget8";
}  // namespace Color

namespace IconTable {
// The four signal icons.
constexpr char kSignal[] = "signal";
}  // namespace IconTable
}  // namespace Theme
