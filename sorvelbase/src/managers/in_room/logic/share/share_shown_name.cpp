#include "managers/in_room/logic/share/share_shown_name.h"

#include "common/wordings/kivo_wordings.h"

namespace sorvel {
namespace inroom {
namespace mgr {

QString shareShownName(const TShareModelSharedPointer& share) {
    if (share.isNull())
        return QString();
    switch (share->getContentType()) {
        case kShareContentScreen:
            return KivoWordings::m_screen;
        case kShareContentAuxiliaryCamera:
            return KivoWordings::m_tools_virtual_camera;
        case kShareContentWhiteboard:
            // A blank whiteboard is made without a name.
            return share->getTitle().isEmpty() ? KivoWordings::m_whiteboard : share->getTitle();
        default:
            return share->getTitle();
    }
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
