/*
 * Pins down how KivoJsonParser reads, converts, navigates, edits and writes JSON. A table of
 * Conversion rows drives the typed reads of one member; the other tests build parsers from literal
 * text and mostly compare GetContent, the compact form written back. Much of the file concerns
 * ownership: plain copies of a parser share one document, parsers obtained by indexing keep their
 * own value, and handles from GetDoc keep a document alive. The remaining tests cover refused
 * input, number precision, SetNode and Merge.
 */
#include "base/json/kivo_json_parser.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace {

using KIVO::UTILS::KivoJsonParser;

// One JSON value and what each typed read of it must return. A number that does not fit the
// requested integer type reads as 0 and is not truncated: 3000000000 is 0 as int but intact as
// unsigned. The double and bool reads have narrower rules of their own: 7 reads as 7.0 but
// 3000000000 as 0.0, and 1.0 is false as bool.
struct Conversion {
    const char* value;  // JSON text of member "v"
    int as_int;
    unsigned as_uint;
    long long as_int64;
    unsigned long long as_uint64;
    double as_double;
    bool as_bool;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Conversion. Failures then show the JSON text instead of the raw bytes of the struct.
void PrintTo(const Conversion& c, std::ostream* os) {
    *os << c.value;
}

class JsonConversionTest : public ::testing::TestWithParam<Conversion> {};

TEST_P(JsonConversionTest, ReadsMemberByTheConversionRules) {
    const Conversion& c = GetParam();
    const std::string text = std::string("{\"v\":") + c.value + "}";
    KivoJsonParser root(text.c_str());
    // Stops here on a parse failure, because a parser without a value would still satisfy the rows
    // that expect only zeros.
    ASSERT_TRUE(root.IsValid()) << text;
    const KivoJsonParser v = root["v"];
    EXPECT_EQ(static_cast<int>(v), c.as_int);
    EXPECT_EQ(static_cast<unsigned int>(v), c.as_uint);
    EXPECT_EQ(static_cast<long long>(v), c.as_int64);
    EXPECT_EQ(static_cast<unsigned long long>(v), c.as_uint64);
    // int64_t and uint64_t are long on some platforms and long long on others, so the fixed-width
    // names are read as well.
    EXPECT_EQ(static_cast<int64_t>(v), c.as_int64);
    EXPECT_EQ(static_cast<uint64_t>(v), c.as_uint64);
    EXPECT_DOUBLE_EQ(static_cast<double>(v), c.as_double);
    EXPECT_EQ(static_cast<bool>(v), c.as_bool);
}

// Equals 1099511627776, the number spelled out in the rows below. The LL suffix is needed because
// a 32-bit int cannot be shifted by 40.
constexpr long long k2p40 = 1LL << 40;

// String rows wrap where number rows give 0. "99999999999" read as int keeps the low 32 bits:
// 99999999999 - 23 * 4294967296 = 1215752191. Likewise "18446744073709551617" is 2^64 + 1 and
// reads as 1. A minus sign gives 0 for the unsigned types, and no string yields a double, not even
// "3.5". For bool only "true" and "TRUE" count, so "1" is false.
INSTANTIATE_TEST_SUITE_P(
    Table,
    JsonConversionTest,
    ::testing::Values(
        Conversion{"0", 0, 0, 0, 0, 0.0, false},
        Conversion{"-0", 0, 0, 0, 0, 0.0, false},
        Conversion{"7", 7, 7, 7, 7, 7.0, true},
        Conversion{"-1", -1, 0, -1, 0, -1.0, true},
        Conversion{"3000000000", 0, 3000000000u, 3000000000LL, 3000000000ULL, 0.0, true},
        Conversion{"1099511627776", 0, 0, k2p40, static_cast<unsigned long long>(k2p40), 0.0,
                   false},
        Conversion{"-1099511627776", 0, 0, -k2p40, 0, 0.0, false},
        Conversion{"18446744073709551615", 0, 0, 0, 18446744073709551615ULL, 0.0, false},
        Conversion{"18446744073709551616", 0, 0, 0, 0, 18446744073709551616.0, false},
        Conversion{"1.0", 0, 0, 0, 0, 1.0, false},
        Conversion{"2.5", 0, 0, 0, 0, 2.5, false},
        Conversion{"1e2", 0, 0, 0, 0, 100.0, false},
        Conversion{"true", 0, 0, 0, 0, 0.0, true},
        Conversion{"false", 0, 0, 0, 0, 0.0, false},
        Conversion{"null", 0, 0, 0, 0, 0.0, false},
        Conversion{"{\"a\":1}", 0, 0, 0, 0, 0.0, false},
        Conversion{"[1]", 0, 0, 0, 0, 0.0, false},
        // Strings: digit rules with the accumulated value kept.
        Conversion{"\"12abc\"", 12, 12, 12, 12, 0.0, false},
        Conversion{"\" 42\"", 42, 42, 42, 42, 0.0, false},
        Conversion{"\"\\t42\"", 0, 0, 0, 0, 0.0, false},
        Conversion{"\"0x1F\"", 31, 31, 31, 31, 0.0, false},
        Conversion{"\"-0x10\"", -16, 0, -16, 0, 0.0, false},
        Conversion{"\"+9\"", 9, 9, 9, 9, 0.0, false},
        Conversion{"\"-5\"", -5, 0, -5, 0, 0.0, false},
        Conversion{"\"abc\"", 0, 0, 0, 0, 0.0, false},
        Conversion{"\"\"", 0, 0, 0, 0, 0.0, false},
        Conversion{"\"2147483648\"", -2147483647 - 1, 2147483648u, 2147483648LL, 2147483648ULL, 0.0,
                   false},
        Conversion{"\"4294967296\"", 0, 0, 4294967296LL, 4294967296ULL, 0.0, false},
        Conversion{"\"99999999999\"", 1215752191, 1215752191u, 99999999999LL, 99999999999ULL, 0.0,
                   false},
        Conversion{"\"18446744073709551617\"", 1, 1, 1, 1, 0.0, false},
        Conversion{"\"3.5\"", 3, 3, 3, 3, 0.0, false},
        Conversion{"\"1\"", 1, 1, 1, 1, 0.0, false},
        Conversion{"\"true\"", 0, 0, 0, 0, 0.0, true},
        Conversion{"\"TRUE\"", 0, 0, 0, 0, 0.0, true},
        Conversion{"\"True\"", 0, 0, 0, 0, 0.0, false},
        Conversion{"\"true \"", 0, 0, 0, 0, 0.0, false}));

TEST(JsonParserTest, ParsingStopsAfterTheFirstValue) {
    EXPECT_TRUE(KivoJsonParser("[1,2] trailing words").IsValid());
    // The extra braces are ignored and also absent from GetContent, which writes the parsed value
    // and not the source text.
    KivoJsonParser object(" \t\r\n{\"a\":5}}}garbage");
    EXPECT_TRUE(object.IsValid());
    EXPECT_EQ(static_cast<int>(object["a"]), 5);
    EXPECT_EQ(object.GetContent(), "{\"a\":5}");
}

TEST(JsonParserTest, BlankBrokenAndNullTextsAreNotValid) {
    // Numbers past the largest double count as broken: no writer prints them.
    for (const char* text : {"", "   \n\t", "{\"a\":", "{'a':1}", "[1,]", "NaN", "/*c*/1", "3e308",
                             "-3e308", "1e400", "{\"a\":[1,3e308],\"b\":2}"}) {
        KivoJsonParser parser(text);
        EXPECT_FALSE(parser.IsValid()) << text;
        // Broken text leaves a document holding null, whereas a null pointer below leaves no
        // document at all. Code that dereferences GetDoc has to allow for both.
        EXPECT_NE(parser.GetDoc(), nullptr) << text;  // a null-valued document
        EXPECT_TRUE(parser.GetDoc()->IsNull()) << text;
        EXPECT_EQ(parser.GetContent(), "") << text;
        EXPECT_FALSE(parser.HasMember("a")) << text;
    }
    // The largest finite double and its negative are still accepted, and are written back digit
    // for digit.
    KivoJsonParser largest("[1.7976931348623157e308,-1.7976931348623157e308]");
    ASSERT_TRUE(largest.IsValid());
    EXPECT_EQ(largest.GetContent(), "[1.7976931348623157e308,-1.7976931348623157e308]");

    KivoJsonParser empty(nullptr);
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.GetDoc(), nullptr);
    EXPECT_EQ(static_cast<int>(empty["x"]), 0);
    EXPECT_EQ(static_cast<std::string>(empty), "");

