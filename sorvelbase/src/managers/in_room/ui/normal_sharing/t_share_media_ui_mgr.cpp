/*
 * Feeds the media sharing page from the in-meeting media manager. A successful room entry connects
 * that manager's play state and progress signals to slots here, which pass the values on to the
 * page. update pulls the current share and its source, and decides from the share's creator
 * whether this user gets the player controls. The page is held by a guarded pointer, and calls
 * that find none are dropped without being remembered, so createView has to come before update.
 */
#include "managers/in_room/ui/normal_sharing/t_share_media_ui_mgr.h"

#include <limits>

#include <QCoreApplication>

#include "common/context/context_helper.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/in_room_event.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "entry/in_room_event_capture.h"
#include "managers/in_room/ui/normal_sharing/t_sharing_page_support.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "platform/widget_toolkit/kivo_window_watermark.h"
#include "ui/in_room/normal_sharing/video_module_window/t_sharing_media_page.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

void registerType() {
    qRegisterMetaType<TShareMediaUIMgr*>();
}

ITShareMediaMgr* mediaMgr() {
    return context_helper::inMeetingInstance<ITShareMediaMgr>();
}

// A position past what the page's int slider holds reads as its end, not as
// a wrapped, smaller number.
int toSliderSeconds(qint64 seconds) {
    // The clamp runs in 64 bits and the cast comes last: -5 gives 0, and 3000000000 gives
    // 2147483647.
    return int(qBound<qint64>(0, seconds, std::numeric_limits<int>::max()));
}

// The nickname of the share's creator, as the member list knows it; the
// source's name where it knows none.
QString sharerName(const TShareModelSharedPointer& share, const QString& fallback) {
    // The share is dereferenced unchecked, so the caller must pass a non-null one. A missing
    // member service, an unknown creator and an empty nickname all end in the fallback.
    const auto* members = context_helper::servicesInstance<ITMemberListService>();
    const TMemberModelSharedPointer creator =
        members != nullptr ? members->getMemberWithUserID(share->getCreatorID()) : nullptr;
    return creator.isNull() || creator->name().isEmpty() ? fallback : creator->name();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerType)

TShareMediaUIMgr::TShareMediaUIMgr(QObject* parent)
    : QObject(parent), m_capture(new TInRoomEventCapture(this)) {
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) { onEnterRoomEvent(event); };
}

TShareMediaUIMgr::TShareMediaUIMgr() : TShareMediaUIMgr(nullptr) {}

TShareMediaUIMgr::~TShareMediaUIMgr() = default;

QWidget* TShareMediaUIMgr::createView() {
    if (!m_page.isNull())
        return m_page;
    // Read once per page and handed to its constructor; this class does not pass a later change of
    // the switch to a page already built.
    const bool watermark = roomWatermarkSwitch();
    ITShareMediaMgr* media = mediaMgr();
    // May be null when the page is built before the media manager or its source exists; update
    // attaches the source later.
    const QSharedPointer<KivoVideoSourceModel> source =
        media == nullptr ? QSharedPointer<KivoVideoSourceModel>() : media->videoSource();
    auto* page = new ui::TSharingMediaPage(source, new QWidget, watermark, nullptr);
    page->setDeleteOnClose(true);
    m_page = page;
    return page;
}

QWidget* TShareMediaUIMgr::getView() const {
    return m_page.data();
}

void TShareMediaUIMgr::setWatermark(const QString& text) {
    // The page can exist without a watermark, so both are tested before the text is set.
    if (!m_page.isNull() && m_page->watermark() != nullptr)
        m_page->watermark()->setText(text, true);
}

void TShareMediaUIMgr::enableOperate(bool enabled) {
    if (!m_page.isNull())
        m_page->enableOperate(enabled);
}

void TShareMediaUIMgr::update() {
    if (m_page.isNull())
        return;
    ITShareMediaMgr* media = mediaMgr();
    const TShareModelSharedPointer share =
        media == nullptr ? TShareModelSharedPointer() : media->getShareModel();
    // A null share also stands for a missing media manager, which is why media is dereferenced
    // below without a further test. Returning here leaves the page with the source, text and
    // actions it had.
    if (share.isNull())
        return;
    const QSharedPointer<KivoVideoSourceModel> source = media->videoSource();
    if (source.isNull())
        return;
    m_page->attachSource(source);
    // Only the creator plays the file; attaching the play action reads
    // whether the page is operable, so that comes first.
    const bool operates = createdByCurrentMember(share);
    // The sharer has the play button where the text would be, and waits for
    // nobody.
    m_page->setBackgroundText(
        operates ? QString()
                 : KivoWordings::m_media_waiting_text_p.arg(sharerName(share, source->name())));
    m_page->enableOperate(operates);
    // For anyone but the creator this yields null, and the four setters still run, so actions left
    // from an earlier share of the user's own are replaced rather than kept.
    const auto action = [media, operates](ITShareMediaMgr::ActionType type) {
        return operates ? media->getPlayerAction(type) : nullptr;
    };
    m_page->setPlayAction(action(ITShareMediaMgr::kActionPlay));
    m_page->setVolumeAction(action(ITShareMediaMgr::kActionVolume));
    m_page->setProgressAction(action(ITShareMediaMgr::kActionProgress));
    m_page->setProgressMaxAction(action(ITShareMediaMgr::kActionLength));
}

void TShareMediaUIMgr::syncVideoPlayState(TShareModel::VideoPlayState state) {
    if (!m_page.isNull())
        m_page->syncVideoPlayState(state);
}

void TShareMediaUIMgr::setProgressMaxValue(quint64 seconds) {
    if (!m_page.isNull())
        m_page->setProgressMaxValue(seconds);
}

void TShareMediaUIMgr::setProgressSliderValue(quint64 seconds) {
    // The cap comes before the cast to signed: a value above the qint64 maximum would otherwise
    // turn negative and be clamped to 0, showing the start instead of the end.
    if (!m_page.isNull())
        m_page->setProgressSliderValue(
            toSliderSeconds(qint64(qMin<quint64>(seconds, std::numeric_limits<qint64>::max()))));
}

void TShareMediaUIMgr::onUpdatePlayerStateFromRemote(ITShareMediaMgr::VideoPlayState state) {
    // The two enums are matched by number alone, so their values must stay in step.
    syncVideoPlayState(TShareModel::VideoPlayState(int(state)));
}

void TShareMediaUIMgr::onUpdateProgressValue(qint64 seconds) {
    if (!m_page.isNull())
        m_page->setProgressSliderValue(toSliderSeconds(seconds));
}

// A non-zero error code means the entry failed, and nothing is connected. The unique connection
// type keeps a second entry from delivering each signal twice. The signal and slot are given as
// text, so a changed signature shows up only at run time, not when compiling.
void TShareMediaUIMgr::onEnterRoomEvent(TInRoomEvent* event) {
    if (event->errorCode() != 0)
        return;
    context_helper::tconnect(TContextEngine::kContextTypeInMeeting,
                             QStringLiteral("Sorvel.ITShareMediaMgr"),
                             SIGNAL(updatePlayerStateFromRemote(ITShareMediaMgr::VideoPlayState)), this,
                             SLOT(onUpdatePlayerStateFromRemote(ITShareMediaMgr::VideoPlayState)),
                             Qt::UniqueConnection);
    context_helper::tconnect(TContextEngine::kContextTypeInMeeting,
                             QStringLiteral("Sorvel.ITShareMediaMgr"),
                             SIGNAL(updateProgressValue(qint64)), this,
                             SLOT(onUpdateProgressValue(qint64)), Qt::UniqueConnection);
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
