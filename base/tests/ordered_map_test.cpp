/*
 * Tests the tree-based ordered map against its structural rules and against std::map. Helpers walk
 * the nodes directly to check parent links, key order, node count and the colour of the root, and
 * tests call them after inserting and erasing. Other tests cover the iterators, including the
 * parent-first and parent-last walks, the bounds, copying, and who owns a node that is handed in
 * or taken out. The random tests use fixed seeds, so a failure can be repeated.
 */
#include "base/container/kivo_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace {

using IntMap = kivostl::map<int, unsigned int>;
using Node = IntMap::Node;

// An empty subtree has height 0 and a single node height 1.
int height(const Node* n) {
    return n ? 1 + std::max(height(n->left), height(n->right)) : 0;
}

// Every link is mirrored by the child's parent pointer and keys are ordered.
void expect_sound(const Node* n, const Node* parent, const int* low, const int* high, int* count) {
    if (!n)
        return;
    ++*count;
    // A failed ASSERT returns from this call only; the calls above it go on with their other
    // subtrees.
    ASSERT_EQ(n->parent, parent);
    if (low) {
        ASSERT_LT(*low, n->key);
    }
    if (high) {
        ASSERT_LT(n->key, *high);
    }
    expect_sound(n->left, n, low, &n->key, count);
    expect_sound(n->right, n, &n->key, high, count);
}

// Compares the nodes reached with the stored size, so a lost or doubly linked node shows up. Only
// the root's colour is checked, because the tree may be out of balance after erasing.
void expect_sound(const IntMap& m) {
    int count = 0;
    expect_sound(m.getRoot(), nullptr, nullptr, nullptr, &count);
    EXPECT_EQ(count, m.size());
    if (m.getRoot()) {
        EXPECT_FALSE(m.getRoot()->isRed());
    }
}

std::vector<int> in_order(const IntMap& m) {
    std::vector<int> keys;
    for (IntMap::iterator it = m.begin(); it != m.end(); ++it)
        keys.push_back(it->key);
    return keys;
}

TEST(OrderedMapTest, AscendingInsertsStayBalanced) {
    IntMap m;
    for (int k = 1; k <= 1000; ++k)
        ASSERT_TRUE(m.insert(k, static_cast<unsigned>(k * 2)));
    EXPECT_EQ(m.size(), 1000);
    // Ascending keys would turn an unbalanced tree into a chain 1000 nodes high. The red-black
    // bound is 2 * log2(1001), about 19.9, so the height may be 19 at most.
    EXPECT_LE(height(m.getRoot()), 2 * std::log2(1001.0));
    expect_sound(m);
    EXPECT_EQ(m.find(500)->value, 1000u);
}

TEST(OrderedMapTest, InsertKeepsAndSetOverwrites) {
    IntMap m;
    EXPECT_TRUE(m.insert(5, 50));
    EXPECT_FALSE(m.insert(5, 99));
    EXPECT_EQ(m.findnode(5)->value, 50u);
    m.set(5, 77);
    m.set(6, 60);
    EXPECT_EQ(m.findnode(5)->value, 77u);
    EXPECT_EQ(m.size(), 2);

    auto added = m.insert(kivostl::pair<const int, unsigned int>(7, 70));
    EXPECT_TRUE(added.second);
    EXPECT_EQ(added.first->key, 7);
    auto present = m.insert(kivostl::pair<const int, unsigned int>(7, 1));
    EXPECT_FALSE(present.second);
    EXPECT_EQ(present.first->value, 70u);

    m[8] = 80;
    EXPECT_EQ(m[8], 80u);
    // Reading a missing key through the brackets inserts it with 0, so the size below counts keys
    // 5 to 9.
    EXPECT_EQ(m[9], 0u);
    EXPECT_EQ(m.size(), 5);

    // Unlike the brackets on the map, this accessor does not insert on reading: key 10 reads as 0
    // and is still absent. The assignment is what adds it.
    IntMap::AccessClass access(m, 10);
    EXPECT_EQ(static_cast<unsigned>(access), 0u);
    EXPECT_EQ(m.findnode(10), nullptr);
    access = 100;
    EXPECT_EQ(m.findnode(10)->value, 100u);
}

