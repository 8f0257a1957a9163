#include "docsview/conversion/kivo_doc_access_reply.h"

#include <algorithm>
#include <list>
#include <cstring>
#include <set>

#include "docsview/conversion/kivo_doc_codes.h"
#include "docsview/conversion/kivo_doc_json.h"
#include "docsview/sdk/kivo_docs_log.h"

namespace KIVO {
namespace {

const char kTag[] = "KEY_LOCAL";
constexpr uint32_t kDefaultEncryptedBytes = 1024;
constexpr int32_t kExpectPaged = 8;
constexpr int32_t kExpectImage = 16;
constexpr int32_t kExpectDynamic = 512;
constexpr size_t kLongestName = 255;

void ReadEncryption(const rapidjson::Value* value, PdfPage& page) {
    page.encrypt.encrypt_len = kDefaultEncryptedBytes;
    page.encrypt_method = 1;
    if (!JsonIsObject(value))
        return;
    page.encrypt.encrypt_len = JsonUint32(JsonMember(*value, "content_size"));
    page.encrypt_method = JsonUint32(JsonMember(*value, "method"));
}

std::vector<std::string> Urls(const rapidjson::Value& object) {
    return JsonTexts(JsonMember(object, "file_urls"));
}

const rapidjson::Value* SplitList(const rapidjson::Value& payload) {
    const rapidjson::Value* list = JsonMember(payload, "split_file_list");
    return JsonIsArray(list) ? list : nullptr;
}

void ApplyNotes(const rapidjson::Value& payload, std::vector<PdfPage>& pages) {
    const rapidjson::Value* notes = JsonMember(payload, "notes");
    if (!JsonIsArray(notes))
        return;
    const size_t count = std::min<size_t>(notes->Size(), pages.size());
    for (size_t i = 0; i < count; ++i) {
        const rapidjson::Value& note = (*notes)[static_cast<rapidjson::SizeType>(i)];
        if (!note.IsString())
            continue;
        // Every carriage return gains a line feed, also one already followed by one.
        std::string& out = pages[i].note;
        out.reserve(note.GetStringLength());
        for (const char* c = note.GetString(); c != note.GetString() + note.GetStringLength(); ++c) {
            out += *c;
            if (*c == '\r')
                out += '\n';
        }
    }
}

void ApplyThumbnails(const rapidjson::Value& payload, std::vector<PdfPage>& pages) {
    const rapidjson::Value* split = SplitList(payload);
    if (split && !split->Empty() && JsonMember((*split)[0], "thumbnails")) {
        size_t index = 0;
        for (const auto& element : split->GetArray()) {
            const std::vector<std::string> thumbs = JsonTexts(JsonMember(element, "thumbnails"));
            const uint32_t count = JsonUint32(JsonMember(element, "page_count"));
            for (uint32_t j = 0; j < count && j < thumbs.size(); ++j) {
                if (index + j < pages.size())
                    pages[index + j].thumbnail_url = thumbs[j];
            }
            index += count;
        }
        return;
    }
    const std::vector<std::string> thumbs = JsonTexts(JsonMember(payload, "thumbnails"));
    for (size_t i = 0; i < thumbs.size() && i < pages.size(); ++i)
        pages[i].thumbnail_url = thumbs[i];
}

DocLoadResult Refused(DocLoadResult result, const char* what, const std::string& text) {
    KIVO_DOCS_LOG(1, kTag, "refused %s of %zu bytes", what, text.size());
    result.code = kDocBadReply;
    result.pages.clear();
    result.image_pages.clear();
    result.image = false;
    result.store_record = false;
    result.cache_value.clear();
    return result;
}

}  // namespace

bool IsSafeDocHash(const std::string& hash) {
    if (hash.size() == 32 &&
        hash.find_first_not_of("0123456789abcdef") == std::string::npos)
        return true;
    if (hash.empty() || hash.size() > 64)
        return false;
    return std::all_of(hash.begin(), hash.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

bool IsSafeDocName(const std::string& name) {
    if (name.empty() || name.size() > kLongestName || name == "." || name == "..")
        return false;
    return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::string PartBaseName(const std::string& url) {
    const size_t query = std::min(url.find('?'), url.size());
    size_t dot = query == 0 ? std::string::npos : url.rfind('.', query - 1);
    if (dot == std::string::npos)
        dot = query;
    size_t start = 0;
    if (dot > 0) {
        const size_t slash = url.rfind('/', dot - 1);
        const size_t escaped = dot >= 3 ? url.rfind("%2F", dot - 3) : std::string::npos;
        if (slash != std::string::npos)
            start = slash + 1;
        if (escaped != std::string::npos && (slash == std::string::npos || escaped > slash))
            start = escaped + 3;
    }
    return start <= dot ? url.substr(start, dot - start) : std::string();
}

std::string NameBeforeFirstDot(const std::string& name) {
    const size_t dot = name.find('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

void CopyDocText(char* out, size_t cap, const std::string& text) {
    if (!out || cap == 0)
        return;
    size_t n = std::min(text.size(), cap - 1);
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

DocLoadResult ParseLoadReply(const rapidjson::Value& payload) {
    DocLoadResult result;
    const int32_t expected = JsonInt32(JsonMember(payload, "expect_file_type"));
    result.type = JsonInt32(JsonMember(payload, "file_type"));
    result.hash = JsonText(JsonMember(payload, "file_hash"));
    if (!IsSafeDocHash(result.hash))
        return Refused(result, "file hash", result.hash);
    result.cache_value = result.hash + ":";
    const rapidjson::Value* split = SplitList(payload);
    if (expected == kExpectPaged && !split) {
        result.code = kDocRequestFailed;
        result.store_record = false;
        return result;
    }
    result.name = JsonText(JsonMember(payload, "file_name"));
    const int32_t width = JsonNumberInt32(JsonMember(payload, "width"));
    const int32_t height = JsonNumberInt32(JsonMember(payload, "height"));

    if (expected == kExpectImage) {
        if (!IsSafeDocName(result.name) || result.name.size() + 6 > kLongestName)
            return Refused(result, "image name", result.name);
        result.size = JsonUint64(JsonMember(payload, "file_size"));
        PdfPage image;
        image.page_num = 1;
        image.width = width;
        image.height = height;
        image.urls = (Urls(payload));
        ReadEncryption(JsonMember(payload, "encrypt_data"), image);
        image.sub_file_name = image.part_name = result.name;
        result.pages.push_back(image);
        const rapidjson::Value* thumb = JsonMember(payload, "thumbnail");
        if (JsonIsObject(thumb)) {
            PdfPage small;
            small.page_num = 1;
            small.width = JsonNumberInt32(JsonMember(*thumb, "width"));
            small.height = JsonNumberInt32(JsonMember(*thumb, "height"));
            small.urls = (Urls(*thumb));
            ReadEncryption(JsonMember(*thumb, "encrypt_data"), small);
            small.sub_file_name = "small_" + result.name;
            result.pages.push_back(small);
        }
        result.image = true;
        result.image_pages = result.pages;
    } else if (result.type == 1024 || result.type == 2048) {
        PdfPage page;
        page.page_num = 0;
        page.urls = (Urls(payload));
        result.pages.push_back(page);
    } else if (expected == kExpectDynamic) {
        const std::string base = NameBeforeFirstDot(result.name);
        const int32_t count = JsonInt32(JsonMember(payload, "page_count"));
        if (count > static_cast<int32_t>(kDocMostPages))
            return Refused(result, "page count", std::to_string(count));
        const std::vector<std::string> urls = Urls(payload);
        for (int32_t i = 0; i < count; ++i) {
            PdfPage page;
            page.page_num = 1;
            page.width = width;
            page.height = height;
            page.urls = urls;
            page.part_name = base;
            result.pages.push_back(page);
        }
        result.type = kExpectDynamic;
        result.size = 0;
        ApplyNotes(payload, result.pages);
    } else {
        result.sub_files = split ? static_cast<int32_t>(split->Size()) : 0;
        std::set<std::string> named;
        for (rapidjson::SizeType e = 0; split && e < split->Size(); ++e) {
            const rapidjson::Value& element = (*split)[e];
            const rapidjson::Value* parts = JsonMember(element, "split_data");
            if (!JsonIsArray(parts))
                continue;
            result.size += JsonUint32(JsonMember(element, "file_size"));
            const std::string cut = NameBeforeFirstDot(JsonText(JsonMember(element, "file_name")));
            for (const auto& part : parts->GetArray()) {
                const rapidjson::Value* sizes = JsonMember(part, "page_data");
                if (!JsonIsArray(sizes))
                    continue;
                PdfPage model;
                ReadEncryption(JsonMember(part, "encrypt_data"), model);
                const std::vector<std::string> urls = Urls(part);
                model.urls = (urls);
                const std::string base = urls.empty() ? std::string() : PartBaseName(urls[0]);
                if (!IsSafeDocName(base))
                    return Refused(result, "part name", base);
                if (named.insert(base).second)
                    result.cache_value += base + ";";
                model.sub_file_name = base;
                model.part_name = cut;
                for (const auto& entry : sizes->GetArray()) {
                    if (!entry.IsArray() || entry.Size() < 4)
                        continue;
                    const int32_t repeat = JsonInt32(&entry[3]);
                    const size_t room = kDocMostPages - result.pages.size();
                    if (repeat > 0 && static_cast<size_t>(repeat) > room)
                        return Refused(result, "page count", std::to_string(repeat));
                    for (int32_t r = 0; r < repeat; ++r) {
                        PdfPage page = model;
                        page.page_num = static_cast<uint32_t>(result.pages.size() + 1);
                        page.width = JsonNumberInt32(&entry[0]);
                        page.height = JsonNumberInt32(&entry[1]);
                        result.pages.push_back(std::move(page));
                    }
                }
            }
        }
        ApplyNotes(payload, result.pages);
    }
    ApplyThumbnails(payload, result.pages);
    return result;
}

DocFileList ParseFileList(const rapidjson::Value& payload) {
    DocFileList list;
    list.hash = JsonText(JsonMember(payload, "file_hash"));
    list.type = JsonInt32(JsonMember(payload, "file_type"));
    if (!IsSafeDocHash(list.hash)) {
        list.ok = false;
        return list;
    }
    list.cache_value = list.hash + ":";
    if (list.type == kExpectImage) {
        const std::string name = JsonText(JsonMember(payload, "file_name"));
        if (!IsSafeDocName(name)) {
            list.ok = false;
            return list;
        }
        list.cache_value += name + ";";
        list.files.push_back({name, Urls(payload)});
        return list;
    }
    const rapidjson::Value* split = SplitList(payload);
    std::set<std::string> named;
    for (rapidjson::SizeType e = 0; split && e < split->Size(); ++e) {
        const rapidjson::Value* parts = JsonMember((*split)[e], "split_data");
        if (!JsonIsArray(parts))
            continue;
        list.part_count += static_cast<int32_t>(parts->Size());
        for (const auto& part : parts->GetArray()) {
            if (!JsonIsArray(JsonMember(part, "page_data")))
                continue;
            const std::vector<std::string> urls = Urls(part);
            const std::string base = urls.empty() ? std::string() : PartBaseName(urls[0]);
            if (!IsSafeDocName(base)) {
                list.ok = false;
                return list;
            }
            if (!named.insert(base).second)
                continue;
            list.cache_value += base + ";";
            list.files.push_back({base, urls});
        }
    }
    return list;
}

}  // namespace KIVO
