// The online-user index: name folding, several users per name, prefix search
// limits, removal, the unusable state after clearRax, and a random run checked
// against a plain model of the same rules.
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "datacenter/kernel/modules/large_room/kivo_halla_rax.h"
#include "datacenter/tests/library_log_capture.h"

namespace {

using KIVO::KivoHallaRax;
using Users = std::vector<std::pair<uint64_t, std::string>>;

// Pairs can be compared and printed by the test framework directly.
Users ToUsers(const KivoHallaRax::OnlineList& list) {
    Users users;
    for (const auto& entity : list)
        users.emplace_back(entity.uid, entity.name);
    return users;
}

class OnlineUserIndexTest : public ::testing::Test {
  protected:
    // The log capture is shared between tests, so lines from an earlier test have to go first.
    void SetUp() override { Log().Clear(); }

    static dc_test::LibraryLogCapture& Log() { return dc_test::LibraryLogCapture::Install(); }

    // Only for a user who is new under that name. A failed assertion here leaves this helper, not
    // the calling test.
    void Add(uint64_t uid, const std::string& name) {
        bool exist = false;
        ASSERT_TRUE(index_.insertData(uid, name, exist)) << uid << " " << name;
        ASSERT_FALSE(exist);
    }
    // A prefix search is expected to return true even when nothing matches. It may fail only for
    // an empty name or a cleared index, so tests of those cases call searchData directly.
    Users Prefix(const std::string& name, uint64_t limit = 100) {
        KivoHallaRax::OnlineList out;
        EXPECT_TRUE(index_.searchData(name, out, limit, KivoHallaRax::PrefixSearch));
        return ToUsers(out);
    }
    // The result is ignored because an exact search returns false for an unknown name; the list is
    // then empty.
    Users Exact(const std::string& name) {
        KivoHallaRax::OnlineList out;
        index_.searchData(name, out, 100, KivoHallaRax::PreciseSearch);
        return ToUsers(out);
    }

    // Usable as constructed: the tests add to it without calling initRax first.
    KivoHallaRax index_;
};

TEST_F(OnlineUserIndexTest, NamesDifferingInCaseShareOneKeyInInsertionOrder) {
    Add(7, "ann");
    Add(8, "Ann");
    EXPECT_EQ(Exact("ANN"), (Users{{7, "ann"}, {8, "Ann"}}));
    KivoHallaRax::OnlineList* list = nullptr;
    EXPECT_TRUE(index_.preciseSearchData("ANN", list));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->size(), 2u);
    // The exact lookup takes a key that is already folded.
    EXPECT_FALSE(index_.preciseSearchData("ann", list));
}

TEST_F(OnlineUserIndexTest, SameUserUnderTheSameKeyTakesTheNewName) {
    Add(7, "ann");
    bool exist = false;
    // False does not mean that nothing changed: the user keeps its place and the stored spelling
    // becomes "Ann".
    EXPECT_FALSE(index_.insertData(7, "Ann", exist));
    EXPECT_TRUE(exist);
    EXPECT_EQ(Exact("ann"), (Users{{7, "Ann"}}));
}

// A user is tied to the name it was filed under, so a rename to another key leaves the old entry
// until it is removed by the old name.
TEST_F(OnlineUserIndexTest, SameUserUnderTwoNamesIsFiledTwice) {
    Add(7, "Ann");
    Add(7, "Bob");
    EXPECT_EQ(Prefix("a"), (Users{{7, "Ann"}}));
    EXPECT_EQ(Prefix("b"), (Users{{7, "Bob"}}));
    bool found = false;
    EXPECT_TRUE(index_.removeData(7, "ann", found));
    EXPECT_TRUE(Prefix("a").empty());
    EXPECT_EQ(Prefix("b"), (Users{{7, "Bob"}}));
    EXPECT_TRUE(index_.removeData(7, "BOB", found));
    EXPECT_TRUE(Prefix("b").empty());
}

// The keys are AB, AN, ANN, ANNA, ANTON and BOB. Insertion runs differently on purpose, so the
// order can only come from the keys. A key equal to the prefix matches; a prefix longer than the
// keys, as "annab", finds nothing.
TEST_F(OnlineUserIndexTest, PrefixSearchWalksMatchingKeysInByteOrderAndStopsAfter) {
    Add(4, "Bob");
    Add(3, "anton");
    Add(2, "Anna");
    Add(1, "ann");
    Add(5, "AN");
    Add(6, "ab");
    EXPECT_EQ(Prefix("an"), (Users{{5, "AN"}, {1, "ann"}, {2, "Anna"}, {3, "anton"}}));
    EXPECT_EQ(Prefix("ann"), (Users{{1, "ann"}, {2, "Anna"}}));
    EXPECT_EQ(Prefix("a"), (Users{{6, "ab"}, {5, "AN"}, {1, "ann"}, {2, "Anna"}, {3, "anton"}}));
    EXPECT_EQ(Prefix("annab"), Users{});
}

