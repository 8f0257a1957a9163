// The system consent stand-in: allowed by default, a test's answer per
// device until it is given back.
#include <gtest/gtest.h>

#include "platform/sdk_engine/kivo_sdk_engine_mac_utils.h"

namespace {

using Utils = KivoSDKEngineMacUtils;

TEST(MacUtilsTest, AllowedUnlessATestAnswersOtherwise) {
    EXPECT_EQ(Utils::checkDeviceAuthorizedStatus(Utils::kAuthorizedDeviceCamera), 3);
    EXPECT_EQ(Utils::checkDeviceAuthorizedStatus(Utils::kAuthorizedDeviceMicrophone), 3);

    Utils::setAuthorizedStatusForTesting(Utils::kAuthorizedDeviceCamera, 2);
    Utils::setAuthorizedStatusForTesting(Utils::kAuthorizedDeviceMicrophone, 0);
    Utils::setAuthorizedStatusForTesting(Utils::kAuthorizedDeviceScreenCapture, 1);
    Utils::setAuthorizedStatusForTesting(static_cast<Utils::AuthorizedDevice>(7), 1);
    Utils::setAuthorizedStatusForTesting(static_cast<Utils::AuthorizedDevice>(2), 1);
    EXPECT_EQ(Utils::checkDeviceAuthorizedStatus(Utils::kAuthorizedDeviceCamera), 2);
    EXPECT_EQ(Utils::checkDeviceAuthorizedStatus(Utils::kAuthorizedDeviceMicrophone), 0);
    EXPECT_EQ(Utils::checkDeviceAuthorizedStatus(Utils::kAuthorizedDeviceScreenCapture), 1);
    EXPECT_EQ(Utils::checkDeviceAuthorizedStatus(static_cast<Utils::AuthorizedDevice>(7)), 3);
    EXPECT_EQ(Utils::checkDeviceAuthorizedStatus(static_cast<Utils::AuthorizedDevice>(2)), 3);
    Utils::setAuthorizedStatusForTesting(Utils::kAuthorizedDeviceScreenCapture, -1);
    EXPECT_EQ(Utils::checkDeviceAuthorizedStatus(Utils::kAuthorizedDeviceScreenCapture), 3);

    Utils::setAuthorizedStatusForTesting(Utils::kAuthorizedDeviceCamera, -1);
    Utils::setAuthorizedStatusForTesting(Utils::kAuthorizedDeviceMicrophone, -5);
    EXPECT_EQ(Utils::checkDeviceAuthorizedStatus(Utils::kAuthorizedDeviceCamera), 3);
    EXPECT_EQ(Utils::checkDeviceAuthorizedStatus(Utils::kAuthorizedDeviceMicrophone), 3);
}

}  // namespace
