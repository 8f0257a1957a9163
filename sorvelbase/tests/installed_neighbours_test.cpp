// The library entry installs its neighbours for the in-room managers while
// it lives; otherwise the "absent" set answers.
#include <gtest/gtest.h>

#include "entry/installed_neighbours.h"
#include "entry/kivo_sorvel_entry.h"

namespace {

class SettingsOn : public KivoEntryNeighbours {
  public:
    bool isDisableCameraEnterRoomEnabled() override { return true; }
};

TEST(InstalledNeighboursTest, TheEntryInstallsItsNeighboursWhileItLives) {
    EXPECT_FALSE(installed_neighbours::current()->isDisableCameraEnterRoomEnabled());
    EXPECT_EQ(installed_neighbours::current()->settingsModelObject(), nullptr);
    SettingsOn settings;
    {
        KivoSorvelEntry entry(&settings);
        EXPECT_EQ(installed_neighbours::current(), &settings);
        EXPECT_TRUE(installed_neighbours::current()->isDisableCameraEnterRoomEnabled());

        // Another set installed since stays when the entry goes.
        SettingsOn later;
        installed_neighbours::install(&later);
        installed_neighbours::uninstall(&settings);
        EXPECT_EQ(installed_neighbours::current(), &later);
        installed_neighbours::install(&settings);
    }
    EXPECT_NE(installed_neighbours::current(), &settings);
    EXPECT_FALSE(installed_neighbours::current()->isMultiScreenSelected());
}

}  // namespace
