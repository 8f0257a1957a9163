#include "connection/agent/net_agent_connect.h"

#include "base/crypto/secure_zero.h"
#include "base/log/kivo_log.h"
#include "base/task/kivo_task.h"
#include "connection/agent/net_agent_address_mgr.h"
#include "connection/agent/net_agent_clock.h"
#include "connection/link/kivo_multi_tcp_link.h"
#include "connection/link/kivo_quic_link.h"
#include "connection/runner/kivo_conn_queue_runner.h"

namespace KIVO {
namespace CONNECTION {
namespace {

const char kTag[] = "NetAgentCon";

void Wipe(std::string* text) {
    if (!text->empty())
        kivo_crypto_internal::secure_zero(&(*text)[0], text->size());
    text->clear();
}

}  // namespace

NetAgentConnect::NetAgentConnect(NetAgentAddressMgr* addresses,
                                 const std::string& secret_text,
                                 const std::string& random_text,
                                 KIVO::BASE::CKivoQueueRunner* runner,
                                 CKIVOTaskBase* task)
    : addresses_(addresses),
      secret_(secret_text),
      random_(random_text),
      runner_(runner),
      task_(task) {
    if (task_)
        task_->AddRef();
}

NetAgentConnect::~NetAgentConnect() {
    Wipe(&secret_);
    Wipe(&random_);
    callback_ = nullptr;
    CloseLink(&quic_);
    CloseLink(&tcp_);
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[ResetAllReconnectCount]");
    if (task_)
        task_->Release();
}

int64_t NetAgentConnect::RetryDelayMs(uint32_t failures) {
    if (failures <= 10)
        return 0;
    if (failures <= 30)
        return static_cast<int64_t>(failures) * 100 - 1000;
    return 2000;
}

const char* NetAgentConnect::StepName(uint32_t kind) const {
    return kind == kLinkKindQuic ? "ConnectQuicInner" : "ConnectMultiTCPInner";
}

NetAgentConnect::Side* NetAgentConnect::SideOf(KivoLink* link) {
    if (link && quic_.link.get() == link)
        return &quic_;
    if (link && tcp_.link.get() == link)
        return &tcp_;
    return nullptr;
}

bool NetAgentConnect::LaunchConnect() {
    const uint32_t mode = addresses_ ? addresses_->GetLinkMode() : 0;
    connect_data_ = std::make_shared<NetAgentConnectData>();
    connect_data_->begin_time_ms = NetAgentNowMs();
    launch_other_ = true;
    switch (mode) {
        case 0:
        case 1:
            ConnectInner(kLinkKindQuic);
            return true;
        case 4:
            ConnectInner(kLinkKindQuic);
            PostConnect(kLinkKindMultiTCP, kSecondLinkDelayMs, "DelayConnectMultiTCPInner");
            launch_other_ = false;
            return true;
        case 2:
            ConnectInner(kLinkKindMultiTCP);
            return true;
        default:
            return false;
    }
}

void NetAgentConnect::ConnectInner(uint32_t kind) {
    Side& side = SideOf(kind);
    CloseLink(&side);
    if (kind == kLinkKindQuic)
        side.link = std::make_shared<KivoQuicLink>(runner_, task_);
    else
        side.link = std::make_shared<KivoMultiTCPLink>(runner_, task_);
    side.link->SetLinkCallback(this);
    side.link->SetCryptoInfo(secret_, random_);
    side.link->SetAppInfo(app_);
    side.attempt = std::make_shared<NetAgentConnectDetailData>();
    side.attempt->begin_time_ms = NetAgentNowMs();
    side.attempt->link_kind = kind;
    const NetAgentConnectAddress address =
        addresses_ ? addresses_->GetConnectAddress(kind) : NetAgentConnectAddress();
    if (address.host.empty() || address.port == 0) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentConnect::%s] address is empty",
                  StepName(kind));
        // A kind without addresses would wait for ever: try the other kind
        // once per launch, as after a failure.
        if (launch_other_ && !current_) {
            launch_other_ = false;
            if (kind == kLinkKindQuic)
                PostConnect(kLinkKindMultiTCP, kSecondLinkDelayMs, "DelayConnectMultiTCPInner");
            else if (!quic_.link)
                PostConnect(kLinkKindQuic, 0, "OnMultiTCPConnect");
        }
        return;
    }
    side.attempt->ip = address.host;
    side.attempt->port = address.port;
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentConnect::%s] connect ip %s, port %d",
              StepName(kind), address.host.c_str(), address.port);
    if (side.link->Connect(address.host, address.port))
        return;
    side.attempt->end_time_ms = NetAgentNowMs();
    side.attempt->code = kAgentErrorLinkRefused;
    AddAttempt(side.attempt);
    side.attempt.reset();
    if (addresses_)
        addresses_->AddressConnectFailed(kind, address.host, kAddressFailConnect);
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentConnect::%s] connect failed, delay retry",
              StepName(kind));
    PostConnect(kind, kRefusedRetryDelayMs, StepName(kind));
}

