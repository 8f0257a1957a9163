// Names of the theme's icons and icon tables that the in-room UI asks for.
#pragma once

namespace Theme {
namespace Icon {
constexpr char kGeneralClose[] = "general_close";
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
}  // namespace Icon

// Theme items (KivoThemer::themeItem) of the video tiles: colour names.
namespace Color {
// The accent colour: speaking waves.
constexpr char kDominant[] = "dominant";
// The background of video tiles.
constexpr char kWidget8[] = "widget8";
}  // namespace Color

namespace IconTable {
// The four signal icons.
constexpr char kSignal[] = "signal";
}  // namespace IconTable
}  // namespace Theme