TEST(OrderedMapTest, EraseTheRootOfThreeNodes) {
    IntMap m;
    // Inserted in this order, 2 becomes the root with a child on each side, so erasing it means
    // that both subtrees have to be joined again.
    m.insert(2, 0);
    m.insert(1, 0);
    m.insert(3, 0);
    ASSERT_EQ(m.getRoot()->key, 2);
    EXPECT_TRUE(m.erase(2));
    EXPECT_FALSE(m.erase(2));
    expect_sound(m);
    EXPECT_EQ(in_order(m), (std::vector<int>{1, 3}));

    // Unlike erase, delink hands the node to the caller, who must delete it. A missing key gives
    // null.
    Node* n = m.delink(3);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->key, 3);
    delete n;
    EXPECT_EQ(m.delink(3), nullptr);
    EXPECT_TRUE(m.erase(m.begin()));
    EXPECT_TRUE(m.empty());
    EXPECT_TRUE(m.isEmpty());
    EXPECT_FALSE(m.erase(m.end()));
}

TEST(OrderedMapTest, MixedInsertsAndErasesMatchAStandardMap) {
    std::mt19937 random(11);
    // Just 601 possible keys over 20000 steps, so repeated inserts and erases of missing keys come
    // up often and their false results are compared too.
    std::uniform_int_distribution<int> key(-300, 300);
    IntMap m;
    std::map<int, unsigned int> reference;
    for (int step = 0; step < 20000; ++step) {
        const int k = key(random);
        if (step % 3 == 2) {
            ASSERT_EQ(m.erase(k), reference.erase(k) == 1);
        } else {
            // The step number makes values differ between inserts. Both maps keep the first value
            // of a present key, so an overwrite would show in the comparison at the end.
            const unsigned v = static_cast<unsigned>(step);
            ASSERT_EQ(m.insert(k, v), reference.emplace(k, v).second);
        }
    }
    expect_sound(m);
    std::vector<int> expected;
    for (const auto& kv : reference)
        expected.push_back(kv.first);
    EXPECT_EQ(in_order(m), expected);
    for (const auto& kv : reference)
        ASSERT_EQ(m.findnode(kv.first)->value, kv.second);

    // Later insertions still work on the unbalanced tree.
    for (int k = 1000; k < 1100; ++k)
        ASSERT_TRUE(m.insert(k, 0));
    expect_sound(m);
}

TEST(OrderedMapTest, ParentLastAndParentFirstWalks) {
    IntMap m;
    std::mt19937 random(3);
    for (int i = 0; i < 200; ++i)
        m.insert(static_cast<int>(random() % 1000), 0);
    // Erasing the root first makes the walks run over a tree that erasing has reshaped. Random
    // keys may repeat, so the counts below are compared with size() and not with 200.
    m.erase(m.getRoot()->key);

    std::set<const Node*> seen;
    for (IntMap::ParentLastiterator it = m.getParentLastiterator(); !it.atEnd(); it++) {
        const Node* n = it.getNode();
        // The insert fails if a node comes round twice. Together with the count after the loop,
        // this shows that the walk reaches each node exactly once.
        ASSERT_TRUE(seen.insert(n).second) << "visited twice";
        if (n->left) {
            ASSERT_TRUE(seen.count(n->left)) << "left child after its parent";
        }
        if (n->right) {
            ASSERT_TRUE(seen.count(n->right)) << "right child after its parent";
        }
    }
    EXPECT_EQ(static_cast<int>(seen.size()), m.size());

    seen.clear();
    IntMap::ParentFirstiterator first = m.getParentFirstiterator();
    EXPECT_EQ(first.getNode(), m.getRoot());
    std::vector<const Node*> order;
    for (; !first.atEnd(); first.inc()) {
        const Node* n = first.getNode();
        if (n->parent) {
            ASSERT_TRUE(seen.count(n->parent)) << "child before its parent";
        }
        ASSERT_TRUE(seen.insert(n).second);
        order.push_back(n);
    }
    EXPECT_EQ(static_cast<int>(order.size()), m.size());
    // Pre-order: a node's left subtree comes right after it.
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        if (order[i]->left) {
            EXPECT_EQ(order[i + 1], order[i]->left);
        }
    }
    // The walk has run to its end here, and reset must bring it back to the root.
    first.reset();
    EXPECT_EQ(first.getNode(), m.getRoot());
}

