// The room-type modules "meeting_room" (types 1 and 4), "edu_1v1_room"
// (3), "large_room" (5) and "live_room" (2). They forward almost every call
// and carry out three things themselves: they keep the meeting model of the
// last attend that chose them (Login), rewrite the room login answer into
// the attend's room data joined with the room and own-user state (or leave
// the engine room and quit when the login failed), and switch the engine's
// camera and microphone once the service accepted a "set_user_info" for
// this user. The live room also answers stage invitations with the
// engine's invitation token and announces the user online after the engine
// login. Everything runs on "gateway_mt".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gateway/modules/room_record.h"
#include "gateway/modules/sv_gateway_execute_base.h"
#include "gateway/modules/sv_gateway_meeting_model.h"

namespace KIVO {

// What tells the room families apart.
struct RoomFamily {
    const char* module;  // also the name of the joined state in the login answer
    const char* tag;
    const std::vector<RecordField>* roomFields;
    const std::vector<RecordField>* userFields;  // null: no own-user record
    bool logsLogin;                              // the attend's room and user go to the log
    const char* noticeWord;  // "" or "notify " in the camera and microphone lines
};

class SVGatewayRoomModule : public SVGatewayExecuteBase {
  public:
    // Keeps the model and starts the records anew from the attend's data.
    void Login(const SVGatewayMeetingModelPtr& model, const std::string& data);
    SVGatewayMeetingModelPtr meetingModel() const { return m_meetingModel; }
    std::shared_ptr<const RoomRecord> room() const { return m_room; }
    std::shared_ptr<const RoomRecord> user() const { return m_user; }
    // The result of the family's room login, answered as "/room/attend".
    void LoginCallback(const GatewayApiContextPtr& context);

  protected:
    explicit SVGatewayRoomModule(const RoomFamily& family);

    void SetUserInfo(const GatewayApiContextPtr& context);
    // Forwards; the result goes back when the caller wants one.
    void ForwardAndAnswer(const GatewayApiContextPtr& context);

    const RoomFamily& family_;
    SVGatewayMeetingModelPtr m_meetingModel;
    std::shared_ptr<RoomRecord> m_room;
    std::shared_ptr<RoomRecord> m_user;

  private:
    void NewRecords();
    std::string JoinedAnswer() const;
};

class SVGatewayZizizuvAzer : public SVGatewayRoomModule {
  public:
    using Room = RoomRecord;
    using User = RoomRecord;
    SVGatewayZizizuvAzer();
};

class SVGatewayEdu1v1Room : public SVGatewayRoomModule {
  public:
    using Room = RoomRecord;
    using User = RoomRecord;
    SVGatewayEdu1v1Room();
};

class SVGatewayLargeRoom : public SVGatewayRoomModule {
  public:
    using Room = RoomRecord;
    using User = RoomRecord;
    SVGatewayLargeRoom();
};

class SVGatewayLiveRoom : public SVGatewayRoomModule {
  public:
    using Room = RoomRecord;
    SVGatewayLiveRoom();

  private:
    void RespondInvite(const GatewayApiContextPtr& context);
    void SetLoginRoom(const GatewayApiContextPtr& context);
};

}  // namespace KIVO
