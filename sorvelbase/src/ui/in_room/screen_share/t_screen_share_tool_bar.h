// The small window that floats on the shared screen while the local user
// shares it: a row with the edge switch, the meeting number (or, in live
// rooms, the live navigation bar) and the stop button by the screen's edge,
// beyond it a row of room tools (from a tool element list), and an area for
// toasts. Five seconds after the pointer left it the tool row slides away
// behind the button row; it comes back when the pointer returns, and the
// button row stays where it is meanwhile. Without a compositing manager the
// window is cut to its rounded parts. The window never takes the focus, so the pointer is watched
// globally and enter and leave are made up from it. Screens are those of
// ScreenInfo. Main thread; deletes itself on close.
#pragma once

#include <functional>

#include <QPropertyAnimation>
#include <QTimer>
#include <QEvent>
#include <QWidget>

class KivoToolBar;
class KivoToolButton;
class KivoToolElementList;
class QAction;
class QLabel;
class QScreen;
class QToolButton;
class QVBoxLayout;

namespace sorvel::inroom::ui {

class TScreenShareLiveNavigationBar;

class TScreenShareToolBar : public QWidget {
    Q_OBJECT

  public:
    enum ToolBarType : int { kToolBarLive = 0, kToolBarMeeting = 1 };
    struct Timing {
        int pollMs = 100;
        int foldMs = 5000;
        int slideMs = 1000;
    };

    explicit TScreenShareToolBar(ToolBarType type, QWidget* parent = nullptr);
    ~TScreenShareToolBar() override;

    void setTiming(const Timing& timing);
    void attachToolBarElementList(KivoToolElementList* list);
    void attachToolBarElementEvalInterpreter(std::function<bool(QString, QString)> interpreter);
    void updateToolBarElementByEvalInterpreter();
    void setToolVisible(const QString& name, bool visible);
    void setToolButtonVisible(const QString& name, bool visible);
    void setToolButtonEnabled(const QString& name, bool enabled);
    QToolButton* toCentralToolButton(const QString& name) const;
    // A tool with a drop-down loses it; an entry of a drop-down leaves it.
    void removeToolElementMenuAction(const QString& name);
    void attachStopShareScreenAction(QAction* action);
    // The ID under the caption the room's title gives it (a large class's
    // live ID).
    void setMeetingId(const QString& id, bool largeRoom = false);
    void setNetworkDisconnect(bool disconnected);
    void enableInactiveWindowMouseResponse(bool enable);
    void enableStartLiveToLiveNavigationBar(bool enable);
    void enablePauseResumeLiveToLiveNavigationBar(bool enable);
    // Moves the native window (made first when missing) to `screen` and the
    // bar inside its available area, so that show() places it there.
    void setScreen(QScreen* screen);
    // Places the bar at the top of its screen (the primary without one).
    void show();

    bool isFolded() const { return m_folded; }
    int direction() const { return m_direction; }
    KivoToolBar* toolBar() const { return m_toolBar; }
    KivoToolButton* stopButton() const { return m_stopButton; }
    KivoToolButton* meetingIdButton() const { return m_meetingIdButton; }
    TScreenShareLiveNavigationBar* liveNavigationBar() const { return m_liveBar; }
    QWidget* container() const { return m_container; }
    QWidget* toastArea() const { return m_toastArea; }

  signals:
    void toolBarTriggered(const QString& toolName, bool checked);
    void toolBarButtonMaskClicked(const QString& toolName);

  public slots:
    void showTip(const QString& tip);

  private slots:
    void onGlobalMouseMonitoringTimerTimeOut();
    void onVisibleTimerTimeOut();
    void onDirectionSwitchBtnClicked();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void setupUi();
    void foldToolbar();
    void onFoldFinished();
    void unfoldToolBar();
    void unfoldToolBarNoAnimation();
    void adjustToolBarPosition();
    void flipVerticalUi();
    void adjustHeightWhenToastClose();
    void wrapToast(QLabel* toast);
    void setHeights(int barHeight, int containerHeight);
    QPoint foldedToolsPosition() const;
    // Without a compositing manager the window is cut to its rounded parts.
    void updateShape();
    bool shapeFollows(QObject* watched, QEvent::Type type) const;
    int currentScreen() const;
    bool hasToast() const;
    int fittedWidth() const;

    QWidget* m_toolSlot;
    KivoToolBar* m_toolBar;
    KivoToolButton* m_switchButton;
    KivoToolButton* m_meetingIdButton;
    KivoToolButton* m_stopButton;
    TScreenShareLiveNavigationBar* m_liveBar;
    QWidget* m_container;
    QWidget* m_toastArea;
    QVBoxLayout* m_rows = nullptr;
    QPropertyAnimation m_fold;
    QPropertyAnimation m_unfold;
    QTimer m_foldTimer;
    QTimer m_pointerTimer;
    QString m_meetingId;
    bool m_largeRoom = false;
    bool m_folded = false;
    bool m_pointerInside = false;
    ToolBarType m_type;
    int m_direction = 0;
};

}  // namespace sorvel::inroom::ui
