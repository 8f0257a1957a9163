/*
 * Keeps a table of video tiles, one per visible member under the member's ID, plus a placeholder
 * when a large class loses its host. A successful enter connects the service signals and fills the
 * table from the room's list; after that, member, stream and device signals create, refresh or
 * drop tiles. Changes are announced by videoSourcesChanged, and videoSources then hands out the
 * tiles sorted by weight. Writers reach the table through sourcesForWrite, which drops the cached
 * order, and tile updates stay silent until the member list has finished its init. The mixing
 * service is also told when a published stream starts, stops or changes.
 */
#include "managers/in_room/logic/video_rendering/t_video_sources_mgr.h"

#include <algorithm>
#include <vector>

#include <QPointer>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/models/member_list.h"
#include "entry/in_room_event_capture.h"
#include "interfaces/managers/it_authority_mgr.h"
#include "interfaces/managers/it_member_on_stage_mgr.h"
#include "interfaces/managers/it_self_av_mgr.h"
#include "interfaces/managers/it_share_authority_mgr.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/entrance/strata_meta_types.h"
#include "interfaces/services/stream/it_mix_stream_service.h"
#include "interfaces/services/stream/it_stream_service.h"
#include "managers/in_room/logic/video_rendering/host_placeholder_icon.h"
#include "managers/in_room/logic/video_rendering/video_source_rules.h"
#include "old_controllers/video_player/source/kivo_tovrin_source_model.h"
#include "platform/widget_toolkit/kivo_theme_names.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

using UpdateStream = KivoGateway::LargeRoom::UpdateStreamRequest;

const QString kMemberListId = QStringLiteral("Sorvel.ITMemberListService");
const QString kStreamServiceId = QStringLiteral("Sorvel.ITStreamService");
const QString kDeviceServiceId = QStringLiteral("Sorvel.ITDeviceService");
// These numbers are cast straight to ITAuthorityMgr::AuthorityCategory in can(), so they must stay
// equal to the enum's own values; the compiler does not notice a mismatch.
constexpr int kHandleOthersCamera = 23;
constexpr int kHandleOthersMicrophone = 24;

ITStreamService* streamService() {
    return context_helper::servicesInstance<ITStreamService>();
}

ITMemberListService* memberList() {
    return context_helper::servicesInstance<ITMemberListService>();
}

// IDs are compared rather than pointers, so two model objects of the same member still match. The
// answer is false while the member list or the current member is absent, and a device click then
// takes the path for other members.
bool isCurrentUser(const TMemberModelSharedPointer& member) {
    ITMemberListService* members = memberList();
    const TMemberModelSharedPointer current = members ? members->currentMember() : nullptr;
    return current && member && current->id() == member->id();
}

// The own camera or microphone switch of the own camera and microphone
// manager: false when it refused or is absent.
using OwnDeviceSwitch = bool (ITSelfAVMgr::*)(bool);

bool enableOwnDevice(OwnDeviceSwitch enable, bool on) {
    ITSelfAVMgr* selfAV = context_helper::inMeetingInstance<ITSelfAVMgr>();
    return selfAV != nullptr && (selfAV->*enable)(on);
}

// Whether a host other than `leavingId` is still in the room.
bool anotherHostPresent(const QString& leavingId) {
    ITMemberListService* members = memberList();
    if (members == nullptr)
        return false;
    // The leaving host is skipped by ID, so the answer is the same whether the list has already
    // dropped him or still holds him.
    const QVector<TMemberModelSharedPointer> hosts = members->queryMembersByRole(kMemberRoleHost);
    return std::any_of(hosts.cbegin(), hosts.cend(), [&](const TMemberModelSharedPointer& host) {
        return host && host->id() != leavingId;
    });
}

int onStageUserCount() {
    ITMemberOnStageMgr* onStage = context_helper::inMeetingInstance<ITMemberOnStageMgr>();
    return onStage ? onStage->onStageUserCount() : 0;
}

// Without an authority manager every category is refused, so menus then offer the device switches
// on the own tile alone.
bool can(int category) {
    ITAuthorityMgr* authority = context_helper::inMeetingInstance<ITAuthorityMgr>();
    return authority && authority->can(static_cast<ITAuthorityMgr::AuthorityCategory>(category));
}

void setChecked(const QSharedPointer<QAction>& action, bool checked) {
    action->setChecked(checked);
}

