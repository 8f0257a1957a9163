// The radix tree against std::map on random work, and its value ownership.
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "datacenter/kernel/modules/large_room/kivo_radix_tree.h"

namespace {

using KIVO::KivoRadixTree;
using Oracle = std::map<std::string, uintptr_t>;
using Entries = std::vector<std::pair<std::string, uintptr_t>>;

void* Tag(uintptr_t n) {
    return reinterpret_cast<void*>(n);
}

uintptr_t Untag(void* value) {
    return reinterpret_cast<uintptr_t>(value);
}

// Short keys over a few bytes (zero and 0xff among them) share many prefixes
// and split and merge nodes all the time.
std::string RandomKey(std::mt19937& rng) {
    static const char kAlphabet[] = {'a', 'b', 'c', '\0', '\xff'};
    std::uniform_int_distribution<int> length(0, 6);
    std::uniform_int_distribution<int> letter(0, sizeof(kAlphabet) - 1);
    std::string key;
    for (int i = length(rng); i > 0; --i)
        key.push_back(kAlphabet[letter(rng)]);
    return key;
}

Entries Walk(KivoRadixTree& tree) {
    Entries all;
    KivoRadixTree::Iterator it(tree);
    EXPECT_TRUE(it.Seek(">=", "", 0));
    while (it.Next())
        all.emplace_back(it.key(), Untag(it.value()));
    it.Stop();
    return all;
}

void ExpectSeekMatches(KivoRadixTree& tree, const Oracle& oracle, const std::string& key) {
    KivoRadixTree::Iterator it(tree);
    ASSERT_TRUE(it.Seek(KivoRadixTree::Iterator::kGreaterOrEqual, key));
    auto expected = oracle.lower_bound(key);
    for (int step = 0; step < 4; ++step, ++expected) {
        if (expected == oracle.end()) {
            EXPECT_FALSE(it.Next());
            break;
        }
        ASSERT_TRUE(it.Next());
        EXPECT_EQ(it.key(), expected->first);
        EXPECT_EQ(Untag(it.value()), expected->second);
    }

    ASSERT_TRUE(it.Seek(KivoRadixTree::Iterator::kEqual, key));
    auto exact = oracle.find(key);
    if (exact == oracle.end()) {
        EXPECT_FALSE(it.Next());
    } else {
        ASSERT_TRUE(it.Next());
        EXPECT_EQ(it.key(), key);
        EXPECT_EQ(Untag(it.value()), exact->second);
        auto after = std::next(exact);
        if (after == oracle.end()) {
            EXPECT_FALSE(it.Next());
        } else {
            ASSERT_TRUE(it.Next());
            EXPECT_EQ(it.key(), after->first);
        }
    }
}

TEST(RadixTreeTest, MatchesOrderedMapOnRandomWork) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> pick(0, 9);
        KivoRadixTree tree;
        Oracle oracle;
        uintptr_t next_value = 1;
        for (int op = 0; op < 6000; ++op) {
            const std::string key = RandomKey(rng);
            const auto known = oracle.find(key);
            const bool present = known != oracle.end();
            void* old_value = Tag(0);
            switch (pick(rng)) {
                case 0:
                case 1:
                case 2: {
                    const uintptr_t value = next_value++;
                    ASSERT_EQ(tree.Insert(key, Tag(value), &old_value), !present);
                    if (present) {
                        EXPECT_EQ(Untag(old_value), known->second);
                    }
                    oracle[key] = value;
                    break;
                }
                case 3: {
                    const uintptr_t value = next_value++;
                    ASSERT_EQ(tree.TryInsert(key, Tag(value), &old_value), !present);
                    if (present) {
                        EXPECT_EQ(Untag(old_value), known->second);
                    } else {
                        oracle[key] = value;
                    }
                    break;
                }
                case 4:
                case 5:
                case 6:
                    ASSERT_EQ(tree.Remove(key, &old_value), present);
                    if (present) {
                        EXPECT_EQ(Untag(old_value), known->second);
                        oracle.erase(known);
                    }
                    break;
                case 7: {
                    void* found = Tag(0);
                    ASSERT_EQ(tree.Find(key, &found), present);
                    if (present) {
                        EXPECT_EQ(Untag(found), known->second);
                    }
                    break;
                }
                default:
                    ExpectSeekMatches(tree, oracle, key);
                    break;
            }
            ASSERT_EQ(tree.Size(), oracle.size());
            if (op % 500 == 0) {
                ASSERT_EQ(Walk(tree), Entries(oracle.begin(), oracle.end()));
            }
        }
        ASSERT_EQ(Walk(tree), Entries(oracle.begin(), oracle.end()));
        // Emptying key by key must leave a tree that still works.
        for (const auto& entry : Oracle(oracle))
            ASSERT_TRUE(tree.Remove(entry.first));
        EXPECT_EQ(tree.Size(), 0u);
        EXPECT_TRUE(Walk(tree).empty());
        EXPECT_TRUE(tree.Insert("abc", Tag(1)));
        EXPECT_EQ(Walk(tree), (Entries{{"abc", 1}}));
    }
}