    // A text that lives inside the parser's own document.
    KivoJsonParser nested("{\"inner\":\"[1,2,3]\"}");
    KivoJsonParser alone = nested;  // drops the only other reference below
    // After this, alone is the sole owner, and inner points into the document that SetContent
    // replaces. The new text must be read completely before the old document is released.
    nested = KivoJsonParser();
    const char* inner = (*alone.GetDoc())["inner"].GetString();  // handle released here
    EXPECT_TRUE(alone.SetContent(inner));
    EXPECT_EQ(alone.GetContent(), "[1,2,3]");

    KivoJsonParser kept("{\"a\":1}");
    // A null text is rejected without touching the current content, unlike broken text given to
    // the constructor, which leaves a null value.
    EXPECT_FALSE(kept.SetContent(nullptr));
    EXPECT_TRUE(kept.IsValid());
    EXPECT_EQ(static_cast<int>(kept["a"]), 1);
}

TEST(JsonParserTest, DeepNestingIsRefusedInsteadOfExhaustingTheStack) {
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    KivoJsonParser refused(deep.c_str());
    EXPECT_FALSE(refused.IsValid());

    const int limit = KIVO::UTILS::kMaxJsonDepth;
    // The limit is inclusive: exactly kMaxJsonDepth open brackets still parse.
    const std::string at_limit = std::string(limit, '[') + std::string(limit, ']');
    EXPECT_TRUE(KivoJsonParser(at_limit.c_str()).IsValid());
    // Brackets inside strings are text, not nesting.
    const std::string quoted = "{\"s\":\"" + std::string(5000, '[') + "\\\"\"}";
    KivoJsonParser text(quoted.c_str());
    ASSERT_TRUE(text.IsValid());
    EXPECT_EQ(static_cast<std::string>(text["s"]).size(), 5001u);
}

