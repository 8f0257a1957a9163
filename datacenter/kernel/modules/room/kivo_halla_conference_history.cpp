#include "datacenter/kernel/modules/room/kivo_halla_conference.h"

#include "datacenter/kernel/modules/room/room_placeholder_answer.h"

namespace KIVO {

uint32_t KivoHallaConference::GetHistoryRecord_Execute(const std::string& api,
                                                       const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::RemoveHistoryRecord_Execute(const std::string& api,
                                                          const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

void KivoHallaConference::InitConferenceHistory() {}

}  // namespace KIVO
