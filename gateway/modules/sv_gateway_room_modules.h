// The room-type modules. An attend hands each its meeting model and the
// attend's "data" text through Login; their own methods and login follow-up
// calls build on this. Runs on "gateway_mt".
#pragma once

#include <string>

#include "gateway/modules/sv_gateway_execute_base.h"
#include "gateway/modules/sv_gateway_meeting_model.h"

namespace KIVO {

class SVGatewayRoomModule : public SVGatewayExecuteBase {
  public:
    // Keeps the model (releasing any earlier one) and the room data.
    void Login(const SVGatewayMeetingModelPtr& model, const std::string& data);
    SVGatewayMeetingModelPtr meetingModel() const { return m_meetingModel; }
    const std::string& loginData() const { return m_loginData; }

  protected:
    SVGatewayMeetingModelPtr m_meetingModel;
    std::string m_loginData;
};

class SVGatewayZizizuvAzer : public SVGatewayRoomModule {};
class SVGatewayLiveRoom : public SVGatewayRoomModule {};
class SVGatewayEdu1v1Room : public SVGatewayRoomModule {};
class SVGatewayLargeRoom : public SVGatewayRoomModule {};

}  // namespace KIVO
