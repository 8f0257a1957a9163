/*
 * Supplies the names and settings that turn the shared twin room design into the "/edu_1v1_room"
 * module; all behaviour comes from the base class.
 */
#include "datacenter/kernel/modules/edu_1v1_room/kivo_halla_edu1v1_room.h"

namespace KIVO {
namespace {

// Filled by position: entries must keep the member order of TwinRoomNames, and two neighbouring
// strings swapped by mistake would still compile.
const TwinRoomNames kEdu1v1RoomNames = {
    RoomModule::Edu1v1Room,
    "/edu_1v1_room",
    "Edu1v1RoomHeartBeat",
    "serializer_1v1ul",
    "Serializer_1v1us",
    "Serializer_1v1rs",
    "SetEdu1v1RoomTrans",
    "Edu1v1Room",
    "Edu1v1Room_LoginRoom",
    "EDU_1V1_invite_open",
    "EDU_1V1_respond_invite",
    3,
    0,
    true,
};

}  // namespace

KivoHallaEdu1v1Room::KivoHallaEdu1v1Room() : TwinRoomModule(kEdu1v1RoomNames) {}

}  // namespace KIVO
