/*
 * Reads the two share list replies. Each reader clears its field first, so an object read a second
 * time keeps nothing of the earlier reply.
 */
#include "platform/sdk_engine/share/kivo_share_responses.h"

#include "platform/sdk_engine/kivo_gateway_fields.h"

namespace KivoGateway {
namespace Share {

bool GetShareListResponse::readParams(const QVariantMap& params) {
    m_shareList.clear();
    return ShareFileInfo::listFromVariant(params.value(QStringLiteral("share_list")), &m_shareList);
}

bool GetCurrentShareResponse::readParams(const QVariantMap& params) {
    m_id.clear();
    return readText(params, QStringLiteral("id"), &m_id);
}

}  // namespace Share
}  // namespace KivoGateway
