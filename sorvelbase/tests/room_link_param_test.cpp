/*
 * Checks the text toJson() builds for a room link, for a filled and an untouched parameter set,
 * and what it writes to the log meanwhile.
 */
#include <gtest/gtest.h>

#include "common/utils/kivo_room_link_param.h"
#include "support/log_capture.h"
#include "support/qt_print.h"

namespace {

TEST(RoomLinkParamTest, CompactJsonInKeyOrderWithoutThePasswordInTheLog) {
    sorvel_test::LogCapture capture;
    KivoRoomLinkParam param;
    param.duration = 45;
    // The begin time goes out as milliseconds since the epoch and, like the duration, as a string;
    // the meeting type is a bare number.
    param.beginTime = QDateTime::fromMSecsSinceEpoch(1700000000123);
    param.subject = "Weekly \"sync\"";
    param.conferenceId = "123456789";
    param.password = "pw-SECRET";
    param.host = "Ann";
    param.meetingType = 1;
    EXPECT_EQ(param.toJson(),
              "{\"conference_begin\":\"1700000000123\",\"conference_duration\":\"45\","
              "\"conference_host\":\"Ann\",\"conference_id\":\"123456789\","
              "\"conference_password\":\"pw-SECRET\",\"conference_subject\":\"Weekly "
              "\\\"sync\\\"\",\"meeting_type\":1}");
    // The one line logged so far names the conference id, so the password is missing from a line
    // that does describe the link.
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_EQ(capture.countAnywhere("pw-SECRET"), 0);
    EXPECT_EQ(capture.countAnywhere("123456789"), 1);

    // An unset begin time gets no special treatment, so the expected text is computed from an
    // invalid QDateTime in the same way.
    const KivoRoomLinkParam empty;
    EXPECT_EQ(empty.toJson(),
              "{\"conference_begin\":\"" + QString::number(QDateTime().toMSecsSinceEpoch()) +
                  "\",\"conference_duration\":\"0\",\"conference_host\":\"\","
                  "\"conference_id\":\"\",\"conference_password\":\"\","
                  "\"conference_subject\":\"\",\"meeting_type\":0}");
}

}  // namespace