TEST_F(OnlineUserIndexTest, PrefixSearchStopsOnceMoreThanTheLimitWereFound) {
    Add(1, "ann");
    Add(2, "ann");
    Add(3, "anna");
    Add(4, "anna");
    Add(5, "anton");
    const struct {
        uint64_t limit;
        size_t count;
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 5}, {100, 5}, {UINT64_MAX, 5}};
    // The limit is tested after a user is added, so a search gives up to limit + 1 users: limit 0
    // gives 1, limit 2 gives 3. With UINT64_MAX, code that worked out limit + 1 would wrap to 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        Users users = Prefix("A", c.limit);
        ASSERT_EQ(users.size(), c.count);
        EXPECT_EQ(users.front().first, 1u);  // in key order, then insertion order
        // The ids were handed out in result order, so the last id equals the count.
        EXPECT_EQ(users.back().first, static_cast<uint64_t>(c.count));
    }
}

TEST_F(OnlineUserIndexTest, SearchResultsAppendForPrefixAndReplaceForExact) {
    for (uint64_t uid = 1; uid <= 4; ++uid)
        Add(uid, "ann");
    Add(9, "anna");
    const KivoHallaRax::onlineEntity earlier{42, "earlier"};

    KivoHallaRax::OnlineList out{earlier};
    EXPECT_TRUE(index_.searchData("zed", out, 100, KivoHallaRax::PrefixSearch));
    EXPECT_EQ(ToUsers(out), (Users{{42, "earlier"}}));
    EXPECT_TRUE(index_.searchData("anna", out, 100, KivoHallaRax::PrefixSearch));
    EXPECT_EQ(ToUsers(out), (Users{{42, "earlier"}, {9, "anna"}}));

    out = {earlier};
    // A miss leaves the caller's list alone; only a hit replaces it.
    EXPECT_FALSE(index_.searchData("zed", out, 100, KivoHallaRax::PreciseSearch));
    EXPECT_EQ(ToUsers(out), (Users{{42, "earlier"}}));
    // The limit does not bound an exact search.
    EXPECT_TRUE(index_.searchData("ann", out, 1, KivoHallaRax::PreciseSearch));
    EXPECT_EQ(ToUsers(out), (Users{{1, "ann"}, {2, "ann"}, {3, "ann"}, {4, "ann"}}));
    // Any type but 1 is a prefix search.
    out.clear();
    // Five users include "anna"; an exact search would give four.
    EXPECT_TRUE(index_.searchData("ann", out, 100, static_cast<KivoHallaRax::SearchType>(7)));
    EXPECT_EQ(out.size(), 5u);
}

TEST_F(OnlineUserIndexTest, RemovingTheLastUserOfANameDropsItsKey) {
    Add(7, "ann");
    bool found = false;
    // The flag tells whether the name exists, not whether the user was removed: here the name is
    // known but user 9 is not under it.
    EXPECT_FALSE(index_.removeData(9, "ann", found));
    EXPECT_TRUE(found);
    EXPECT_EQ(Exact("ann"), (Users{{7, "ann"}}));

    found = false;
    EXPECT_TRUE(index_.removeData(7, "ANN", found));
    EXPECT_TRUE(found);
    KivoHallaRax::OnlineList out;
    EXPECT_FALSE(index_.searchData("ann", out, 100, KivoHallaRax::PreciseSearch));
    KivoHallaRax::OnlineList* list = nullptr;
    EXPECT_FALSE(index_.preciseSearchData("ANN", list));

    // Starting from true shows that the call itself clears the flag for an unknown name.
    found = true;
    EXPECT_FALSE(index_.removeData(7, "ann", found));
    EXPECT_FALSE(found);
}

TEST_F(OnlineUserIndexTest, RemoveTakesTheFirstEntityOfThatUserOnly) {
    Add(7, "ann");
    Add(8, "Ann");
    Add(9, "ANN");
    bool found = false;
    // The case of the name given does not matter, and the users left keep their order.
    EXPECT_TRUE(index_.removeData(8, "aNN", found));
    EXPECT_EQ(Exact("ann"), (Users{{7, "ann"}, {9, "ANN"}}));
}

