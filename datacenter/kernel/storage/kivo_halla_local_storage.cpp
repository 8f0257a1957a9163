#include "datacenter/kernel/storage/kivo_halla_local_storage.h"

#include <unistd.h>
#include <cstdio>

#include "base/task/kivo_queue_runner.h"
#include "base/thread/kivo_time.h"
#include "datacenter/kernel/settings/dc_settings_log.h"
#include "datacenter/kernel/settings/kivo_halla_builtins.h"
#include "datacenter/kernel/storage/hex_md5_text.h"
#include "datacenter/kernel/storage/local_file_codec.h"

namespace KIVO {

namespace {

constexpr unsigned kMinPathLength = 32;

std::string ToStd(const kivo::strutf8& text) {
    return std::string(text.c_str(), text.size());
}

kivo::strutf8 ToKivo(const std::string& text) {
    return kivo::strutf8(text.data(), static_cast<unsigned>(text.size()));
}

kivo::stream ToStream(const std::string& bytes) {
    return kivo::stream(reinterpret_cast<const unsigned char*>(bytes.data()),
                        static_cast<unsigned>(bytes.size()));
}

bool ReadWholeFile(const char* path, std::string& bytes, bool& tooLarge) {
    tooLarge = false;
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    if (size <= 0 || size > static_cast<long>(kLocalStorageMaxSize)) {
        tooLarge = true;
        std::fclose(file);
        return true;
    }
    bytes.assign(static_cast<size_t>(size), '\0');
    bytes.resize(std::fread(&bytes[0], 1, bytes.size(), file));
    std::fclose(file);
    return true;
}

}  // namespace

KivoHallaLocalStorage::KivoHallaLocalStorage(const kivo::strutf8& storageKey) {
    const auto builtins = Builtins();
    codec_ = std::make_shared<const LocalFileCodec>(
        ToStd(storageKey), builtins->storage_raw_key_number, builtins->storage_raw_iv_table,
        builtins->storage_hex_iv);
}

KivoHallaLocalStorage::~KivoHallaLocalStorage() = default;

void KivoHallaLocalStorage::SetWriteTask(UTILS::CKivoQueueRunner* runner, CKIVOTaskBase* task) {
    std::lock_guard<std::mutex> lock(cache_mutex_);
    runner_ = runner;
    write_task_ = task;
}

bool KivoHallaLocalStorage::SaveContent(const kivo::strutf8& content,
                                        const kivo::strutf8& path,
                                        bool hex) {
    if (path.size() < kMinPathLength)
        return false;
    if (content.size() > kLocalStorageMaxSize) {
        DCS_WARN("[KivoHallaLocalStorage::SaveContent] %s, content too large: %u", path.c_str(),
                 content.size());
        return false;
    }
    UTILS::CKivoQueueRunner* runner;
    CKIVOTaskBase* task;
    {
        std::lock_guard<std::mutex> lock(cache_mutex_);
        cache_[path] = content;
        runner = runner_;
        task = write_task_;
    }
    std::shared_ptr<const LocalFileCodec> codec = codec_;
    std::string path_copy = ToStd(path);
    std::string content_copy = ToStd(content);
    auto job = [codec, path_copy, content_copy, hex]() {
        WriteFile(*codec, path_copy, content_copy, hex);
    };
    if (runner && task) {
        if (UTILS::CKivoQueueRunner::post_job(runner, job, task) == 0)
            DCS_ERROR("[KivoHallaLocalStorage::SaveContent] %s, write job not queued",
                      path.c_str());
    } else {
        job();
    }
    return true;
}

void KivoHallaLocalStorage::WriteFile(const LocalFileCodec& codec,
                                      const std::string& path,
                                      const std::string& content,
                                      bool hex) {
    DCS_INFO("[KivoHallaLocalStorage::SaveContent] %s, content size: %u", path.c_str(),
             static_cast<unsigned>(content.size()));
    if (content.empty() || content.size() > kLocalStorageMaxSize)
        return;
    const std::string framed = codec.Encrypt(content, hex);
    // Temp file + rename: a crash mid-write must not leave a torn file.
    const std::string temp = path + ".tmp";
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) {
        DCS_ERROR("[KivoHallaLocalStorage::SaveContent], write local pattern file error");
        return;
    }
    const bool written = std::fwrite(framed.data(), 1, framed.size(), file) == framed.size() &&
                         std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        DCS_ERROR("[KivoHallaLocalStorage::SaveContent], write local pattern file error");
    }
}

