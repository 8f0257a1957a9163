// The results of the launch-URL parser and the URL vocabulary.
#pragma once

#include <QString>

#include "common/utils/kivo_protocol_parser.h"

// State behind KivoProtocolParser, which owns it through d_ptr. The members are public so that the
// parser's getters and setters can reach them directly.
class KivoProtocolParserPrivate {
  public:
    static const char* const kProtocolLoginHostName;
    static const char* const kProtocolQuickJoinHostName;
    static const char* const kProtocolKeyToken;
    static const char* const kProtocolKeyLang;
    static const char* const kProtocolKeyAppid;
    static const char* const kProtocolKeyBizType;
    static const char* const kProtocolKeyAtthendType;
    static const char* const kProtocolKeyRoomNumber;

    KivoProtocolParser::ErrorCode parseLogin(const QUrl& url);
    KivoProtocolParser::ErrorCode parseQuickJoin(const QUrl& url);

    // Stays -1 until a parse succeeds or setToken runs; 0 makes hasResult test token, 1 makes it
    // test conferenceId.
    int type = -1;
    QString conferenceId;
    QString token;
    QString preferredLanguage;
    unsigned int appId = 0;
    int businessType = -1;
    KivoProtocolParser::EnterAction enterAction = KivoProtocolParser::kEnterActionPending;
};
