// kivostl::map: an ordered map over a red-black tree.
//
// Insertion rebalances; removal only rotates the node down to a place where it
// can be unlinked, so after removals the tree stays ordered but its colours no
// longer promise balance. Keys are unique and compare with operator<. The map
// owns its nodes, except one returned by delink() or handed to insert(Node*)
// and refused. Iterators hold raw node pointers: any removal invalidates those
// at the removed node. Not thread-safe.
#pragma once

#include <utility>

#include "base/base_export.h"

namespace kivostl {

// Holds copies of both parts. map::insert() takes one with a const key, but returns a std::pair as
// its result.
template <class K, class V>
struct pair {
    pair(const K& k, const V& v) : key(k), value(v) {}
    K key;
    V value;
};

// Inserts by key all go through insert_node(), and lookups by key through findnode(). The code
// keeps three rules: m_size counts the linked nodes, the root is black, and the root's parent is
// null. rebalance() depends on the last two to find a grandparent above any red parent.
template <class Key, class Value>
class map {
  public:
    // A node starts unlinked. It never frees its children, so deleting one node leaves its
    // subtrees to the map.
    template <class K, class V>
    class RBTree {
      public:
        RBTree(const K& k, const V& v) : key(k), value(v) {}

        const K& getKey() const { return key; }
        V& getValue() { return value; }
        const V& getValue() const { return value; }
        void setValue(const V& v) { value = v; }
        RBTree* getLeft() const { return left; }
        RBTree* getRight() const { return right; }
        RBTree* getParent() const { return parent; }
        bool isRed() const { return red != 0; }
        bool isRoot() const { return parent == nullptr; }
        bool isLeftChild() const { return parent && parent->left == this; }
        bool isRightChild() const { return parent && parent->right == this; }
        bool isLeaf() const { return !left && !right; }

        K key;
        V value;
        RBTree* left = nullptr;
        RBTree* right = nullptr;
        // Null at the root and in an unlinked node. The iterators climb through this link instead
        // of keeping a stack, so every relinking step must keep it in agreement with left and
        // right.
        RBTree* parent = nullptr;
        // New nodes are red because a red leaf adds no black node to its path. The only rule an
        // insertion can then break is that a red node has no red parent, which rebalance()
        // repairs.
        unsigned char red = 1;
    };
    typedef RBTree<Key, Value> Node;

    // In-order (ascending keys). A null node is the end.
    class iterator {
      public:
        iterator() = default;
        explicit iterator(Node* root) : m_root(root) { reset(true); }
        iterator(Node* root, Node* node) : m_root(root), m_cur(node) {}

        // Passing false starts at the greatest key, ready for a descending walk with dec().
        void reset(bool atLowest = true) {
            m_cur = m_root ? (atLowest ? getMin(m_root) : getMax(m_root)) : nullptr;
        }
        bool atEnd() const { return m_cur == nullptr; }
        Node* getNode() const { return m_cur; }
        Node& operator*() const { return *m_cur; }
        Node* operator->() const { return m_cur; }
        // Only the current node is compared, so a failed find() equals end().
        bool operator==(const iterator& other) const { return m_cur == other.m_cur; }
        bool operator!=(const iterator& other) const { return m_cur != other.m_cur; }

        iterator& operator++() {
            inc();
            return *this;
        }
        iterator operator++(int) {
            iterator copy(*this);
            inc();
            return copy;
        }
        iterator& operator--() {
            dec();
            return *this;
        }
        iterator operator--(int) {
            iterator copy(*this);
            dec();
            return copy;
        }