TEST(JsonParserTest, StringsReadUpToAnEmbeddedZero) {
    KivoJsonParser root("{\"s\":\"ab\\u0000cd\",\"n\":1}");
    EXPECT_EQ(static_cast<std::string>(root["s"]), "ab");
    EXPECT_STREQ(root["s"].GetString().c_str(), "ab");
    EXPECT_EQ(static_cast<kivo::strutf8>(root["s"]).size(), 2u);
    // The shared_ptr read tells a missing string from an empty one: the number member gives null
    // here, while its std::string read gives just "".
    std::shared_ptr<kivo::strutf8> shared = root["s"];
    ASSERT_NE(shared, nullptr);
    EXPECT_STREQ(shared->c_str(), "ab");
    std::shared_ptr<kivo::strutf8> none = root["n"];
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(static_cast<std::string>(root["n"]), "");
    // GetContent escapes the zero again.
    EXPECT_EQ(root["s"].GetContent(), "\"ab\\u0000cd\"");
}

TEST(JsonParserTest, NavigationOfArraysAndObjects) {
    KivoJsonParser root("{\"list\":[10,{\"k\":\"v\"},[1,2]],\"obj\":{\"x\":1},\"a\":1,\"a\":2}");
    KivoJsonParser list = root["list"];
    EXPECT_EQ(list.GetSize(), 3u);
    EXPECT_EQ(static_cast<int>(list[0]), 10);
    // A literal 0 is also a null pointer constant, so the signed and unsigned forms both have to
    // reach the index overload and not the one taking a name.
    EXPECT_EQ(static_cast<int>(list[0u]), 10);
    EXPECT_EQ(static_cast<std::string>(list[1]["k"]), "v");
    EXPECT_EQ(list[2].GetSize(), 2u);
    EXPECT_FALSE(list[5].IsValid());
    // A miss returns a parser with no document, and indexing that gives another one, so chained
    // lookups need a validity check only at the end.
    EXPECT_EQ(list[5].GetDoc(), nullptr);
    EXPECT_FALSE(list[-1].IsValid());
    EXPECT_FALSE(list["k"].IsValid());
    // GetSize counts array elements; an object reports 0 even though it has a member.
    EXPECT_EQ(root["obj"].GetSize(), 0u);
    EXPECT_FALSE(root["missing"]["deeper"][0].IsValid());
    EXPECT_FALSE(root["obj"]["X"].IsValid());   // case-sensitive
    EXPECT_EQ(static_cast<int>(root["a"]), 1);  // first of repeated names
    EXPECT_FALSE(root[static_cast<const char*>(nullptr)].IsValid());
    EXPECT_FALSE(root.HasMember(nullptr));

    const KivoJsonParser& constant = root;
    EXPECT_TRUE(constant.HasMember("obj"));
    EXPECT_EQ(static_cast<int>(constant["obj"]["x"]), 1);
}

