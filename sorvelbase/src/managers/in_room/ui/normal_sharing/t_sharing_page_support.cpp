#include "managers/in_room/ui/normal_sharing/t_sharing_page_support.h"

#include <QLabel>
#include <QScrollArea>
#include <QStyle>

#include "common/context/context_helper.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "ui/in_room/normal_sharing/t_screen_share_zoom_ability_page.h"
#include "ui/in_room/normal_sharing/t_sharing_video_page.h"
#include "ui/in_room/normal_sharing/t_sharing_waiting_label.h"
#include "ui/in_room/normal_sharing/t_zoom_ability_impl.h"

namespace sorvel {
namespace inroom {
namespace mgr {

bool roomWatermarkSwitch() {
    const auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance != nullptr && entrance->roomConfig().watermarkEnabled;
}

bool createdByCurrentMember(const TShareModelSharedPointer& share) {
    const auto* members = context_helper::servicesInstance<ITMemberListService>();
    if (share.isNull() || members == nullptr)
        return false;
    const TMemberModelSharedPointer self = members->currentMember();
    return !self.isNull() && !share->getCreatorID().isEmpty() &&
           share->getCreatorID() == self->id();
}

SharingZoomPages makeSharingZoomPages(const QSharedPointer<KivoVideoSourceModel>& source,
                                      bool watermark,
                                      const QString& waitingFormat) {
    // An empty overlay: a shared screen or camera carries no member information.
    auto* videoPage = new ui::TSharingVideoPage(source, new QWidget, false, 1, nullptr);
    KivoVideoSourcePlayer* player = videoPage->videoPlayer();
    player->setEmptyBackgroundColor(QColor(QStringLiteral("#1f2022")));
    videoPage->setProperty("type", QStringLiteral("screen_sharing"));
    videoPage->style()->unpolish(videoPage);
    videoPage->style()->polish(videoPage);
    videoPage->QWidget::update();

    auto* zoomPage = new ui::TScreenShareZoomAbilityPage(
        [videoPage](QScrollArea* area) -> KivoWindow* {
            videoPage->setParent(area);
            return videoPage;
        },
        watermark);
    zoomPage->zoomAbilityImpl()->setZoomMode(ui::TZoomAbilityImpl::kZoomModeScrollWhenZoomed);

    QLabel* label = ui::makeSharingWaitingLabel();
    player->attachBackgroundView(label);
    player->setBackgroundViewRaise(true);
    if (!source.isNull())
        ui::setSharingWaitingText(label, waitingFormat, source->name());
    return {zoomPage, videoPage};
}

bool attachSharingZoomSource(ui::TScreenShareZoomAbilityPage* zoom,
                             const QSharedPointer<KivoVideoSourceModel>& source,
                             const QString& waitingFormat) {
    ui::TSharingVideoPage* page = zoom == nullptr ? nullptr : zoom->getVideoWindow();
    if (page == nullptr)
        return false;
    page->attachSource(source);
    if (auto* label = qobject_cast<QLabel*>(page->videoPlayer()->backgroundView());
        label != nullptr && !source.isNull())
        ui::setSharingWaitingText(label, waitingFormat, source->name());
    return true;
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
