#include "datacenter/kernel/modules/room/kivo_halla_conference.h"

#include "datacenter/kernel/modules/room/room_placeholder_answer.h"

namespace KIVO {

uint32_t KivoHallaConference::disable_chat(const std::string& api, const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::enable_chat(const std::string& api, const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::withdraw(const std::string& api, const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::get_server_room_id(const std::string& api,
                                                 const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::end(const std::string& api, const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::get(const std::string& api, const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::get_assistants(const std::string& api, const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::get_password(const std::string& api, const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::get_wechat_mini_program_qr_code(const std::string& api,
                                                              const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::over_class(const std::string& api, const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::query(const std::string& api, const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::query_status(const std::string& api, const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::quit(const std::string& api, const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::get_schedule(const std::string& api, const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::set_assistant(const std::string& api, const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::update(const std::string& api, const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::kickout(const std::string& api, const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

uint32_t KivoHallaConference::get_user_attend_status(const std::string& api,
                                                     const std::string& params) {
    return RoomPlaceholderAnswer(api, params);
}

}  // namespace KIVO
