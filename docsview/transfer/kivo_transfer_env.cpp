#include "docsview/transfer/kivo_transfer_env.h"

#include <atomic>

#include "connection/http/kivo_connection_http.h"

namespace KIVO {

uint32_t TransferContext::NextSeq() const {
    if (env.next_seq)
        return env.next_seq();
    static std::atomic<uint32_t> counter{0};
    uint32_t seq = ++counter;
    while (seq == 0)
        seq = ++counter;
    return seq;
}

std::shared_ptr<CONNECTION::KivoConnectionHttp> TransferContext::Http() const {
    return env.http ? env.http : CONNECTION::KivoConnectionHttp::GetInstance();
}

}  // namespace KIVO
