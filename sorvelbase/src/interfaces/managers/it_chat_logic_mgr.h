// The chat lines of the room (in-meeting context, "Sorvel.ITChatLogicMgr").
// Signals of the implementation, reached by signature:
//   sendTextFailed(int error), sendTextRefused(const QString& text) - any
//   text not sent, sendTextSuccess(), translateSuccess(),
//   translateFailed(const TChatMessageModel& model, int error),
//   insertMessageNotify(const QVector<TChatMessageModel>&) - lines appended,
//   deleteMessageNotify(QVector<quint64>) - declared, not emitted,
//   updateMessageNotify(const QVector<TChatMessageModel>&) - lines changed.
// Main thread.
#pragma once

#include <QObject>
#include <QVector>

#include "interfaces/managers/chat_message_model.h"

class ITChatLogicMgr {
  public:
    virtual ~ITChatLogicMgr() = default;

    // Empty texts and texts of more than 100 UTF-16 units are refused with
    // a tooltip on the primary window.
    virtual void sendText(const QString& text) = 0;
    // Every line, in order.
    virtual QVector<TChatMessageModel> getMessageModels() const = 0;
    virtual void translate(const TChatMessageModel& model) = 0;
};

Q_DECLARE_INTERFACE(ITChatLogicMgr, "Sorvel.ITChatLogicMgr")
