// TVideoSourcesMgr: the room's video sources, one per member who should be
// seen (video_source_rules), plus a large class's host placeholder while the
// host is away and somebody is on stage. Each member source is bound to the
// member's main stream, weighted, and carries the tile's control actions.
//
// Lives in the in-meeting context from entering a room until it is left;
// services are looked up on every call and a missing one is skipped. Until
// the member list reports its load, additions and updates change the table
// without a videoSourcesChanged. Main thread.
#pragma once

#include <QHash>
#include <QObject>
#include <QSharedPointer>

#include "common/models/member_model.h"
#include "engine/kivo_strata_define.h"
#include "interfaces/managers/it_video_sources_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/stream/t_stream_info.h"
#include "interfaces/services/stream/t_stream_status.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"

class TInRoomEventCapture;

namespace sorvel {
namespace inroom {
namespace mgr {

class TVideoSourcesMgr : public QObject, public ITVideoSourcesMgr {
    Q_OBJECT
    Q_INTERFACES(ITVideoSourcesMgr)

  public:
    Q_INVOKABLE explicit TVideoSourcesMgr(QObject* parent = nullptr);
    ~TVideoSourcesMgr() override;

    QList<QSharedPointer<KivoVideoSourceModel>> videoSources() const override;
    bool isVideoSourcesEmpty() const override { return m_sources.isEmpty(); }
    int videoSourceCount() const override { return m_sources.size(); }
    QSharedPointer<KivoVideoSourceModel> query(const QString& userId) const override {
        return m_sources.value(userId);
    }

  signals:
    void videoSourcesChanged();

  public slots:
    void createOrUpdateVideoSource(TMemberModelSharedPointer member);
    void removeVideoSource(TMemberModelSharedPointer member);
    void onPullAudioOnlyChanged(bool pullAudioOnly);
    void onDeviceError(const QString& deviceName, int errorCode);
    void onMemberAdded(TMemberModelSharedPointer member);
    void onMemberRemoved(TMemberModelSharedPointer member);
    void onMemberServiceReady();
    void onMemberAttributeUpdated(ITMemberListService::MemberBaseAttribute attribute,
                                  TMemberModelSharedPointer member);
    void onMemberLargeMeetingAttributeUpdated(ITMemberListService::LargeMemberAttribute attribute,
                                              TMemberModelSharedPointer member);
    void onMemberMeetingAttributeUpdated(ITMemberListService::MeetingMemberAttribute attribute,
                                         TMemberModelSharedPointer member);
    void onStreamAdded(const TStreamInfo& info);
    // Binds only main streams: record and auxiliary streams never reach a
    // member's camera tile.
    void onStreamVideoPlaying(TStreamStatusSharedPointer stream);
    void onPublishStateUpdated(QString streamID,
                               KIVO::STRATA::KivoPublishChannel channel,
                               KIVO::STRATA::KivoPublisherState state);

  private:
    int roomType() const;
    bool isVisible(const TMemberModelSharedPointer& member) const;
    void updateOrRemove(const TMemberModelSharedPointer& member);
    void setupControlAction(const QSharedPointer<KivoVideoSourceModel>& source,
                            const TMemberModelSharedPointer& member);
    void checkIfLargeRoomHostLoginLogout(const TMemberModelSharedPointer& member, bool added);
    // Every host placeholder, whichever host it stands for.
    void removeHostPlaceholders();
    void updateStreamOnMemberAttributeUpdate(ITMemberListService::MemberBaseAttribute attribute,
                                             const TMemberModelSharedPointer& member);
    QString sourceIdOfMainStream(const QString& streamId) const;
    void onEnterRoom();
    void emitChangedWhenReady();
    // Every change of the table goes through here, so the cached order goes.
    QHash<QString, QSharedPointer<KivoVideoSourceModel>>& sourcesForWrite();
    static bool isInWeightOrder(const QList<QSharedPointer<KivoVideoSourceModel>>& sources);

    QHash<QString, QSharedPointer<KivoVideoSourceModel>> m_sources;
    mutable QList<QSharedPointer<KivoVideoSourceModel>> m_ordered;
    mutable bool m_orderValid = false;
    bool m_memberServiceReady = false;
    TInRoomEventCapture* m_capture;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
