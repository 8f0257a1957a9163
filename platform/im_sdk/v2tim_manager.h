// Stand-in of the IM SDK: the operations the room chat calls, with chat
// carried by the gateway's "/im" API.
//
// - initSDK starts the SDK; its listener hears onConnectSuccess.
// - login succeeds while the gateway manager is initialised (the signature
//   is kept in memory only and never logged); joinGroup keeps the group.
// - sendMessage to the joined group goes out as gateway request 101 (chat
//   category, text type); on success the message carries the reply's
//   message ID as `seq` and the logged-in user as `sender`.
// - gateway notify 1501 (another member's message) reaches every advanced
//   message listener as onRecvNewMessage while a group is joined: a text
//   message of the gateway becomes elemType 1, any other type elemType 2.
//
// Threads: calls are made on the gateway manager's (main) thread. Every
// callback and listener method runs later on the SDK's own worker thread,
// one at a time, in order. Once removeAdvancedMsgListener or unInitSDK has
// returned, the removed listener is not called again. Failures carry a code
// of v2tim_errors.h or the gateway's error code.
#pragma once

#include <functional>

#include <QString>

enum V2TIMElemType : int {
    V2TIM_ELEM_TYPE_NONE = 0,
    V2TIM_ELEM_TYPE_TEXT = 1,
    V2TIM_ELEM_TYPE_CUSTOM = 2,
};

struct V2TIMTextElem {
    QString text;
};

struct V2TIMMessage {
    quint64 seq = 0;
    QString sender;  // null until sent
    QString groupID;
    V2TIMElemType elemType = V2TIM_ELEM_TYPE_NONE;
    V2TIMTextElem textElem;
};

struct V2TIMSDKConfig {
    int logLevel = 0;
};

struct V2TIMOfflinePushInfo {};

class V2TIMSDKListener {
  public:
    virtual ~V2TIMSDKListener();
    virtual void onConnecting() {}
    virtual void onConnectSuccess() {}
    virtual void onConnectFailed(int code, const QString& desc);
    virtual void onKickedOffline() {}
    virtual void onUserSigExpired() {}
};

class V2TIMAdvancedMsgListener {
  public:
    virtual ~V2TIMAdvancedMsgListener();
    virtual void onRecvNewMessage(const V2TIMMessage& message);
};

using V2TIMSucc = std::function<void()>;
using V2TIMFail = std::function<void(int code, const QString& desc)>;
using V2TIMSendSucc = std::function<void(const V2TIMMessage& message)>;
using V2TIMProgress = std::function<void(unsigned progress)>;

class V2TIMManager {
  public:
    // The process-wide SDK; never destroyed.
    static V2TIMManager* sharedInstance();

    // False for a second init without unInitSDK. The listener must outlive
    // unInitSDK (or the next init).
    bool initSDK(quint64 sdkAppID, const V2TIMSDKConfig& config, V2TIMSDKListener* listener);
    // Logs out and forgets the connection listener.
    void unInitSDK();

    void addAdvancedMsgListener(V2TIMAdvancedMsgListener* listener);
    void removeAdvancedMsgListener(V2TIMAdvancedMsgListener* listener);

    void login(const QString& userID, const QString& userSig, V2TIMSucc succ, V2TIMFail fail);
    void logout(V2TIMSucc succ, V2TIMFail fail);
    void joinGroup(const QString& groupID, const QString& message, V2TIMSucc succ, V2TIMFail fail);

    V2TIMMessage createTextMessage(const QString& text);
    // Only group messages to the joined group are carried.
    void sendMessage(const V2TIMMessage& message,
                     const QString& receiver,
                     const QString& groupID,
                     int priority,
                     bool onlineUserOnly,
                     const V2TIMOfflinePushInfo* offlinePushInfo,
                     V2TIMProgress progress,
                     V2TIMSendSucc succ,
                     V2TIMFail fail);

  private:
    V2TIMManager();
    ~V2TIMManager();
    struct Private;
    Private* d;
    friend struct V2TIMTestAccess;
};
