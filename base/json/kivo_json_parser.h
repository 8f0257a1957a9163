// KIVO::UTILS::KivoJsonParser: the JSON reader over a rapidjson document.
//
// A parser shares (std::shared_ptr) a document holding its current value.
// Member and element access give a parser of the chosen value that is
// independent of its parent: it reads the parent's document in place for as
// long as neither side changes it (the side that changes, or hands its
// document out through GetDoc, copies its value into a document of its own
// first), so meanwhile it keeps that whole document alive. Plain copies of a
// parser share its document and see each other's changes.
//
// States: empty (no document, not valid), parsed-invalid (a null-valued
// document, not valid) or valid. Reads of absent or mismatched values give
// 0, false or an empty text; navigation from them gives empty parsers.
// Nothing throws or logs, except that a text nested deeper than
// kMaxJsonDepth is refused as a parse error with a log line, so hostile
// input cannot exhaust the stack.
//
// Threads: a parser, its copies and handles from GetDoc belong to one thread
// at a time; member parsers may go to other threads (a document read by
// several parsers is never changed).
#pragma once

#include <memory>
#include <string>

#include <rapidjson/document.h>

#include "base/base_export.h"
#include "base/json/kivo_json_document.h"
#include "base/string/kivo_strutf8.h"

namespace KIVO {
namespace UTILS {

constexpr int kMaxJsonDepth = 1000;

class KIVO_BASE_API KivoJsonParser {
  public:
    KivoJsonParser() = default;
    // Parses `text` (see SetContent); null leaves the parser empty.
    explicit KivoJsonParser(const char* text);

    // Parses one JSON value after leading white space; whatever follows it
    // is ignored. Null text: false, nothing changes. Otherwise the old
    // document is dropped; on a parse error the parser keeps a null-valued
    // document and is not valid.
    bool SetContent(const char* text);
    // Deep-copies `value` into a new document; always valid.
    bool SetNode(rapidjson::Value& value);

    bool IsValid() const { return valid_; }
    // A new handle to the document (empty when there is none). Members added
    // through it must use its own allocator; its contents must not be moved
    // or swapped into another document (the pool stays with the handle).
    std::shared_ptr<rapidjson::Document> GetDoc() const;
    // Compact text of the node; empty when not valid.
    std::string GetContent() const;
    // Merges `other`'s object into this one (see mergeObjects); nothing
    // happens unless both hold objects.
    void Merge(const KivoJsonParser& other);

    // The first member of exactly that name, copied; else an empty parser.
    // One const overload serves const and non-const callers alike and keeps
    // parser[0] from being ambiguous with the index forms.
    KivoJsonParser operator[](const char* name) const;
    // The element at `index` of an array, copied; else an empty parser.
    KivoJsonParser operator[](unsigned index) const;
    // Keeps parser[0] unambiguous; a negative index gives an empty parser.
    KivoJsonParser operator[](int index) const;

    bool HasMember(const char* name) const;
    // Removes the first member of that name; the object's last member takes
    // its place. False when there was none or the node is not an object.
    bool RemoveMember(const char* name);
    // Element count of an array; 0 for anything else.
    unsigned GetSize() const;

    // Integer conversions take integer numbers that fit the type, and
    // string members by the digit rules (wrapping, trailing text ignored);
    // anything else is 0.
    operator int() const;
    operator unsigned int() const;
    operator long long() const;
    operator unsigned long long() const;
    // int64_t and uint64_t are long and unsigned long here: the 64-bit rules.
    operator long() const;
    operator unsigned long() const;
    // A floating number, or an integer number that fits int; else 0.0.
    operator double() const;
    // true/false; an integer number fitting int or unsigned int: not 0; the
    // strings "true" and "TRUE"; anything else false.
    operator bool() const;

    // A string member's text up to its first zero byte; else empty.
    kivo::strutf8 GetString() const;
    operator kivo::strutf8() const;
    operator std::string() const;
    // A new text for a string member; a null handle for anything else.
    operator std::shared_ptr<kivo::strutf8>() const;

  private:
    struct Tree;

    const rapidjson::Value* Node() const;
    const rapidjson::Value* FindMember(const char* name) const;
    static KivoJsonParser Owning(std::shared_ptr<rapidjson::Document> doc, bool valid);
    static KivoJsonParser CopyOf(const rapidjson::Value& value);
    // A parser of `value`, a value of this parser's document.
    KivoJsonParser PartOf(const rapidjson::Value& value) const;
    // The document to change, the parser's own (see the class comment).
    rapidjson::Document& Own() const;

    // Shared by plain copies.
    std::shared_ptr<Tree> tree_;
    bool valid_ = false;
};

}  // namespace UTILS
}  // namespace KIVO
