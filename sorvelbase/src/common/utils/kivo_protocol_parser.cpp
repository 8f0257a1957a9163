/*
 * Turns a launch URL into stored login or quick-join values. parse picks the branch by host name,
 * and the chosen method checks the required item before it writes to the private object, so an
 * error return leaves earlier results as they were. The getters read that same object, and its
 * type says whether the token or the room number is the current result. setToken and
 * setEnterAction change the stored state without a URL.
 */
#include "common/utils/kivo_protocol_parser.h"

#include <QRegularExpression>
#include <QUrlQuery>

#include "common/log/preformatted_line.h"
#include "common/utils/kivo_protocol_parser_p.h"
#include "common/utils/url_log_text.h"

const char* const KivoProtocolParserPrivate::kProtocolLoginHostName = "login";
const char* const KivoProtocolParserPrivate::kProtocolQuickJoinHostName = "quickjoin";
const char* const KivoProtocolParserPrivate::kProtocolKeyToken = "token";
const char* const KivoProtocolParserPrivate::kProtocolKeyLang = "lang";
// The application ID travels under the key "sign". Keys are matched with their exact case, unlike
// the host names.
const char* const KivoProtocolParserPrivate::kProtocolKeyAppid = "sign";
const char* const KivoProtocolParserPrivate::kProtocolKeyBizType = "biz";
const char* const KivoProtocolParserPrivate::kProtocolKeyAtthendType = "attendType";
const char* const KivoProtocolParserPrivate::kProtocolKeyRoomNumber = "rn";

namespace {

constexpr char kTag[] = "Protocol";

// Compares the whole host, so a longer name that merely begins with "login" does not match.
bool hostIs(const QUrl& url, const char* host) {
    return url.host(QUrl::FullyDecoded).compare(QLatin1String(host), Qt::CaseInsensitive) == 0;
}

// Decoding fully at this point would turn an escaped "&" inside a value into a separator and split
// the item in two.
QUrlQuery queryOf(const QUrl& url) {
    return QUrlQuery(url.query(QUrl::PrettyDecoded));
}

}  // namespace

// Checks validity and host itself, so it does not depend on having been reached through parse.
KivoProtocolParser::ErrorCode KivoProtocolParserPrivate::parseLogin(const QUrl& url) {
    if (!url.isValid() || !hostIs(url, kProtocolLoginHostName))
        return KivoProtocolParser::kInvalidUrl;
    const QUrlQuery query = queryOf(url);
    if (!query.hasQueryItem(kProtocolKeyToken))
        return KivoProtocolParser::kTokenMissing;
    const QString value = query.queryItemValue(kProtocolKeyToken);
    if (value.isEmpty())
        return KivoProtocolParser::kTokenEmpty;
    // First write to the object; all error returns lie above it.
    token = value;
    // Language and application ID are replaced only when the URL names them; otherwise the stored
    // values stay. An ID that is no unsigned number is stored as 0.
    if (query.hasQueryItem(kProtocolKeyLang))
        preferredLanguage = query.queryItemValue(kProtocolKeyLang);
    if (query.hasQueryItem(kProtocolKeyAppid))
        appId = query.queryItemValue(kProtocolKeyAppid).toUInt();
    bool ok = false;
    const int biz = query.queryItemValue(kProtocolKeyBizType).toInt(&ok);
    // An absent or non-numeric item fails the conversion and gives -1, as does an unlisted number:
    // "2" gives 2, "1" gives -1.
    businessType = ok && (biz == 0 || biz == 2) ? biz : -1;
    const int attend = query.queryItemValue(kProtocolKeyAtthendType).toInt(&ok);
    // The list check comes before the cast so that no value outside the enum is stored: "4" gives
    // kEnterActionPending, "3" or no item gives the default.
    enterAction = ok && (attend == 1 || attend == 2 || attend == 4)
                      ? static_cast<KivoProtocolParser::EnterAction>(attend)
                      : KivoProtocolParser::kEnterActionDefault;
    type = 0;
    return KivoProtocolParser::kParsed;
}

KivoProtocolParser::ErrorCode KivoProtocolParserPrivate::parseQuickJoin(const QUrl& url) {
    if (!url.isValid() || !hostIs(url, kProtocolQuickJoinHostName))
        return KivoProtocolParser::kInvalidUrl;
    const QUrlQuery query = queryOf(url);
    if (!query.hasQueryItem(kProtocolKeyRoomNumber))
        return KivoProtocolParser::kRoomNumberMissing;
    // Anchored as a whole: "$" alone would also accept a trailing line feed.
    static const QRegularExpression digits(QRegularExpression::anchoredPattern("[0-9]{1,20}"));
    const QString number = query.queryItemValue(kProtocolKeyRoomNumber);
    if (!digits.match(number).hasMatch())
        return KivoProtocolParser::kRoomNumberInvalid;
    // Kept as text: 20 digits can exceed 64 bits, and leading zeros survive. A token from an
    // earlier login stays stored, but type 1 makes hasResult look at the room number.
    conferenceId = number;
    type = 1;
    return KivoProtocolParser::kParsed;
}

KivoProtocolParser::KivoProtocolParser(QObject* parent)
    : QObject(parent), d_ptr(new KivoProtocolParserPrivate) {}

// Defined here because QScopedPointer needs the complete private class to delete it, and the
// public header only declares that class.
KivoProtocolParser::~KivoProtocolParser() = default;

KivoProtocolParser::ErrorCode KivoProtocolParser::parse(const QUrl& url) {
    Q_D(KivoProtocolParser);
    // Runs before the checks, so refused URLs are logged too, in the form urlTextForLog gives
    // them.
    HALLA_LINE(kTag, "url:%s", sorvel::urlTextForLog(url).toUtf8().constData());
    if (!url.isValid())
        return kInvalidUrl;
    if (hostIs(url, KivoProtocolParserPrivate::kProtocolLoginHostName))
        return d->parseLogin(url);
    if (hostIs(url, KivoProtocolParserPrivate::kProtocolQuickJoinHostName))
        return d->parseQuickJoin(url);
    return kInvalidUrl;
}

int KivoProtocolParser::type() const {
    return d_func()->type;
}

bool KivoProtocolParser::hasResult() const {
    Q_D(const KivoProtocolParser);
    if (d->type == 0)
        return !d->token.isEmpty();
    if (d->type == 1)
        return !d->conferenceId.isEmpty();
    return false;
}

QString KivoProtocolParser::tokenString() const {
    return d_func()->token;
}

QString KivoProtocolParser::perferedLang() const {
    return d_func()->preferredLanguage;
}

QString KivoProtocolParser::conferenceID() const {
    return d_func()->conferenceId;
}

unsigned int KivoProtocolParser::appId() const {
    return d_func()->appId;
}

int KivoProtocolParser::businessType() const {
    return d_func()->businessType;
}

KivoProtocolParser::EnterAction KivoProtocolParser::enterAction() const {
    return d_func()->enterAction;
}

// Makes the login the current result even after a quick join. An empty token therefore turns
// hasResult false.
void KivoProtocolParser::setToken(const QString& token) {
    Q_D(KivoProtocolParser);
    d->type = 0;
    d->token = token;
}

void KivoProtocolParser::setEnterAction(EnterAction action) {
    d_func()->enterAction = action;
}