void NetAgentConnect::PostConnect(uint32_t kind, int64_t delay_ms, const char* step) {
    std::weak_ptr<NetAgentConnect> weak = shared_from_this();
    auto job = [weak, kind, step] {
        auto self = weak.lock();
        if (!self)
            return;
        if (self->current_ || !self->connect_data_) {
            syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentConnect::%s] no need connect", step);
            return;
        }
        self->ConnectInner(kind);
        // A retry of a failed multi-TCP attempt also brings QUIC in.
        if (kind == kLinkKindMultiTCP && !self->quic_.link && !self->current_ &&
            self->connect_data_) {
            syslog_ex(1, kivolog_notice, kTag, __LINE__,
                      "[NetAgentConnect::OnMultiTCPConnect] launch quic link");
            self->ConnectInner(kLinkKindQuic);
        }
    };
    if (delay_ms > 0)
        KIVO::BASE::CKivoQueueRunner::AsyncRun(runner_, job, task_, delay_ms);
    else
        KIVO::BASE::CKivoQueueRunner::AsyncRun(runner_, job, task_, 2);
}

void NetAgentConnect::AddAttempt(const std::shared_ptr<NetAgentConnectDetailData>& attempt) {
    if (!connect_data_ || !attempt)
        return;
    if (attempt->code != 0 && connect_data_->attempts.size() >= kMaxFailedAttempts)
        return;
    connect_data_->attempts.push_back(attempt);
}

void NetAgentConnect::CloseLink(Side* side) {
    if (current_ && current_ == side->link)
        current_.reset();
    if (side->link) {
        side->link->SetLinkCallback(nullptr);
        side->link->Disconnect();
        side->link.reset();
    }
    if (side->attempt) {
        side->attempt->end_time_ms = NetAgentNowMs();
        side->attempt->code = kAgentErrorEndedByAgent;
        AddAttempt(side->attempt);
        side->attempt.reset();
    }
}

void NetAgentConnect::OnLinkConnect(KivoLink* link, bool success, int32_t error) {
    Side* side = SideOf(link);
    if (!side)
        return;
    auto keep = shared_from_this();
    OnLinkResult(side, success, error);
}

void NetAgentConnect::OnLinkResult(Side* side, bool success, int32_t error) {
    const bool quic = side->kind == kLinkKindQuic;
    if (quic)
        syslog_ex(1, kivolog_notice, kTag, __LINE__,
                  "[NetAgentConnect::OnQuicConnect] connect %d, errorCode %d", success ? 1 : 0,
                  error);
    else
        syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentConnect::OnMultiTCPConnect] connect %d",
                  success ? 1 : 0);
    std::string host;
    int32_t port = 0;
    if (side->attempt) {
        side->attempt->end_time_ms = NetAgentNowMs();
        if (quic && error != 0)
            side->attempt->code = QuicCloseCode(error);
        else if (!quic && !success)
            side->attempt->code = kAgentErrorTcpConnect;
        AddAttempt(side->attempt);
        host = side->attempt->ip;
        port = side->attempt->port;
        side->attempt.reset();
    }
    if (success) {
        CloseLink(quic ? &tcp_ : &quic_);
        syslog_ex(1, kivolog_notice, kTag, __LINE__, "[ResetAllReconnectCount]");
        quic_.failures = tcp_.failures = 0;
        disconnect_data_ = std::make_shared<NetAgentDisconnectData>();
        disconnect_data_->connected_time_ms = NetAgentNowMs();
        disconnect_data_->connection_id = side->link->GetConnectionID();
        disconnect_data_->ip = host;
        disconnect_data_->port = port;
        current_ = side->link;
        if (addresses_)
            addresses_->AddressConnectSuccess(side->kind, host);
        std::shared_ptr<NetAgentConnectData> data = connect_data_;
        connect_data_.reset();
        if (data) {
            data->end_time_ms = NetAgentNowMs();
            data->connection_id = disconnect_data_->connection_id;
        }
        if (callback_)
            callback_->OnConnectSuccess(this, data);
        return;
    }
    ++side->failures;
    if (addresses_)
        addresses_->AddressConnectFailed(side->kind, host, kAddressFailConnect);
    PostConnect(side->kind, RetryDelayMs(side->failures),
                quic ? "OnQuicConnect" : "OnMultiTCPConnect");
    if (quic && launch_other_) {
        syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentConnect::OnQuicConnect] launch mtcp link");
        PostConnect(kLinkKindMultiTCP, kSecondLinkDelayMs, "DelayConnectMultiTCPInner");
        launch_other_ = false;
    }
}

