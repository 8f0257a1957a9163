// The 32-pixel bar across the top of a room window: the layout button with
// its chooser, the large-room status block (class not begun, or its running
// duration), the room-control button (start the class, or leave or end the
// room), and the full-screen button; the sharing tool page floats centred
// over it. One bar per content area (mode 0 video, 1 sharing). It follows
// the room through the components it finds by interface ID. Main thread.
#pragma once

#include <functional>
#include <optional>

#include <QPointer>
#include <QTimer>

#include "interfaces/services/status/it_room_status_service.h"
#include "platform/sdk_engine/meeting_room/kivo_room_status_types.h"
#include "platform/widget_toolkit/kivo_widget.h"

class KivoToolButton;
class QLabel;
class TCoursewarePaginationModel;

namespace sorvel::inroom::ui {

class TRoomLayoutSelectButton;
class TRoomLayoutSelectPage;
class TRoomSharingToolPage;

class TTopToolbar : public KivoWidget {
    Q_OBJECT

  public:
    enum TopToolBarMode : int { kTopToolBarVideo = 0, kTopToolBarSharing = 1 };
    static constexpr int kHeight = 32;

    TTopToolbar(TopToolBarMode mode, QWidget* parent = nullptr);
    ~TTopToolbar() override;

    void init();
    void setToolbarSharingModel(TCoursewarePaginationModel* model);
    void setCurrentToolBarType(TopToolBarMode mode);
    void setIsMultiScreen(bool multiScreen);
    void setCanSyncLayout(bool can);
    // Emits nothing and leaves the shortcut alone.
    void setIsFullScreen(bool fullScreen);

    void setSharingToolVisible(bool visible);
    void setLayoutToolVisible(bool visible);
    void updateLayoutPageDisplayMode();
    void toggleLayoutModePage();
    void updateLayoutModeBtnTitleAndIcon(const KivoGateway::Room::LayoutMode& mode);
    void initRoomControlButtonIndex(int index);
    void initLargeRoomWidgetIndex(int index);
    // The class start in milliseconds since the epoch of the room service's
    // clock; the first one stays.
    void initLargeRoomDurationTime(qint64 startMs);

    // For tests: the clock (milliseconds since the epoch); the room
    // service's by default.
    void setClock(std::function<qint64()> now) { m_now = std::move(now); }

    TRoomSharingToolPage* sharingToolPage() const { return m_sharingToolPage; }
    TRoomLayoutSelectButton* layoutSelectButton() const { return m_layoutButton; }
    TRoomLayoutSelectPage* layoutSelectPage() const { return m_layoutPage; }
    KivoToolButton* fullScreenButton() const { return m_fullScreenButton; }
    KivoToolButton* startButton() const { return m_startButton; }
    KivoToolButton* quitButton() const { return m_quitButton; }
    QLabel* durationLabel() const { return m_durationLabel; }

  signals:
    void toggleFullScreenRequest(bool fullScreen);
    void startRoomRequest();
    void leaveRoomRequest();

  public slots:
    void setLayoutMode(const KivoGateway::Room::LayoutMode& mode);
    void setRemoteLayoutSyncingState(bool syncing);
    void onTimeout();
    void onShareModelListUpdated();
    void updateToolVisible();
    void onMemberListInitFinished(bool success, bool isFromReconnect);
    void onRoomModeChanged(ITRoomStatusService::RoomMode roomMode, bool isChangeByRemote);
    void onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus status, bool isChangedByRemote);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void applyFullScreenLook(bool fullScreen);
    void centreSharingToolPage();
    void showDuration();
    void setStackIndex(const QString& containerName, int index);

    bool m_multiScreen = false;
    TopToolBarMode m_mode;
    TRoomSharingToolPage* m_sharingToolPage;
    TRoomLayoutSelectButton* m_layoutButton;
    QWidget* m_largeRoomContainer;
    KivoToolButton* m_startButton;
    KivoToolButton* m_quitButton;
    KivoToolButton* m_fullScreenButton;
    TRoomLayoutSelectPage* m_layoutPage;
    QTimer m_durationTimer;
    std::optional<qint64> m_classStartMs;
    QLabel* m_durationLabel;
    std::function<qint64()> m_now;
};

}  // namespace sorvel::inroom::ui