        // At the end this does nothing, so stepping too far stays at the end.
        void inc() {
            if (!m_cur)
                return;
            // With a right subtree, the next key is the smallest one in it.
            if (m_cur->right) {
                m_cur = getMin(m_cur->right);
                return;
            }
            // Otherwise the next key is the nearest ancestor reached from its left side. With root
            // 20, left child 10 and 15 to the right of 10, a step from 15 climbs to 10 and then
            // moves to 20. From the greatest key the climb stops at the root, whose null parent is
            // the end.
            while (m_cur->isRightChild())
                m_cur = m_cur->parent;
            m_cur = m_cur->parent;
        }
        // Mirror of inc(), except that stepping back from the end lands on the greatest key.
        // Stepping back from the smallest key gives the null node, which is again the end.
        void dec() {
            if (!m_cur) {
                m_cur = m_root ? getMax(m_root) : nullptr;
                return;
            }
            if (m_cur->left) {
                m_cur = getMax(m_cur->left);
                return;
            }
            while (m_cur->isLeftChild())
                m_cur = m_cur->parent;
            m_cur = m_cur->parent;
        }

        static Node* getMin(Node* n) {
            while (n && n->left)
                n = n->left;
            return n;
        }
        static Node* getMax(Node* n) {
            while (n && n->right)
                n = n->right;
            return n;
        }

      private:
        // The root at the time the iterator was made, used by reset() and by dec() from the end.
        // Other steps follow node links only, so after the root has changed take a new iterator
        // for those two uses.
        Node* m_root = nullptr;
        Node* m_cur = nullptr;
    };

    // Pre-order: a node, then its left subtree, then its right subtree.
    class ParentFirstiterator {
      public:
        ParentFirstiterator() = default;
        explicit ParentFirstiterator(Node* root) : m_root(root), m_cur(root) {}

        void reset() { m_cur = m_root; }
        bool atEnd() const { return m_cur == nullptr; }
        Node* getNode() const { return m_cur; }
        Node& operator*() const { return *m_cur; }
        Node* operator->() const { return m_cur; }

        ParentFirstiterator& operator++() {
            inc();
            return *this;
        }
        ParentFirstiterator operator++(int) {
            ParentFirstiterator copy(*this);
            inc();
            return copy;
        }

        // Goes down while there is a child, left first, and climbs only from a leaf.
        void inc() {
            if (!m_cur)
                return;
            if (m_cur->left) {
                m_cur = m_cur->left;
                return;
            }
            if (m_cur->right) {
                m_cur = m_cur->right;
                return;
            }
            // Climbs until it leaves a left child whose parent also has a right one, and goes
            // there next. With root 20 and children 10 and 30, the order is 20, 10, 30; from 30
            // the climb passes 20 and ends at null.
            while (m_cur) {
                Node* parent = m_cur->parent;
                if (!parent) {
                    m_cur = nullptr;
                    return;
                }
                if (parent->left == m_cur && parent->right) {
                    m_cur = parent->right;
                    return;
                }
                m_cur = parent;
            }
        }

      private:
        Node* m_root = nullptr;
        Node* m_cur = nullptr;
    };

    // Post-order: both subtrees before the node. Stepping past a node never
    // reads it again, so a walk may free each node after stepping past it.
    class ParentLastiterator {
      public:
        ParentLastiterator() = default;
        explicit ParentLastiterator(Node* root) : m_root(root) { reset(); }

        void reset() { m_cur = m_root ? getMin(m_root) : nullptr; }
        bool atEnd() const { return m_cur == nullptr; }
        Node* getNode() const { return m_cur; }
        Node& operator*() const { return *m_cur; }
        Node* operator->() const { return m_cur; }

        ParentLastiterator& operator++() {
            inc();
            return *this;
        }
        ParentLastiterator operator++(int) {
            ParentLastiterator copy(*this);
            inc();
            return copy;
        }

        // With root 20 and children 10 and 30, the order is 10, 30, 20. Only the parent link of
        // the current node is read, and its address is compared with the parent's left link, which
        // is what lets clear() free nodes during the walk.
        void inc() {
            if (!m_cur)
                return;
            Node* parent = m_cur->parent;
            if (!parent) {
                m_cur = nullptr;
                return;
            }
            // Coming from the left, the right subtree must be finished before the parent. Coming
            // from the right, or with no right subtree, the parent is next.
            if (parent->left == m_cur && parent->right)
                m_cur = getMin(parent->right);
            else
                m_cur = parent;
        }

