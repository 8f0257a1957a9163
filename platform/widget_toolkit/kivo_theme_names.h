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
}  // namespace Icon

namespace IconTable {
// The four signal icons.
constexpr char kSignal[] = "signal";
}  // namespace IconTable
}  // namespace Theme