// The tile's microphone or camera switch: the own device through the own
// camera and microphone manager (a refusal puts the mark back), another
// member's through the member list. Only a weak reference to the action.
void addDeviceAction(const QSharedPointer<KivoVideoSourceModel>& source,
                     const QString& name,
                     const TMemberModelSharedPointer& member,
                     ITMemberListService::MemberBaseAttribute attribute,
                     OwnDeviceSwitch ownSwitch,
                     bool (TMemberModel::*enabled)() const) {
    // Each update of a member comes through here again. An existing action is kept, so its handler
    // is connected once and one click does not run it several times.
    if (!source->action(name).isNull())
        return;
    QSharedPointer<QAction> action(new QAction());
    action->setCheckable(true);
    source->addAction(name, action);
    // A strong pointer captured by the handler would let the action's own connection keep the
    // action alive for good. The member, by contrast, is captured strongly and lives at least as
    // long as the connection.
    QPointer<QAction> weak = action.data();
    QObject::connect(action.data(), &QAction::triggered, [=](bool checked) {
        // Whose device it is gets decided at the click, not when the action is made. The own
        // switch is driven by the inverse of the member's current state rather than by the mark:
        // with the microphone on, a click asks for false.
        if (isCurrentUser(member)) {
            if (!enableOwnDevice(ownSwitch, !((*member).*enabled)()) && weak) {
                // A checkable action has already flipped its mark when triggered fires, so a
                // refusal flips it back: a mark that went from off to on returns to off. Signals
                // are blocked meanwhile so that no listener takes the correction for another
                // switch.
                const bool blocked = weak->blockSignals(true);
                weak->setChecked(!checked);
                weak->blockSignals(blocked);
            }
            return;
        }
        if (ITMemberListService* members = memberList())
            members->updateAttribute(member->id(), attribute, QVariant(checked), nullptr, nullptr,
                                     nullptr);
    });
}

}  // namespace

TVideoSourcesMgr::TVideoSourcesMgr(QObject* parent)
    : QObject(parent), m_capture(new TInRoomEventCapture(this)) {
    setObjectName(QStringLiteral("TVideoSourcesMgr"));
    m_capture->enterRoomHandler = [this](TInRoomEvent* event) {
        if (event->errorCode() == 0)
            onEnterRoom();
    };
    // Leaving also closes the gate for tile updates, so the tiles filled in on the next enter stay
    // silent until that room's list reports its init.
    m_capture->leaveRoomHandler = [this](TInRoomEvent*) {
        m_memberServiceReady = false;
        sourcesForWrite().clear();
    };
    // A temporary disconnect keeps the tiles, so they are still there when the connection returns.
    // Any other disconnect empties the table but, unlike a leave, does not touch
    // m_memberServiceReady.
    m_capture->roomDisconnectHandler = [this](TInRoomEvent* event) {
        if (!event->queryParam(TInRoomEvent::kParamTemporaryDisconnect).toBool())
            sourcesForWrite().clear();
    };
}

TVideoSourcesMgr::~TVideoSourcesMgr() = default;

// The video area asks again on every change and relayout, mostly with
// nothing changed: the last order is handed out again (a shared copy) while
// the table is the same and the weights still read in order.
QList<QSharedPointer<KivoVideoSourceModel>> TVideoSourcesMgr::videoSources() const {
    // Dropping the cache on table writes is not enough, since setWeight on a source can change the
    // order without touching the table; hence the weight check on each call. Reusing the list also
    // keeps tiles of equal weight from swapping places between calls, as std::sort promises no
    // order for ties.
    if (m_orderValid && isInWeightOrder(m_ordered))
        return m_ordered;
    // Weights are read once and compared in place; null sources go last.
    using Entry = std::pair<qint64, const QSharedPointer<KivoVideoSourceModel>*>;
    // Entries point into m_sources instead of copying the shared pointers. This holds because
    // nothing in this function changes the table before the last entry is read.
    std::vector<Entry> order;
    order.reserve(static_cast<size_t>(m_sources.size()));
    int nulls = 0;
    for (auto it = m_sources.cbegin(); it != m_sources.cend(); ++it) {
        if (it.value().isNull())
            ++nulls;
        else
            order.emplace_back(it.value()->weight(), &it.value());
    }
    std::sort(order.begin(), order.end(),
              [](const Entry& a, const Entry& b) { return a.first > b.first; });
    QList<QSharedPointer<KivoVideoSourceModel>> sources;
    sources.reserve(static_cast<int>(order.size()));
    for (const Entry& entry : order)
        sources.append(*entry.second);
    for (int i = 0; i < nulls; ++i)
        sources.append(QSharedPointer<KivoVideoSourceModel>());
    m_ordered = sources;
    m_orderValid = true;
    return sources;
}