        // Unlike iterator::getMin(), this turns right where there is no left child, so it ends at
        // a leaf and not at the smallest key.
        static Node* getMin(Node* n) {
            while (n && (n->left || n->right))
                n = n->left ? n->left : n->right;
            return n;
        }

      private:
        Node* m_root = nullptr;
        Node* m_cur = nullptr;
    };

    // Stands for the value of one key: assigning sets it, reading gets it
    // (a value-initialised one when the key is absent).
    class AccessClass {
      public:
        AccessClass(map& m, const Key& key) : m_map(m), m_key(key) {}
        AccessClass& operator=(const Value& value) {
            m_map.set(m_key, value);
            return *this;
        }
        // Searches again on each read and inserts nothing, whereas operator[] adds a missing key.
        operator Value() const {
            Node* n = m_map.findnode(m_key);
            return n ? n->value : Value();
        }

      private:
        // A reference, so this object must not outlive the map; the key is a copy.
        map& m_map;
        Key m_key;
    };

    map() = default;
    // The member initialisers have already made an empty tree, so the clear() inside the
    // assignment finds nothing to delete.
    map(const map& other) { *this = other; }
    ~map() { clear(); }

    // Builds new nodes from the keys and values, so the shape and colours of the source are not
    // carried over. The keys arrive in ascending order, and it is the rebalancing in insert_node()
    // that keeps this from producing one long right-hand chain.
    map& operator=(const map& other) {
        // Without this test, clear() would delete the nodes about to be copied.
        if (this == &other)
            return *this;
        clear();
        for (iterator it(other.m_root); !it.atEnd(); it.inc())
            insert(it->key, it->value);
        return *this;
    }

    void clear() {
        ParentLastiterator it(m_root);
        while (!it.atEnd()) {
            Node* n = it.getNode();
            // Step before deleting, because inc() reads the parent link of the node.
            it.inc();
            delete n;
        }
        m_root = nullptr;
        m_size = 0;
    }

    // Returns false for a key already present and leaves its value as it was; set() is the call
    // that overwrites.
    bool insert(const Key& key, const Value& value) {
        Node* node = nullptr;
        return insert_node(key, value, &node);
    }

    std::pair<iterator, bool> insert(const pair<const Key, Value>& kv) {
        Node* node = nullptr;
        // The insertion must come before the iterator is built, because rebalancing may change
        // m_root. For a duplicate key the iterator points at the existing node.
        const bool added = insert_node(kv.key, kv.value, &node);
        return std::make_pair(iterator(m_root, node), added);
    }

    // Links a prepared node without rebalancing; false (the caller keeps the
    // node) when its key is present.
    bool insert(Node* node) {
        if (!node)
            return false;
        // Old links are dropped before the search, so even a refused node comes back with null
        // links. Its colour stays as given, unless it becomes the root, which setRoot() makes
        // black.
        node->left = node->right = node->parent = nullptr;
        if (!m_root) {
            setRoot(node);
            m_size = 1;
            return true;
        }
        Node* at = m_root;
        for (;;) {
            if (node->key < at->key) {
                if (!at->left) {
                    at->left = node;
                    break;
                }
                at = at->left;
            } else if (at->key < node->key) {
                if (!at->right) {
                    at->right = node;
                    break;
                }
                at = at->right;
            } else {
                return false;
            }
        }
        node->parent = at;
        ++m_size;
        return true;
    }

    void set(const Key& key, const Value& value) {
        Node* n = findnode(key);
        if (n)
            n->value = value;
        else
            insert(key, value);
    }

    // A missing key is added with a value-initialised value; a present one keeps its value.
    // Rotations relink nodes without moving them, so the reference stays good until that node is
    // removed.
    Value& operator[](const Key& key) {
        Node* node = nullptr;
        insert_node(key, Value(), &node);
        return node->value;
    }