bool KivoHallaLocalStorage::LoadContent(const kivo::strutf8& path, kivo::strutf8& out, bool hex) {
    DCS_INFO("%s, enter. filepath: %s", "LoadContent", path.c_str());
    if (path.empty())
        return false;
    {
        std::lock_guard<std::mutex> lock(cache_mutex_);
        auto it = cache_.find(path);
        if (it != cache_.end()) {
            DCS_INFO("%s, get %s from cache", "LoadContent", path.c_str());
            out = it->second;
            return true;
        }
    }
    const uint64_t start = kivo_gettickcount_millisecond();
    std::string bytes;
    bool too_large = false;
    if (!ReadWholeFile(path.c_str(), bytes, too_large)) {
        DCS_WARN("%s, read %s ERROR", "LoadContent", path.c_str());
        return false;
    }
    if (too_large) {
        DCS_WARN("%s, file to large, is not illeagle", "LoadContent");
        return false;
    }
    if (bytes.empty()) {
        DCS_INFO("%s, read local pattern file %s size zero", "LoadContent", path.c_str());
        return false;
    }
    const uint64_t read_done = kivo_gettickcount_millisecond();
    std::string plain;
    if (!codec_->Decrypt(bytes, plain, codec_->Key(hex), hex) || plain.empty())
        return false;
    const uint64_t done = kivo_gettickcount_millisecond();
    out = ToKivo(plain);
    {
        std::lock_guard<std::mutex> lock(cache_mutex_);
        cache_[path] = out;
    }
    DCS_INFO(
        "%s, read %s success, size: %u, consume time read: %llu ms, decrypt: %llu, total: "
        "%llu ms",
        "LoadContent", path.c_str(), out.size(), static_cast<unsigned long long>(read_done - start),
        static_cast<unsigned long long>(done - read_done),
        static_cast<unsigned long long>(done - start));
    return true;
}

void KivoHallaLocalStorage::EncryptContent(const kivo::strutf8& content,
                                           kivo::strutf8& out,
                                           bool hex) {
    const std::string framed = codec_->Encrypt(ToStd(content), hex);
    if (!framed.empty())
        out.append(framed.data(), static_cast<unsigned>(framed.size()));
}

void KivoHallaLocalStorage::DecryptContent(const kivo::strutf8& in, kivo::strutf8& out, bool hex) {
    std::string plain;
    if (codec_->Decrypt(ToStd(in), plain, codec_->Key(hex), hex))
        out = ToKivo(plain);
}

void KivoHallaLocalStorage::DecryptContent(const kivo::strutf8& in,
                                           kivo::strutf8& out,
                                           const kivo::strutf8& keyText,
                                           bool hex) {
    std::string plain;
    if (codec_->Decrypt(ToStd(in), plain, codec_->KeyFromText(ToStd(keyText), hex), hex))
        out = ToKivo(plain);
}

kivo::stream KivoHallaLocalStorage::GenerateKey(bool hex) {
    return ToStream(codec_->Key(hex));
}

kivo::stream KivoHallaLocalStorage::GenerateKey(const kivo::strutf8& keyText, bool hex) {
    return ToStream(codec_->KeyFromText(ToStd(keyText), hex));
}

kivo::stream KivoHallaLocalStorage::GenerateIV(bool hex) {
    return ToStream(codec_->IV(hex));
}

void KivoHallaLocalStorage::ConvertToMergeContent(const kivo::strutf8& content,
                                                  kivo::strutf8& out) {
    out = ToKivo(codec_->Merge(ToStd(content)));
}

void KivoHallaLocalStorage::ConvertToOriginalContent(const kivo::strutf8& merged,
                                                     kivo::strutf8& out) {
    std::string original;
    if (codec_->Unmerge(ToStd(merged), original))
        out = ToKivo(original);
}

void KivoHallaLocalStorage::CalculateMD5(const kivo::strutf8& text, kivo::strutf8& out) {
    out = ToKivo(Md5Hex(ToStd(text)));
}

}  // namespace KIVO