TEST(JsonParserTest, MemberParsersAreIndependentCopiesButCopiesShare) {
    KivoJsonParser root("{\"inner\":{\"a\":1,\"b\":2},\"c\":3}");
    KivoJsonParser inner = root["inner"];
    // Indexing again with root["inner"] still finds "a", because the edit detached inner from its
    // parent. Removing through copy, by contrast, shows in root.
    EXPECT_TRUE(inner.RemoveMember("a"));
    EXPECT_TRUE(root["inner"].HasMember("a"));

    KivoJsonParser copy = root;
    EXPECT_TRUE(copy.RemoveMember("c"));
    EXPECT_FALSE(root.HasMember("c"));
    EXPECT_EQ(copy.GetDoc(), root.GetDoc());

    // A document handle outlives its parser.
    std::shared_ptr<rapidjson::Document> doc;
    {
        KivoJsonParser scoped("{\"z\":9}");
        doc = scoped.GetDoc();
    }
    EXPECT_EQ((*doc)["z"].GetInt(), 9);
}

// Member parsers read their parent's document in place until one side
// changes: whatever the parent does afterwards, through the parser or a
// document handle, a member parser keeps what it was given, and the other
// way round.
TEST(JsonParserTest, MemberParsersKeepTheirValueWhateverTheParentDoes) {
    const char* text = "{\"inner\":{\"a\":1,\"b\":[2,3]},\"c\":3}";
    KivoJsonParser root(text);
    KivoJsonParser inner = root["inner"];
    // Taken two levels down, from a parser that is itself a member, so it must outlast edits to
    // both root and inner.
    KivoJsonParser element = inner["b"][1];
    KivoJsonParser sameInner = inner;
    EXPECT_TRUE(root.RemoveMember("inner"));
    EXPECT_EQ(inner.GetContent(), "{\"a\":1,\"b\":[2,3]}");
    EXPECT_TRUE(inner.RemoveMember("a"));
    EXPECT_EQ(sameInner.GetContent(), "{\"b\":[2,3]}");  // plain copies share
    EXPECT_EQ(static_cast<int>(element), 3);

    KivoJsonParser merged(text);
    KivoJsonParser before = merged["inner"];
    merged.Merge(KivoJsonParser("{\"inner\":{\"z\":1}}"));
    EXPECT_FALSE(before.HasMember("z"));
    EXPECT_TRUE(merged["inner"].HasMember("z"));

    KivoJsonParser exposed(text);
    KivoJsonParser taken = exposed["inner"];
    // From here on the document can change without the parser being told. Each member parser must
    // still hold the value of the moment it was indexed: 1 for taken, 7 for later, and 8 for a
    // fresh lookup.
    std::shared_ptr<rapidjson::Document> doc = exposed.GetDoc();
    (*doc)["inner"]["a"].SetInt(7);
    KivoJsonParser later = exposed["inner"];
    (*doc)["inner"]["a"].SetInt(8);
    EXPECT_EQ(static_cast<int>(taken["a"]), 1);
    EXPECT_EQ(static_cast<int>(later["a"]), 7);
    EXPECT_EQ(static_cast<int>(exposed["inner"]["a"]), 8);

    // A member's own handle is a document of its own.
    KivoJsonParser parent(text);
    KivoJsonParser member = parent["inner"];
    // Asking a member for its handle must give it a separate document first, or this removal would
    // reach the parent.
    member.GetDoc()->RemoveMember("a");
    EXPECT_FALSE(member.HasMember("a"));
    EXPECT_TRUE(parent["inner"].HasMember("a"));
    parent = KivoJsonParser();
    EXPECT_EQ(member.GetContent(), "{\"b\":[2,3]}");

    // Merging a parser into its own member's parent, and into itself.
    KivoJsonParser self(text);
    KivoJsonParser part = self["inner"];
    // The source was read from the very document being changed, so its members have to stay
    // readable while self grows.
    self.Merge(part);
    EXPECT_TRUE(self.HasMember("a"));
    EXPECT_EQ(part.GetContent(), "{\"a\":1,\"b\":[2,3]}");
    KivoJsonParser twice("{\"l\":[1]}");
    KivoJsonParser alias = twice;
    KivoJsonParser held = twice["l"];
    // Source and target are the same document. The array takes its original elements once more,
    // [1] becoming [1,1], and must not keep appending what it has just added.
    twice.Merge(alias);
    EXPECT_EQ(alias.GetContent(), "{\"l\":[1,1]}");
    EXPECT_EQ(held.GetContent(), "[1]");
}