// In order means weights that do not rise, with nulls at the end: 30, 20, 20, null passes, while
// 20, 30 fails and so does null, 20. Comparing neighbours is enough, and a list of none or one
// passes.
bool TVideoSourcesMgr::isInWeightOrder(const QList<QSharedPointer<KivoVideoSourceModel>>& sources) {
    for (int i = 1; i < sources.size(); ++i) {
        const KivoVideoSourceModel* before = sources.at(i - 1).data();
        const KivoVideoSourceModel* after = sources.at(i).data();
        if (after == nullptr)
            continue;
        if (before == nullptr || before->weight() < after->weight())
            return false;
    }
    return true;
}

// Every writer has to fetch the table through here, or videoSources could hand out tiles that are
// gone: its weight check looks at the cached list alone and cannot see an added or removed key.
// Calling this drops the cache even if the caller then changes nothing, so plain reads use
// m_sources directly.
QHash<QString, QSharedPointer<KivoVideoSourceModel>>& TVideoSourcesMgr::sourcesForWrite() {
    m_orderValid = false;
    m_ordered.clear();
    return m_sources;
}

int TVideoSourcesMgr::roomType() const {
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance ? entrance->roomConfig().conferenceType : 0;
}

// A null member counts as not visible. That lets updateOrRemove pass one on without a check of its
// own, as removeVideoSource then returns at once.
bool TVideoSourcesMgr::isVisible(const TMemberModelSharedPointer& member) const {
    if (member.isNull()) {
        HALLA_INFO << "Member is null";
        return false;
    }
    const bool visible = video_source_rules::isMemberSourceVisible(roomType(), member.data());
    HALLA_INFO << "member " << member->id() << member->name() << " is visbile:" << visible;
    return visible;
}

// While the list is still loading, each member would otherwise cause a signal of its own; the
// tiles are collected silently and onMemberServiceReady announces them together. Host changes,
// removeVideoSource and the audio-only switch bypass this gate and emit directly.
void TVideoSourcesMgr::emitChangedWhenReady() {
    if (m_memberServiceReady)
        emit videoSourcesChanged();
}

// Creates, refreshes or deletes, so it may be called again for the same member: a visible member's
// tile object and its actions are kept, while stream, weight and marks are brought up to date.
void TVideoSourcesMgr::createOrUpdateVideoSource(TMemberModelSharedPointer member) {
    if (member.isNull()) {
        HALLA_INFO << "Member is null";
        return;
    }
    if (!isVisible(member)) {
        // remove() answers how many entries went, so an invisible member who had no tile causes no
        // signal.
        if (sourcesForWrite().remove(member->id()) > 0)
            emitChangedWhenReady();
        return;
    }
    HALLA_INFO << "camera:" << member->cameraEnabled() << "microphone:" << member->microphoneEnabled()
               << member->name() << member->id();
    // operator[] inserts a null entry for a new ID, which the next step fills at once. The
    // reference points into the hash, so nothing may insert or erase entries before its last use
    // in setupControlAction; the signal, whose listeners could lead to that, comes after.
    QSharedPointer<KivoVideoSourceModel>& source = sourcesForWrite()[member->id()];
    if (source.isNull()) {
        source.reset(new KivoTovrinSourceModel(member->id(), member->name(), nullptr, true, true));
        source->setSourceState(KivoVideoSourceModel::kSourceStateInitial);
    }
    ITStreamService* streams = streamService();
    const TStreamStatusSharedPointer stream =
        streams ? streams->queryStreamModelWithUserID(member->id(), true) : nullptr;
    // Without a playing stream the presentation is left as it is, and onStreamVideoPlaying
    // attaches the stream once its video plays. With one, the camera state decides, since a stream
    // may be playing while the camera is off.
    if (stream && stream->playing()) {
        if (auto* bound = qobject_cast<KivoTovrinSourceModel*>(source.data()))
            bound->attachDefaultStream(stream);
        if (member->cameraEnabled())
            source->startPresent();
        else
            source->stopPresent();
    }
    source->setWeight(video_source_rules::weight(roomType(), *member));
    setupControlAction(source, member);
    emitChangedWhenReady();
}