    iterator find(const Key& key) const { return iterator(m_root, findnode(key)); }

    // Two keys are equal when neither is less than the other, so Key needs no operator==.
    Node* findnode(const Key& key) const {
        Node* n = m_root;
        while (n) {
            if (key < n->key)
                n = n->left;
            else if (n->key < key)
                n = n->right;
            else
                return n;
        }
        return nullptr;
    }

    // Unlinks the node of the key; the caller deletes it. Null when absent.
    Node* delink(const Key& key) {
        Node* n = findnode(key);
        if (!n)
            return nullptr;
        // Each turn lifts the right child above n and leaves n with a smaller right subtree, so
        // the loop ends with at most a left child to reattach. Take 5 with children 3 and 8, and 6
        // to the left of 8: 8 rises, then 6 rises, and 5 hangs left of 6 with 3 below it.
        // Unlinking 5 puts 3 directly under 6.
        while (n->right)
            rotateLeft(n);
        Node* child = n->left;
        Node* parent = n->parent;
        if (parent) {
            if (parent->left == n)
                parent->left = child;
            else
                parent->right = child;
            if (child)
                child->parent = parent;
        } else {
            // The removed node was the root. Its left child takes over through setRoot(), which
            // clears the parent link and blackens it; with no child the map becomes empty.
            m_root = child;
            if (child)
                setRoot(child);
        }
        --m_size;
        // The caller gets a node with no links into the tree, which it may delete or pass to
        // insert(Node*).
        n->left = n->right = n->parent = nullptr;
        return n;
    }

    bool erase(const Key& key) {
        Node* n = delink(key);
        delete n;
        return n != nullptr;
    }

    // The key passed on lives inside the node being removed. That works because erase() reads the
    // key only during the search, before the delete.
    bool erase(iterator it) { return !it.atEnd() && erase(it->key); }

    bool empty() const { return m_root == nullptr; }
    bool isEmpty() const { return m_root == nullptr; }
    int size() const { return m_size; }
    Node* getRoot() const { return m_root; }

    iterator begin() const { return iterator(m_root); }
    iterator getiterator() const { return iterator(m_root); }
    // Carries the root so that stepping back from the end can find the greatest key.
    iterator end() const { return iterator(m_root, nullptr); }

    iterator lower_bound(const Key& key) const { return bound(key, false); }
    iterator upper_bound(const Key& key) const { return bound(key, true); }

    ParentFirstiterator getParentFirstiterator() const { return ParentFirstiterator(m_root); }
    ParentLastiterator getParentLastiterator() const { return ParentLastiterator(m_root); }

    // Lifts the right child y into the place of x and makes x its left child. The old left subtree
    // of y holds keys between the two, so it becomes the right subtree of x: with x 10, y 20 and
    // 15 under y, 15 moves under 10. Without a right child nothing happens.
    void rotateLeft(Node* x) {
        Node* y = x ? x->right : nullptr;
        if (!y)
            return;
        x->right = y->left;
        if (y->left)
            y->left->parent = x;
        // Must run before x->parent is overwritten, since it uses the old parent to find where y
        // belongs.
        replace_in_parent(x, y);
        y->left = x;
        x->parent = y;
    }

    // Mirror of rotateLeft(): the left child rises, and its right subtree moves to the left of x.
    // The same order of steps applies.
    void rotateRight(Node* x) {
        Node* y = x ? x->left : nullptr;
        if (!y)
            return;
        x->left = y->right;
        if (y->right)
            y->right->parent = x;
        replace_in_parent(x, y);
        y->right = x;
        x->parent = y;
    }

    // Neither deletes the previous root nor changes m_size; callers see to both.
    void setRoot(Node* node) {
        m_root = node;
        if (node) {
            node->parent = nullptr;
            node->red = 0;
        }
    }

