// The engine's C callbacks of the room event object and their registration.
#include "gateway/engine/sv_gateway_room_event.h"

namespace KIVO {
namespace {

// The context is the pointer Init registered, turned into void* by the engine's C interface. The
// cast is right only while Init passes exactly this type, because void* carries no type to check
// against.
SVGatewayRoomEvent* From(void* context) {
    return static_cast<SVGatewayRoomEvent*>(context);
}

// Engine-state updates carry nothing the gateway acts on.
void engine_state_update(kivo_engine_state, void*) {}

// The arguments go on unchanged and on the calling thread; a handler that touches module state has
// to post a job for it.
void room_state_update(const char* room_id,
                       kivo_room_state state,
                       int error_code,
                       const char* extended_data,
                       void* context) {
    if (context)
        From(context)->RoomStateUpdate(room_id, state, error_code, extended_data);
}

// Null pointers are passed on as well: RoomExtraInfoUpdate reads a null list as zero records and a
// null room ID as empty text.
void room_extra_info_update(const char* room_id,
                            const kivo_room_extra_info* list,
                            unsigned int count,
                            void* context) {
    if (context)
        From(context)->RoomExtraInfoUpdate(room_id, list, count);
}

void im_recv_broadcast_message(const char* room_id,
                               const kivo_broadcast_message_info* list,
                               unsigned int count,
                               void* context) {
    if (context)
        From(context)->ImRecvBroadcastMessage(room_id, list, count);
}

// The error code and the number are neighbouring ints, and both IDs are plain char pointers, so
// swapping either pair would still compile.
void im_send_barrage_message_result(const char* room_id,
                                    const char* message_id,
                                    int error_code,
                                    int seq,
                                    void* context) {
    if (context)
        From(context)->ImSendBarrageMessageResult(room_id, message_id, error_code, seq);
}

void im_recv_barrage_message(const char* room_id,
                             const kivo_barrage_message_info* list,
                             unsigned int count,
                             void* context) {
    if (context)
        From(context)->ImRecvBarrageMessage(room_id, list, count);
}

// The user record arrives by value and is a copy of its own, while the room ID and the command
// remain the caller's pointers.
void im_recv_custom_command(const char* room_id,
                            kivo_user from_user,
                            const char* command,
                            void* context) {
    if (context)
        From(context)->ImRecvCustomCommand(room_id, from_user, command);
}

// The data is raw bytes rather than text, so the length has to travel with it.
void player_recv_sei(const char* stream_id,
                     const unsigned char* data,
                     unsigned int length,
                     void* context) {
    if (context)
        From(context)->PlayerRecvSei(stream_id, data, length);
}

}  // namespace

// Each registration hands over this object as the context that comes back with the callback. The
// object must therefore outlive the registrations, which last until Uninit replaces them.
void SVGatewayRoomEvent::Init() {
    kivo_register_engine_state_update_callback(&engine_state_update, this);
    kivo_register_room_state_update_callback(&room_state_update, this);
    kivo_register_room_extra_info_update_callback(&room_extra_info_update, this);
    kivo_register_im_recv_broadcast_message_callback(&im_recv_broadcast_message, this);
    kivo_register_im_send_barrage_message_result_callback(&im_send_barrage_message_result, this);
    kivo_register_im_recv_barrage_message_callback(&im_recv_barrage_message, this);
    kivo_register_im_recv_custom_command_callback(&im_recv_custom_command, this);
    kivo_register_player_recv_sei_callback(&player_recv_sei, this);
}

// Clears the same eight registrations that Init makes. A callback added there needs its line here
// too, or the engine would keep a pointer to this object.
void SVGatewayRoomEvent::Uninit() {
    kivo_register_engine_state_update_callback(nullptr, nullptr);
    kivo_register_room_state_update_callback(nullptr, nullptr);
    kivo_register_room_extra_info_update_callback(nullptr, nullptr);
    kivo_register_im_recv_broadcast_message_callback(nullptr, nullptr);
    kivo_register_im_send_barrage_message_result_callback(nullptr, nullptr);
    kivo_register_im_recv_barrage_message_callback(nullptr, nullptr);
    kivo_register_im_recv_custom_command_callback(nullptr, nullptr);
    kivo_register_player_recv_sei_callback(nullptr, nullptr);
}

}  // namespace KIVO