TEST(JsonParserTest, RemoveMemberMovesTheLastMemberIntoThePlace) {
    KivoJsonParser root("{\"a\":1,\"b\":2,\"c\":3}");
    EXPECT_TRUE(root.RemoveMember("a"));
    // Removal does not keep member order: c, the last member, fills the gap left by a. Code must
    // not depend on the order after RemoveMember.
    EXPECT_EQ(root.GetContent(), "{\"c\":3,\"b\":2}");
    EXPECT_FALSE(root.RemoveMember("a"));
    EXPECT_FALSE(root.RemoveMember(nullptr));
    KivoJsonParser array("[1]");
    EXPECT_FALSE(array.RemoveMember("a"));
    KivoJsonParser none;
    EXPECT_FALSE(none.RemoveMember("a"));
}

// A number read and written again is written the same way every time: the
// reader must take the writer's short form back as the same double.
TEST(JsonParserTest, WrittenNumbersReadBackUnchanged) {
    // The first output is compared with the second and not with the input, since the 114 nines
    // exceed 64 bits and come back as a rounded double.
    for (const std::string& text : {std::string("[1.0000000000000007e105]"),
                                    std::string("[0.30000000000000004]"),
                                    std::string("[2.2250738585072014e-308]"),
                                    "[" + std::string(114, '9') + "]"}) {
        const std::string written = KivoJsonParser(text.c_str()).GetContent();
        ASSERT_FALSE(written.empty()) << text;
        EXPECT_EQ(KivoJsonParser(written.c_str()).GetContent(), written) << text;
    }
    // Stability alone would accept a wrong but repeatable value, so this number must also come out
    // as typed.
    EXPECT_EQ(KivoJsonParser("[1.0000000000000007e105]").GetContent(),
              "[1.0000000000000007e105]");
}

