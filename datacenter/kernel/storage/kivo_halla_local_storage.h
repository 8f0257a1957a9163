// KIVO::KivoHallaLocalStorage: the library's small documents in encrypted
// local files, with their plain content cached in memory by path.
//
// File form: "ovik" + payload + "kivo". Hex mode (true): AES-256-CBC/PKCS#7
// under the MD5 hex of the storage key, payload as lower-case hex. Raw mode
// (false): AES-128-CBC with space padding over the merged content, payload as
// bytes. A file must be read in the mode it was written in.
//
// Threads: every call may come from any thread; the mutex guards the cache
// only. Writes run later, in call order, on the write task handed to
// SetWriteTask (the library's "halladc_log"), as temp file + rename; without
// a write task they run at once on the caller's thread. Queued writes carry
// their own copy of the key material, so they stay safe after the object is
// gone.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "base/string/kivo_stream.h"
#include "base/string/kivo_strutf8.h"

class CKIVOTaskBase;

namespace KIVO {
namespace UTILS {
class CKivoQueueRunner;
}
class LocalFileCodec;

// Largest content and file size, in bytes.
constexpr unsigned kLocalStorageMaxSize = 1048575;

class KivoHallaLocalStorage {
  public:
    explicit KivoHallaLocalStorage(const kivo::strutf8& storageKey);
    ~KivoHallaLocalStorage();
    KivoHallaLocalStorage(const KivoHallaLocalStorage&) = delete;
    KivoHallaLocalStorage& operator=(const KivoHallaLocalStorage&) = delete;

    // Neither is owned; both must outlive the jobs they run.
    void SetWriteTask(UTILS::CKivoQueueRunner* runner, CKIVOTaskBase* task);

    // Caches at once and queues the file write. False for a path under 32
    // characters or a content above kLocalStorageMaxSize (nothing cached).
    bool SaveContent(const kivo::strutf8& content, const kivo::strutf8& path, bool hex);
    // From the cache, else from the file. True when `out` got a content.
    bool LoadContent(const kivo::strutf8& path, kivo::strutf8& out, bool hex);

    // Appends the file form of `content` to `out`.
    void EncryptContent(const kivo::strutf8& content, kivo::strutf8& out, bool hex);
    // Leaves `out` unchanged when `in` is not a valid file form.
    void DecryptContent(const kivo::strutf8& in, kivo::strutf8& out, bool hex);
    void DecryptContent(const kivo::strutf8& in,
                        kivo::strutf8& out,
                        const kivo::strutf8& keyText,
                        bool hex);

    kivo::stream GenerateKey(bool hex);
    kivo::stream GenerateKey(const kivo::strutf8& keyText, bool hex);
    kivo::stream GenerateIV(bool hex);

    void ConvertToMergeContent(const kivo::strutf8& content, kivo::strutf8& out);
    void ConvertToOriginalContent(const kivo::strutf8& merged, kivo::strutf8& out);

    static void CalculateMD5(const kivo::strutf8& text, kivo::strutf8& out);

  private:
    static void WriteFile(const LocalFileCodec& codec,
                          const std::string& path,
                          const std::string& content,
                          bool hex);

    std::map<kivo::strutf8, kivo::strutf8> cache_;
    std::mutex cache_mutex_;
    std::shared_ptr<const LocalFileCodec> codec_;
    UTILS::CKivoQueueRunner* runner_ = nullptr;
    CKIVOTaskBase* write_task_ = nullptr;
};

}  // namespace KIVO