void TVideoSourcesMgr::setupControlAction(const QSharedPointer<KivoVideoSourceModel>& source,
                                          const TMemberModelSharedPointer& member) {
    const QString memberId = member->id();
    addDeviceAction(source, QStringLiteral("mute"), member,
                    ITMemberListService::kAttributeMicrophoneEnabled, &ITSelfAVMgr::enableMicrophone,
                    &TMemberModel::microphoneEnabled);
    addDeviceAction(source, QStringLiteral("camera"), member,
                    ITMemberListService::kAttributeCameraEnabled, &ITSelfAVMgr::enableCamera,
                    &TMemberModel::cameraEnabled);
    if (source->action(QStringLiteral("permissions")).isNull()) {
        QSharedPointer<QAction> permissions(new QAction());
        permissions->setCheckable(true);
        source->addAction(QStringLiteral("permissions"), permissions);
        // The handler keeps the member's ID alone and looks up the share manager at the click.
        // With this as context object, the connection ends when the manager is destroyed, even if
        // the tile lives on.
        connect(permissions.data(), &QAction::triggered, this, [memberId](bool checked) {
            if (ITShareAuthorityMgr* share =
                    context_helper::inMeetingInstance<ITShareAuthorityMgr>())
                share->setEnabledShare(memberId, checked);
        });
    }
    const bool own = isCurrentUser(member);
    const QSharedPointer<QAction> mute = source->action(QStringLiteral("mute"));
    // setChecked can emit toggled but not triggered, so bringing the marks in line with the member
    // does not run the click handlers and send a device request back.
    setChecked(mute, member->microphoneEnabled());
    // The own tile gets its device switches whatever the rights are. For others the right is read
    // at this update, so a later change of rights shows at the member's next update.
    mute->setProperty("add_to_menu", own || can(kHandleOthersMicrophone));
    const QSharedPointer<QAction> camera = source->action(QStringLiteral("camera"));
    setChecked(camera, member->cameraEnabled());
    camera->setProperty("add_to_menu", own || can(kHandleOthersCamera));
    setChecked(source->action(QStringLiteral("permissions")), member->shareEnabled());
    source->addAction(QStringLiteral("fullscreen"));
}

void TVideoSourcesMgr::removeVideoSource(TMemberModelSharedPointer member) {
    if (member.isNull())
        return;
    sourcesForWrite().remove(member->id());
    // Emitted whether or not an entry was there and whether or not the list is ready, unlike the
    // removal in createOrUpdateVideoSource.
    emit videoSourcesChanged();
}

void TVideoSourcesMgr::updateOrRemove(const TMemberModelSharedPointer& member) {
    if (isVisible(member))
        createOrUpdateVideoSource(member);
    else
        removeVideoSource(member);
}

void TVideoSourcesMgr::checkIfLargeRoomHostLoginLogout(const TMemberModelSharedPointer& member,
                                                       bool added) {
    if (member.isNull() || roomType() != RoomConfig::kConferenceTypeLarge ||
        member->role() != kMemberRoleHost)
        return;
    const QString id = video_source_rules::placeholderId(member->id());
    if (added) {
        // Whichever host left it, the seat is taken now.
        removeHostPlaceholders();
    } else if (onStageUserCount() > 0 && !anotherHostPresent(member->id())) {
        // Example: host 7 leaves while two members are on stage and no other host is present. A
        // tile goes in under placeholderId of 7, and onMemberRemoved then drops the one under 7
        // itself; the keys differ, so the placeholder stays. With nobody on stage, or a second
        // host present, none is made. It remains until a host is added or the table is cleared.
        QSharedPointer<KivoVideoSourceModel> placeholder(
            new KivoTovrinSourceModel(id, member->name(), nullptr, true, true));
        placeholder->setSourceState(KivoVideoSourceModel::kSourceStateError);
        placeholder->setBackgroundIconName(host_placeholder_icon::registerIcon());
        placeholder->startPresent();
        HALLA_INFO << "host of large room, should be always display, virtual host id:" << id;
        sourcesForWrite().insert(id, placeholder);
    }
    emit videoSourcesChanged();
}