void NetAgentConnect::OnConnectClose(KivoLink* link, int32_t error) {
    Side* side = SideOf(link);
    if (!side)
        return;
    auto keep = shared_from_this();
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[NetAgentConnect::OnConnectClose] errorCode:%u",
              static_cast<unsigned>(error));
    if (!disconnect_data_)
        disconnect_data_ = std::make_shared<NetAgentDisconnectData>();
    disconnect_data_->disconnected_time_ms = NetAgentNowMs();
    if (side->kind == kLinkKindQuic) {
        disconnect_data_->code = static_cast<uint32_t>(QuicCloseCode(error));
        if (error == kQuicLinkHeartbeatTimeout && addresses_)
            addresses_->AddressConnectFailed(kLinkKindQuic, disconnect_data_->ip,
                                             kAddressFailHeartbeat);
    } else {
        disconnect_data_->code = static_cast<uint32_t>(kAgentErrorTcpBase + error);
        if (error == kTcpLinkHeartbeatTimeout && addresses_)
            addresses_->AddressConnectFailed(kLinkKindMultiTCP, disconnect_data_->ip,
                                             kAddressFailHeartbeat);
    }
    CloseLink(side);
    if (callback_)
        callback_->OnConnectClose(this, disconnect_data_);
}

void NetAgentConnect::OnRecvConnectAction(KivoLink* link, LinkCloseAction action) {
    if (action == LinkCloseAction::kNone) {
        syslog_ex(1, kivolog_error, kTag, __LINE__,
                  "[NetAgentConnect::OnRecvConnectAction] recv action not match ");
        return;
    }
    Side* side = SideOf(link);
    const uint32_t kind = side ? side->kind : 0;
    syslog_ex(1, kivolog_notice, kTag, __LINE__,
              "[NetAgentConnect::OnRecvConnectAction] link type %d, action %d",
              static_cast<int>(kind), static_cast<int>(action));
    auto keep = shared_from_this();
    if (!disconnect_data_)
        disconnect_data_ = std::make_shared<NetAgentDisconnectData>();
    const std::string host = disconnect_data_->ip;
    if (addresses_ && action == LinkCloseAction::kNextGroup)
        addresses_->UseNextGroupAddress(kind, host);
    else if (addresses_ && action == LinkCloseAction::kNextNode)
        addresses_->AddressConnectFailed(kind, host, kAddressFailNextNode);
    if (side)
        CloseLink(side);
    disconnect_data_->disconnected_time_ms = NetAgentNowMs();
    disconnect_data_->code =
        static_cast<uint32_t>(kAgentErrorCloseActionBase + static_cast<int32_t>(action));
    if (callback_)
        callback_->OnConnectClose(this, disconnect_data_);
}

void NetAgentConnect::OnRecvLinkConfig(KivoLink*,
                                       uint32_t stream_reuse_timeout_s,
                                       const AccessHubLinkConfig&) {
    if (callback_)
        callback_->UpdateLongLinkReuseStreamMaxTimeout(this, stream_reuse_timeout_s);
}

void NetAgentConnect::Disconnect() {
    auto keep = shared_from_this();
    CloseLink(&quic_);
    CloseLink(&tcp_);
    launch_other_ = true;
    syslog_ex(1, kivolog_notice, kTag, __LINE__, "[ResetAllReconnectCount]");
    quic_.failures = tcp_.failures = 0;
    if (connect_data_) {
        connect_data_->end_time_ms = NetAgentNowMs();
        connect_data_->code = kAgentErrorEndedByAgent;
    } else if (disconnect_data_) {
        disconnect_data_->code = static_cast<uint32_t>(kAgentErrorEndedByAgent);
        disconnect_data_->disconnected_time_ms = NetAgentNowMs();
    }
    std::shared_ptr<NetAgentConnectData> data = connect_data_;
    connect_data_.reset();
    if (callback_)
        callback_->OnConnectAbort(this, data, data ? nullptr : disconnect_data_);
}

bool NetAgentConnect::IsCurrentLinkOverLoad(int32_t* error) {
    if (!current_) {
        if (error)
            *error = kLinkErrorNoCurrentLink;
        return false;
    }
    return current_->IsStreamLimitReached(error);
}

std::shared_ptr<KivoLinkStream> NetAgentConnect::GetStream(int32_t* error) {
    if (!current_) {
        if (error)
            *error = kLinkErrorNoCurrentLink;
        return nullptr;
    }
    return current_->GetStream(error);
}

std::shared_ptr<KivoLinkStream> NetAgentConnect::CreateStream(int32_t* error) {
    if (!current_) {
        if (error)
            *error = kLinkErrorNoCurrentLink;
        return nullptr;
    }
    return current_->CreateStream(error);
}

void NetAgentConnect::GetConnectedAddress(NetAgentStreamOrigin* origin) const {
    if (!disconnect_data_ || !origin)
        return;
    origin->address = disconnect_data_->ip;
    origin->port = disconnect_data_->port;
    origin->connection_id = disconnect_data_->connection_id;
}

}  // namespace CONNECTION
}  // namespace KIVO
