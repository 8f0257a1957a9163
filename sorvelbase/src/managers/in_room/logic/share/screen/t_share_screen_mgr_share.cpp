// The operations of TShareScreenMgr that start, take over and end shares.
#include <QPointer>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/wordings/kivo_wordings.h"
#include "interfaces/managers/it_dialog_ui_mgr.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/services/share/it_share_service.h"
#include "interfaces/widgets/ikivo_sharing_screen_manager.h"
#include "managers/in_room/logic/share/screen/t_share_screen_mgr.h"
#include "managers/in_room/logic/share/screen/t_share_screen_mgr_p.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "platform/desktop/screen_info.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

// Does nothing where no tooltip manager is registered, so callers need no check of their own.
void showTooltip(const QString& text) {
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->showToolTipForAllMainWindow(text, false);
}

}  // namespace

// The checks run in order and the first that fails ends the attempt, so at most one notice
// appears. A member who may not share and is already sharing sees only the permission notice.
void TShareScreenMgr::startScreenShare() {
    if (ScreenInfo::screenCount() <= 0) {
        HALLA_WARNING << "lost all screens, ABORT";
        return;
    }
    if (!d->currentMemberMayShare()) {
        showTooltip(KivoWordings::m_zizizuvAzer_no_permission_tips);
        return;
    }
    if (isSharingScreen()) {
        showTooltip(KivoWordings::m_sharing_screen);
        return;
    }
    // An open media share of the user's own leads to the warning dialog instead of a start; the
    // state machine is not asked in this call.
    if (const TShareModelSharedPointer media = d->currentMemberSharingMediaModel()) {
        d->showMediaSharingWarnDialog(media);
        return;
    }
    if (IKivoSharingScreenManager* machine = d->machine())
        machine->onTryStartScreenSharing();
}

// Returns true once the question is shown, not once the share is closed: the closing follows in
// the callback, and only after a yes.
bool TShareScreenMgr::closeSharingModel(TShareModelSharedPointer share) {
    if (!isSharingScreen()) {
        HALLA_INFO << "is not scree sharing";
        return false;
    }
    if (!d->currentMemberMayShare()) {
        HALLA_INFO << "share disabled";
        return false;
    }
    auto* dialogs = context_helper::globalInstance<ITDialogUIMgr>();
    if (dialogs == nullptr || share.isNull())
        return false;
    // The own share shows here when the services still list it after a
    // return: it is the user's own share to end, not another's.
    const QString asking =
        d->isOwn(share)
            ? KivoWordings::m_make_sure_to_end_screen_sharing
            : KivoWordings::m_make_sure_to_end_other_screen_sharing_p.arg(share->getCreatorName());
    // The answer may come after the manager is gone, so the callback holds it guarded. The share
    // is captured by value and stays alive until then.
    QPointer<TShareScreenMgr> self(this);
    dialogs->showSimpleConfirmDialog(
        QString(), asking,
        [self, share](bool confirmed) {
            // The right to share is asked again because it may have been withdrawn while the
            // dialog was open.
            if (!confirmed || self.isNull() || !self->d->currentMemberMayShare())
                return;
            auto* shares = context_helper::servicesInstance<ITShareService>();
            if (shares == nullptr)
                return;
            shares->closeShare(share, {}, [](int code) {
                HALLA_WARNING << "fail to close share screen, error code:" << code;
            });
        });
    return true;
}

// True is returned only for a null share, which clears the current one; a new share and a repeated
// one both return false.
bool TShareScreenMgr::update(TShareModelSharedPointer share) {
    if (share.isNull()) {
        d->currentShare.reset();
        return true;
    }
    HALLA_INFO << "share " << share->toString();
    // Compared by ID, not by pointer: another model object for the same share must not stop and
    // restart its stream.
    if (d->currentShare && d->currentShare->getID() == share->getID())
        return false;
    // Must come before the assignment below, since playCurrent() works on currentShare and would
    // otherwise leave the old stream playing.
    d->playCurrent(false);
    d->currentShare = share;
    if (!d->isOwn(share)) {
        d->playCurrent(true);
        d->source = d->querySource(share);
        if (d->source)
            d->source->startPresent();
    }
    d->updateStreamPublishStatus();
    return false;
}

// Without a state machine the 360P preset is returned, so callers get a usable configuration
// either way.
KIVO::STRATA::KivoVideoConfig TShareScreenMgr::getPlayParam() const {
    if (IKivoSharingScreenManager* machine = d->machine())
        return machine->getPlayParam();
    return KIVO::STRATA::KivoVideoConfig(KIVO::STRATA::KivoVideoPreset360P);
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
