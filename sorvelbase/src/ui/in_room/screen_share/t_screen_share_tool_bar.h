// The small window that floats on the shared screen while the local user
// shares it: the room's tool row (from a tool element list), a button row
// (edge switch, the meeting number or the live navigation bar, stop
// sharing) and an area for toasts. A while after the pointer leaves, the tool
// row slides away and only the button row stays; it slides back when the
// pointer returns. The window never takes the focus, so the pointer is polled
// globally while the owner enables it and enter and leave are made up from
// it. Screens come from ScreenInfo. Deleted on close. Main thread only.
#pragma once

#include <functional>

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include "ui/in_room/screen_share/t_screen_share_live_navigation_bar.h"

class QAction;
class QPropertyAnimation;
class QTimer;
class QToolButton;
class QVBoxLayout;
class KivoToolBar;
class KivoToolButton;
class KivoToolElementList;

namespace sorvel::inroom::ui {

class TScreenShareToolBar : public QWidget {
    Q_OBJECT

  public:
    // 1 shows the meeting number; any other value the live navigation bar.
    enum ToolBarType : int { kToolBarTypeLive = 0, kToolBarTypeMeeting = 1 };

    struct Timing {
        int pointerPollMs = 100;
        int foldDelayMs = 5000;
        int slideMs = 1000;
    };

    explicit TScreenShareToolBar(ToolBarType type, QWidget* parent = nullptr);
    ~TScreenShareToolBar() override;

    // Null or the list already shown: ignored.
    void attachToolBarElementList(KivoToolElementList* list);
    void attachToolBarElementEvalInterpreter(std::function<bool(QString, QString)> interpreter);
    void updateToolBarElementByEvalInterpreter();
    void setToolVisible(const QString& name, bool visible);
    void setToolButtonVisible(const QString& name, bool visible);
    void setToolButtonEnabled(const QString& name, bool enabled);
    QToolButton* toCentralToolButton(const QString& name) const;
    void removeToolElementMenuAction(const QString& name);
    void attachStopShareScreenAction(QAction* action);
    // Digits as given; shown as 123-456-789.
    void setMeetingId(const QString& meetingId);
    // While true, tool and stop clicks only emit toolBarButtonMaskClicked.
    void setNetworkDisconnect(bool disconnected);
    // A ScreenInfo index; out of range: the screen holding the bar.
    void setScreen(int screenIndex);
    // Shows the bar at the top centre of its screen's available area.
    void show();
    void enableInactiveWindowMouseResponse(bool enable);
    void enableStartLiveToLiveNavigationBar(bool enable);
    void enablePauseResumeLiveToLiveNavigationBar(bool enable);
    void notifyFailureToLiveNavigationBar(ScreenShareToolBar::LiveStateChangedType type,
                                          int code,
                                          const QString& message);

    // For tests: poll, fold and slide times.
    void setTiming(const Timing& timing);
    bool isFolded() const { return m_folded; }
    // 0 at the top edge, 1 at the bottom edge.
    int direction() const { return m_direction; }

  signals:
    void toolBarTriggered(const QString& toolName, bool checked);
    void toolBarButtonMaskClicked(const QString& toolName);

  public slots:
    void showTip(const QString& tip);

  protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private slots:
    void onGlobalMouseMonitoringTimerTimeOut();
    void onVisibleTimerTimeOut();
    void onDirectionSwitchBtnClicked();

  private:
    void setupWindowProperty();
    void setupUi();
    void setupAnimation();
    void setupConnect();
    int currentScreen() const;
    void updateCoordinates();
    void adjustToolBarPosition();
    void foldToolbar();
    void onFoldFinished();
    // `fromFolded`: the container sits folded at the top and is first put
    // back one tool row up; mid-fold it slides from where it is.
    void unfoldToolBar(bool fromFolded);
    void unfoldToolBarNoAnimation();
    void flipVerticalUi();
    void updateDirectionSwitchBtnIcon();
    void copyMeetingId();
    void adjustHeightWhenToastClose();
    void setBarHeight(int height);

    KivoToolBar* m_toolBar;
    KivoToolButton* m_positionSwitchButton;
    KivoToolButton* m_meetingIdButton;
    KivoToolButton* m_stopButton;
    TScreenShareLiveNavigationBar* m_liveNavigationBar;
    QWidget* m_container;
    QWidget* m_toastArea;
    QVBoxLayout* m_rows = nullptr;
    QPropertyAnimation* m_foldAnimation;
    QPropertyAnimation* m_unfoldAnimation;
    QTimer* m_foldTimer;
    QTimer* m_pointerTimer;
    QString m_meetingId;
    bool m_folded = false;
    bool m_pointerInside = false;
    ToolBarType m_type;
    int m_direction = 0;
    int m_screen = -1;
    QSet<QObject*> m_toasts;
};

}  // namespace sorvel::inroom::ui
