/*
 * Provides the rights checks and the zoomable video page used by the sharing page managers. The
 * holder's create nests a video page inside a zoom page, wires up the scale callback and the
 * waiting label, and keeps guarded pointers to both pages. Later calls reach the video player
 * through those pointers and do nothing once the pages are gone. The rights checks compare the
 * share's creator and the local member's role as they are at the time of the call.
 */
#include "managers/in_room/ui/normal_sharing/t_sharing_page_support.h"

#include <QLabel>
#include <QScrollArea>
#include <QStyle>

#include "common/context/context_helper.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "platform/widget_toolkit/kivo_window_watermark.h"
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
    // The empty check keeps a share without creator from matching a member whose ID is empty too,
    // as two empty strings compare equal.
    return !self.isNull() && !share->getCreatorID().isEmpty() &&
           share->getCreatorID() == self->id();
}

bool closableByCurrentMember(const TShareModelSharedPointer& share) {
    const auto* members = context_helper::servicesInstance<ITMemberListService>();
    if (share.isNull() || members == nullptr)
        return false;
    const TMemberModelSharedPointer self = members->currentMember();
    if (self.isNull())
        return false;
    // Any one of the three is enough: an assistant host may close a share made by "7", and so may
    // member "7" without any role.
    return self->isHost() || self->isAssistantHost() || createdByCurrentMember(share);
}

TSharingZoomPageHolder::TSharingZoomPageHolder(const QString* waitingFormat, bool videoDeleteOnClose)
    : m_waitingFormat(waitingFormat), m_videoDeleteOnClose(videoDeleteOnClose) {}

QWidget* TSharingZoomPageHolder::create(const QSharedPointer<KivoVideoSourceModel>& source,
                                        bool watermark,
                                        const QObject* context,
                                        std::function<void(double)> scaleChanged) {
    // With a living page the arguments are ignored, so a new source has to go through update, and
    // a new watermark switch or callback takes effect only after the page has been deleted and
    // built again.
    if (!m_zoomPage.isNull())
        return m_zoomPage;
    // An empty overlay: a shared screen or camera carries no member information.
    auto* videoPage = new ui::TSharingVideoPage(source, new QWidget, false, 1, nullptr);
    KivoVideoSourcePlayer* player = videoPage->videoPlayer();
    player->setEmptyBackgroundColor(QColor(QStringLiteral("#1f2022")));
    videoPage->setProperty("type", QStringLiteral("screen_sharing"));
    // Qt does not re-evaluate style sheet selectors when a dynamic property changes. Unpolishing
    // and polishing again makes rules that depend on "type" apply to this page.
    videoPage->style()->unpolish(videoPage);
    videoPage->style()->polish(videoPage);
    // The qualified call requests a plain widget repaint, whatever update the page class itself
    // may declare.
    videoPage->QWidget::update();
    videoPage->setDeleteOnClose(m_videoDeleteOnClose);

    // The builder puts the video page under the scroll area it is handed, so by Qt's parent rule
    // deleting that area also deletes the video page.
    auto* zoomPage = new ui::TScreenShareZoomAbilityPage(
        [videoPage](QScrollArea* area) -> KivoWindow* {
            videoPage->setParent(area);
            return videoPage;
        },
        watermark);
    zoomPage->zoomAbilityImpl()->setZoomMode(ui::TZoomAbilityImpl::kZoomModeScrollWhenZoomed);
    // The callback is tied to the context object: when that is destroyed, Qt removes the
    // connection, even if the zoom page lives on.
    QObject::connect(zoomPage, &ui::TScreenShareZoomAbilityPage::scaleValueChanged, context,
                     std::move(scaleChanged));

    QLabel* label = ui::makeSharingWaitingLabel();
    player->attachBackgroundView(label);
    player->setBackgroundViewRaise(true);
    if (!source.isNull())
        ui::setSharingWaitingText(label, *m_waitingFormat, source->name());

    m_videoPage = videoPage;
    m_zoomPage = zoomPage;
    // Comes last because setting the scale can run the callback at once; by now it is connected,
    // and a callback that asks the holder for its page or scale finds the new page.
    zoomPage->zoomAbilityImpl()->manualSetScale(1.0);
    return zoomPage;
}

ui::TScreenShareZoomAbilityPage* TSharingZoomPageHolder::zoomPage() const {
    return m_zoomPage.data();
}

// The text is not kept: set before create, or on a page without a watermark object, it is dropped
// and has to be set again later.
void TSharingZoomPageHolder::setWatermark(const QString& text) {
    if (!m_zoomPage.isNull() && m_zoomPage->watermark() != nullptr)
        m_zoomPage->watermark()->setText(text, true);
}

void TSharingZoomPageHolder::setScaleFactor(double factor) {
    if (!m_zoomPage.isNull())
        m_zoomPage->zoomAbilityImpl()->manualSetScale(factor);
}

double TSharingZoomPageHolder::scaleFactor() const {
    return m_zoomPage.isNull() ? 1.0 : m_zoomPage->scaleFactor();
}

void TSharingZoomPageHolder::enableVideoRender(bool on) {
    if (m_zoomPage.isNull())
        return;
    if (ui::TSharingVideoPage* page = m_zoomPage->getVideoWindow())
        page->videoPlayer()->enableVideoRender(on);
}

void TSharingZoomPageHolder::update(const QSharedPointer<KivoVideoSourceModel>& source, bool ownShare) {
    ui::TSharingVideoPage* page = m_zoomPage.isNull() ? nullptr : m_zoomPage->getVideoWindow();
    if (page == nullptr)
        return;
    page->attachSource(source);
    // The cast yields null if the background view is not a QLabel, in which case the text is left
    // alone.
    if (auto* label = qobject_cast<QLabel*>(page->videoPlayer()->backgroundView());
        label != nullptr && !source.isNull())
        ui::setSharingWaitingText(label, *m_waitingFormat, source->name());
    // The sharer sees the background, not a picture of what is shared.
    if (ownShare && !m_videoPage.isNull())
        m_videoPage->videoPlayer()->enableVideoRender(false);
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
