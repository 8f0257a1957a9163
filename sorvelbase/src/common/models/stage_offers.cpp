/*
 * Decides from stage status, role and identity whether taking a member off the stage is offered.
 */
#include "common/models/stage_offers.h"

namespace stage_offers {

bool isOnStage(const TMemberModel& member) {
    return member.largeAttributes().onStageStatus() == kOnStageStatusOn;
}

bool isHostOrAdmin(int role) {
    return role == kMemberRoleHost || role == kMemberRoleAdmin;
}

bool leaveStageOffered(bool viewerIsHostOrAdmin, const TMemberModel& target) {
    // A host viewing himself gives true != true, so no offer.
    return isOnStage(target) && viewerIsHostOrAdmin != target.isCurrentMember();
}

}  // namespace stage_offers
