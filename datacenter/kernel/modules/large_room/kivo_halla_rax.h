// KIVO::KivoHallaRax: the large room's index of online users, searchable by
// name prefix.
//
// Keys are user names with ASCII a-z folded to A-Z byte by byte (every other
// byte, UTF-8 sequences included, kept); each key holds the users carrying a
// name of that key, in the order added, one entity per uid. A uid may be
// filed under several keys. The index owns its tree and lists.
//
// After clearRax every call fails (logging "m_pRax is null") until initRax.
// Failures are the boolean results and out flags; nothing throws.
// Threads: no locking; one thread at a time (the library's main task).
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "datacenter/kernel/modules/large_room/kivo_radix_tree.h"

namespace KIVO {

class KivoHallaRax {
  public:
    struct onlineEntity {
        uint64_t uid = 0;
        std::string name;  // as last passed in, case kept
    };
    using OnlineList = std::list<onlineEntity>;

    // 1 asks for the exact name; any other value (the type is int-wide, so
    // a caller's number converts as is) is a prefix search.
    enum SearchType : int {
        PrefixSearch = 0,
        PreciseSearch = 1,
        SearchTypePrefix = PrefixSearch,
        SearchTypePrecise = PreciseSearch,
    };

    KivoHallaRax();
    KivoHallaRax(const KivoHallaRax&) = delete;
    KivoHallaRax& operator=(const KivoHallaRax&) = delete;
    ~KivoHallaRax();

    // Drops every entry and starts an empty tree.
    void initRax();
    // Drops every entry and the tree itself.
    void clearRax();

    // True when an entity was added. `exist` becomes true only when the uid
    // was already filed under the name's key (it then takes the new name).
    bool insertData(uint64_t uid, const std::string& name, bool& exist);
    // True when an entity was removed. `found` tells whether the name's key
    // exists (untouched for an empty name or a missing tree).
    bool removeData(uint64_t uid, const std::string& name, bool& found);
    // Precise: `out` becomes a copy of the key's list (no limit); false when
    // the key is absent. Prefix: appends the users of every key starting with
    // the folded name, in key byte order then insertion order, stopping once
    // more than `limit` were appended (so at most limit + 1); true also when
    // nothing matched.
    bool searchData(const std::string& name, OnlineList& out, uint64_t limit, SearchType type);
    // Exact lookup of an already folded key; on true `list` points at the
    // key's list, owned by the index.
    bool preciseSearchData(const std::string& key, OnlineList*& list);
    // Renames every entity of `uid`, or appends one when there is none.
    static void addIfNoExist(OnlineList& list, uint64_t uid, const std::string& name);

    // The name folded to its key.
    static std::string FoldName(const std::string& name);

  private:
    std::unique_ptr<KivoRadixTree> m_pRax;
};

}  // namespace KIVO