// Long mantissas and exponents far out of range are read by value: tiny ones
// as zero, the rest rounded once; integers keep their 64-bit type.
TEST(JsonParserTest, ExtremeNumbersAreReadByValue) {
    const std::string zeros(400, '0');
    const std::string ones(300, '1');
    // Expected values follow from the digit count. 300 ones are about 1.11e299, and times 1e-600
    // that is 1.11e-301. After 330 zeros the 1 stands for 1e-331, and times 1e10 that is 1e-321. A
    // minus sign survives on -0.0, while the integer -0 is written as 0.
    struct Case {
        std::string text;
        std::string content;
    } cases[] = {
        {"[0." + zeros + "1]", "[0.0]"},
        {"[" + ones + "e-600]", "[1.1111111111111112e-301]"},
        {"[0." + std::string(330, '0') + "1e10]", "[1e-321]"},
        {"[" + std::string(30, '1') + "e-340]", "[1.111111111111e-311]"},
        {"[1e-400,-0.0,-0]", "[0.0,-0.0,0]"},
        {"[18446744073709551615,-9223372036854775808,18446744073709551616]",
         "[18446744073709551615,-9223372036854775808,18446744073709553000.0]"},
        {"[4294967296,-2147483649,2147483648]", "[4294967296,-2147483649,2147483648]"},
    };
    for (const Case& c : cases) {
        KivoJsonParser parser(c.text.c_str());
        ASSERT_TRUE(parser.IsValid()) << c.text.substr(0, 40);
        EXPECT_EQ(parser.GetContent(), c.content) << c.text.substr(0, 40);
    }
    // Both ends of the 64-bit range stay integers; one above the upper end, as in the table, is a
    // double written with ".0".
    KivoJsonParser big("[18446744073709551615,-9223372036854775808]");
    EXPECT_TRUE((*big.GetDoc())[0].IsUint64());
    EXPECT_TRUE((*big.GetDoc())[1].IsInt64());
}

