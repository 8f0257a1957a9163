// The close of a screen share that the room's drop ended here. The services
// may not have heard it (they were gone), and a share they keep would stay
// current with no picture for every viewer while this client shows its own
// share as a viewer does. The debt is settled by the list: a list with the
// share gets the close again, a list read back in the room without it ends
// the debt.
#include <QPointer>

#include "common/context/context_helper.h"
#include "interfaces/services/share/it_share_service.h"
#include "old_controllers/room_scene/sharing/screen_share/manager/kivo_sharing_screen_manager_p.h"
#include "old_controllers/room_scene/sharing/screen_share/manager/sharing_screen_log.h"
#include "platform/sdk_engine/kivo_gateway_error_codes.h"

namespace {

ITShareService* shares() {
    return context_helper::servicesInstance<ITShareService>();
}

}  // namespace

bool KivoSharingScreenManagerPrivate::ownScreenShareListed() const {
    ITShareService* list = shares();
    const TMemberModelSharedPointer self = currentMember();
    return list != nullptr && self &&
           list->queryShareModelByCreatorID(self->id(), kShareContentScreen);
}

void KivoSharingScreenManagerPrivate::oweOwnShareClose() {
    owesClose = true;
    armOwedCloseListener(true);
    // A list still held (the drop was the media link's alone) is asked now;
    // a cleared one is asked again by the room's next start-up read.
    if (ownScreenShareListed())
        sendOwedClose();
}

void KivoSharingScreenManagerPrivate::armOwedCloseListener(bool armed) {
    armShareListListener(owedCloseListenerArmed, armed, "1onListenOwedClose()");
}

void KivoSharingScreenManagerPrivate::forgetOwedClose() {
    owesClose = false;
    armOwedCloseListener(false);
}

void KivoSharingScreenManagerPrivate::onListenOwedClose() {
    // A share started since is this client's own to carry and to end.
    if (isShareOn()) {
        forgetOwedClose();
        return;
    }
    sendOwedClose();
}

void KivoSharingScreenManagerPrivate::sendOwedClose() {
    if (!owesClose)
        return;
    ITShareService* list = shares();
    const TMemberModelSharedPointer self = currentMember();
    if (list == nullptr || !self)
        return;  // the room's start-up is not through: its list comes again
    const TShareModelSharedPointer own =
        list->queryShareModelByCreatorID(self->id(), kShareContentScreen);
    if (!own) {
        // Out of the room the list is not the services' word: the return's
        // read tells whether they still hold the share.
        if (!roomLost)
            forgetOwedClose();
        return;
    }
    if (owedCloseInFlight)
        return;
    SHARING_SCREEN_LINE("closes the share %s the room's drop ended", qPrintable(own->getID()));
    owedCloseInFlight = true;
    QPointer<KivoSharingScreenManagerPrivate> guard(this);
    const bool sent = list->closeShare(
        own,
        [guard] {
            if (!guard.isNull())
                guard->owedCloseInFlight = false;
        },
        [guard](int code) {
            SHARING_SCREEN_WARN_LINE("the close of a share the room's drop ended failed: %d", code);
            if (guard.isNull())
                return;
            guard->owedCloseInFlight = false;
            // A refusal comes from services that dropped this member too:
            // the list read after its return asks again.
            if (!KivoGateway::unanswered(code))
                return;
            // The room may have been read again while this close was out:
            // no list update comes to ask again.
            if (guard->ownScreenShareListed())
                guard->sendOwedClose();
        });
    if (!sent)
        owedCloseInFlight = false;
}