TEST_F(OnlineUserIndexTest, OnlyAsciiLettersAreFolded) {
    // "é" is C3 A9 and "É" is C3 89: UTF-8 bytes stay as they are.
    Add(1, "\xC3\xA9lodie");
    Add(2, "\xC3\x89lodie");
    Add(3, "\xC3\xA9mile");
    // The letter after a hex escape must not be a hex digit, or the compiler takes it into the
    // escape; l, m and r are not.
    Add(4, "z\xC3\xBCrich");
    Add(5, "a_b-1");
    EXPECT_EQ(KivoHallaRax::FoldName("\xC3\xA9lodie"), "\xC3\xA9LODIE");
    EXPECT_EQ(Exact("\xC3\xA9LODIE"), (Users{{1, "\xC3\xA9lodie"}}));
    EXPECT_EQ(Exact("\xC3\x89LODIE"), (Users{{2, "\xC3\x89lodie"}}));
    EXPECT_EQ(Prefix("\xC3\xA9"), (Users{{1, "\xC3\xA9lodie"}, {3, "\xC3\xA9mile"}}));
    // A prefix that ends inside a character still matches byte-wise.
    EXPECT_EQ(Prefix("\xC3").size(), 3u);
    EXPECT_EQ(Exact("Z\xC3\xBCRICH"), (Users{{4, "z\xC3\xBCrich"}}));
    EXPECT_EQ(Exact("A_B-1"), (Users{{5, "a_b-1"}}));
}

