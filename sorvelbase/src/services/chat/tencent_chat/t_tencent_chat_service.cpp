/*
 * Drives the IM SDK wrapper through a login chain in which each step starts from the previous
 * one's answer. The member list's initFinished leads to getUserSig, onUserSig asks for the group
 * and logs in, and loginSuccess joins that group. m_userId and m_groupId carry values between the
 * steps, and a failed step ends the chain until the next successful initFinished.
 */
#include "services/chat/tencent_chat/t_tencent_chat_service.h"

#include <QPointer>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/models/member_model.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "services/chat/tencent_chat/tencent_chat_requests.h"
#include "services/chat/tencent_chat/tencent_im_sdk.h"

namespace sorvel {
namespace services {

TTencentChatService::TTencentChatService(QObject* parent)
    : QObject(parent), m_sdk(new TencentImSDK(this)) {
    // Connecting after this call loses no result: the wrapper queues SDK callbacks to its own
    // thread, which is still busy in this constructor.
    m_sdk->timInit();
    connect(m_sdk, &TencentImSDK::initSuccess, this,
            [] { HALLA_INFO << "tencent im init success"; });
    connect(m_sdk, &TencentImSDK::initFailed, this,
            [](int error) { HALLA_WARNING << "init failed:" << error; });
    const QPointer<TTencentChatService> self(this);
    connect(m_sdk, &TencentImSDK::loginSuccess, this, [self] {
        if (!self)
            return;
        // Relies on onUserSig having stored m_groupId before it started the login.
        self->m_sdk->joinGroup(self->m_groupId);
        HALLA_INFO << "login success";
    });
    connect(m_sdk, &TencentImSDK::loginFailed, this,
            [](int error) { HALLA_WARNING << "login failed:" << error; });
    connect(m_sdk, &TencentImSDK::joinGroupSuccess, this,
            [] { HALLA_INFO << "join group success"; });
    connect(m_sdk, &TencentImSDK::joinGroupFailed, this,
            [](int error) { HALLA_WARNING << "join group failed:" << error; });
    connect(m_sdk, &TencentImSDK::sendTextSuccess, this, [] { HALLA_INFO << "sendTextSuccess"; });
    connect(m_sdk, &TencentImSDK::sendTextFailed, this,
            [](int error) { HALLA_WARNING << "sendTextFailed:" << error; });
    connect(m_sdk, &TencentImSDK::recvNewMsg, this, &TTencentChatService::recvNewMsg);
}

TTencentChatService::~TTencentChatService() {
    // The wrapper is a child object and so still alive here; this call clears its initialised
    // flag, and its destructor then does not uninitialise again.
    m_sdk->timUnint();
}

void TTencentChatService::enterRoom() {
    // The leading 2 and 1 are Qt's codes for a signal and a slot, as the SIGNAL and SLOT macros
    // write them. The names are matched at run time, so renaming the slot means changing this
    // string too.
    context_helper::tconnect(TContextEngine::kContextTypeServices,
                             QStringLiteral("Sorvel.ITMemberListService"),
                             "2initFinished(bool,bool)", this,
                             "1onMemberServiceInitFinished(bool,bool)", Qt::UniqueConnection);
}

void TTencentChatService::leaveRoom() {
    // The SDK stays initialised and the member-list connection stays in place, so the next
    // successful initFinished logs in again.
    m_sdk->timLogout();
}

void TTencentChatService::sendText(const QString& text, const SendCallback& callback) {
    m_sdk->sendText(text, [callback](int) {
        if (callback)
            callback(kChatFailure, 0);
    });
}

// The second argument is ignored: an initialisation after a reconnect runs the whole chain too.
void TTencentChatService::onMemberServiceInitFinished(bool successd, bool) {
    if (!successd)
        return;
    const ITMemberListService* members = context_helper::servicesInstance<ITMemberListService>();
    const TMemberModelSharedPointer member = members ? members->currentMember() : nullptr;
    if (!member) {
        HALLA_WARNING << "IM login not started: no current member";
        return;
    }
    m_userId = member->id();
    getUserSig(
        m_userId, [this](int code, const QString& userSig) { onUserSig(code, userSig); }, this);
}

void TTencentChatService::onUserSig(int code, const QString& userSig) {
    // The signature is a secret: only its length is logged.
    HALLA_INFO << "error:" << code << " sig length:" << userSig.size();
    if (code != 0)
        return;
    // A new initFinished can change m_userId while the group is being asked for; the copy keeps
    // the ID paired with its own signature.
    const QString userId = m_userId;
    getGroupId(
        [this, userId, userSig](int groupCode, const QString& groupId) {
            if (groupCode != 0)
                return;
            m_groupId = groupId;
            m_sdk->timLogin(userId, userSig);
        },
        this);
}

}  // namespace services
}  // namespace sorvel
