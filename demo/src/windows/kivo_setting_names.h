// Object names of the settings window's switches, shared by the window and
// the settings manager that reads them.
#pragma once

namespace kivo_setting_names {

constexpr char kJoinMuteMic[] = "KivoJoinMuteMic";
constexpr char kJoinCloseCamera[] = "KivoJoinCloseCamera";
constexpr char kVideoMirror[] = "KivoVideoMirror";
constexpr char kVideoFit[] = "KivoVideoFit";
constexpr char kHideBottomBar[] = "KivoHideBottomBar";
constexpr char kHideChatBox[] = "KivoHideChatBox";
constexpr char kHideMoreBtn[] = "KivoHideMoreBtn";
constexpr char kHideRecordBtn[] = "KivoHideRecordBtn";
constexpr char kHideAttendeesBtn[] = "KivoHideAttendeesBtn";
constexpr char kHideShareBtn[] = "KivoHideShareBtn";
constexpr char kHideCameraBtn[] = "KivoHideCameraBtn";
constexpr char kHideMicBtn[] = "KivoHideMicBtn";
constexpr char kHideSpeakerBtn[] = "KivoHideSpeakerBtn";
constexpr char kHideTopBar[] = "KivoHideTopBar";
constexpr char kLargeL3[] = "KivoLargeL3";
constexpr char kLinkEnvDomesticBtn[] = "KivoLinkEnvDomesticBtn";
constexpr char kLinkEnvOverseasBtn[] = "KivoLinkEnvOverseasBtn";

}  // namespace kivo_setting_names
