// TChatLogicMgr: the chat panels' lines between the chat service and the
// panels. It checks and sends the user's texts, turns received and fetched
// messages into lines (each message ID once: history repeating a line, or
// a server echoing the user's own text, adds nothing), adds the system
// lines of members joining and leaving and of chat switched off or on, and
// asks for translations. Lines of a history fetch are earlier lines (see
// TChatMessageModel::earlier). The user's own joined line follows the last
// page of the history fetched after entering. Main thread.
#pragma once

#include <functional>

#include <QList>
#include <QObject>
#include <QSet>

#include "common/models/member_types.h"
#include "interfaces/managers/it_chat_logic_mgr.h"
#include "interfaces/services/chat/it_chat_service.h"

class TInRoomEvent;

namespace sorvel {
namespace inroom {
namespace mgr {

class TChatLogicMgr : public QObject, public ITChatLogicMgr {
    Q_OBJECT
    Q_INTERFACES(ITChatLogicMgr)

  public:
    static constexpr int kMaxTextLength = 100;  // UTF-16 units
    // The message IDs already shown: looked up for every fetched message.
    using KnownIds = QSet<quint64>;

    Q_INVOKABLE explicit TChatLogicMgr(QObject* parent = nullptr);
    ~TChatLogicMgr() override;

    void sendText(const QString& text) override;
    QVector<TChatMessageModel> getMessageModels() const override;
    void translate(const TChatMessageModel& model) override;

  signals:
    void sendTextFailed(int error);
    // Every text not sent (empty, too long, refused by the chat), after its
    // tooltip and failure: the send box that sent it gives it back.
    void sendTextRefused(const QString& text);
    void sendTextSuccess();
    void translateSuccess();
    void translateFailed(const TChatMessageModel& model, int error);
    void insertMessageNotify(const QVector<TChatMessageModel>& models);
    void deleteMessageNotify(QVector<quint64> msgIds);
    void updateMessageNotify(const QVector<TChatMessageModel>& models);

  public slots:
    void onMemberAdded(TMemberModelSharedPointer member);
    void onMemberRemoved(TMemberModelSharedPointer member);
    void onRecvHistoryMsg(const QVector<TMessageInfo>& onePageMessages, bool isFetchFinished);
    void onRecvNewMsg(const QVector<TMessageInfo>& messages);
    void onWithDrawMsg(const QString&, const QString&, const QString&, const QString&) {}
    void onMemberServiceInitFinished(bool successd, bool isFromReconnect);
    void onChatEnabledChanged(const QString& userId, bool enable, bool isSelf);

  private:
    void onEnterRoomEvent(TInRoomEvent* event);
    // Appends the lines of the messages not seen yet; the lines appended.
    QVector<TChatMessageModel> appendMessages(const QVector<TMessageInfo>& messages,
                                              bool earlier);
    void addEnterOrExitMessage(const TMemberModelSharedPointer& member, bool joined);
    void addSystemLine(const QString& text);
    // The ID of a line made here: the time in ms, later than the last one's.
    quint64 nextLocalLineId();
    // Runs `add` and emits the lines it appended, if any.
    void appendAndNotify(const std::function<void()>& add);

    QList<TChatMessageModel> m_lines;
    KnownIds m_knownIds;
    // The pages of a history being read: they come newest first and are
    // listed together, oldest line first, once the last has come.
    QVector<TMessageInfo> m_historyPages;
    bool m_ownJoinLinePending = false;
    quint64 m_lastLocalLineId = 0;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
