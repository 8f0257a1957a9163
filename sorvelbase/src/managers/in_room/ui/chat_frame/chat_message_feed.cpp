/*
 * Turns chat models into the pages' JSON objects and back, and passes inserted, changed and
 * withdrawn lines to one page. insert(), update() and remove() each stop on an empty list or a
 * page that is not loaded, gather one JSON array and hand it to send(), which wraps it in a
 * script, logs it and runs it. m_insertedIds and m_inserted hold the same IDs and must change
 * together: insert() adds to both, remove() takes from both, and update() leaves them alone.
 */
#include "managers/in_room/ui/chat_frame/chat_message_feed.h"

#include <cmath>
#include <limits>

#include <QJsonArray>
#include <QJsonDocument>

#include "common/log/preformatted_line.h"
#include "managers/in_room/ui/chat_frame/plugin_page_bridge.h"
#include "managers/in_room/ui/chat_frame/plugin_page_host.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

QJsonValue unsigned64(quint64 value) {
    // Written as an integer whatever its size; above the signed range only
    // as a number of double precision.
    if (value <= static_cast<quint64>(std::numeric_limits<qint64>::max()))
        return QJsonValue(static_cast<qint64>(value));
    // 9223372036854775807 still goes as an integer; 9223372036854775809 takes this branch and is
    // rounded to 9223372036854775808, the nearest double.
    return QJsonValue(static_cast<double>(value));
}

// The stored type decides, without conversion from text: -5 gives 0, 7.9 gives 7, and the text
// "12" gives 0. The range test on doubles must come before the cast, because converting a double
// that does not fit the integer type is undefined in C++.
quint64 toUnsigned64(const QVariant& value) {
    switch (value.userType()) {
        case QMetaType::Int:
        case QMetaType::LongLong: {
            const qint64 number = value.toLongLong();
            return number < 0 ? 0 : static_cast<quint64>(number);
        }
        case QMetaType::ULongLong:
            return value.toULongLong();
        case QMetaType::Double: {
            const double number = value.toDouble();
            // 2^64 itself is out of range.
            if (!std::isfinite(number) || number < 0 || number >= 18446744073709551616.0)
                return 0;
            return static_cast<quint64>(number);
        }
        default:
            return 0;
    }
}

// All three number types go through double, which holds every int exactly. The fraction is dropped
// toward zero, so -2.7 gives -2, while 3000000000 gives 0. The limit is the same on both sides, so
// -2147483648 also reads as 0.
int toInt(const QVariant& value) {
    if (value.userType() != QMetaType::Double && value.userType() != QMetaType::LongLong &&
        value.userType() != QMetaType::Int)
        return 0;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::fabs(number) > 2147483647.0)
        return 0;
    return static_cast<int>(number);
}

// The type is tested first because QVariant::toString() would turn a number 5 into "5"; here it
// gives an empty string.
QString toText(const QVariant& value) {
    return value.userType() == QMetaType::QString ? value.toString() : QString();
}

// A number 1 or a text "true" reads as false; QVariant::toBool() alone would accept both.
bool toFlag(const QVariant& value) {
    return value.userType() == QMetaType::Bool && value.toBool();
}

QByteArray compact(const QJsonArray& array) {
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

}  // namespace

QJsonObject chatMessageObject(const TChatMessageModel& model) {
    QJsonObject object;
    object.insert(QStringLiteral("role"), model.role);
    object.insert(QStringLiteral("message_type"), model.messageType);
    object.insert(QStringLiteral("message_id"), unsigned64(model.messageId));
    object.insert(QStringLiteral("nick_name"), model.nickName);
    object.insert(QStringLiteral("context"), model.context);
    object.insert(QStringLiteral("target_text"), model.targetText);
    object.insert(QStringLiteral("text_color"), model.textColor);
    object.insert(QStringLiteral("nick_name_color"), model.nickNameColor);
    // Derived rather than stored: the box shows exactly when there is a translated text to put in
    // it.
    object.insert(QStringLiteral("show_translate_box"), !model.targetText.isEmpty());
    object.insert(QStringLiteral("show_translate_button"), model.showTranslateButton);
    object.insert(QStringLiteral("is_self_message"), model.isSelfMessage);
    object.insert(QStringLiteral("earlier"), model.earlier);
    return object;
}

