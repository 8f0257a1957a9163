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
    const std::size_t wanted = 2 * std::strlen(text);
    return wanted < kSmallestPoolChunk ? kSmallestPoolChunk
                                       : (wanted > kLargestPoolChunk ? kLargestPoolChunk : wanted);
}

}  // namespace

KivoJsonParser::KivoJsonParser(const char* text) {
    SetContent(text);
}

bool KivoJsonParser::SetContent(const char* text) {
    if (text == nullptr) {
        return false;
    }
    // The old document goes only after the parse: the text may live in it.
    auto doc = MakeOwnedDocument(PoolChunkForText(text));
    bool too_deep = false;
    valid_ = ParseWithDepthLimit(text, kMaxJsonDepth, *doc, too_deep);
    node_ = std::move(doc);
    if (too_deep) {
        syslog(kivolog_warn, "json", __LINE__, "json text nested deeper than %d refused",
               kMaxJsonDepth);
    }
    return valid_;
}

bool KivoJsonParser::SetNode(rapidjson::Value& value) {
    auto doc = MakeOwnedDocument(kCopyPoolChunk);
    doc->CopyFrom(value, doc->GetAllocator());
    node_ = std::move(doc);
    valid_ = true;
    return true;
}

std::string KivoJsonParser::GetContent() const {
    if (!valid_ || !node_) {
        return std::string();
    }
    return GetDocBuffer(*node_);
}

void KivoJsonParser::Merge(const KivoJsonParser& other) {
    if (!node_ || !node_->IsObject() || !other.node_ || !other.node_->IsObject()) {
        return;
    }
    if (other.node_ == node_) {
        // Merging a document into itself would walk members while adding them.
        rapidjson::Document source;
        source.CopyFrom(*other.node_, source.GetAllocator());
        mergeObjects(*node_, source, node_->GetAllocator());
        return;
    }
    mergeObjects(*node_, *other.node_, node_->GetAllocator());
}

const rapidjson::Value* KivoJsonParser::FindMember(const char* name) const {
    const rapidjson::Value* node = Node();
    if (name == nullptr || node == nullptr || !node->IsObject()) {
        return nullptr;
    }
    const auto member = node->FindMember(name);
    return member == node->MemberEnd() ? nullptr : &member->value;
}

KivoJsonParser KivoJsonParser::CopyOf(const rapidjson::Value& value) {
    KivoJsonParser result;
    auto doc = MakeOwnedDocument(kCopyPoolChunk);
    doc->CopyFrom(value, doc->GetAllocator());
    result.node_ = std::move(doc);
    result.valid_ = true;
    return result;
}

KivoJsonParser KivoJsonParser::operator[](const char* name) const {
    const rapidjson::Value* member = FindMember(name);
    return member ? CopyOf(*member) : KivoJsonParser();
}

KivoJsonParser KivoJsonParser::operator[](unsigned index) const {
    const rapidjson::Value* node = Node();
    if (node == nullptr || !node->IsArray() || index >= node->Size()) {
        return KivoJsonParser();
    }
    return CopyOf((*node)[index]);
}

KivoJsonParser KivoJsonParser::operator[](int index) const {
    return index < 0 ? KivoJsonParser() : (*this)[static_cast<unsigned>(index)];
}

bool KivoJsonParser::HasMember(const char* name) const {
    return FindMember(name) != nullptr;
}

bool KivoJsonParser::RemoveMember(const char* name) {
    if (name == nullptr || !node_ || !node_->IsObject()) {
        return false;
    }
    return node_->RemoveMember(name);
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

KivoJsonParser::operator std::shared_ptr<kivo::strutf8>() const {
    const rapidjson::Value* node = Node();
    if (node == nullptr || !node->IsString()) {
        return nullptr;
    }
    return std::make_shared<kivo::strutf8>(node->GetString());
}

}  // namespace UTILS
}  // namespace KIVO
