#pragma once

#include <QColor>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "common/models/member_model.h"
#include "common/models/share_model.h"
#include "engine/kivo_whiteboard_error.h"
#include "managers/in_room/logic/share/courseware/t_share_courseware_mgr.h"
#include "managers/in_room/logic/share/courseware/t_share_courseware_open_sync_handler.h"
#include "platform/sdk_engine/kivo_gateway_keys.h"
#include "services/share/whiteboard/t_whiteboard_id_query_handler.h"

class TInRoomEvent;
class TWhiteboardViewModel;

namespace KIVOWHITEBOARDVIEW {
class KivoFileModel;
}

namespace sorvel {
namespace inroom {
namespace mgr {

class TShareCoursewareMgrPrivate : public QObject {
    Q_OBJECT

  public:
    // Per share; a share without an entry reads as the defaults.
    struct CourewareInfo {
        double scaleFactor = 1.0;
        double scaleXOffset = 0.5;
        double scaleYOffset = 0.5;
    };
    using ToolType = ITShareCoursewareMgr::ToolType;

    explicit TShareCoursewareMgrPrivate(TShareCoursewareMgr* owner);

    void onEnterRoom(TInRoomEvent* event);
    void onWaitingChanged(TInRoomEvent* event);
    void onRoomDisconnect(TInRoomEvent* event);
    // The view model's signals, once per view model.
    void connectViewModel();
    bool updateWhiteboard(TShareModelSharedPointer model);
    void reset();
    void forgetCurrentShare();
    void updateWhiteboardViewInfoOnLoadFinished();
    // The board scrolls for a member who may share, and for no other.
    void applyShareRightToView(bool enabled);
    QStringList getCurrentSheetList() const;
    // The shown whiteboard's document, null with the log line's reason.
    const KIVOWHITEBOARDVIEW::KivoFileModel* shownFileModel(const char* noModel,
                                                            const char* noFile) const;
    // The shown document's sheet names; false, with a warning, without one.
    bool shownSheetNames(QStringList* sheets) const;
    // The current share's entry, made on first write.
    CourewareInfo& currentInfo();
    void applyToolSize(ToolType tool, unsigned size);
    bool hasShareRight() const;

    QString watermark;
    TShareModelSharedPointer currentShareModel;
    TShareCoursewareOpenSyncHandler openSyncHandler;
    bool canvasEnabled = false;
    // The view reports zoom for the current share only once its own state
    // was applied; before that it reports what it carried over.
    bool viewStateApplied = false;
    QMap<QString, CourewareInfo> zoomTable;
    QMap<ToolType, QColor> colorTable;
    QMap<ToolType, unsigned> sizeTable;
    QPointer<services::TWhiteboardIDQueryHandler> idQueryHandler;
    QPointer<TWhiteboardViewModel> connectedViewModel;
    TShareCoursewareMgr* q;

  public slots:
    void onGatewayNotify(KivoGateway::NotifyCommandKey key, const QString& json);
    void oCurrentMemberShareEnabledChanged(TMemberModelSharedPointer member, bool enabled);
    void onShareModelListItemUpdated(TShareModelSharedPointer model, bool isAdded,
                                     quint64 operatorID);
    void onShareUniqueWBAfterWBSDKInitFinished(bool success);
    void onWhiteboardSDKInitFinished(bool success);
    void onSheetIndexChanged(TShareModelSharedPointer model, int sheetIndex);
    void onCurrentPageChanged(quint64 whiteboardId, int page);
    void onCurrentSheetChanged(quint64 whiteboardId, const QString& sheetName);
    void onScaleChanged(quint64 whiteboardId, double factor);
    void onScaleXOffsetChanged(quint64 whiteboardId, double offset);
    void onScaleYOffsetChanged(quint64 whiteboardId, double offset);
    void onFileLoadFinished(quint64 whiteboardId, KIVOWHITEBOARDVIEW::KivoWhiteboardError error);
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