void TVideoSourcesMgr::removeHostPlaceholders() {
    // The placeholder ID of an empty user ID serves as the common prefix, which relies on
    // placeholderId putting the user ID last.
    const QString prefix = video_source_rules::placeholderId(QString());
    QHash<QString, QSharedPointer<KivoVideoSourceModel>>& sources = sourcesForWrite();
    for (auto it = sources.begin(); it != sources.end();) {
        if (it.key().startsWith(prefix))
            it = sources.erase(it);
        else
            ++it;
    }
}

// Placeholders go before the host's own tile is made, so no signal goes out while both are in the
// table.
void TVideoSourcesMgr::onMemberAdded(TMemberModelSharedPointer member) {
    checkIfLargeRoomHostLoginLogout(member, true);
    createOrUpdateVideoSource(member);
}

void TVideoSourcesMgr::onMemberRemoved(TMemberModelSharedPointer member) {
    checkIfLargeRoomHostLoginLogout(member, false);
    removeVideoSource(member);
}

// The slot takes neither of the two flags initFinished carries, so the gate opens whatever result
// the init reports. The direct emit announces all tiles gathered until then.
void TVideoSourcesMgr::onMemberServiceReady() {
    m_memberServiceReady = true;
    emit videoSourcesChanged();
}

void TVideoSourcesMgr::onMemberAttributeUpdated(ITMemberListService::MemberBaseAttribute attribute,
                                                TMemberModelSharedPointer member) {
    if (attribute == ITMemberListService::kAttributeCameraEnabled ||
        attribute == ITMemberListService::kAttributeMicrophoneEnabled)
        updateOrRemove(member);
    updateStreamOnMemberAttributeUpdate(attribute, member);
}

void TVideoSourcesMgr::onMemberLargeMeetingAttributeUpdated(
    ITMemberListService::LargeMemberAttribute attribute, TMemberModelSharedPointer member) {
    if (attribute == ITMemberListService::kAttributeOnStageStatus ||
        attribute == ITMemberListService::kAttributeOnStageTime)
        updateOrRemove(member);
}

void TVideoSourcesMgr::onMemberMeetingAttributeUpdated(
    ITMemberListService::MeetingMemberAttribute attribute, TMemberModelSharedPointer member) {
    if (attribute == ITMemberListService::kAttributeWaiting)
        updateOrRemove(member);
}

void TVideoSourcesMgr::updateStreamOnMemberAttributeUpdate(
    ITMemberListService::MemberBaseAttribute attribute, const TMemberModelSharedPointer& member) {
    if (attribute != ITMemberListService::kAttributeCameraEnabled &&
        attribute != ITMemberListService::kAttributeMicrophoneEnabled)
        return;
    // From here the mixing service hears of the user's own stream alone, and just while it plays
    // and is being published; a device switched before that sends nothing.
    ITStreamService* streams = streamService();
    if (member.isNull() || streams == nullptr || !isCurrentUser(member))
        return;
    const TStreamStatusSharedPointer stream = streams->queryStreamModelWithUserID(member->id(), true);
    if (stream.isNull() || !stream->playing())
        return;
    if (streams->queryStreamPublishState(stream->streamID()) !=
        KIVO::STRATA::KivoPublisherStatePublishing) {
        HALLA_INFO << "stream " << stream->streamID() << " is not publishing";
        return;
    }
    const bool camera = member->cameraEnabled();
    const bool microphone = member->microphoneEnabled();
    if (!camera && !microphone) {
        HALLA_INFO << "member " << member->name() << " av is not enabled";
        return;
    }
    // Camera on with microphone off gives kStreamTypeCameraOnly, the reverse
    // kStreamTypeMicrophoneOnly. Both off has returned above without an update, so the last branch
    // needs no test.
    const auto type = camera && microphone ? UpdateStream::kStreamTypeCameraAndMicrophone
                      : camera             ? UpdateStream::kStreamTypeCameraOnly
                                           : UpdateStream::kStreamTypeMicrophoneOnly;
    if (auto* mix = context_helper::servicesInstance<ITMixStreamService>())
        mix->updateLargeStream(stream->streamID(), type, UpdateStream::kOperateTypeChange);
}