TEST(RadixTreeTest, SeekInsideAnEdgeAndPastTheLastKey) {
    KivoRadixTree tree;
    for (const char* key : {"ANN", "ANNA", "ANTON", "BOB"})
        tree.Insert(key, Tag(1));
    const struct {
        const char* sought;
        const char* first;  // null: the end
    } cases[] = {
        {"", "ANN"},      {"A", "ANN"},      {"ANN", "ANN"}, {"ANNA", "ANNA"},   {"ANNAB", "ANTON"},
        {"ANO", "ANTON"}, {"ANTONY", "BOB"}, {"B", "BOB"},   {"BOBBY", nullptr}, {"Z", nullptr},
    };
    KivoRadixTree::Iterator it(tree);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sought);
        ASSERT_TRUE(it.Seek(">=", c.sought, std::strlen(c.sought)));
        if (c.first) {
            ASSERT_TRUE(it.Next());
            EXPECT_EQ(it.key(), c.first);
        } else {
            EXPECT_FALSE(it.Next());
        }
    }
    it.Stop();
    EXPECT_FALSE(it.Next());
}

TEST(RadixTreeTest, UnknownSeekOperatorIsRefused) {
    KivoRadixTree tree;
    tree.Insert("a", Tag(1));
    KivoRadixTree::Iterator it(tree);
    EXPECT_FALSE(it.Seek("<", "b", 1));
    EXPECT_FALSE(it.Next());
    EXPECT_FALSE(it.Seek(nullptr, "a", 1));
    EXPECT_TRUE(it.Seek("==", "a", 1));
    EXPECT_TRUE(it.Next());
}

TEST(RadixTreeTest, EmptyTreeAndEmptyKey) {
    auto tree = KivoRadixTree::Create();
    ASSERT_NE(tree, nullptr);
    KivoRadixTree::Iterator it(*tree);
    EXPECT_TRUE(it.Seek(">=", "", 0));
    EXPECT_FALSE(it.Next());
    EXPECT_FALSE(tree->Remove(""));
    EXPECT_FALSE(tree->Find(""));

    EXPECT_TRUE(tree->Insert("", Tag(5)));
    EXPECT_TRUE(tree->Insert("x", Tag(6)));
    void* value = nullptr;
    EXPECT_TRUE(tree->Find("", &value));
    EXPECT_EQ(Untag(value), 5u);
    EXPECT_TRUE(it.Seek("==", "", 0));
    ASSERT_TRUE(it.Next());
    EXPECT_EQ(it.key(), "");
    ASSERT_TRUE(it.Next());
    EXPECT_EQ(it.key(), "x");
    EXPECT_TRUE(tree->Remove(""));
    EXPECT_EQ(tree->Size(), 1u);
}

struct Counted {
    static int freed;
    static void Free(void* value) {
        ++freed;
        delete static_cast<Counted*>(value);
    }
};
int Counted::freed = 0;

TEST(RadixTreeTest, FreeCallbackGetsEachHeldValueOnce) {
    Counted::freed = 0;
    auto* replaced = new Counted;
    auto* removed = new Counted;
    {
        KivoRadixTree tree(&Counted::Free);
        tree.Insert("alpha", replaced);
        void* old_value = nullptr;
        tree.Insert("alpha", new Counted, &old_value);
        EXPECT_EQ(old_value, replaced);
        tree.Insert("alp", removed);
        tree.Insert("beta", new Counted);
        EXPECT_TRUE(tree.Remove("alp", &old_value));
        EXPECT_EQ(old_value, removed);
        EXPECT_EQ(Counted::freed, 0);

        tree.Clear();
        EXPECT_EQ(Counted::freed, 2);
        EXPECT_EQ(tree.Size(), 0u);
        EXPECT_FALSE(tree.Find("beta"));

        tree.Insert("gamma", new Counted);
    }
    EXPECT_EQ(Counted::freed, 3);
    delete replaced;
    delete removed;
}

}  // namespace
