// The layout chooser pop-up: the video modes (gallery, speech) or the
// sharing modes (side by side, embedded video, data only), and the row that
// synchronises the layout to the room. A translucent mask blocks the
// choices while the room synchronises and the user may not change that.
// Choosing a mode reports it and closes the pop-up. Main thread; a top-level
// pop-up owned by its creator.
#pragma once

#include "platform/sdk_engine/meeting_room/kivo_room_status_types.h"
#include "platform/widget_toolkit/kivo_widget.h"

class QStackedLayout;

namespace sorvel::inroom::ui {

class TRoomLayoutAutoSyncPage;
class TRoomModePage;

class TRoomLayoutSelectPage : public KivoWidget {
    Q_OBJECT

  public:
    enum DisplayMode : int { kDisplayVideo = 0, kDisplaySharing = 1 };
    // The least widths; wider where a title or the sync row's text needs it.
    static constexpr int kVideoWidth = 172;
    static constexpr int kSharingWidth = 248;

    TRoomLayoutSelectPage();

    void setLayoutMode(const KivoGateway::Room::LayoutMode& mode);
    void setRemoteLayoutSyncingState(bool syncing);
    void setCanSyncLayout(bool can);
    void setIsMultiScreen(bool multiScreen);
    void setDisplayMode(const DisplayMode& mode);
    void showWithMode(const DisplayMode& mode);

    TRoomModePage* videoModePage() const { return m_videoPage; }
    TRoomModePage* sharingModePage() const { return m_sharingPage; }
    TRoomLayoutAutoSyncPage* syncPage() const { return m_syncPage; }
    QWidget* mask() const { return m_mask; }

  signals:
    void layoutModeChanged(KivoGateway::Room::LayoutMode mode);
    void syncToRemote(bool sync);

  private:
    void updateSyncWidgetAndMask();
    void fitWidth();
    void setCornerRadius();

    bool m_canSync = false;
    bool m_roomSyncing = false;
    bool m_multiScreen = false;
    DisplayMode m_displayMode = kDisplayVideo;
    TRoomModePage* m_videoPage;
    TRoomModePage* m_sharingPage;
    QStackedLayout* m_stack;
    TRoomLayoutAutoSyncPage* m_syncPage;
    QWidget* m_mask;
};

}  // namespace sorvel::inroom::ui
