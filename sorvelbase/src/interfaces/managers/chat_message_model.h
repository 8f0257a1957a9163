// TChatMessageModel: one line of the chat panels, as the chat logic manager
// keeps it (a value; copies copy every field). The panels pass the fields
// to their page under the keys named beside them.
#pragma once

#include <QMetaType>
#include <QString>
#include <QVector>

struct TChatMessageModel {
    int role = 0;                      // "role": the sender's; 0 for system lines
    int messageType = 0;               // "message_type": 1 own texts, 0 system lines
    quint64 messageId = 0;             // "message_id": the service's, or local ms
    QString nickName;                  // "nick_name"
    QString context;                   // "context": the text
    QString targetText;                // "target_text": the translation
    QString textColor;                 // "text_color"
    QString nickNameColor;             // "nick_name_color"
    bool showTranslateButton = false;  // "show_translate_button"
    bool isSelfMessage = true;         // "is_self_message"
    // "earlier": from the history read on entering, sent before the user
    // came: listed, never announced as just arrived.
    bool earlier = false;
};

Q_DECLARE_METATYPE(TChatMessageModel)
Q_DECLARE_METATYPE(QVector<TChatMessageModel>)
