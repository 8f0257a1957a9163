// The PCM hints are read again when what they depend on changes: the
// signature follows the user's ALSA configuration file, and stays while
// nothing changes.
#include "platform/strata_engine/src/pcm_hints_signature.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "testing/temp_directory.h"

namespace kivo {
namespace strata {
namespace {

// HOME points at a fresh temporary folder while a test runs, so the files it writes take the place
// of the user's own and the signature starts from a home without any ALSA file.
class PcmHintsSignatureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* home = std::getenv("HOME");
        // Kept apart from the saved text, because an unset HOME and an empty one both leave
        // old_home_ empty and TearDown has to tell them apart.
        had_home_ = home != nullptr;
        old_home_ = home ? home : "";
        setenv("HOME", folder_.path().c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("ALSA_CONFIG_PATH");
    }
    void TearDown() override {
        if (had_home_) {
            setenv("HOME", old_home_.c_str(), 1);
        } else {
            unsetenv("HOME");
        }
        unsetenv("ALSA_CONFIG_PATH");
    }
    // Replaces the whole file; the temporary stream closes at the end of the statement, so the
    // text is out before the next signature is taken.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder_.path() + "/" + name) << text;
    }

    kivo::testing::TempDirectory folder_{"pcm_hints"};
    bool had_home_ = false;
    std::string old_home_;
};

TEST_F(PcmHintsSignatureTest, FollowsTheUsersConfigurationFilesAndStaysOtherwise) {
    const std::string none = PcmHintsSignature();
    EXPECT_EQ(PcmHintsSignature(), none);

    Write(".asoundrc", "pcm.!default { type hw card 0 }\n");
    const std::string written = PcmHintsSignature();
    EXPECT_NE(written, none);
    EXPECT_EQ(PcmHintsSignature(), written);
    // Longer than the first text as well as different, so the sizes differ even if both writes
    // share a timestamp.
    Write(".asoundrc", "pcm.!default { type hw card 1 device 0 }\n");
    EXPECT_NE(PcmHintsSignature(), written);

    const std::string before = PcmHintsSignature();
    // mkdir makes one level at a time, so the parent comes first.
    mkdir((folder_.path() + "/.config").c_str(), 0700);
    mkdir((folder_.path() + "/.config/alsa").c_str(), 0700);
    Write(".config/alsa/asoundrc", "defaults.pcm.card 1\n");
    EXPECT_NE(PcmHintsSignature(), before);

    // A configuration of its own in place of the system's.
    Write("alsa.conf", "# one\n");
    // Set before `own` is taken: the rewrite of alsa.conf is then the one change between the two
    // signatures compared.
    setenv("ALSA_CONFIG_PATH", (folder_.path() + "/alsa.conf").c_str(), 1);
    const std::string own = PcmHintsSignature();
    Write("alsa.conf", "# one and two\n");
    EXPECT_NE(PcmHintsSignature(), own);
}

}  // namespace
}  // namespace strata
}  // namespace kivo
