/*
 * Checks what SVMeetingSettingImpl's setters leave for its getters to read, once with no export
 * module alive and once while a TExportImplModule is in scope. Without the module the written
 * values are lost and fixed defaults come back; with it, four of the pairs round-trip and two do
 * not.
 */
#include <gtest/gtest.h>

#include <memory>

#include "export_impl/export_impl_module.h"
#include "sv_meeting_setting_impl.h"

using kivo_halla::SVMeetingSettingImpl;

namespace {

TEST(RoomSettingsTest, WithoutTheLibrarySettersDoNothingAndGettersGiveDefaults) {
    SVMeetingSettingImpl settings;
    settings.setIsCameraOnWhenJoiningRoom(true);
    settings.setIsMicrophoneOnWhenJoiningRoom(true);
    settings.setPreviewVideoMirrorMode(kivo_halla::kPreviewMirrorOn);
    // Fit reads back as 0 when the library is there, so the 1 expected below shows that this value
    // was not kept.
    settings.setVideoFitMode(kivo_halla::kVideoFit);
    EXPECT_FALSE(settings.isCameraOnWhenJoiningRoom());
    EXPECT_FALSE(settings.isMicrophoneOnWhenJoiningRoom());
    EXPECT_EQ(settings.previewVideoMirrorMode(), 0);
    EXPECT_EQ(settings.videoFitMode(), 1);
}

TEST(RoomSettingsTest, ValuesReadBackThroughTheLibraryAndTwoPairsHaveNoEffect) {
    sorvel::export_impl::mgr::TExportImplModule module;
    SVMeetingSettingImpl settings;
    // Camera and microphone get opposite values in each round, so a setter or getter wired to the
    // wrong switch fails.
    for (bool on : {true, false}) {
        settings.setIsCameraOnWhenJoiningRoom(on);
        settings.setIsMicrophoneOnWhenJoiningRoom(!on);
        EXPECT_EQ(settings.isCameraOnWhenJoiningRoom(), on);
        EXPECT_EQ(settings.isMicrophoneOnWhenJoiningRoom(), !on);
    }
    settings.setPreviewVideoMirrorMode(static_cast<kivo_halla::KivoPreviewVideoMirrorMode>(5));
    EXPECT_EQ(settings.previewVideoMirrorMode(), 5);  // the number passes unchanged
    settings.setVideoFitMode(kivo_halla::kVideoFit);
    EXPECT_EQ(settings.videoFitMode(), 0);
    settings.setVideoFitMode(kivo_halla::kVideoFill);
    EXPECT_EQ(settings.videoFitMode(), 1);

    settings.setIsReduceBackgroundNoiseModeOn(true);
    EXPECT_FALSE(settings.isReduceBackgroundNoiseModeOn());
    settings.setPublishMirrorMode(kivo_halla::kPublishMirrorOn);
    EXPECT_EQ(settings.publishMirrorMode(), 0);
}

}  // namespace
