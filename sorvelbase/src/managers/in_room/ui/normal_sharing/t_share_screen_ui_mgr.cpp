#include "managers/in_room/ui/normal_sharing/t_share_screen_ui_mgr.h"

#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>

#include "common/context/context_helper.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/managers/it_share_screen_mgr.h"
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

namespace {

void registerType() {
    qRegisterMetaType<TShareScreenUIMgr*>();
}

bool watermarkSwitch() {
    const auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance != nullptr && entrance->roomConfig().watermarkEnabled;
}

QSharedPointer<KivoVideoSourceModel> screenSource() {
    auto* screen = context_helper::inMeetingInstance<ITShareScreenMgr>();
    return screen == nullptr ? QSharedPointer<KivoVideoSourceModel>() : screen->videoSource();
}

bool sharedByCurrentMember() {
    const auto* screen = context_helper::inMeetingInstance<ITShareScreenMgr>();
    const auto* members = context_helper::servicesInstance<ITMemberListService>();
    if (screen == nullptr || members == nullptr)
        return false;
    const TShareModelSharedPointer share = screen->getShareModel();
    const TMemberModelSharedPointer self = members->currentMember();
    return !share.isNull() && !self.isNull() && share->getCreatorID() == self->id();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerType)

TShareScreenUIMgr::TShareScreenUIMgr(QObject* parent)
    : QObject(parent), m_capture(new TInRoomEventCapture(this)) {
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoomEvent(event); };
}

TShareScreenUIMgr::TShareScreenUIMgr() : TShareScreenUIMgr(nullptr) {}

TShareScreenUIMgr::~TShareScreenUIMgr() = default;

QWidget* TShareScreenUIMgr::createView() {
    if (!m_zoomPage.isNull())
        return m_zoomPage;
    const bool watermark = watermarkSwitch();
    const QSharedPointer<KivoVideoSourceModel> source = screenSource();
    // An empty overlay: the shared screen carries no member information.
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
    connect(zoomPage, &ui::TScreenShareZoomAbilityPage::scaleValueChanged, this,
            &TShareScreenUIMgr::viewScaleFactorChanged);

    QLabel* label = ui::makeSharingWaitingLabel();
    videoPage->setDeleteOnClose(true);
    player->attachBackgroundView(label);
    player->setBackgroundViewRaise(true);
    if (!source.isNull())
        ui::setSharingWaitingText(label, KivoWordings::m_waiting_to_share_screen_p, source->name());

    m_videoPage = videoPage;
    m_zoomPage = zoomPage;
    zoomPage->zoomAbilityImpl()->manualSetScale(1.0);
    return zoomPage;
}

QWidget* TShareScreenUIMgr::getView() const {
    return m_zoomPage.data();
}

void TShareScreenUIMgr::setWatermark(const QString& text) {
    if (!m_zoomPage.isNull() && m_zoomPage->watermark() != nullptr)
        m_zoomPage->watermark()->setText(text, true);
}

void TShareScreenUIMgr::setScaleFactor(double factor) {
    if (!m_zoomPage.isNull())
        m_zoomPage->zoomAbilityImpl()->manualSetScale(factor);
}

double TShareScreenUIMgr::scaleFactor() const {
    return m_zoomPage.isNull() ? 1.0 : m_zoomPage->scaleFactor();
}

void TShareScreenUIMgr::enableVideoRender(bool on) {
    if (m_zoomPage.isNull())
        return;
    if (ui::TSharingVideoPage* page = m_zoomPage->getVideoWindow())
        page->videoPlayer()->enableVideoRender(on);
}

void TShareScreenUIMgr::update() {
    if (m_zoomPage.isNull())
        return;
    const QSharedPointer<KivoVideoSourceModel> source = screenSource();
    ui::TSharingVideoPage* page = m_zoomPage->getVideoWindow();
    if (page == nullptr)
        return;
    page->attachSource(source);
    if (auto* label = qobject_cast<QLabel*>(page->videoPlayer()->backgroundView());
        label != nullptr && !source.isNull())
        ui::setSharingWaitingText(label, KivoWordings::m_waiting_to_share_screen_p, source->name());
    // The sharer sees the background, not a picture of the own screen.
    if (sharedByCurrentMember() && !m_videoPage.isNull())
        m_videoPage->videoPlayer()->enableVideoRender(false);
}

void TShareScreenUIMgr::onEnterRoomEvent(TInRoomEvent*) {}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
