/*
 * Resolves what the owner may have left unset: a client or callback in env wins, otherwise the
 * library's own is used.
 */
#include "docsview/transfer/kivo_transfer_env.h"

#include "connection/http/kivo_connection_http.h"
#include "datacenter/kernel/bridge/kivo_halla_seq.h"
#include "docsview/sdk/kivo_docs_file_helpers.h"

namespace KIVO {

uint32_t TransferContext::NextSeq() const {
    return env.next_seq ? env.next_seq() : GetNextSeq();
}

std::string TransferContext::LocalPath(const std::string& file_id,
                                       const std::string& file_name) const {
    // An empty path from the callback is returned as it is, with no second try in the library's
    // cache.
    if (env.local_path)
        return env.local_path(file_id, file_name);
    const kivo::strutf8 path =
        GetLocalFilePath(kivo::strutf8(file_id.c_str(), static_cast<unsigned>(file_id.size())),
                         kivo::strutf8(file_name.c_str(), static_cast<unsigned>(file_name.size())));
    return std::string(path.c_str(), path.size());
}

std::shared_ptr<CONNECTION::KivoConnectionHttp> TransferContext::Http() const {
    return env.http ? env.http : CONNECTION::KivoConnectionHttp::GetInstance();
}

}  // namespace KIVO
