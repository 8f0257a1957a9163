/*
 * Indexes users by name in a radix tree whose keys are upper-cased names and whose values are
 * heap-allocated lists of the users sharing a key. Inserting, removing and searching all fold the
 * name first and then go through the same exact lookup, except for the prefix search, which walks
 * the tree in key order. Nothing here locks, so calls must stay on one thread. After clearRax the
 * operations refuse until initRax builds a new tree.
 */
#include "datacenter/kernel/modules/large_room/kivo_halla_rax.h"

#include <cstring>

#include "datacenter/kernel/core/kivo_halla_dc_log.h"

namespace KIVO {

namespace {

void FreeOnlineList(void* value) {
    delete static_cast<KivoHallaRax::OnlineList*>(value);
}

// The length is compared first so that memcmp cannot read past a shorter key.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::memcmp(text.data(), prefix.data(), prefix.size()) == 0;
}

}  // namespace

KivoHallaRax::KivoHallaRax() {
    initRax();
}

KivoHallaRax::~KivoHallaRax() {
    clearRax();
}

void KivoHallaRax::initRax() {
    clearRax();
    m_pRax = KivoRadixTree::Create(&FreeOnlineList);
    if (!m_pRax)
        HALLADC_WARN("KivoHallaRax init error, raxNew return null");
}

void KivoHallaRax::clearRax() {
    m_pRax.reset();
}

// Folds only ASCII letters: "Anna" and "ANNA" share the key "ANNA", while the bytes of other UTF-8
// characters stay as they are.
std::string KivoHallaRax::FoldName(const std::string& name) {
    std::string key(name);
    for (char& c : key) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

// An entry with the same uid takes the new spelling and the list keeps its length, which is how
// insertData tells an update from an addition.
void KivoHallaRax::addIfNoExist(OnlineList& list, uint64_t uid, const std::string& name) {
    bool renamed = false;
    for (onlineEntity& entity : list) {
        if (entity.uid == uid) {
            entity.name = name;
            renamed = true;
        }
    }
    if (!renamed)
        list.push_back(onlineEntity{uid, name});
}

// Returns true only when an entry was added. `exist` is set to true for a known uid but never
// cleared, so the caller must start it at false. Uniqueness holds per key only: a user who changes
// from "Ann" to "Bob" stays under "ANN" until removed there.
bool KivoHallaRax::insertData(uint64_t uid, const std::string& name, bool& exist) {
    if (name.empty())
        return false;
    if (!m_pRax) {
        HALLADC_WARN("[KivoHallaRax::insertData] m_pRax is null");
        return false;
    }
    const std::string key = FoldName(name);
    OnlineList* list = nullptr;
    if (preciseSearchData(key, list)) {
        if (!list)
            return false;
        const size_t size_before = list->size();
        addIfNoExist(*list, uid, name);
        if (list->size() == size_before) {
            exist = true;
            return false;
        }
        return true;
    }
    auto created = std::make_unique<OnlineList>();
    created->push_back(onlineEntity{uid, name});
    const uint64_t count_before = m_pRax->Size();
    // Never replaces: a list already filed under the key must not be lost.
    m_pRax->TryInsert(key, created.get());
    // An unchanged size means the tree did not take the list, so the unique pointer still owns it
    // and frees it on return. Otherwise release() leaves it to the tree.
    if (m_pRax->Size() == count_before) {
        exist = true;
        return false;
    }
    created.release();
    return true;
}

bool KivoHallaRax::removeData(uint64_t uid, const std::string& name, bool& found) {
    if (name.empty()) {
        HALLADC_WARN("[KivoHallaRax::removeData] key is empty");
        return false;
    }
    if (!m_pRax) {
        HALLADC_WARN("[KivoHallaRax::removeData] m_pRax is null");
        return false;
    }
    const std::string key = FoldName(name);
    OnlineList* list = nullptr;
    if (!preciseSearchData(key, list)) {
        found = false;
        return false;
    }
    // `found` speaks of the name and the return value of the user: a key held only by others gives
    // true and false.
    found = true;
    if (!list)
        return false;
    bool removed = false;
    for (auto it = list->begin(); it != list->end(); ++it) {
        if (it->uid == uid) {
            list->erase(it);
            removed = true;
            break;
        }
    }
    if (list->empty()) {
        m_pRax->Remove(key);
        delete list;
    }
    return removed;
}

bool KivoHallaRax::searchData(const std::string& name,
                              OnlineList& out,
                              uint64_t limit,
                              SearchType type) {
    if (name.empty())
        return false;
    if (!m_pRax) {
        HALLADC_WARN("[KivoHallaRax::searchData] m_pRax is null");
        return false;
    }
    const std::string key = FoldName(name);
    if (type == PreciseSearch) {
        OnlineList* list = nullptr;
        if (!preciseSearchData(key, list) || !list)
            return false;
        out = *list;
        return true;
    }

    // Keys with a common prefix lie next to each other, so the walk starts at the first key not
    // below it and ends at the first mismatch. For "an" it passes "ANNA" and "ANTON" and stops at
    // "BOB". Results are appended to `out`, whereas the precise search replaces it.
    KivoRadixTree::Iterator it(*m_pRax);
    if (!it.Seek(">=", key.data(), key.size())) {
        it.Stop();
        return false;
    }
    uint64_t appended = 0;
    while (it.Next() && StartsWith(it.key(), key)) {
        const auto* list = static_cast<const OnlineList*>(it.value());
        if (!list)
            continue;
        bool full = false;
        for (const onlineEntity& entity : *list) {
            out.push_back(entity);
            if (++appended > limit) {
                full = true;
                break;
            }
        }
        if (full)
            break;
    }
    it.Stop();
    return true;
}

// Expects a folded key. A key without a list returns true and leaves `list` untouched, so callers
// set it to null first and test it afterwards.
bool KivoHallaRax::preciseSearchData(const std::string& key, OnlineList*& list) {
    if (key.empty())
        return false;
    if (!m_pRax) {
        HALLADC_WARN("[KivoHallaRax::preciseSearchData] m_pRax is null");
        return false;
    }
    void* value = nullptr;
    if (!m_pRax->Find(key, &value))
        return false;
    if (value)
        list = static_cast<OnlineList*>(value);
    return true;
}

}  // namespace KIVO
