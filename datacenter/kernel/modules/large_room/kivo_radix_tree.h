// KIVO::KivoRadixTree: a compressed radix tree from byte-string keys to opaque
// value pointers, walked in ascending byte order.
//
// Keys are any bytes (zeros included) and are copied in; values are not owned:
// Clear / the destructor hand each one to the tree's free callback (none: left
// alone). Lookups, inserts, removals and seeks cost the key's length, not the
// element count; no operation recurses, so key sets of any shape are safe.
//
// Iterator: bound to one tree; it sees a consistent tree only while the tree
// is not changed; after a change, Seek again before Next.
//
// Threads: none of its own and no locking; one thread at a time per tree.
// Errors: results only; nothing throws except allocation failure of a node,
// which the library treats as fatal like any other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace KIVO {

class KivoRadixTree {
  public:
    using FreeValue = void (*)(void* value);
    struct Node;  // opaque

    // Null when the tree cannot be allocated.
    static std::unique_ptr<KivoRadixTree> Create(FreeValue free_value = nullptr);

    explicit KivoRadixTree(FreeValue free_value = nullptr);
    KivoRadixTree(const KivoRadixTree&) = delete;
    KivoRadixTree& operator=(const KivoRadixTree&) = delete;
    ~KivoRadixTree();

    // Adds or replaces; true when the key is new. A replaced value goes to
    // `old_value` (when given) and not to the free callback.
    bool Insert(const void* key, size_t length, void* value, void** old_value = nullptr);
    // Adds only a new key; true when added. An existing key keeps its value,
    // which goes to `old_value` (when given).
    bool TryInsert(const void* key, size_t length, void* value, void** old_value = nullptr);
    // True when the key was there; its value goes to `old_value` (when given)
    // and not to the free callback.
    bool Remove(const void* key, size_t length, void** old_value = nullptr);
    // True when the key is there; its value goes to `value` (when given).
    bool Find(const void* key, size_t length, void** value = nullptr) const;

    uint64_t Size() const { return size_; }
    // Frees every value through the callback and empties the tree.
    void Clear();

    bool Insert(const std::string& key, void* value, void** old_value = nullptr) {
        return Insert(key.data(), key.size(), value, old_value);
    }
    bool TryInsert(const std::string& key, void* value, void** old_value = nullptr) {
        return TryInsert(key.data(), key.size(), value, old_value);
    }
    bool Remove(const std::string& key, void** old_value = nullptr) {
        return Remove(key.data(), key.size(), old_value);
    }
    bool Find(const std::string& key, void** value = nullptr) const {
        return Find(key.data(), key.size(), value);
    }

    class Iterator {
      public:
        enum SeekOp { kEqual, kGreaterOrEqual };

        // Starts an iterator at the end; Seek positions it.
        explicit Iterator(const KivoRadixTree& tree);
        // Places the iterator before the first key `op` the given one (kEqual:
        // the key itself, or the end when it is absent). False only for an
        // operator it does not know.
        bool Seek(const char* op, const void* key, size_t length);
        bool Seek(SeekOp op, const void* key, size_t length);
        bool Seek(SeekOp op, const std::string& key) { return Seek(op, key.data(), key.size()); }
        // Moves to the next key in ascending byte order; false at the end.
        bool Next();
        // The current key and value, valid after Next returned true.
        const std::string& key() const { return key_; }
        void* value() const { return value_; }
        // Releases the iterator's memory and leaves it at the end.
        void Stop();

      private:
        struct Frame {
            const Node* node;
            size_t next_child;
            bool value_pending;
        };

        const KivoRadixTree& tree_;
        std::vector<Frame> stack_;
        std::string key_;
        void* value_ = nullptr;
    };

  private:
    // Created on the first insert, so an empty tree allocates nothing.
    std::unique_ptr<Node> root_;
    uint64_t size_ = 0;
    FreeValue free_value_ = nullptr;
};

}  // namespace KIVO