  private:
    // Puts y where x hangs (x's parent link is left to the caller).
    void replace_in_parent(Node* x, Node* y) {
        Node* parent = x->parent;
        if (!parent) {
            setRoot(y);
        } else {
            if (parent->left == x)
                parent->left = y;
            else
                parent->right = y;
            y->parent = parent;
        }
    }

    // *node receives the node that holds the key, new or present.
    bool insert_node(const Key& key, const Value& value, Node** node) {
        Node* parent = nullptr;
        Node* at = m_root;
        bool left = false;
        while (at) {
            parent = at;
            if (key < at->key) {
                at = at->left;
                left = true;
            } else if (at->key < key) {
                at = at->right;
                left = false;
            } else {
                *node = at;
                return false;
            }
        }
        // Allocated only once the search has found no equal key, so a duplicate costs no
        // allocation. At this point parent and left say where the new node hangs.
        Node* n = new Node(key, value);
        *node = n;
        n->parent = parent;
        if (!parent)
            m_root = n;
        else if (left)
            parent->left = n;
        else
            parent->right = n;
        ++m_size;
        rebalance(n);
        return true;
    }

    // Only a red node below a red parent needs work. Inserting 10, 20, 30 puts red 30 under red 20
    // with no uncle: 20 turns black, 10 turns red, and rotateLeft(10) leaves 20 on top of 10 and
    // 30.
    void rebalance(Node* n) {
        while (n->parent && n->parent->red) {
            Node* parent = n->parent;
            // Not null here: the parent is red and the root is black, so the parent is not the
            // root.
            Node* grand = parent->parent;
            if (parent == grand->left) {
                Node* uncle = grand->right;
                // With a red uncle, recolouring is enough at this level and black counts stay
                // equal. The grandparent is now red and may clash with its own parent, so the loop
                // goes on from there.
                if (uncle && uncle->red) {
                    parent->red = 0;
                    uncle->red = 0;
                    grand->red = 1;
                    n = grand;
                    continue;
                }
                // An inner grandchild is first turned into an outer one, because the single
                // rotation below straightens only an outer line. n then names the lower of the two
                // red nodes.
                if (n == parent->right) {
                    n = parent;
                    rotateLeft(n);
                }
                n->parent->red = 0;
                n->parent->parent->red = 1;
                // The black parent now stands where the grandparent was, with a red node on each
                // side, so the loop ends.
                rotateRight(n->parent->parent);
            } else {
                Node* uncle = grand->left;
                if (uncle && uncle->red) {
                    parent->red = 0;
                    uncle->red = 0;
                    grand->red = 1;
                    n = grand;
                    continue;
                }
                if (n == parent->left) {
                    n = parent;
                    rotateRight(n);
                }
                n->parent->red = 0;
                n->parent->parent->red = 1;
                rotateLeft(n->parent->parent);
            }
        }
        // Recolouring may have reached the root and made it red, and the first node of a map is
        // created red.
        m_root->red = 0;
    }

    // Without an equal key, the search stops where the key would be inserted. With 20 above 10 and
    // 30, a search for 15 goes left to 10, finds no right child there, and returns the successor
    // of 10, which is 20. The result is the end for an empty map or when no key qualifies.
    iterator bound(const Key& key, bool strictly_greater) const {
        Node* n = m_root;
        while (n) {
            if (key < n->key) {
                if (!n->left)
                    return iterator(m_root, n);
                n = n->left;
            } else if (n->key < key) {
                if (!n->right)
                    return successor(n);
                n = n->right;
            } else {
                return strictly_greater ? successor(n) : iterator(m_root, n);
            }
        }
        return end();
    }

    iterator successor(Node* n) const {
        iterator it(m_root, n);
        it.inc();
        return it;
    }

    // Owns every linked node; null exactly when the map is empty.
    Node* m_root = nullptr;
    int m_size = 0;
};

extern template class KIVO_BASE_API map<int, unsigned int>;

}  // namespace kivostl
