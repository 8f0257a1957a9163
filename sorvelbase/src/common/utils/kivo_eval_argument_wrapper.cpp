/*
 * Gathers room, member, preference and share state into the fixed-size texts that feature
 * conditions are tested against. getEvalArguments starts from an all-empty record, leaves it so
 * outside a room, and otherwise writes the general fields before updateLargeEvalArguments adds
 * those for one conference type. Every write goes through setField, which bounds the length. A
 * missing service or member gives "false", a fallback role or an untouched field instead of a
 * failure.
 */
#include "common/utils/kivo_eval_argument_wrapper.h"

#include <cstring>

#include "common/context/context_helper.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "core_service/kivo_preference.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/share/it_share_service.h"
#include "interfaces/services/status/it_large_room_status_service.h"
#include "interfaces/services/status/it_room_status_service.h"

namespace {

const char* trueFalse(bool value) {
    return value ? "true" : "false";
}

// Gives an empty text for a value outside the list, combined ones included: 4 gives "assistant",
// but 5 (4 + 1) gives "".
const char* roleText(int role) {
    switch (role) {
        case 1:
            return "host";
        case 2:
            return "attendee";
        case 4:
            return "assistant";
        case 8:
            return "guest";
        case 32:
            return "admin";
        default:
            return "";
    }
}

// Null when the member service is missing, so callers test the pointer before use.
QSharedPointer<TMemberModel> currentMember() {
    auto* members = context_helper::servicesInstance<ITMemberListService>();
    return members ? members->currentMember() : nullptr;
}

}  // namespace

// Taking the array by reference keeps its size in the type: sizeof(field) is 128 here, and a plain
// pointer or an array of another size does not compile.
void KivoEvalArgumentWrapper::setField(char (&field)[KIVO_EVAL_FIELD_SIZE], const QByteArray& text) {
    // Clearing first removes the rest of a longer earlier text and, with at most 127 bytes copied,
    // leaves a closing NUL.
    std::memset(field, 0, sizeof(field));
    int length = std::min<int>(text.size(), KIVO_EVAL_FIELD_SIZE - 1);
    // Never end inside a character: drop the continuation bytes of a cut one.
    if (length < text.size()) {
        // Looks at the first byte left out. With 126 ASCII bytes and a two-byte character, length
        // starts at 127, byte 127 is a continuation byte, and length drops to 126, so the whole
        // character goes.
        while (length > 0 && (static_cast<unsigned char>(text.at(length)) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(field, text.constData(), static_cast<size_t>(length));
}

eval_arguments KivoEvalArgumentWrapper::getEvalArguments(const QString& currentScene,
                                                         bool multiScreenMode) {
    eval_arguments arguments;
    // Fields that no later line writes, such as is_enterprise, stay empty texts.
    std::memset(&arguments, 0, sizeof(arguments));
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    if (entrance == nullptr || !entrance->isInRoom())
        return arguments;

    KivoAppMiscService* app = KivoCoreService::instance()->appMiscService();
    KivoPreference* preference = app ? app->preference() : nullptr;
    const QSharedPointer<TMemberModel> member = currentMember();
    int role = member ? static_cast<int>(member->role()) : 0;
    // Role 0 counts as unknown and is replaced by the preference's default, or by 2 ("attendee")
    // without a preference.
    if (role == 0)
        role = preference ? preference->defaultRole() : 2;
    setField(arguments.role, roleText(role));
    setField(arguments.authorized, trueFalse(member && member->shareEnabled()));
    // Stays empty, not "false", when the release flag is off or there is no preference.
    if (preference && preference->isFinalRelease())
        setField(arguments.auth_type, "token");
    setField(arguments.follow_sharing, trueFalse(preference && preference->isFollowSharing()));
    auto* status = context_helper::servicesInstance<ITRoomStatusService>();
    setField(arguments.is_sharing, trueFalse(status && status->roomMode() == 2));
    setField(arguments.current_scene, currentScene.toUtf8());
    setField(arguments.multi_screen_mode, trueFalse(multiScreenMode));
    auto* shares = context_helper::servicesInstance<ITShareService>();
    // Despite its name the field holds "true" or "false": three open shares give "true", not "3".
    setField(arguments.sharing_module_count, trueFalse(shares && !shares->shareModelList().isEmpty()));
    updateLargeEvalArguments(&arguments);
    return arguments;
}

// Changes nothing unless the conference type is 5. It does not clear the record first, so on a
// record filled earlier a stage or live state other than 1 or 2 leaves the old text in place.
void KivoEvalArgumentWrapper::updateLargeEvalArguments(eval_arguments* arguments) {
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    if (arguments == nullptr || entrance == nullptr || entrance->roomConfig().conferenceType != 5)
        return;
    if (const QSharedPointer<TMemberModel> member = currentMember()) {
        const int stage = member->largeAttributes().onStageStatus();
        if (stage == 1)
            setField(arguments->join_status, "notjoined");
        else if (stage == 2)
            setField(arguments->join_status, "joined");
    }
    setField(arguments->is_handup, "false");
    setField(arguments->room_type, "living");
    if (auto* large = context_helper::servicesInstance<ITLargeRoomStatusService>()) {
        setField(arguments->is_handup_lock, "true");
        const int live = large->roomStatus();
        if (live == 1)
            setField(arguments->live_state, "notstart");
        else if (live == 2)
            setField(arguments->live_state, "living");
    }
}

// Built by concatenation: a field may itself hold "%1".
QString KivoEvalArgumentWrapper::toString(eval_arguments a) {
    // The length is bounded by the field size, so a field filled by other code without a closing
    // NUL is not read past its end.
    auto text = [](const char* field) {
        return QString::fromUtf8(field, static_cast<int>(strnlen(field, KIVO_EVAL_FIELD_SIZE)));
    };
    return QStringLiteral("role: ") + text(a.role) + QStringLiteral(", authorized: ") +
           text(a.authorized) + QStringLiteral(", auth_type: ") + text(a.auth_type) +
           QStringLiteral(", follow_sharing: ") + text(a.follow_sharing) +
           QStringLiteral(", is_sharing: ") + text(a.is_sharing) +
           QStringLiteral(", current_scene: ") + text(a.current_scene) +
           QStringLiteral(", multi_screen_mode: ") + text(a.multi_screen_mode) +
           QStringLiteral(", sharing_module_count: ") + text(a.sharing_module_count) +
           QStringLiteral(", join_status: ") + text(a.join_status) +
           QStringLiteral(", is_handup:") + text(a.is_handup) +
           QStringLiteral(", is_handup_lock:") + text(a.is_handup_lock) +
           QStringLiteral(", live_state:") + text(a.live_state) +
           QStringLiteral(", room_type:") + text(a.room_type) +
           QStringLiteral(", is_enterprise:") + text(a.is_enterprise);
}
