// The room controller behind the screen and window picker of a local screen
// share. It lists the screens and windows of the capture service (without
// the application's own windows) in a fresh picker window with the pictures
// the list has, keeps their pictures, icons and titles current from the service's notifications
// (delivered on the main thread), shows a number on each screen while the
// picker is open with two or more screens, and turns a confirmed choice
// into a share request: shareScreenStart(type, request) with type 1 screen
// ("id", "screenName", "screenIndex"), 3 window ("id", "window_title",
// "handle") or 2 region ("id"). A refused permission emits cancelRequest,
// then privacyRequest (true for a screen); a target that went away shows a
// dialog whose button rebuilds the list.
//
// At most one picker is current: showing a new one closes the open one
// first, without a cancel. Without a capture service the picker is not
// shown and cancelRequest follows, queued. Made by the room-controller
// registry (query with create), which owns it. Main thread only.
#pragma once

#include <QPointer>
#include <QScreen>
#include <QVariantMap>
#include <QVector>

#include "interfaces/widgets/ikivo_share_thumbnail_controller.h"
#include "old_controllers/room_controller/kivo_room_controller.h"

class ITScreenCaptureService;
class KivoScreenIdentyfyWindow;
class KivoShareThumbnailNSWindow;

class KivoShareThumbnailController : public KivoRoomController, public IKivoShareThumbnailController {
    Q_OBJECT
    Q_INTERFACES(IKivoShareThumbnailController)
  public:
    // Pictures larger than this on a side are refused.
    static constexpr int kMaxPictureSide = 16384;

    explicit KivoShareThumbnailController(QObject* parent = nullptr);
    ~KivoShareThumbnailController() override;

    QObject* asObject() override { return this; }

    void showThumbNailWindow(QScreen* screen = nullptr);
    void closeThumbNailWindow(bool cancel) override;
    void setItemSelected(int thumbnailId);
    void updateThumbnail();
    void showScreenIdentifyWindow();
    void closeScreenIdentifyWindow();
    void fliterWindowInfoList(QVector<QVariantMap>& list);
    QVector<qint64> getApplicationWinIds();
    QVariantMap getWindoInfoByThumbnailId(qint64 thumbnailId) const;
    void requestStartScreenShare(qint64 thumbnailId, bool);

    KivoShareThumbnailNSWindow* thumbnailWindow() const;
    QVector<QVariantMap> windowInfoList() const { return m_windowInfoList; }
    QVector<KivoScreenIdentyfyWindow*> screenIdentifyWindows() const;

    // A picture of the capture library ("width", "height", "bits" RGBA,
    // rows of 4 × width); null when its size is out of 1..kMaxPictureSide
    // or the bytes are short.
    static QPixmap pictureFromMap(const QVariantMap& picture);

  public slots:
    void onShareScreenBtnClick(qint64 thumbnailId);
    void onThumbnailStatusChanged(int status, QVariantMap item);
    void requestScreenShare(qint64 thumbnailId);

  signals:
    void shareScreenStart(int type, QVariantMap request);
    void cancelRequest();
    void privacyRequest(bool isScreen);

  protected:
    void onInitView() override {}
    void viewWillUninit() override { KivoRoomController::viewWillUninit(); }
    void loadView(RoomService::LoadReason, int) override {}
    void viewDidLoad(RoomService::LoadReason, int) override {}

  private:
    static ITScreenCaptureService* captureService();
    void onPickerDestroyed(QObject* picker);
    // What a picker's going ends: numbers, notifications, live thumbnails.
    void releasePicker();
    void retryAfterVanishedTarget();
    // An entry's thumbnail and icon, where it has valid ones, to its tile.
    void showPictures(const QVariantMap& item);
    // The picker's cancel (relayed as ours) or, without one, ours.
    void cancelThroughPicker();

    QPointer<KivoShareThumbnailNSWindow> m_picker;
    QVector<QPointer<KivoScreenIdentyfyWindow>> m_screenNumbers;
    QVector<QVariantMap> m_windowInfoList;
};
