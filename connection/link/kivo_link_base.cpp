#include "connection/link/kivo_link_base.h"

#include "base/crypto/secure_zero.h"
#include "base/log/kivo_log.h"
#include "base/task/kivo_task.h"
#include "connection/agent/net_agent_clock.h"
#include "connection/agent/net_agent_settings.h"
#include "connection/link/kivo_link_stream.h"
#include "connection/util/kivo_conn_util.h"

namespace KIVO {
namespace CONNECTION {
namespace {

constexpr uint16_t kTypeHeartbeatRequest = 12;
constexpr uint16_t kTypeConfigRequest = 14;

void Wipe(std::string* text) {
    if (!text->empty())
        kivo_crypto_internal::secure_zero(&(*text)[0], text->size());
    text->clear();
}

}  // namespace

KivoLinkBase::KivoLinkBase(KIVO::BASE::CKivoQueueRunner* runner,
                           CKIVOTaskBase* task,
                           const char* tag,
                           const char* name)
    : runner_(runner),
      task_(task),
      tag_(tag),
      name_(name),
      max_frame_body_(GetNetAgentSettings().max_frame_body) {
    if (task_)
        task_->AddRef();
}

KivoLinkBase::~KivoLinkBase() {
    KillTimer(kKivoAllTimers);
    Wipe(&secret_);
    Wipe(&random_);
    if (task_)
        task_->Release();
}

void KivoLinkBase::SetCryptoInfo(const std::string& secret_text, const std::string& random_text) {
    secret_ = secret_text;
    random_ = random_text;
    syslog_ex(1, kivolog_notice, tag_, __LINE__, "[%s::SetCryptoInfo] crypto info set", name_);
}

std::shared_ptr<KivoLinkStream> KivoLinkBase::NewStream(uint32_t stream_id) {
    auto stream = std::make_shared<KivoLinkStream>(stream_id, std::weak_ptr<KivoLink>(self()));
    stream->SetStreamCrypto(secret_, random_);
    return stream;
}

void KivoLinkBase::SendHeartBeatData() {
    std::string body;
    if (!BuildHeartBeatBody(KIVO::AV::KivoGetNextSeq(), NetAgentNowMs(), &body)) {
        syslog_ex(1, kivolog_notice, tag_, __LINE__, "[%s::SendHeartBeatData] serialize failed",
                  name_);
        return;
    }
    int32_t error = 0;
    if (auto stream = GetStream(&error))
        stream->SendData(kTypeHeartbeatRequest, body);
}

void KivoLinkBase::SendConfigRequest() {
    std::string body;
    if (!BuildGetConfigRequestBody(app_, KIVO::BASE::KivoGetRequestID(), &body))
        return;
    int32_t error = 0;
    if (auto stream = GetStream(&error))
        stream->SendData(kTypeConfigRequest, body);
}

void KivoLinkBase::HandleConfigRsp(const std::string& body) {
    AccessHubLinkConfig config;
    if (body.empty() || !ReadGetConfigResponse(body, &config))
        return;
    auto keep = self();
    if (callback_)
        callback_->OnRecvLinkConfig(this, config.stream_reuse_timeout, config);
    syslog_ex(1, kivolog_notice, tag_, __LINE__,
              "[%s::HandleConfigRsp] hb_interval:%u, hb_timeout:%u, libquic_hb_interval:%u, "
              "libquic_hb_timeout:%u",
              name_, config.hb_interval, config.hb_timeout, config.quic_hb_interval,
              config.quic_hb_timeout);
    UpdateHeartbeatConfig(config.hb_interval, config.hb_timeout);
    OnLinkConfigApplied(config);
}

void KivoLinkBase::UpdateHeartbeatConfig(uint32_t interval, uint32_t timeout) {
    if (IsAcceptedHeartBeatInterval(interval) && interval != hb_interval_) {
        hb_interval_ = interval;
        syslog_ex(1, kivolog_notice, tag_, __LINE__,
                  "[%s::UpdateHeartbeatConfig] update heartbeat interval:%u", name_, interval);
        if (state_ == kLinkStateConnected)
            SetTimer(hb_interval_ * 1000u, HeartbeatTimerId(), 0);
        hb_reply_ms_ = NetAgentNowMs();
    }
    if (IsAcceptedHeartBeatTimeout(timeout) && timeout != hb_timeout_) {
        hb_timeout_ = timeout;
        syslog_ex(1, kivolog_notice, tag_, __LINE__,
                  "[%s::UpdateHeartbeatConfig] update heartbeat timeout:%u", name_, timeout);
    }
}

void KivoLinkBase::CheckHeartbeatTimeout() {
    const uint64_t now = NetAgentNowMs();
    if (hb_reply_ms_ + (hb_interval_ + hb_timeout_) * 1000ull < now) {
        syslog_ex(1, kivolog_error, tag_, __LINE__,
                  "[%s::CheckHeartbeatTimeout] timeout, last time stamp %llu", name_,
                  static_cast<unsigned long long>(hb_reply_ms_));
        LoseLink(HeartbeatLossCode());
        return;
    }
    syslog_ex(1, kivolog_notice, tag_, __LINE__, "[%s::CheckHeartbeatTimeout] send heart beat",
              name_);
    SendHeartBeatData();
}

void KivoLinkBase::CheckIdleTimeout() {
    if (last_recv_ms_ + kIdleTimeoutMs < NetAgentNowMs()) {
        syslog_ex(1, kivolog_notice, tag_, __LINE__,
                  "[%s::CheckIdleTimeout] timeout, last time stamp %llu", name_,
                  static_cast<unsigned long long>(last_recv_ms_));
        LoseLink(IdleLossCode());
    }
}

void KivoLinkBase::LoseLink(int32_t code) {
    auto keep = self();
    // Users may close their stream when told; the list is a copy.
    for (const auto& stream : StreamsInUse())
        stream->NotifyStreamClose(kStreamCloseLinkClosed, 0);
    ResetLink();
    if (callback_)
        callback_->OnConnectClose(this, code);
}

void KivoLinkBase::RecvLinkCloseStreamData(uint32_t stream_id, const std::string& body) {
    auto keep = self();
    const LinkCloseAction action = ReadLinkCloseAction(body);
    syslog_ex(1, kivolog_notice, tag_, __LINE__,
              "[%s::RecvLinkCloseStreamData] streamID %d, action %d", name_,
              static_cast<int>(stream_id), static_cast<int>(action));
    if (action != LinkCloseAction::kNone) {
        for (const auto& stream : StreamsInUse())
            stream->NotifyStreamClose(kStreamCloseLinkClosed, 0);
        ResetLink();
    }
    if (callback_)
        callback_->OnRecvConnectAction(this, action);
}

void KivoLinkBase::ResetControl() {
    KillTimer(kKivoAllTimers);
    last_recv_ms_ = 0;
    hb_reply_ms_ = 0;
    hb_interval_ = kDefaultHeartbeatInterval;
    hb_timeout_ = kDefaultHeartbeatTimeout;
}

}  // namespace CONNECTION
}  // namespace KIVO
