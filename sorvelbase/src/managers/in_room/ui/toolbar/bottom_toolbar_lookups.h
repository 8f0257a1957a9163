// What the bottom toolbar reads of the room and the application on every
// use: the local member, the room type, the rights, the settings model and
// the room's recording switch (null, 0 and false while they are absent),
// and the system's privacy pages. Main thread.
#pragma once

#include <functional>

#include <QAction>

#include "common/context/context_helper.h"
#include "common/models/member_model.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "interfaces/managers/it_authority_mgr.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "platform/desktop/platform_privacy.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"
#include "services/room_service_texts.h"

class KivoSettingsModel;

namespace sorvel {
namespace inroom {
namespace mgr {
namespace bottom_toolbar {

inline TMemberModelSharedPointer currentMember() {
    auto* members = context_helper::servicesInstance<ITMemberListService>();
    return members != nullptr ? members->currentMember() : TMemberModelSharedPointer();
}

inline int conferenceType() {
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance != nullptr ? entrance->roomConfig().conferenceType : 0;
}

inline bool recordToolEnabled() {
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance != nullptr && entrance->roomConfig().recordToolEnabled;
}

inline bool can(ITAuthorityMgr::AuthorityCategory category) {
    auto* authority = context_helper::inMeetingInstance<ITAuthorityMgr>();
    return authority != nullptr && authority->can(category);
}

inline KivoSettingsModel* settingsModel() {
    KivoAppMiscService* app = KivoCoreService::instance()->appMiscService();
    KivoSettingsController* settings = app != nullptr ? app->settings() : nullptr;
    return settings != nullptr ? settings->model() : nullptr;
}

// Lets `list` judge its own-camera, own-microphone and record tools by the
// user's rights now ("allow_use").
inline void markAllowUse(KivoToolElementList* list) {
    if (list == nullptr)
        return;
    const struct {
        const QString& tool;
        ITAuthorityMgr::AuthorityCategory right;
    } uses[] = {
        {RoomService::kToolNameCameraDevice, ITAuthorityMgr::kAuthorityOpenSelfCamera},
        {RoomService::kToolNameMicrophoneDevice, ITAuthorityMgr::kAuthorityOpenSelfMicrophone},
        {RoomService::kToolNameRecord, ITAuthorityMgr::kAuthorityRecord},
    };
    for (const auto& use : uses) {
        if (QAction* action = list->action(use.tool)) {
            action->setProperty("allow_use", can(use.right));
            list->addNeedJudgeAllowUseAction(use.tool);
        }
    }
}

// What a privacy dialog does when it closes: the system's page of that kind
// when the user chose the settings button.
inline std::function<void(bool)> openPrivacyPageIfChosen(PlatformPrivacy::Kind page) {
    return [page](bool chosen) {
        if (chosen)
            PlatformPrivacy::open(page);
    };
}

}  // namespace bottom_toolbar
}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
