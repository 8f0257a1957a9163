// libFuzzer target of the launch-URL parser: the input is one or two URLs,
// one a line, parsed in turn by one parser as the library entry does. A
// refused URL changes nothing, an accepted one leaves a result of its kind
// within the parser's ranges, and the line the parser logs shows no query
// value but masked ones.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include "common/log/log_channels.h"
#include "common/utils/kivo_protocol_parser.h"

namespace {

struct Result {
    int type;
    bool hasResult;
    QString token, lang, conferenceId;
    unsigned appId;
    int businessType;
    int enterAction;

    explicit Result(const KivoProtocolParser& p)
        : type(p.type()),
          hasResult(p.hasResult()),
          token(p.tokenString()),
          lang(p.perferedLang()),
          conferenceId(p.conferenceID()),
          appId(p.appId()),
          businessType(p.businessType()),
          enterAction(p.enterAction()) {}
    bool operator==(const Result& o) const {
        return type == o.type && hasResult == o.hasResult && token == o.token && lang == o.lang &&
               conferenceId == o.conferenceId && appId == o.appId &&
               businessType == o.businessType && enterAction == o.enterAction;
    }
};

std::string g_logged;
void capture(const char* line) {
    g_logged += line;
}

// Every query value of the logged URL is masked or empty.
bool logMasksQuery(const std::string& line) {
    const size_t at = line.find("url:");
    if (at == std::string::npos)
        return false;
    const QUrl logged(QString::fromUtf8(line.c_str() + at + 4));
    for (const auto& item : QUrlQuery(logged).queryItems(QUrl::FullyDecoded)) {
        if (!item.second.isEmpty() && item.second != QLatin1String("***"))
            return false;
    }
    return true;
}

void check(KivoProtocolParser& parser, const QString& text) {
    const Result before(parser);
    g_logged.clear();
    const KivoProtocolParser::ErrorCode code = parser.parse(QUrl(text));
    const Result after(parser);
    if (!logMasksQuery(g_logged))
        std::abort();
    if (code != KivoProtocolParser::kParsed) {
        if (!(after == before))
            std::abort();
        return;
    }
    static const QRegularExpression digits(QRegularExpression::anchoredPattern("[0-9]{1,20}"));
    if (!after.hasResult)
        std::abort();
    if (after.type == 0 && (after.token.isEmpty() ||
                            (after.businessType != -1 && after.businessType != 0 &&
                             after.businessType != 2) ||
                            (after.enterAction != 1 && after.enterAction != 2 &&
                             after.enterAction != 4)))
        std::abort();
    if (after.type == 1 && !digits.match(after.conferenceId).hasMatch())
        std::abort();
    if (after.type != 0 && after.type != 1)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Log::Channels channels{capture, capture, capture};
    Log::setOverrideChannels(&channels);
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data),
                                            static_cast<int>(size));
    const QStringList urls = input.split(QLatin1Char('\n'));
    KivoProtocolParser parser(nullptr);
    for (int i = 0; i < urls.size() && i < 2; ++i)
        check(parser, urls[i]);
    return 0;
}
