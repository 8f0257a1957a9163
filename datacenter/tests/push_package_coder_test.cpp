// The push frame coder: headers, stream cutting, stream errors.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datacenter/kernel/modules/push/halla_package_coder.h"
#include "datacenter/tests/push_test_environment.h"

namespace {

using KIVO::HallaPackageCoder;

struct Frame {
    int error;
    unsigned cmd;
    std::string body;
    bool operator==(const Frame& o) const {
        return error == o.error && cmd == o.cmd && body == o.body;
    }
};

std::ostream& operator<<(std::ostream& os, const Frame& f) {
    return os << "{" << f.error << "," << f.cmd << ",len " << f.body.size() << "}";
}

uint64_t Le(const std::string& s, size_t offset, size_t size) {
    uint64_t v = 0;
    for (size_t i = 0; i < size; ++i) {
        v |= static_cast<uint64_t>(static_cast<unsigned char>(s[offset + i])) << (8 * i);
    }
    return v;
}

class Coder : public ::testing::Test {
  protected:
    push_test::TestEnvironment env_;
    HallaPackageCoder coder_{&env_, 1024};
    std::vector<Frame> frames_;

    void Feed(const std::string& data) {
        coder_.UnPack(data, [this](int error, unsigned cmd, const std::string& body) {
            frames_.push_back({error, cmd, body});
        });
    }
    std::string Framed(unsigned cmd, const std::string& body) { return *coder_.Pack(cmd, body); }
};

TEST_F(Coder, PackWritesTheHeaderTable) {
    env_.uint_user_id = 0x0102030405060708ull;
    const std::string frame = Framed(0x10065, "body");
    ASSERT_EQ(36u, frame.size());
    EXPECT_EQ(std::string("\x13\x46\x09\x00", 4), frame.substr(0, 4));
    EXPECT_EQ(0u, Le(frame, 4, 4));
    EXPECT_EQ(1u, Le(frame, 8, 2));
    EXPECT_EQ(0x65u, Le(frame, 10, 2));  // low 16 bits of the command
    EXPECT_EQ(0x0102030405060708ull, Le(frame, 12, 8));
    EXPECT_EQ(4u, Le(frame, 20, 4));
    EXPECT_EQ(0u, Le(frame, 24, 6));
    EXPECT_EQ(2u, Le(frame, 30, 2));
    EXPECT_EQ("body", frame.substr(32));
}

TEST_F(Coder, HeaderUserIdFallsBackToDefaultIdText) {
    struct Case {
        uint64_t uint_id;
        const char* def_id;
        uint64_t expected;
    } cases[] = {
        {0, "12345", 12345},
        {0, "987abc", 987},
        {0, "abc", 0},
        {0, "", 0},
        {0, "99999999999999999999999", UINT64_MAX},
        {42, "7", 42},
    };
    for (const Case& c : cases) {
        env_.uint_user_id = c.uint_id;
        env_.def_user_id = c.def_id;
        EXPECT_EQ(c.expected, Le(Framed(1, ""), 12, 8)) << c.def_id;
    }
    HallaPackageCoder no_environment;
    const std::string frame = *no_environment.Pack(1, "");
    EXPECT_EQ(0u, Le(frame, 12, 8));
    EXPECT_EQ(2u, Le(frame, 30, 2));
}

TEST_F(Coder, HeaderInThreeChunksAndBodyInTwoGiveOneFrame) {
    const std::string frame = Framed(101, "hello world");
    const size_t cuts[] = {0, 10, 25, 32, 38, frame.size()};
    for (size_t i = 0; i + 1 < sizeof(cuts) / sizeof(cuts[0]); ++i) {
        EXPECT_TRUE(frames_.empty()) << "delivered early, before chunk " << i;
        Feed(frame.substr(cuts[i], cuts[i + 1] - cuts[i]));
    }
    ASSERT_EQ(1u, frames_.size());
    EXPECT_EQ((Frame{0, 101, "hello world"}), frames_[0]);
    EXPECT_EQ(0u, coder_.BufferedBytes());
}

TEST_F(Coder, TwoFramesAndAPartialInOneChunk) {
    const std::string third = Framed(3, "ccc");
    Feed(Framed(1, "a") + Framed(2, "bb") + third.substr(0, 34));
    ASSERT_EQ(2u, frames_.size());
    EXPECT_EQ((Frame{0, 1, "a"}), frames_[0]);
    EXPECT_EQ((Frame{0, 2, "bb"}), frames_[1]);
    EXPECT_EQ(34u, coder_.BufferedBytes());
    Feed(third.substr(34));
    ASSERT_EQ(3u, frames_.size());
    EXPECT_EQ((Frame{0, 3, "ccc"}), frames_[2]);
}

TEST_F(Coder, EmptyBodiesAndShortHeaders) {
    const std::string frame = Framed(2, "");
    Feed(frame.substr(0, 31));
    EXPECT_TRUE(frames_.empty());
    Feed(frame.substr(31) + frame);
    ASSERT_EQ(2u, frames_.size());
    EXPECT_EQ((Frame{0, 2, ""}), frames_[0]);
    EXPECT_EQ((Frame{0, 2, ""}), frames_[1]);
}

TEST_F(Coder, BadMagicAfterAGoodFrame) {
    std::string bad = Framed(5, "x");
    bad[0] = 0x14;
    Feed(Framed(4, "good") + bad + Framed(6, "lost"));
    ASSERT_EQ(2u, frames_.size());
    EXPECT_EQ((Frame{0, 4, "good"}), frames_[0]);
    EXPECT_EQ((Frame{-1, 0, ""}), frames_[1]);
    EXPECT_EQ(0u, coder_.BufferedBytes());
    // The stream starts afresh.
    Feed(Framed(7, "next"));
    ASSERT_EQ(3u, frames_.size());
    EXPECT_EQ((Frame{0, 7, "next"}), frames_[2]);
}

TEST_F(Coder, BodyLengthCap) {
    Feed(Framed(1, std::string(1024, 'x')));
    ASSERT_EQ(1u, frames_.size());
    EXPECT_EQ(0, frames_[0].error);

    // Announced, never sent: an error at once, not an ever-growing buffer.
    for (uint32_t announced : {1025u, 0xFFFFFFFFu}) {
        frames_.clear();
        std::string header = Framed(1, "").substr(0, 32);
        std::memcpy(&header[20], &announced, 4);
        Feed(header + "abc");
        ASSERT_EQ(1u, frames_.size()) << announced;
        EXPECT_EQ((Frame{-1, 0, ""}), frames_[0]);
        EXPECT_EQ(0u, coder_.BufferedBytes());
    }

    HallaPackageCoder defaults;
    bool error = false;
    std::string header = Framed(1, "").substr(0, 32);
    const uint32_t sixteen_mib_and_one = 16u * 1024u * 1024u + 1u;
    std::memcpy(&header[20], &sixteen_mib_and_one, 4);
    defaults.UnPack(header, [&](int e, unsigned, const std::string&) { error = e != 0; });
    EXPECT_TRUE(error);
}

TEST_F(Coder, ClearFromTheFrameFunctionStopsTheChunk) {
    const std::string data = Framed(1, "a") + Framed(2, "b") + Framed(3, "c").substr(0, 10);
    coder_.UnPack(data, [this](int error, unsigned cmd, const std::string& body) {
        frames_.push_back({error, cmd, body});
        coder_.Clear();
    });
    ASSERT_EQ(1u, frames_.size());
    EXPECT_EQ(0u, coder_.BufferedBytes());
    Feed(Framed(9, "z"));
    ASSERT_EQ(2u, frames_.size());
    EXPECT_EQ((Frame{0, 9, "z"}), frames_[1]);
}

}  // namespace
