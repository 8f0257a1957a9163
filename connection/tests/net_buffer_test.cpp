#include <gtest/gtest.h>

#include "connection/buffer/kivo_net_buffer.h"

using KIVO::CONNECTION::KivoNetBuffer;

TEST(NetBuffer, ReceiveSideRemovalRules) {
    KivoNetBuffer buffer;
    EXPECT_TRUE(buffer.GetRecvData().empty());
    buffer.AppendRecvData("abc\0def", 7);
    buffer.AppendRecvData("gh", 2);
    EXPECT_EQ(buffer.GetRecvData(), std::string("abc\0defgh", 9));

    buffer.RemoveRecvData(10);  // larger than the buffer: nothing
    EXPECT_EQ(buffer.GetRecvData().size(), 9u);
    buffer.RemoveRecvData(-1);
    EXPECT_EQ(buffer.GetRecvData().size(), 9u);
    buffer.RemoveRecvData(4);
    EXPECT_EQ(buffer.GetRecvData(), "defgh");
    buffer.RemoveRecvData(5);  // equal: all of it
    EXPECT_TRUE(buffer.GetRecvData().empty());

    buffer.AppendRecvData("xyz", 3);
    buffer.AppendRecvData(nullptr, 3);
    buffer.AppendRecvData("q", -1);
    EXPECT_EQ(buffer.GetRecvData(), "xyz");
    buffer.ClearRecvData();
    EXPECT_TRUE(buffer.GetRecvData().empty());
}

TEST(NetBuffer, SendSideReportsBytesLeft) {
    KivoNetBuffer buffer;
    EXPECT_EQ(buffer.RemoveSendData(5), 0);
    buffer.AppendSendData("0123456789", 10);
    EXPECT_EQ(buffer.RemoveSendData(0), 10);
    EXPECT_EQ(buffer.RemoveSendData(3), 7);
    EXPECT_EQ(buffer.GetSendData(), "3456789");
    EXPECT_EQ(buffer.RemoveSendData(7), 0);  // equal: empties
    EXPECT_TRUE(buffer.GetSendData().empty());

    buffer.AppendSendData("abc", 3);
    EXPECT_EQ(buffer.RemoveSendData(100), 0);  // larger: empties too
    EXPECT_TRUE(buffer.GetSendData().empty());

    buffer.AppendSendData("abc", 3);
    buffer.AppendRecvData("r", 1);
    buffer.ClearSendData();
    EXPECT_TRUE(buffer.GetSendData().empty());
    EXPECT_EQ(buffer.GetRecvData(), "r");  // the halves are independent

    // Callers parse in place through the references.
    buffer.GetRecvData().append("s");
    EXPECT_EQ(buffer.GetRecvData(), "rs");
}
