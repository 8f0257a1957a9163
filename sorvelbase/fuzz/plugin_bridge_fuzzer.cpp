// libFuzzer target of the plug-in pages' bridge: what a page sends back is
// read as an envelope, and every text goes to a page inside a script or to
// the log. An accepted envelope is an object of a bounded text with a whole
// "type" when it has one; the log line is one line of bounded UTF-8; and
// the script's single-quoted literal holds the payload unchanged.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <QString>
#include <QVariantMap>

#include "common/log/log_channels.h"
#include "managers/in_room/ui/chat_frame/plugin_page_bridge.h"

namespace {

std::string g_logged;
void capture(const char* line) {
    g_logged += line;
    g_logged += '\n';
}

bool oneSafeLine(const std::string& line) {
    for (unsigned char c : line)
        if (c < 0x20 || c == 0x7f)
            return false;
    return line.find("\xe2\x80\xa8") == std::string::npos &&
           line.find("\xe2\x80\xa9") == std::string::npos;
}

// The JavaScript value of the single-quoted literal at `script[*at]` (after
// its opening quote); false for a literal that ends early or breaks a line.
bool readLiteral(const QString& script, int* at, QString* value) {
    for (int i = *at; i < script.size(); ++i) {
        const QChar c = script[i];
        if (c == QLatin1Char('\'')) {
            *at = i + 1;
            return true;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0x2028 ||
            c.unicode() == 0x2029)
            return false;
        if (c != QLatin1Char('\\')) {
            *value += c;
            continue;
        }
        if (++i >= script.size())
            return false;
        const QChar e = script[i];
        if (e == QLatin1Char('n'))
            *value += QLatin1Char('\n');
        else if (e == QLatin1Char('r'))
            *value += QLatin1Char('\r');
        else if (e == QLatin1Char('u') && i + 4 < script.size()) {
            bool ok = false;
            *value += QChar(script.mid(i + 1, 4).toUShort(&ok, 16));
            if (!ok)
                return false;
            i += 4;
        } else if (e == QLatin1Char('\\') || e == QLatin1Char('\''))
            *value += e;
        else
            return false;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Log::Channels channels{capture, capture, capture};
    Log::setOverrideChannels(&channels);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data),
                                           static_cast<int>(size));

    g_logged.clear();
    QVariantMap envelope;
    if (plugin_bridge::readEnvelope("Fuzz", text, &envelope)) {
        if (text.toUtf8().size() > plugin_bridge::kMaxCallbackBytes)
            std::abort();
        int type = 0;
        if (plugin_bridge::envelopeType(envelope, &type) &&
            envelope.value("type").toDouble() != static_cast<double>(type))
            std::abort();
    }
    // The bridge's lines end at the channel: each is one line.
    size_t start = 0;
    for (size_t end; (end = g_logged.find('\n', start)) != std::string::npos; start = end + 1)
        if (!oneSafeLine(g_logged.substr(start, end - start)))
            std::abort();

    const QByteArray logged = plugin_bridge::loggable(text);
    if (logged.size() > plugin_bridge::kMaxLoggedBytes || !oneSafeLine(logged.toStdString()) ||
        QString::fromUtf8(logged).toUtf8() != logged)
        std::abort();

    const QString script = plugin_bridge::textScript("path", text);
    const QString head = QStringLiteral("hallaJS.receiveOperateData('path', '");
    int at = head.size();
    QString value;
    if (!script.startsWith(head) || !readLiteral(script, &at, &value) ||
        script.mid(at) != QLatin1String(")") || value != text)
        std::abort();
    return 0;
}
