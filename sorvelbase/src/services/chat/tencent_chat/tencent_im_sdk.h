// TencentImSDK: a thin wrapper over the IM SDK (V2TIMManager) that turns
// its callbacks into Qt signals of this object, emitted on this object's
// thread.
//
// The SDK calls back on threads of its own. There, a callback only checks
// the process-wide current wrapper (an atomic pointer) and queues the
// emission to a relay object that is never destroyed; on this thread the
// emission runs only while the wrapper it was meant for still exists and is
// still current. The destructor unregisters the message listener before it
// clears the current wrapper, so no SDK thread touches a listener that is
// gone. One wrapper is current at a time (the last constructed).
#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QString>

class IMSDKListenerMac;
class V2TIMAdvancedMsgListenerMac;

class TencentImSDK : public QObject {
    Q_OBJECT

  public:
    // Registers the message listener (registerCallBack).
    explicit TencentImSDK(QObject* parent = nullptr);
    ~TencentImSDK() override;

    void timInit();
    void timUnint();
    // The signature is a secret: it goes to the SDK only.
    void timLogin(const QString& userId, const QString& userSig);
    void timLogout();
    void joinGroup(const QString& groupId);
    // To the joined group. `failed`, when set, hears this text's failure
    // code (after sendTextFailed); a success comes back as recvNewMsg.
    void sendText(const QString& text, std::function<void(int error)> failed = {});
    void registerCallBack();

  signals:
    void initSuccess();
    void initFailed(int error);
    void loginSuccess();
    void loginFailed(int error);
    void joinGroupSuccess();
    void joinGroupFailed(int error);
    void sendTextSuccess();
    void sendTextFailed(int error);
    void recvNewMsg(quint64 messageId, const QString& senderId, const QString& text);

  private:
    QString m_groupId;
    QString m_userId;
    std::unique_ptr<IMSDKListenerMac> m_connectionListener;
    std::unique_ptr<V2TIMAdvancedMsgListenerMac> m_messageListener;
    bool m_initialised = false;
};
