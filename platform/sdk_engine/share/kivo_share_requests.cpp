/*
 * Builds the parameter map of each share command from the fields its setters stored. A map holds
 * whatever was set last, so a field nobody set travels with its default.
 */
#include "platform/sdk_engine/share/kivo_share_requests.h"

namespace KivoGateway {
namespace Share {

QVariantMap CreateShareRequest::toVariantMap() const {
    // The type is cast to a plain int so that it is carried as a number.
    return {
        {QStringLiteral("title"), m_title},
        {QStringLiteral("type"), static_cast<int>(m_type)},
        {QStringLiteral("meta_data"), m_metaData},
        {QStringLiteral("video_play_state"), m_videoPlayState},
    };
}

QVariantMap SwitchShareRequest::toVariantMap() const {
    return {{QStringLiteral("id"), m_id}};
}

QVariantMap CloseShareRequest::toVariantMap() const {
    // An empty list stays in the map as "ids" with no entries; it is not left out.
    return {{QStringLiteral("ids"), QVariant(m_ids)}};
}

QVariantMap SetShareStateRequest::toVariantMap() const {
    return {
        {QStringLiteral("id"), m_id},
        {QStringLiteral("sheet_index"), m_sheetIndex},
        {QStringLiteral("video_play_state"), m_videoPlayState},
    };
}

QVariantMap OpenShareSuccessRequest::toVariantMap() const {
    return {
        {QStringLiteral("share_id"), m_shareId},
        {QStringLiteral("target_user_id"), m_targetUserId},
    };
}

}  // namespace Share
}  // namespace KivoGateway