void TVideoSourcesMgr::onPublishStateUpdated(QString streamID,
                                             KIVO::STRATA::KivoPublishChannel channel,
                                             KIVO::STRATA::KivoPublisherState state) {
    if (channel != KIVO::STRATA::KivoPublishChannelMain)
        return;
    static const char* const kStates[] = {"no_publish", "publish_requesting", "publishing"};
    // kStates is indexed by the enum's numeric value, so its order must follow the enum. The range
    // check logs a value such as 3 as unknown instead of reading past the array.
    const int stateIndex = static_cast<int>(state);
    HALLA_INFO << "stream id:" << streamID << "channel:" << "main"
               << "state:" << (stateIndex >= 0 && stateIndex < 3 ? kStates[stateIndex] : "unknown");
    ITMemberListService* members = memberList();
    if (members == nullptr || members->currentMember().isNull()) {
        HALLA_INFO << "current member is null";
        return;
    }
    auto* mix = context_helper::servicesInstance<ITMixStreamService>();
    if (mix == nullptr)
        return;
    // Requesting and publishing both send a start, so a publish that passes through both states
    // sends two. The stream is announced with camera and microphone whatever their real state; a
    // later device switch corrects the type through updateStreamOnMemberAttributeUpdate.
    if (state == KIVO::STRATA::KivoPublisherStatePublishRequesting ||
        state == KIVO::STRATA::KivoPublisherStatePublishing) {
        mix->updateLargeStream(streamID, UpdateStream::kStreamTypeCameraAndMicrophone,
                               UpdateStream::kOperateTypeStart);
    } else if (state == KIVO::STRATA::KivoPublisherStateNoPublish) {
        mix->updateLargeStream(streamID, UpdateStream::kStreamTypeCameraAndMicrophone,
                               UpdateStream::kOperateTypeStop);
    }
}

// A new stream is not attached here, as that waits until its video plays. Streams of users without
// a tile, and those of another type than main, cause no signal.
void TVideoSourcesMgr::onStreamAdded(const TStreamInfo& info) {
    if (info.streamType == TStreamInfo::kStreamTypeMain && m_sources.contains(info.userID))
        emitChangedWhenReady();
}

QString TVideoSourcesMgr::sourceIdOfMainStream(const QString& streamId) const {
    const QString userId = video_source_rules::mainStreamUserId(streamId);
    if (userId.isEmpty())
        return QString();
    ITStreamService* streams = streamService();
    // The named user, unless the service knows that user's main stream under
    // another ID (a shortened ID whose cut user part names somebody else).
    if (m_sources.contains(userId)) {
        // An empty expected ID, from an absent service or one that names no stream, cannot
        // contradict the name, so the named user stands.
        const QString expected = streams ? streams->getMainStreamID(userId) : QString();
        if (expected.isEmpty() || expected == streamId)
            return userId;
    }
    if (streams == nullptr)
        return QString();
    // Reached when the named user has no tile or has a different main stream. The service is asked
    // for each tile in turn, so a stream ID whose cut user part reads 12 can still lead to the
    // tile of user 1234.
    for (auto it = m_sources.cbegin(); it != m_sources.cend(); ++it) {
        if (streams->getMainStreamID(it.key()) == streamId)
            return it.key();
    }
    return QString();
}

void TVideoSourcesMgr::onStreamVideoPlaying(TStreamStatusSharedPointer stream) {
    if (stream.isNull())
        return;
    const QString id = sourceIdOfMainStream(stream->streamID());
    // No match gives a null source, which qobject_cast passes through, so streams of members
    // without a tile are ignored. No videoSourcesChanged is emitted: videoSources hands out shared
    // pointers to this same object, which changes in place.
    auto* source = qobject_cast<KivoTovrinSourceModel*>(m_sources.value(id).data());
    if (source == nullptr)
        return;
    source->attachDefaultStream(stream);
    source->startPresent();
}

void TVideoSourcesMgr::onPullAudioOnlyChanged(bool) {
    emit videoSourcesChanged();
}

void TVideoSourcesMgr::onDeviceError(const QString& deviceName, int errorCode) {
    if (deviceName != QLatin1String("camera"))
        return;
    ITMemberListService* members = memberList();
    const TMemberModelSharedPointer current = members ? members->currentMember() : nullptr;
    const QSharedPointer<KivoVideoSourceModel> source =
        current ? m_sources.value(current->id()) : nullptr;
    if (source.isNull())
        return;
    // Code 0 undoes both changes of an earlier error; resetting the state alone would leave the
    // error icon set as the background.
    if (errorCode != 0) {
        source->setSourceState(KivoVideoSourceModel::kSourceStateError);
        source->setBackgroundIconName(QLatin1String(Theme::Icon::kCameraError));
    } else {
        source->setSourceState(KivoVideoSourceModel::kSourceStateNormal);
        source->setBackgroundIconName(QString());
    }
}

