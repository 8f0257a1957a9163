/*
 * Converts chat traffic between variant maps and typed values: requests write their parameters
 * into a map, replies and the notification read theirs out of one. A history page and a pushed
 * message share readMessageModel, so both accept exactly the same records. Records and lists are
 * read into locals and handed over only when complete, so a failed read leaves the earlier value
 * in place.
 */
#include "platform/sdk_engine/im/kivo_im_messages.h"

#include <limits>

#include "platform/sdk_engine/kivo_gateway_fields.h"

namespace KivoGateway {
namespace {

// IDs are read as signed 64-bit numbers, so the upper half of the quint64 range is refused.
constexpr qint64 kMaxId = std::numeric_limits<qint64>::max();

bool readId(const QVariantMap& map, const QString& key, quint64* out) {
    qint64 value = 0;
    // With 0 as the lower bound the cast to unsigned cannot change the value, and *out is written
    // only after a successful read.
    if (!readWholeNumber(map.value(key), 0, kMaxId, &value))
        return false;
    *out = static_cast<quint64>(value);
    return true;
}

// An absent optional member keeps *out; a present one must read.
template <class T, class Reader>
bool readOptional(const QVariantMap& map, const QString& key, T* out, Reader reader) {
    // The test is for the key and not for a usable value, so a member that is present but null
    // still goes to the reader.
    return !map.contains(key) || reader(map, key, out);
}

}  // namespace

bool readMessageModel(const QVariant& value, MessageModel* out) {
    // toMap() gives an empty map for other types, so the type is checked first.
    if (value.userType() != QMetaType::QVariantMap)
        return false;
    const QVariantMap map = value.toMap();
    MessageModel model;
    qint64 ms = 0;
    // The chain stops at the first member that fails; what was read by then sits in the local
    // model and is dropped.
    if (!readId(map, QStringLiteral("message_id"), &model.messageId) ||
        !readId(map, QStringLiteral("uid"), &model.senderId) ||
        !readText(map, QStringLiteral("message_content"), &model.content) ||
        !readOptional(map, QStringLiteral("message_category"), &model.category, readInt) ||
        !readOptional(map, QStringLiteral("message_type"), &model.type, readInt) ||
        !readOptional(map, QStringLiteral("nick_name"), &model.senderName, readText) ||
        !readOptional(map, QStringLiteral("role"), &model.senderRole, readInt) ||
        !readOptional(map, QStringLiteral("timestamp"), &ms, readInt64))
        return false;
    // An absent, zero or negative timestamp leaves the time invalid instead of setting it to the
    // epoch or earlier.
    if (ms > 0)
        model.time = QDateTime::fromMSecsSinceEpoch(ms);
    *out = model;
    return true;
}

QVariantMap MessageSendRequest::toVariantMap() const {
    return {
        {QStringLiteral("message_category"), m_category},
        {QStringLiteral("message_type"), m_type},
        {QStringLiteral("message_content"), m_content},
    };
}

bool MessageSendResponse::readParams(const QVariantMap& params) {
    return readId(params, QStringLiteral("message_id"), &m_latestMessageId);
}

QVariantMap MessageTranslateRequest::toVariantMap() const {
    return {
        {QStringLiteral("message_id"), m_messageId},
        {QStringLiteral("message_content"), m_text},
        {QStringLiteral("translate_param1"), m_param1},
        {QStringLiteral("translate_param2"), m_param2},
    };
}

bool MessageTranslateResponse::readParams(const QVariantMap& params) {
    return readText(params, QStringLiteral("target_text"), &m_targetText);
}

QVariantMap GetUserSigRequest::toVariantMap() const {
    return {{QStringLiteral("uid"), m_uid}};
}

bool GetUserSigResponse::readParams(const QVariantMap& params) {
    return readText(params, QStringLiteral("user_sig"), &m_userSig);
}

QVariantMap GetHistroyMessageRequest::toVariantMap() const {
    return {
        {QStringLiteral("offset"), m_offset},
        {QStringLiteral("count"), m_count},
    };
}

bool GetHistroyMessageResponse::readParams(const QVariantMap& params) {
    const QVariant list = params.value(QStringLiteral("message_list"));
    // A missing list makes the reply invalid, while an empty array is a valid page with no
    // messages.
    if (list.userType() != QMetaType::QVariantList)
        return false;
    QVector<MessageModel> messages;
    for (const QVariant& entry : list.toList()) {
        MessageModel model;
        if (!readMessageModel(entry, &model))
            return false;
        messages.push_back(model);
    }
    // Reached only when every entry was read: two good records followed by a bad one leave
    // m_messages as it was.
    m_messages = messages;
    return true;
}

QVariantMap WithDrawRequest::toVariantMap() const {
    return {
        {QStringLiteral("target_uid"), m_targetUid},
        {QStringLiteral("msg_seq"), m_messageSeq},
    };
}

bool MessageReceiveNotify::readParams(const QVariantMap& data) {
    // The data object is itself the record; it converts to a QVariant holding a map, which passes
    // the reader's type check.
    return readMessageModel(data, &m_message);
}

}  // namespace KivoGateway
