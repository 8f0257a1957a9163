// The room controller of the list of shares now open: it owns the list
// model, shows the open-shares header (with its drop-down list) in its main
// view, keeps the model in step with the share service, turns a chosen row
// into a request that makes that share the room's current one, pauses the
// user's own playing media file on request, and keeps the list read-only
// while the local member may not share (a missing member counts as one
// without the right).
//
// Lives in the room-controller registry, which makes it on first query and
// owns it. Main thread only.
#pragma once

#include <QPointer>
#include <QSharedPointer>
#include <QVariantMap>
#include <QVector>

#include "interfaces/widgets/ikivo_current_sharing_module_controller.h"
#include "old_controllers/room_controller/kivo_room_controller.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_list_model.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_view.h"

class KivoVideoSourceModel;
class TMemberModel;

class KivoCurrentSharingModuleController : public KivoRoomController,
                                           public IKivoCurrentSharingModuleController {
    Q_OBJECT
    Q_INTERFACES(IKivoCurrentSharingModuleController)
  public:
    static constexpr int kHeaderHeight = 32;
    static constexpr int kListColumnWidth = 248;

    explicit KivoCurrentSharingModuleController(QObject* parent = nullptr);
    ~KivoCurrentSharingModuleController() override;

    QObject* asObject() override { return this; }
    QWidget* mainView(bool create) override { return KivoRoomController::mainView(create); }
    // Null once the model object is gone.
    KivoCurrentSharingModuleListModel* currentSharingListModel() override { return m_model; }
    KivoCurrentSharingModuleView* view() const { return m_view; }
    // Folds the drop-down.
    void shrinkView();
    // Null when the member list service is absent.
    QSharedPointer<TMemberModel> currentMember() const;

  signals:
    void requestSharing(QVariantMap params);
    void currentSharingModuleUpdateToEmpty();
    void endUpSharingModuleStateUpdate(QString moduleId, QString title, bool begin, int errorCode);
    void showSharingTip(QString tip, bool isErrorStyle = false, bool checkIfLastSharingModule = false);
    void customSizeChanged(bool isMedia, int width);

  public slots:
    void onHotKeyNextActiveRequested();

  protected slots:
    void onSwitchCurrentSharingToCourseware(QString documentId);
    void onMediaVideoSourceChanged(QVector<QSharedPointer<KivoVideoSourceModel>> mediaList);
    void onCurrentSharingListClicked(int row);
    void onMediaFilePauseTriggered(int row);
    void onShareModelListUpdated();
    void onSelfPermissionChanged(QSharedPointer<TMemberModel> user, bool shareEnabled);

  protected:
    void onInitView() override;
    void viewWillUninit() override;
    void loadView(RoomService::LoadReason reason, int code) override;
    void viewDidLoad(RoomService::LoadReason reason, int code) override;
    void unloadView(RoomService::UnloadReason reason, int error) override;

  private:
    bool mayShare() const;
    void onViewModeChanged(int mode);
    void onViewWidthChanged(int width);
    void onListRefreshRequested();

    QPointer<KivoCurrentSharingModuleListModel> m_model;
    QPointer<KivoCurrentSharingModuleView> m_view;
};
