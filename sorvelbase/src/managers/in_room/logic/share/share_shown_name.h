// What a share is called where the room names it to a user (tooltips,
// confirmations): never empty for a share the room can show. Blank
// whiteboards, made without a name, are told apart by the order they were
// opened in: the board, board 2, ...
#pragma once

#include <QString>

#include "common/models/share_model.h"

namespace sorvel {
namespace inroom {
namespace mgr {

QString shareShownName(const TShareModelSharedPointer& share);

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