TEST(OrderedMapTest, BoundsAndStepping) {
    IntMap m;
    for (int k : {10, 20, 30, 40, 50})
        m.insert(k, 0);
    // No key is 0, so 0 can stand for the end. For the present key 30 the lower bound is 30 itself
    // and the upper bound 40; for 15, between two keys, both are 20.
    struct {
        int key;
        int lower;
        int upper;  // 0 = end
    } const cases[] = {{5, 10, 10},  {10, 10, 20}, {15, 20, 20}, {30, 30, 40},
                       {45, 50, 50}, {50, 50, 0},  {51, 0, 0}};
    for (const auto& c : cases) {
        IntMap::iterator lower = m.lower_bound(c.key);
        IntMap::iterator upper = m.upper_bound(c.key);
        EXPECT_EQ(lower.atEnd() ? 0 : lower->key, c.lower) << c.key;
        EXPECT_EQ(upper.atEnd() ? 0 : upper->key, c.upper) << c.key;
    }
    // Stepping back from the end reaches the last key, 50.
    IntMap::iterator it = m.end();
    --it;
    EXPECT_EQ(it->key, 50);
    it--;
    EXPECT_EQ(it->key, 40);
    // The flag picks the side: false goes to the last key, true to the first.
    it.reset(false);
    EXPECT_EQ(it->key, 50);
    it.reset(true);
    EXPECT_EQ(it->key, 10);
    // Stepping back from the first key ends the iterator; it does not stay on 10 or wrap round to
    // 50.
    --it;
    EXPECT_TRUE(it.atEnd());
    EXPECT_TRUE(IntMap().begin().atEnd());
    EXPECT_TRUE(IntMap().lower_bound(3).atEnd());
}

TEST(OrderedMapTest, CopyAssignAndPreparedNodes) {
    IntMap m;
    for (int k = 0; k < 50; ++k)
        m.insert(k, static_cast<unsigned>(k));
    IntMap copy(m);
    // Assigning a map to itself must keep its 50 nodes; clearing the target before copying would
    // lose them.
    m = m;
    EXPECT_EQ(m.size(), 50);
    EXPECT_EQ(in_order(copy), in_order(m));
    // The copy has nodes of its own, so a change in one map must not show in the other.
    copy.findnode(3)->value = 333;
    EXPECT_EQ(m.findnode(3)->value, 3u);
    copy = IntMap();
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(copy.size(), 0);

    IntMap prepared;
    Node* root = new Node(5, 1);
    // The map takes over a node that it accepts, and the first one becomes a black root.
    EXPECT_TRUE(prepared.insert(root));
    EXPECT_FALSE(prepared.getRoot()->isRed());
    EXPECT_TRUE(prepared.insert(new Node(3, 1)));
    Node* duplicate = new Node(3, 2);
    // A refused node still belongs to the caller, so it is deleted here. Deleting an accepted one
    // would leave the tree pointing at freed memory.
    EXPECT_FALSE(prepared.insert(duplicate));
    delete duplicate;
    EXPECT_EQ(prepared.size(), 2);
    expect_sound(prepared);
}

TEST(OrderedMapTest, UnsignedKeysOrderAsUnsigned) {
    kivostl::map<uint32_t, int> m;
    // Compared as signed numbers, 0x80000000 and 0xFFFFFFFF would be negative and come before 1.
    m.insert(0xFFFFFFFFu, 1);
    m.insert(1u, 2);
    m.insert(0x80000000u, 3);
    std::vector<uint32_t> keys;
    for (auto it = m.begin(); !it.atEnd(); ++it)
        keys.push_back(it->key);
    EXPECT_EQ(keys, (std::vector<uint32_t>{1u, 0x80000000u, 0xFFFFFFFFu}));
}

}  // namespace