TEST(JsonParserTest, NumbersOfAnyLengthReadExactly) {
    // Neither the zeros nor the exponent decides the result alone: 400 zeros and a 1 mean 1e-401,
    // which e400 lifts to 0.1, while 700 zeros with e+300 leave 1e-401, too small for a double, so
    // -0.0 results.
    const struct {
        std::string text;
        std::string content;
    } cases[] = {
        // A long fraction of zeros once read out of bounds.
        {"[10." + std::string(400, '0') + "]", "[10.0]"},
        {"[0." + std::string(400, '0') + "1e400]", "[0.1]"},
        {"[1e-400,-1e-400,0.5e-323]", "[0.0,-0.0,5e-324]"},
        // Below the smallest double although the exponent is positive.
        {"[-0." + std::string(700, '0') + "1e+300]", "[-0.0]"},
        {"[-2147483648,4294967295,-2147483649,4294967296]",
         "[-2147483648,4294967295,-2147483649,4294967296]"},
        // Past 64 bits, integers become doubles.
        {"[-9223372036854775809,18446744073709551616]",
         "[-9223372036854776000.0,18446744073709553000.0]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KivoJsonParser(c.text.c_str()).GetContent(), c.content) << c.text;
    // The stored type is the narrowest that fits: 4294967295 is unsigned but not int, and
    // -2147483649 needs 64 bits.
    KivoJsonParser integers("[-1,4294967295,-2147483649]");
    EXPECT_TRUE((*integers.GetDoc())[0].IsInt());
    EXPECT_TRUE((*integers.GetDoc())[1].IsUint());
    EXPECT_FALSE((*integers.GetDoc())[1].IsInt());
    EXPECT_TRUE((*integers.GetDoc())[2].IsInt64());
    EXPECT_FALSE((*integers.GetDoc())[2].IsInt());
}

TEST(JsonParserTest, ContentIsCompact) {
    KivoJsonParser root(" { \"a\" : [ 1 , 2.5 , \"x y\" ] , \"b\" : { } , \"c\" : null } ");
    EXPECT_EQ(root.GetContent(), "{\"a\":[1,2.5,\"x y\"],\"b\":{},\"c\":null}");
    // A null document gives an empty string, the same answer as for a parser without a value.
    EXPECT_EQ(KIVO::UTILS::GetDocBuffer(static_cast<rapidjson::Document*>(nullptr)), "");
    EXPECT_EQ(KIVO::UTILS::GetDocBuffer(root.GetDoc().get()), root.GetContent());
}

TEST(JsonParserTest, MembersAddedThroughTheDocumentShowInTheContent) {
    KivoJsonParser root("{\"a\":1}");
    KivoJsonParser member = root["a"];
    std::shared_ptr<rapidjson::Document> doc = root.GetDoc();
    auto& allocator = doc->GetAllocator();
    std::string expected = "{\"a\":1";
    for (int i = 0; i < 2000; ++i) {  // well past one pool chunk
        const std::string name = "key" + std::to_string(i);
        // The name is copied through the document's allocator because the local string is gone
        // after each pass.
        doc->AddMember(rapidjson::Value(name.c_str(), allocator), rapidjson::Value(i), allocator);
        expected += ",\"" + name + "\":" + std::to_string(i);
    }
    expected += "}";
    root = KivoJsonParser();  // the handle keeps the document alive
    KivoJsonParser again;
    // Copies the whole tree out of the handle, which is the document's last owner once root has
    // been reset.
    ASSERT_TRUE(again.SetNode(*doc));
    EXPECT_EQ(again.GetContent(), expected);
    EXPECT_EQ(static_cast<int>(again["key1999"]), 1999);
    EXPECT_EQ(member.GetContent(), "1");
}

TEST(JsonParserTest, SetNodeCopiesTheValue) {
    rapidjson::Document source;
    source.Parse("{\"k\":[1,2,3]}");
    KivoJsonParser parser;
    EXPECT_TRUE(parser.SetNode(source["k"]));
    EXPECT_TRUE(parser.IsValid());
    source["k"].PushBack(4, source.GetAllocator());
    EXPECT_EQ(parser.GetContent(), "[1,2,3]");
    // A node from the parser's own document.
    KivoJsonParser self("{\"in\":{\"v\":1}}");
    // The node belongs to the document being replaced, so its value must be carried over in full
    // and not merely referred to.
    EXPECT_TRUE(self.SetNode((*self.GetDoc())["in"]));
    EXPECT_EQ(self.GetContent(), "{\"v\":1}");
}

TEST(JsonParserTest, MergeCombinesObjectsArraysAndScalars) {
    KivoJsonParser target("{\"a\":{\"x\":1},\"l\":[1,2],\"s\":\"old\"}");
    KivoJsonParser source("{\"a\":{\"y\":2},\"l\":[3],\"s\":\"new\",\"z\":1}");
    target.Merge(source);
    // Objects merge member by member, arrays are appended, scalars take the source's value and new
    // names go to the end. The source must remain intact, so its values are copied; assigning a
    // rapidjson value would move it out.
    EXPECT_EQ(target.GetContent(), "{\"a\":{\"x\":1,\"y\":2},\"l\":[1,2,3],\"s\":\"new\",\"z\":1}");
    EXPECT_EQ(source.GetContent(), "{\"a\":{\"y\":2},\"l\":[3],\"s\":\"new\",\"z\":1}");
}

TEST(JsonParserTest, MergeOfDifferentKindsReplacesAndOddParsersAreLeftAlone) {
    KivoJsonParser target("{\"a\":5,\"b\":[1],\"c\":{\"k\":1},\"d\":\"t\"}");
    // When the kinds differ, the source's value replaces the target's whole, with no attempt to
    // combine them.
    target.Merge(KivoJsonParser("{\"a\":{\"o\":1},\"b\":{\"p\":2},\"c\":[7],\"d\":[8]}"));
    EXPECT_EQ(target.GetContent(), "{\"a\":{\"o\":1},\"b\":{\"p\":2},\"c\":[7],\"d\":[8]}");

    KivoJsonParser array("[1]");
    // Merging works only between two objects at the top level. An array or a parser without a
    // document stays as it is, as does an object given an array or an empty parser.
    array.Merge(KivoJsonParser("{\"a\":1}"));
    EXPECT_EQ(array.GetContent(), "[1]");
    KivoJsonParser none;
    none.Merge(KivoJsonParser("{\"a\":1}"));
    EXPECT_EQ(none.GetDoc(), nullptr);
    KivoJsonParser object("{\"a\":1}");
    object.Merge(KivoJsonParser("[2]"));
    object.Merge(KivoJsonParser());
    EXPECT_EQ(object.GetContent(), "{\"a\":1}");

    KivoJsonParser self("{\"l\":[1],\"o\":{\"k\":1}}");
    KivoJsonParser alias = self;
    // Merging with itself is not neutral: the array doubles, while the object and its scalar stay
    // the same.
    self.Merge(alias);
    EXPECT_EQ(self.GetContent(), "{\"l\":[1,1],\"o\":{\"k\":1}}");
}

}  // namespace
