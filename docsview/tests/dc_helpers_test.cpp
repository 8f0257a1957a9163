// The library's own copy of the data centre's helpers: its own counter,
// callback table and keys, not the data centre's.
#include <gtest/gtest.h>

#include "datacenter/kernel/bridge/kivo_halla_callback_bridge.h"
#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "datacenter/kernel/request/kivo_body_crypto.h"
#include "docsview/sdk/kivo_docs_builtins.h"

namespace {

TEST(DocsSharedHelpersTest, RequestNumbersStartAtOneAndCountUp) {
    EXPECT_EQ(KIVO::GetNextSeq(), 1u);
    EXPECT_EQ(KIVO::GetNextSeq(), 2u);
}

TEST(DocsSharedHelpersTest, TheCallbackTableHasTwentyEightSlots) {
    KIVO::KivoHallaCallbackBridge bridge(28);
    int marker = 0;
    for (int index : {0, 27, 28, -1})
        bridge.RegisterCallback(index, &marker, &marker);
    EXPECT_EQ(bridge.GetCallbackFunc(0), &marker);
    EXPECT_EQ(bridge.GetUserContext(27), &marker);
    EXPECT_EQ(bridge.GetCallbackFunc(28), nullptr);
    EXPECT_EQ(bridge.GetCallbackFunc(-1), nullptr);
}

TEST(DocsSharedHelpersTest, BodiesAreEncipheredWithThisLibrarysKey) {
    const std::string plain = "{\"a\":\"12345678\"}";  // 16 bytes: a whole padding block follows
    ASSERT_EQ(plain.size(), 16u);
    const std::string body = KIVO::EncryptJSONBody(plain, KIVO::kSorvelGeneralCryptoIndex);
    EXPECT_EQ(body.size(), std::string("{\"s\":\"\"}").size() + 64);
    std::string out;
    ASSERT_TRUE(KIVO::DecryptJSONBody(body, out, KIVO::kSorvelGeneralCryptoIndex));
    EXPECT_EQ(out, plain);

    // Another key in this library's settings gives another cipher text.
    KIVO::KivoDocsBuiltins changed = KIVO::DefaultDocsBuiltins();
    changed.body_key_head = "0123456789abcdef";
    changed.body_key_head.resize(8);
    KIVO::SetDocsBuiltins(changed);
    EXPECT_NE(KIVO::EncryptJSONBody(plain, KIVO::kSorvelGeneralCryptoIndex), body);
    EXPECT_FALSE(KIVO::DecryptJSONBody(body, out, KIVO::kSorvelGeneralCryptoIndex) && out == plain);
    KIVO::SetDocsBuiltins(KIVO::DefaultDocsBuiltins());
}

}  // namespace
