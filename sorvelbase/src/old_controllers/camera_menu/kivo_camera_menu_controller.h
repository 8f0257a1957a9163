// The camera drop-down above the bottom toolbar's camera arrow: a live
// preview of the own camera (with mirror and fill toggles), the camera list,
// a settings button and a button that turns the room camera on or off.
// While it shows, the camera runs for the preview even when the room camera
// is off; when it hides the preview stops and the capture camera goes off
// again unless the room camera is on. A camera error (or no camera) shows an
// error text in place of the preview.
//
// An older room controller: the registry makes it on demand and drives it
// through the room's load phases. Main thread only.
#pragma once

#include <functional>

#include <QMap>
#include <QPointer>
#include <QSharedPointer>
#include <QVariant>

#include "common/models/member_types.h"
#include "old_controllers/room_controller/kivo_room_controller.h"

class IKivoVideoSourcePlayer;
class KivoDeviceStringListModel;
class KivoToolButton;
class KivoVideoSourceModel;
class QComboBox;

class KivoCameraMenuController : public KivoRoomController {
    Q_OBJECT
  public:
    explicit KivoCameraMenuController(QObject* parent = nullptr);
    ~KivoCameraMenuController() override;

    // Told true when the drop-down shows and false when it hides.
    void registerViewVisibleChangeFunc(std::function<void(bool)> callback);
    void enabledRender(bool enable);
    // Made on first use.
    QSharedPointer<KivoVideoSourceModel> videoPlayerSource();
    void showDeviceErrorView(bool show);
    // Shows the model's rows on its chosen row, tied both ways.
    void attachCameraListModel(KivoDeviceStringListModel* model);
    IKivoVideoSourcePlayer* previewTile() const {
        return m_tile.isNull() ? nullptr : m_tileInterface;
    }

  public slots:
    void setCameraListIndex(int index);
    void onCurrentCameraChanged(QString id);
    void onDeviceError(const QString& device, int errorCode);
    void onVideoStateChanged(TMemberModelSharedPointer user, bool enabled);
    void onSelfVideoMirrorChanged(bool enabled);
    void onCameraFillModeChanged(bool enabled);
    void onMirrorClicked(bool checked);
    void onFlipClicked(bool checked);
    void onCameraButtonClicked(bool checked);
    void onCurrentMemberCameraEnableChanged(QSharedPointer<TMemberModel> user,
                                            bool enabled,
                                            QMap<QString, QVariant> extraParams);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void onInitView() override;
    void onUninitView() override;
    void loadView(RoomService::LoadReason reason, int error) override;
    void viewDidLoad(RoomService::LoadReason reason, int error) override;

  private:
    void fitSwitchWidth(int padding);
    void buildTree(QWidget* window);
    void openCameraSettings();
    void setCameraButtonText(bool cameraOn);
    QComboBox* cameraList() const;
    QWidget* surfaceWidget() const;

    QWidget* m_errorView = nullptr;
    QPointer<QWidget> m_tile;
    IKivoVideoSourcePlayer* m_tileInterface = nullptr;  // valid while m_tile lives
    std::function<void(bool)> m_visibleChanged = [](bool) {};
    QSharedPointer<KivoVideoSourceModel> m_previewSource;
    QPointer<KivoToolButton> m_cameraButton;
};