TEST_F(OnlineUserIndexTest, EmptyNamesAreRefused) {
    bool flag = true;
    // The flag starts as true and stays so, which shows that a refused call does not write it.
    EXPECT_FALSE(index_.insertData(7, "", flag));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(index_.removeData(7, "", flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(Log().Contains("[KivoHallaRax::removeData] key is empty"));
    KivoHallaRax::OnlineList out;
    EXPECT_FALSE(index_.searchData("", out, 100, KivoHallaRax::PrefixSearch));
    KivoHallaRax::OnlineList* list = nullptr;
    EXPECT_FALSE(index_.preciseSearchData("", list));
    // Of the four refused calls only removeData logs a line.
    EXPECT_EQ(Log().Lines().size(), 1u);
}

TEST_F(OnlineUserIndexTest, EveryCallFailsAfterClearUntilInit) {
    Add(7, "ann");
    index_.clearRax();

    bool flag = false;
    EXPECT_FALSE(index_.insertData(8, "bob", flag));
    EXPECT_FALSE(flag);
    EXPECT_FALSE(index_.removeData(7, "ann", flag));
    EXPECT_FALSE(flag);
    KivoHallaRax::OnlineList out;
    EXPECT_FALSE(index_.searchData("ann", out, 100, KivoHallaRax::PrefixSearch));
    EXPECT_FALSE(index_.searchData("ann", out, 100, KivoHallaRax::PreciseSearch));
    KivoHallaRax::OnlineList* list = nullptr;
    EXPECT_FALSE(index_.preciseSearchData("ANN", list));
    EXPECT_EQ(list, nullptr);
    // Each method names itself in its message, so the log tells which call met the cleared index.
    for (const char* line :
         {"[KivoHallaRax::insertData] m_pRax is null", "[KivoHallaRax::removeData] m_pRax is null",
          "[KivoHallaRax::searchData] m_pRax is null",
          "[KivoHallaRax::preciseSearchData] m_pRax is null"})
        EXPECT_TRUE(Log().Contains(line)) << line;
    index_.clearRax();  // harmless twice

    index_.initRax();
    // The user added before clearRax is gone; initRax makes the index usable but brings nothing
    // back.
    EXPECT_TRUE(Prefix("a").empty());
    Add(7, "ann");
    EXPECT_EQ(Exact("ann"), (Users{{7, "ann"}}));
}

TEST_F(OnlineUserIndexTest, InitStartsAnEmptyIndex) {
    Add(7, "ann");
    Add(8, "bob");
    // Called on a live index, without clearRax, it still drops every entry.
    index_.initRax();
    EXPECT_TRUE(Prefix("a").empty());
    EXPECT_TRUE(Exact("bob").empty());
    // Add also checks that the user is not reported as existing, so the old entry is really gone.
    Add(7, "ann");
    EXPECT_FALSE(Log().Contains("m_pRax is null"));
}

// The rules of the index restated over a map of vectors.
class IndexModel {
  public:
    // The flag is written only when the user was already there, so callers start it as false.
    // Looking up the key may create it, but then the user is appended, so no key stays empty.
    bool Insert(uint64_t uid, const std::string& name, bool& exist) {
        Users& users = keys_[KivoHallaRax::FoldName(name)];
        bool renamed = false;
        for (auto& user : users) {
            if (user.first == uid) {
                user.second = name;
                renamed = true;
            }
        }
        if (renamed) {
            exist = true;
            return false;
        }
        users.emplace_back(uid, name);
        return true;
    }
    bool Remove(uint64_t uid, const std::string& name, bool& found) {
        auto key = keys_.find(KivoHallaRax::FoldName(name));
        found = key != keys_.end();
        if (!found)
            return false;
        bool removed = false;
        for (auto it = key->second.begin(); it != key->second.end(); ++it) {
            if (it->first == uid) {
                key->second.erase(it);
                removed = true;
                // erase invalidates the iterator, so the loop must not go on.
                break;
            }
        }
        // Without this an emptied name would still report found on the next removal.
        if (key->second.empty())
            keys_.erase(key);
        return removed;
    }
    Users Prefix(const std::string& name, uint64_t limit) const {
        const std::string folded = KivoHallaRax::FoldName(name);
        Users out;
        // Keys that begin with the prefix lie next to each other, starting at lower_bound, so the
        // first mismatch ends the walk. std::string compares bytes as unsigned, so UTF-8 bytes
        // sort after ASCII.
        for (auto it = keys_.lower_bound(folded);
             it != keys_.end() && it->first.compare(0, folded.size(), folded) == 0; ++it) {
            for (const auto& user : it->second) {
                out.push_back(user);
                // The test comes after the push, giving limit + 1 users as in the index.
                if (out.size() > limit)
                    return out;
            }
        }
        return out;
    }
    Users Exact(const std::string& name) const {
        auto it = keys_.find(KivoHallaRax::FoldName(name));
        return it == keys_.end() ? Users{} : it->second;
    }

  private:
    // Folded name to its users in insertion order.
    std::map<std::string, Users> keys_;
};

TEST_F(OnlineUserIndexTest, RandomTrafficMatchesTheModel) {
    // Several stems are prefixes of others, so prefix searches cross from key to key.
    static const char* const kStems[] = {"an", "ann", "anna", "anton", "b", "bob", "\xC3\xA9la"};
    // The seed is fixed, so a failing step comes back on a rerun with the same standard library.
    std::mt19937 rng(2024);
    auto random_name = [&] {
        std::string name = kStems[std::uniform_int_distribution<size_t>(0, 6)(rng)];
        for (char& c : name) {
            // Each ASCII letter turns to upper case with even odds; the two bytes of the accented
            // letter fall outside the range and stay.
            if (c >= 'a' && c <= 'z' && (rng() & 1))
                c = static_cast<char>(c - 'a' + 'A');
        }
        return name;
    };
    IndexModel model;
    for (int step = 0; step < 5000; ++step) {
        // Twelve ids over seven keys make repeats frequent, so renames and removals of absent
        // users occur as well.
        const uint64_t uid = std::uniform_int_distribution<uint64_t>(1, 12)(rng);
        const std::string name = random_name();
        // Half the steps insert, a quarter remove and a quarter search, so the index fills up
        // while it is used.
        switch (rng() % 4) {
            case 0:
            case 1: {
                bool exist = false, model_exist = false;
                ASSERT_EQ(index_.insertData(uid, name, exist),
                          model.Insert(uid, name, model_exist));
                ASSERT_EQ(exist, model_exist);
                break;
            }
            case 2: {
                bool found = false, model_found = false;
                ASSERT_EQ(index_.removeData(uid, name, found),
                          model.Remove(uid, name, model_found));
                ASSERT_EQ(found, model_found);
                break;
            }
            default: {
                const uint64_t limit = rng() % 8;
                // From one byte up to the whole name, so a prefix may also end in the middle of
                // the accented letter.
                const std::string prefix = name.substr(0, 1 + rng() % name.size());
                ASSERT_EQ(Prefix(prefix, limit), model.Prefix(prefix, limit)) << prefix;
                ASSERT_EQ(Exact(name), model.Exact(name)) << name;
                break;
            }
        }
    }
}

}  // namespace