void TVideoSourcesMgr::onEnterRoom() {
    if (TContextEngine::context(TContextEngine::kContextTypeServices) == nullptr)
        return;
    using context_helper::tconnect;
    const auto services = TContextEngine::kContextTypeServices;
    // UniqueConnection matters because a room can be entered again with this object still
    // connected: without it, a second enter would make each slot run twice per signal.
    tconnect(services, kStreamServiceId, SIGNAL(streamAdded(TStreamInfo)), this,
             SLOT(onStreamAdded(TStreamInfo)), Qt::UniqueConnection);
    tconnect(services, kStreamServiceId, SIGNAL(streamVideoPlaying(TStreamStatusSharedPointer)),
             this, SLOT(onStreamVideoPlaying(TStreamStatusSharedPointer)), Qt::UniqueConnection);
    tconnect(services, kStreamServiceId,
             SIGNAL(publishStateUpdated(QString, KIVO::STRATA::KivoPublishChannel,
                                        KIVO::STRATA::KivoPublisherState)),
             this,
             SLOT(onPublishStateUpdated(QString, KIVO::STRATA::KivoPublishChannel,
                                        KIVO::STRATA::KivoPublisherState)),
             Qt::UniqueConnection);
    tconnect(services, kStreamServiceId,
             SIGNAL(streamMemberBaseAttributeUpdated(ITMemberListService::MemberBaseAttribute,
                                                     TMemberModelSharedPointer)),
             this,
             SLOT(onMemberAttributeUpdated(ITMemberListService::MemberBaseAttribute,
                                           TMemberModelSharedPointer)),
             Qt::UniqueConnection);
    tconnect(services, kStreamServiceId, SIGNAL(pullAudioOnlyChanged(bool)), this,
             SLOT(onPullAudioOnlyChanged(bool)), Qt::UniqueConnection);
    tconnect(services, kMemberListId,
             SIGNAL(memberAttributeUpdated(ITMemberListService::LargeMemberAttribute,
                                           TMemberModelSharedPointer)),
             this,
             SLOT(onMemberLargeMeetingAttributeUpdated(ITMemberListService::LargeMemberAttribute,
                                                       TMemberModelSharedPointer)),
             Qt::UniqueConnection);
    tconnect(services, kMemberListId,
             SIGNAL(memberAttributeUpdated(ITMemberListService::MeetingMemberAttribute,
                                           TMemberModelSharedPointer)),
             this,
             SLOT(onMemberMeetingAttributeUpdated(ITMemberListService::MeetingMemberAttribute,
                                                  TMemberModelSharedPointer)),
             Qt::UniqueConnection);

    // A large class starts from the members on stage, a meeting from its whole list. Another room
    // type starts with no tiles and gets them through the signals. createOrUpdateVideoSource still
    // applies the visibility rule to each member.
    TMemberList* initial = nullptr;
    const int type = roomType();
    if (type == RoomConfig::kConferenceTypeLarge) {
        if (auto* large = context_helper::servicesInstance<ITLargeMemberListService>())
            initial = large->onStagelist();
    } else if (type == RoomConfig::kConferenceTypeMeeting) {
        if (auto* meeting = context_helper::servicesInstance<ITMeetingMemberListService>())
            initial = meeting->memberlist();
    }
    if (initial != nullptr) {
        const QVector<TMemberModelSharedPointer> members = initial->members();
        for (const TMemberModelSharedPointer& member : members)
            createOrUpdateVideoSource(member);
    }

    // Connected after the fill, so on a first enter the starting members do not also pass through
    // onMemberAdded and its host check.
    tconnect(services, kMemberListId, SIGNAL(memberAdded(TMemberModelSharedPointer)), this,
             SLOT(onMemberAdded(TMemberModelSharedPointer)), Qt::UniqueConnection);
    tconnect(services, kMemberListId, SIGNAL(memberRemoved(TMemberModelSharedPointer)), this,
             SLOT(onMemberRemoved(TMemberModelSharedPointer)), Qt::UniqueConnection);
    tconnect(services, kMemberListId, SIGNAL(initFinished(bool, bool)), this,
             SLOT(onMemberServiceReady()), Qt::UniqueConnection);
    tconnect(services, kDeviceServiceId, SIGNAL(deviceError(QString, int)), this,
             SLOT(onDeviceError(QString, int)), Qt::UniqueConnection);
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
