/*
 * Collects the members an "/im" request adds to the caller's parameters, starting from the common
 * room fields and adding more by operation. The conference id becomes a number for some
 * operations, and one that cannot be converted stops the request.
 */
#include "datacenter/kernel/modules/im/im_request_fields.h"

#include <cerrno>
#include <cstdlib>

#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/modules/room/room_request_fields.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {

unsigned ImTypeOfMeetingType(int type) {
    return (type == 2 || type == 5) ? 2u : 1u;
}

bool ConferenceIdNumber(const std::string& text, unsigned long long* number) {
    if (text.empty()) {
        *number = 0;
        return true;
    }
    // Needed because strtoull alone would accept leading spaces, a sign or trailing text: "-1" or
    // "12ab" stops here, while "007" gives 7.
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    // strtoull sets errno only on failure, so an older ERANGE would otherwise refuse a good id.
    // 18446744073709551615 still fits; one more is out of range.
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE)
        return false;
    *number = value;
    return true;
}

bool FillImRequestFields(ImRequest request, VariantMap& map) {
    KivoHallaDCImpl* impl = g_pImpl.load(std::memory_order_acquire);
    std::shared_ptr<KivoHallaSettings> settings = impl ? impl->GetSettings() : nullptr;
    if (!settings)
        return false;
    VariantMap fields = RoomCommonFields();
    const bool numeric_room = request == ImRequest::SendMessage ||
                              request == ImRequest::GetMessage || request == ImRequest::Translate;
    if (numeric_room) {
        unsigned long long room = 0;
        if (!ConferenceIdNumber(settings->GetCurrentConferenceID(), &room))
            return false;
        // Both names carry the same number, replacing any value the common fields gave them.
        fields["room_id"] = room;
        fields["meeting_id"] = room;
    }
    if (request == ImRequest::SendMessage || request == ImRequest::Translate)
        fields["nick_name"] = settings->GetUserName();
    if (request == ImRequest::SendMessage) {
        fields["role"] = static_cast<int>(settings->GetUserRole());
        fields["im_type"] = ImTypeOfMeetingType(settings->GetCurrentMeetingType());
        fields["appid"] = static_cast<unsigned long long>(settings->GetAppID());
    }
    // Copied only after the last possible refusal, which keeps map untouched on failure; on
    // success these values replace entries of the same name.
    for (auto& entry : fields)
        map[entry.first] = entry.second;
    return true;
}

}  // namespace KIVO
