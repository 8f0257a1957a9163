#include "datacenter/kernel/modules/large_room/kivo_radix_tree.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <type_traits>

namespace KIVO {

// Every node but the root holds a value or at least two children, so a path
// never has more nodes than the key has branching points. Children live inline
// in their parent's vector: one allocation per fan-out, one hop per level.
struct KivoRadixTree::Node {
    std::string edge;            // bytes from the parent to here
    std::vector<Node> children;  // ascending by their first edge byte
    std::string first_bytes;     // the children's first edge bytes, searched without touching them
    void* value = nullptr;
    bool has_value = false;
};

namespace {

using Node = KivoRadixTree::Node;
// Growing a child vector must move nodes, never deep-copy them.
static_assert(std::is_nothrow_move_constructible<Node>::value, "nodes must move cheaply");

// The index of the first child whose edge starts at or after `byte`.
size_t LowerChild(const Node& node, unsigned char byte) {
    const auto* begin = reinterpret_cast<const unsigned char*>(node.first_bytes.data());
    const auto* end = begin + node.first_bytes.size();
    return static_cast<size_t>(std::lower_bound(begin, end, byte) - begin);
}

bool ChildStartsWith(const Node& node, size_t index, unsigned char byte) {
    return index < node.first_bytes.size() &&
           static_cast<unsigned char>(node.first_bytes[index]) == byte;
}

void InsertChild(Node& node, size_t index, Node child) {
    node.first_bytes.insert(index, 1, child.edge[0]);
    node.children.insert(node.children.begin() + static_cast<std::ptrdiff_t>(index),
                         std::move(child));
}

void EraseChild(Node& node, size_t index) {
    node.first_bytes.erase(index, 1);
    node.children.erase(node.children.begin() + static_cast<std::ptrdiff_t>(index));
}

size_t CommonPrefix(const std::string& edge, const unsigned char* key, size_t length) {
    const size_t limit = std::min(edge.size(), length);
    size_t common = 0;
    while (common < limit && static_cast<unsigned char>(edge[common]) == key[common])
        ++common;
    return common;
}

// Folds a node's only child into it (the node has no value of its own).
void MergeWithOnlyChild(Node& node) {
    Node child = std::move(node.children[0]);
    node.edge += child.edge;
    node.value = child.value;
    node.has_value = child.has_value;
    node.children = std::move(child.children);
    node.first_bytes = std::move(child.first_bytes);
}

// The node whose key is exactly `key`, or null.
const Node* FindNode(const Node* root, const unsigned char* key, size_t length) {
    const Node* node = root;
    size_t pos = 0;
    while (node && pos < length) {
        const size_t index = LowerChild(*node, key[pos]);
        if (!ChildStartsWith(*node, index, key[pos]))
            return nullptr;
        const Node& child = node->children[index];
        if (child.edge.size() > length - pos ||
            std::memcmp(child.edge.data(), key + pos, child.edge.size()) != 0)
            return nullptr;
        pos += child.edge.size();
        node = &child;
    }
    return node;
}

bool InsertKey(Node& root,
               uint64_t& size,
               const unsigned char* key,
               size_t length,
               void* value,
               void** old_value,
               bool replace) {
    Node* node = &root;
    size_t pos = 0;
    for (;;) {
        if (pos == length) {
            if (node->has_value) {
                if (old_value)
                    *old_value = node->value;
                if (replace)
                    node->value = value;
                return false;
            }
            node->value = value;
            node->has_value = true;
            ++size;
            return true;
        }
        const size_t index = LowerChild(*node, key[pos]);
        if (!ChildStartsWith(*node, index, key[pos])) {
            Node leaf;
            leaf.edge.assign(reinterpret_cast<const char*>(key + pos), length - pos);
            leaf.value = value;
            leaf.has_value = true;
            InsertChild(*node, index, std::move(leaf));
            ++size;
            return true;
        }
        Node& slot = node->children[index];
        const size_t common = CommonPrefix(slot.edge, key + pos, length - pos);
        if (common < slot.edge.size()) {
            Node middle;
            middle.edge = slot.edge.substr(0, common);
            slot.edge.erase(0, common);
            InsertChild(middle, 0, std::move(slot));
            slot = std::move(middle);
        }
        node = &slot;
        pos += common;
    }
}

const unsigned char* Bytes(const void* key) {
    return static_cast<const unsigned char*>(key);
}

}  // namespace

std::unique_ptr<KivoRadixTree> KivoRadixTree::Create(FreeValue free_value) {
    return std::unique_ptr<KivoRadixTree>(new (std::nothrow) KivoRadixTree(free_value));
}

KivoRadixTree::KivoRadixTree(FreeValue free_value) : free_value_(free_value) {}

KivoRadixTree::~KivoRadixTree() {
    Clear();
}

bool KivoRadixTree::Insert(const void* key, size_t length, void* value, void** old_value) {
    if (!root_)
        root_ = std::make_unique<Node>();
    return InsertKey(*root_, size_, Bytes(key), length, value, old_value, true);
}

bool KivoRadixTree::TryInsert(const void* key, size_t length, void* value, void** old_value) {
    if (!root_)
        root_ = std::make_unique<Node>();
    return InsertKey(*root_, size_, Bytes(key), length, value, old_value, false);
}

bool KivoRadixTree::Find(const void* key, size_t length, void** value) const {
    const Node* node = FindNode(root_.get(), Bytes(key), length);
    if (!node || !node->has_value)
        return false;
    if (value)
        *value = node->value;
    return true;
}

bool KivoRadixTree::Remove(const void* key, size_t length, void** old_value) {
    if (!root_)
        return false;
    const unsigned char* bytes = Bytes(key);
    Node* parent = nullptr;
    size_t index_in_parent = 0;
    Node* node = root_.get();
    size_t pos = 0;
    while (pos < length) {
        const size_t index = LowerChild(*node, bytes[pos]);
        if (!ChildStartsWith(*node, index, bytes[pos]))
            return false;
        Node& child = node->children[index];
        if (child.edge.size() > length - pos ||
            std::memcmp(child.edge.data(), bytes + pos, child.edge.size()) != 0)
            return false;
        parent = node;
        index_in_parent = index;
        pos += child.edge.size();
        node = &child;
    }
    if (!node->has_value)
        return false;
    if (old_value)
        *old_value = node->value;
    node->value = nullptr;
    node->has_value = false;
    --size_;

    // Restore the shape rule: no valueless node with fewer than two children.
    if (!parent)
        return true;
    if (node->children.empty()) {
        EraseChild(*parent, index_in_parent);
        if (parent != root_.get() && !parent->has_value && parent->children.size() == 1)
            MergeWithOnlyChild(*parent);
    } else if (node->children.size() == 1) {
        MergeWithOnlyChild(*node);
    }
    return true;
}

void KivoRadixTree::Clear() {
    if (!root_)
        return;
    // Iterative, so a deep tree cannot exhaust the stack: each node is
    // destroyed only after its children were moved out.
    std::vector<Node> pending;
    pending.push_back(std::move(*root_));
    root_.reset();
    while (!pending.empty()) {
        Node node = std::move(pending.back());
        pending.pop_back();
        if (node.has_value && free_value_)
            free_value_(node.value);
        for (Node& child : node.children)
            pending.push_back(std::move(child));
    }
    size_ = 0;
}

KivoRadixTree::Iterator::Iterator(const KivoRadixTree& tree) : tree_(tree) {}

bool KivoRadixTree::Iterator::Seek(const char* op, const void* key, size_t length) {
    if (op && std::strcmp(op, "==") == 0)
        return Seek(kEqual, key, length);
    if (op && std::strcmp(op, ">=") == 0)
        return Seek(kGreaterOrEqual, key, length);
    Stop();
    return false;
}

bool KivoRadixTree::Iterator::Seek(SeekOp op, const void* key, size_t length) {
    stack_.clear();
    key_.clear();
    value_ = nullptr;
    if (op != kEqual && op != kGreaterOrEqual)
        return false;
    const Node* root = tree_.root_.get();
    const unsigned char* bytes = Bytes(key);
    if (!root || (op == kEqual && !tree_.Find(key, length)))
        return true;  // at the end

    // Descend along the key; at each level the children below the key's next
    // byte are skipped, so the first Next yields the first key not below it.
    stack_.reserve(16);
    stack_.push_back({root, 0, true});
    size_t pos = 0;
    for (;;) {
        Frame& frame = stack_.back();
        // Here the node's key equals the sought one: it and all below come next.
        if (pos == length)
            return true;
        // Otherwise its key is a proper prefix, which sorts below.
        frame.value_pending = false;
        const Node& node = *frame.node;
        const size_t index = LowerChild(node, bytes[pos]);
        frame.next_child = index;
        if (!ChildStartsWith(node, index, bytes[pos]))
            return true;
        const Node& child = node.children[index];
        const size_t rest = length - pos;
        const int order =
            std::memcmp(child.edge.data(), bytes + pos, std::min(child.edge.size(), rest));
        if (order < 0) {
            frame.next_child = index + 1;
            return true;
        }
        if (order > 0 || child.edge.size() > rest)
            return true;  // the whole child sorts above the key
        frame.next_child = index + 1;
        key_.append(child.edge);
        pos += child.edge.size();
        stack_.push_back({&child, 0, true});
    }
}

bool KivoRadixTree::Iterator::Next() {
    while (!stack_.empty()) {
        Frame& frame = stack_.back();
        if (frame.value_pending) {
            frame.value_pending = false;
            if (frame.node->has_value) {
                value_ = frame.node->value;
                return true;
            }
        }
        if (frame.next_child < frame.node->children.size()) {
            const Node* child = &frame.node->children[frame.next_child++];
            key_.append(child->edge);
            stack_.push_back({child, 0, true});
            continue;
        }
        key_.resize(key_.size() - frame.node->edge.size());
        stack_.pop_back();
    }
    value_ = nullptr;
    return false;
}

void KivoRadixTree::Iterator::Stop() {
    std::vector<Frame>().swap(stack_);
    std::string().swap(key_);
    value_ = nullptr;
}

}  // namespace KIVO
