#include "core_service/t_pre_room_module.h"

namespace sorvel {
namespace preroom {
namespace mgr {

TPreRoomModule::TPreRoomModule(QObject* parent) : QObject(parent) {}

}  // namespace mgr
}  // namespace preroom
}  // namespace sorvel