// A missing key yields an invalid QVariant, whose type matches none of the readers' cases, so the
// field gets its empty, zero or false value. The keys must stay the same as in
// chatMessageObject().
TChatMessageModel chatMessageFromObject(const QVariantMap& object) {
    TChatMessageModel model;
    model.role = toInt(object.value(QStringLiteral("role")));
    model.messageType = toInt(object.value(QStringLiteral("message_type")));
    model.messageId = toUnsigned64(object.value(QStringLiteral("message_id")));
    model.nickName = toText(object.value(QStringLiteral("nick_name")));
    model.context = toText(object.value(QStringLiteral("context")));
    model.targetText = toText(object.value(QStringLiteral("target_text")));
    model.textColor = toText(object.value(QStringLiteral("text_color")));
    model.nickNameColor = toText(object.value(QStringLiteral("nick_name_color")));
    model.showTranslateButton = toFlag(object.value(QStringLiteral("show_translate_button")));
    model.isSelfMessage = toFlag(object.value(QStringLiteral("is_self_message")));
    model.earlier = toFlag(object.value(QStringLiteral("earlier")));
    return model;
}

TChatMessageFeed::TChatMessageFeed(const char* tag, TPluginPageHost* host, bool verbose)
    : m_tag(tag), m_host(host), m_verbose(verbose) {}

// Logs a warning at every refusal. The callers test for an empty list first, so a call with
// nothing to send stays silent even while the page loads.
bool TChatMessageFeed::pageReady() const {
    if (m_host->isLoaded())
        return true;
    HALLA_WARN_LINE(m_tag, "not laod");
    return false;
}

void TChatMessageFeed::send(const QString& path, const QByteArray& json) {
    const QString script = plugin_bridge::valueScript(path, json);
    HALLA_LINE(m_tag, "%s", plugin_bridge::loggable(script).constData());
    m_host->run(script);
}

void TChatMessageFeed::insert(const QVector<TChatMessageModel>& models) {
    if (m_verbose)
        HALLA_LINE(m_tag, "size %d", models.size());
    if (models.isEmpty() || !pageReady())
        return;
    QJsonArray lines;
    for (const TChatMessageModel& model : models) {
        // The set grows inside this loop, so an ID repeated within one batch is caught too: IDs 5,
        // 5, 7 give two lines, 5 and 7.
        if (m_inserted.contains(model.messageId)) {
            if (m_verbose)
                HALLA_LINE(m_tag, "has contains %llu",
                           static_cast<unsigned long long>(model.messageId));
            continue;
        }
        lines.append(chatMessageObject(model));
        m_insertedIds.append(model.messageId);
        m_inserted.insert(model.messageId);
    }
    if (!lines.isEmpty())
        send(QStringLiteral("/InsertMessage"), compact(lines));
}

// Does not look at m_inserted: a line whose ID was not inserted is sent as well, and it does not
// count as inserted afterwards.
void TChatMessageFeed::update(const QVector<TChatMessageModel>& models) {
    if (models.isEmpty() || !pageReady())
        return;
    QJsonArray lines;
    for (const TChatMessageModel& model : models)
        lines.append(chatMessageObject(model));
    send(QStringLiteral("/UpdateMessage"), compact(lines));
}

void TChatMessageFeed::remove(const QVector<QString>& ids) {
    if (ids.isEmpty() || !pageReady())
        return;
    QJsonArray withdrawn;
    for (const QString& text : ids) {
        // The text goes to the page before it is parsed, so the page hears of every ID given. With
        // "12" and "abc" both are sent, but only 12 is looked up in the records.
        withdrawn.append(text);
        bool ok = false;
        const quint64 id = text.toULongLong(&ok);
        if (!ok)
            continue;
        // An ID is in the list at most once: insert skips known ones.
        if (m_insertedIds.removeOne(id))
            m_inserted.remove(id);
    }
    send(QStringLiteral("/deleteMessage"), compact(withdrawn));
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
