#include "gateway/modules/sv_gateway_room_modules.h"

namespace KIVO {

void SVGatewayRoomModule::Login(const SVGatewayMeetingModelPtr& model, const std::string& data) {
    m_meetingModel = model;
    m_loginData = data;
}

}  // namespace KIVO
