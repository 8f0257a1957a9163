#include "managers/in_room/logic/share/share_shown_name.h"

#include "common/context/context_helper.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/services/share/it_share_service.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

// A blank whiteboard is made without a name.
bool isBlankBoard(const TShareModelSharedPointer& share) {
    return share && share->getContentType() == kShareContentWhiteboard && share->getTitle().isEmpty();
}

bool openedBefore(const TShareModelSharedPointer& one, const TShareModelSharedPointer& other) {
    if (one->getCreateTime() != other->getCreateTime())
        return one->getCreateTime() < other->getCreateTime();
    return one->getID() < other->getID();
}

// Its place among the blank boards still open, by the order they were
// opened in, from 1; every member reads the same list, so every member
// names them alike. A board just closed keeps the place it had.
int blankBoardRank(const TShareModelSharedPointer& board) {
    const auto* shares = context_helper::servicesInstance<ITShareService>();
    if (shares == nullptr)
        return 1;
    int rank = 1;
    for (const TShareModelSharedPointer& other : shares->shareModelList()) {
        if (isBlankBoard(other) && other->getID() != board->getID() && openedBefore(other, board))
            ++rank;
    }
    return rank;
}

}  // namespace

QString shareShownName(const TShareModelSharedPointer& share) {
    if (share.isNull())
        return QString();
    switch (share->getContentType()) {
        case kShareContentScreen:
            return KivoWordings::m_screen;
        case kShareContentAuxiliaryCamera:
            return KivoWordings::m_tools_virtual_camera;
        case kShareContentWhiteboard: {
            if (!isBlankBoard(share))
                return share->getTitle();
            const int rank = blankBoardRank(share);
            return rank == 1 ? KivoWordings::m_whiteboard
                             : KivoWordings::m_whiteboard_numbered_p.arg(rank);
        }
        default:
            return share->getTitle();
    }
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
