/*
 * Implements a JSON reader whose member parsers share the parent's document until one side changes
 * it. Text or a copied value becomes a document held by a Tree; plain copies share that Tree,
 * while navigation makes a new Tree over the same document, so the use count tells Own whether
 * others are reading. Merge and RemoveMember go through Own before changing anything, and GetDoc
 * marks the Tree exposed, after which navigation copies instead. Conversions read through Node and
 * fall back to a default when the kind does not fit.
 */
#include "base/json/kivo_json_parser.h"

#include <cstring>

#include "base/json/json_depth.h"
#include "base/json/json_owned_document.h"
#include "base/json/json_text_number.h"
#include "base/log/kivo_log.h"

namespace KIVO {
namespace UTILS {
namespace {

constexpr std::size_t kSmallestPoolChunk = 1024;
constexpr std::size_t kLargestPoolChunk = 64 * 1024;
constexpr std::size_t kCopyPoolChunk = 4096;

// A parsed tree takes about twice the text's bytes.
std::size_t PoolChunkForText(const char* text) {
    // Clamped below: 300 bytes of text want 600 and get 1024, 10000 get 20000, and 40000 want
    // 80000 but get 65536.
    const std::size_t wanted = 2 * std::strlen(text);
    return wanted < kSmallestPoolChunk ? kSmallestPoolChunk
                                       : (wanted > kLargestPoolChunk ? kLargestPoolChunk : wanted);
}

}  // namespace

// The value a parser and its plain copies read, and the document holding
// it: the document itself, or, for a member parser, a value inside the
// parent's document read in place. A document is changed only through a
// tree whose value it is and while no other tree reads it; one handed out
// (`exposed`) may change at any time, so it is never read in place.
struct KivoJsonParser::Tree {
    std::shared_ptr<rapidjson::Document> doc;
    // Points at `doc` itself or at a value inside it, so code that replaces `doc` must reset this
    // too.
    const rapidjson::Value* value = nullptr;
    bool exposed = false;
};

KivoJsonParser::KivoJsonParser(const char* text) {
    SetContent(text);
}

// The result goes into a new Tree, so plain copies made earlier stay with the old one and no
// longer follow this parser.
bool KivoJsonParser::SetContent(const char* text) {
    if (text == nullptr) {
        return false;
    }
    // The old document goes only after the parse: the text may live in it.
    auto doc = MakeOwnedDocument(PoolChunkForText(text));
    bool too_deep = false;
    const bool parsed = ParseWithDepthLimit(text, kMaxJsonDepth, *doc, too_deep);
    *this = Owning(std::move(doc), parsed);
    if (too_deep) {
        syslog(kivolog_warn, "json", __LINE__, "json text nested deeper than %d refused",
               kMaxJsonDepth);
    }
    return valid_;
}

// The copy is finished before the old Tree is let go, so `value` may lie in this parser's own
// document.
bool KivoJsonParser::SetNode(rapidjson::Value& value) {
    *this = CopyOf(value);
    return true;
}

// Null only without a Tree; after a failed parse it is a JSON null value, which the readers' kind
// checks turn into defaults.
const rapidjson::Value* KivoJsonParser::Node() const {
    return tree_ ? tree_->value : nullptr;
}

KivoJsonParser KivoJsonParser::Owning(std::shared_ptr<rapidjson::Document> doc, bool valid) {
    KivoJsonParser result;
    result.tree_ = std::make_shared<Tree>();
    // Taken before the move below, which leaves `doc` null.
    result.tree_->value = doc.get();
    result.tree_->doc = std::move(doc);
    result.valid_ = valid;
    return result;
}

KivoJsonParser KivoJsonParser::CopyOf(const rapidjson::Value& value) {
    auto doc = MakeOwnedDocument(kCopyPoolChunk);
    doc->CopyFrom(value, doc->GetAllocator());
    return Owning(std::move(doc), true);
}

// Callers pass a value found through Node, so `tree_` is set here. The new Tree raises the
// document's use count, which makes the parent's Own copy before a change.
KivoJsonParser KivoJsonParser::PartOf(const rapidjson::Value& value) const {
    if (tree_->exposed) {
        return CopyOf(value);
    }
    KivoJsonParser result;
    result.tree_ = std::make_shared<Tree>();
    result.tree_->doc = tree_->doc;
    result.tree_->value = &value;
    result.valid_ = true;
    return result;
}

rapidjson::Document& KivoJsonParser::Own() const {
    Tree& tree = *tree_;
    // A member parser must leave the parent's document, and one that other Trees read must stay as
    // it is. Once exposed, the extra counts are GetDoc handles, which have to see the changes, so
    // the count is not consulted.
    if (tree.value != tree.doc.get() || (!tree.exposed && tree.doc.use_count() > 1)) {
        auto doc = MakeOwnedDocument(kCopyPoolChunk);
        doc->CopyFrom(*tree.value, doc->GetAllocator());
        tree.doc = std::move(doc);  // whoever still reads the old one keeps it
        tree.value = tree.doc.get();
    }
    return *tree.doc;
}

std::shared_ptr<rapidjson::Document> KivoJsonParser::GetDoc() const {
    if (!tree_) {
        return nullptr;
    }
    // Must run before the flag is set: with `exposed` already on, Own would skip the use count and
    // hand out a document that member parsers still read in place.
    Own();
    tree_->exposed = true;
    return tree_->doc;
}

std::string KivoJsonParser::GetContent() const {
    // Without the check a failed parse would print as "null", just like the valid text null.
    if (!valid_ || !tree_) {
        return std::string();
    }
    return GetValueBuffer(*Node());
}

void KivoJsonParser::Merge(const KivoJsonParser& other) {
    const rapidjson::Value* node = Node();
    const rapidjson::Value* source = other.Node();
    if (node == nullptr || !node->IsObject() || source == nullptr || !source->IsObject()) {
        return;
    }
    // If `other` is a member parser reading this document, its Tree adds to the use count, so the
    // target becomes a separate copy and the walk over `other` is undisturbed.
    rapidjson::Document& target = Own();
    source = other.Node();  // the same tree may just have taken a document of its own
    // Reached when both parsers share one Tree; {"a":[1]} then becomes {"a":[1,1]}.
    if (source == &target) {
        // Merging a document into itself would walk members while adding them.
        rapidjson::Document copy;
        copy.CopyFrom(target, copy.GetAllocator());
        mergeObjects(target, copy, target.GetAllocator());
        return;
    }
    // Left unchanged: another tree's document, read by no one that changes it.
    mergeObjects(target, const_cast<rapidjson::Value&>(*source), target.GetAllocator());
}

const rapidjson::Value* KivoJsonParser::FindMember(const char* name) const {
    const rapidjson::Value* node = Node();
    if (name == nullptr || node == nullptr || !node->IsObject()) {
        return nullptr;
    }
    const auto member = node->FindMember(name);
    return member == node->MemberEnd() ? nullptr : &member->value;
}

KivoJsonParser KivoJsonParser::operator[](const char* name) const {
    const rapidjson::Value* member = FindMember(name);
    return member ? PartOf(*member) : KivoJsonParser();
}

KivoJsonParser KivoJsonParser::operator[](unsigned index) const {
    const rapidjson::Value* node = Node();
    if (node == nullptr || !node->IsArray() || index >= node->Size()) {
        return KivoJsonParser();
    }
    return PartOf((*node)[index]);
}

KivoJsonParser KivoJsonParser::operator[](int index) const {
    return index < 0 ? KivoJsonParser() : (*this)[static_cast<unsigned>(index)];
}

bool KivoJsonParser::HasMember(const char* name) const {
    return FindMember(name) != nullptr;
}

bool KivoJsonParser::RemoveMember(const char* name) {
    if (FindMember(name) == nullptr) {
        return false;
    }
    return Own().RemoveMember(name);
}

unsigned KivoJsonParser::GetSize() const {
    const rapidjson::Value* node = Node();
    return node != nullptr && node->IsArray() ? node->Size() : 0;
}

KivoJsonParser::operator int() const {
    const rapidjson::Value* node = Node();
    if (node == nullptr) {
        return 0;
    }
    // Tests kind and range: 3000000000 gives 0 here but reads whole as unsigned int, and 7.0, held
    // as a double, gives 0.
    if (node->IsInt()) {
        return node->GetInt();
    }
    return node->IsString() ? JsonTextToInt32(node->GetString()) : 0;
}

KivoJsonParser::operator unsigned int() const {
    const rapidjson::Value* node = Node();
    if (node == nullptr) {
        return 0;
    }
    if (node->IsUint()) {
        return node->GetUint();
    }
    return node->IsString() ? JsonTextToUint32(node->GetString()) : 0;
}

KivoJsonParser::operator long long() const {
    const rapidjson::Value* node = Node();
    if (node == nullptr) {
        return 0;
    }
    if (node->IsInt64()) {
        return node->GetInt64();
    }
    return node->IsString() ? JsonTextToInt64(node->GetString()) : 0;
}

KivoJsonParser::operator unsigned long long() const {
    const rapidjson::Value* node = Node();
    if (node == nullptr) {
        return 0;
    }
    if (node->IsUint64()) {
        return node->GetUint64();
    }
    return node->IsString() ? JsonTextToUint64(node->GetString()) : 0;
}

// long and long long are distinct types even at equal width; without this form a conversion to
// long would be ambiguous among the other operators.
KivoJsonParser::operator long() const {
    static_assert(sizeof(long) == sizeof(long long), "long is 64-bit on this platform");
    return static_cast<long>(static_cast<long long>(*this));
}

KivoJsonParser::operator unsigned long() const {
    return static_cast<unsigned long>(static_cast<unsigned long long>(*this));
}

KivoJsonParser::operator double() const {
    const rapidjson::Value* node = Node();
    if (node == nullptr) {
        return 0.0;
    }
    if (node->IsDouble()) {
        return node->GetDouble();
    }
    // Strings are not parsed here, unlike in the integer conversions: "1.5" gives 0.0.
    return node->IsInt() ? node->GetInt() : 0.0;
}

KivoJsonParser::operator bool() const {
    const rapidjson::Value* node = Node();
    if (node == nullptr) {
        return false;
    }
    if (node->IsBool()) {
        return node->GetBool();
    }
    if (node->IsInt()) {
        return node->GetInt() != 0;
    }
    if (node->IsUint()) {
        return node->GetUint() != 0;
    }
    if (node->IsString()) {
        const std::size_t length = node->GetStringLength();
        const char* text = node->GetString();
        // The length test keeps memcmp inside the text; "True" and "1" give false.
        return length == 4 &&
               (std::memcmp(text, "true", 4) == 0 || std::memcmp(text, "TRUE", 4) == 0);
    }
    return false;
}

kivo::strutf8 KivoJsonParser::GetString() const {
    const rapidjson::Value* node = Node();
    if (node == nullptr || !node->IsString()) {
        return kivo::strutf8();
    }
    return kivo::strutf8(node->GetString());
}

KivoJsonParser::operator kivo::strutf8() const {
    return GetString();
}

KivoJsonParser::operator std::string() const {
    const rapidjson::Value* node = Node();
    if (node == nullptr || !node->IsString()) {
        return std::string();
    }
    return std::string(node->GetString());
}

// A null handle differs from a handle to an empty text, so a caller can tell "no string here" from
// "".
KivoJsonParser::operator std::shared_ptr<kivo::strutf8>() const {
    const rapidjson::Value* node = Node();
    if (node == nullptr || !node->IsString()) {
        return nullptr;
    }
    return std::make_shared<kivo::strutf8>(node->GetString());
}

}  // namespace UTILS
}  // namespace KIVO
