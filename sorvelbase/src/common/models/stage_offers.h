// Who is offered to take a large-class member off the stage, wherever the
// offer shows (member list, video tile): only a member on stage, by a host or
// an administrator for anybody else, by any other user for himself.
#pragma once

#include "common/models/member_model.h"

namespace stage_offers {

bool isOnStage(const TMemberModel& member);
bool isHostOrAdmin(int role);
bool leaveStageOffered(bool viewerIsHostOrAdmin, const TMemberModel& target);

}  // namespace stage_offers
