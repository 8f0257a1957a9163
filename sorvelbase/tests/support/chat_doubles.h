// Stand-ins for the chat logic ("Sorvel.ITChatLogicMgr") and the chat
// authority ("Sorvel.ITChatAuthorityMgr") of the in-meeting context: the
// lines are what the test sets, sends and translations are noted, and the
// signals are the real managers' so that panels connect by signature.
#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVector>

#include "interfaces/managers/it_chat_authority_mgr.h"
#include "interfaces/managers/it_chat_logic_mgr.h"

namespace sorvel_test {

class FakeChatLogicMgr : public QObject, public ITChatLogicMgr {
    Q_OBJECT
    Q_INTERFACES(ITChatLogicMgr)

  public:
    void sendText(const QString& text) override { sent << text; }
    QVector<TChatMessageModel> getMessageModels() const override { return lines; }
    void translate(const TChatMessageModel& model) override { translated << model; }

    // Appends the lines and announces them.
    void add(const QVector<TChatMessageModel>& added) {
        lines += added;
        emit insertMessageNotify(added);
    }

    QVector<TChatMessageModel> lines;
    QStringList sent;
    QVector<TChatMessageModel> translated;

  signals:
    void sendTextRefused(const QString& text);
    void translateFailed(const TChatMessageModel& model, int error);
    void insertMessageNotify(const QVector<TChatMessageModel>& models);
    void deleteMessageNotify(QVector<quint64> msgIds);
    void updateMessageNotify(const QVector<TChatMessageModel>& models);
};

class FakeChatAuthorityMgr : public QObject, public ITChatAuthorityMgr {
    Q_OBJECT
    Q_INTERFACES(ITChatAuthorityMgr)

  public:
    // Everybody may chat unless banned here.
    bool canChat(const QString& userId) const override { return !banned.contains(userId); }
    void setEnabledChat(const QString&, bool) override {}
    // Changes the member's permission and announces it.
    void set(const QString& userId, bool enable, bool isSelf) {
        if (enable)
            banned.removeAll(userId);
        else if (!banned.contains(userId))
            banned << userId;
        emit chatEnabledChanged(userId, enable, isSelf);
    }

    QStringList banned;

  signals:
    void chatEnabledChanged(const QString& userId, bool enable, bool isSelf);
};

// A chat line as the chat logic makes them.
inline TChatMessageModel chatLine(quint64 id, const QString& text, const QString& name = "Bo") {
    TChatMessageModel line;
    line.role = 2;
    line.messageType = 1;
    line.messageId = id;
    line.nickName = name;
    line.context = text;
    line.textColor = QStringLiteral("#e6e6e6");
    line.nickNameColor = QStringLiteral("#1084fe");
    line.showTranslateButton = true;
    line.isSelfMessage = false;
    return line;
}

}  // namespace sorvel_test
