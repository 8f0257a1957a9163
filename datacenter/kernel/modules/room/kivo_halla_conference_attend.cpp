#include "datacenter/kernel/modules/room/kivo_halla_conference.h"

#include "datacenter/kernel/modules/room/room_placeholder_answer.h"

namespace KIVO {

uint32_t KivoHallaConference::attend(const std::string& api, const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

}  // namespace KIVO
