// The display mode and the bars' hidden modes of one room main window, and
// the fading of its top and bottom bars in the full-screen modes: a bar
// fades out when the pointer stayed away from it for about five seconds and
// back in as soon as the pointer comes over it. A faded bar keeps its place
// and size and still takes clicks (only its opacity effect changes). The
// parent window is the reference for the pointer position. Main thread.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "interfaces/export/sv_meeting_bar_hidden_mode.h"

class QMenu;
class QParallelAnimationGroup;
class QWidget;

namespace sorvel::global::ui {

class TMainWindowAnimation : public QObject {
    Q_OBJECT

  public:
    // Display modes.
    enum : int {
        kDisplayNormal = 0,
        kDisplayFloatingBars = 1,
        kDisplayTopBarDocked = 2,
    };
    // The bars start to fade after `quietTickLimit + 1` polls without the
    // pointer near them.
    struct Timing {
        int pollIntervalMs = 100;
        int quietTickLimit = 50;
        int fadeInMs = 150;
        int fadeOutMs = 500;
    };
    static constexpr double kShownBarOpacity = 0.96;

    explicit TMainWindowAnimation(QWidget* parent);

    // Takes effect at the next poll or fade.
    void setTiming(const Timing& timing);

    // Null or the same widget again is ignored.
    void registerTopToolBar(QWidget* bar);
    void registerBottomToolBar(QWidget* bar);
    // A widget that fades with the bottom bar; each once.
    void registerExtraWidget(QWidget* widget);

    int disPlayMode() const { return m_displayMode; }
    sorvel_base::SVMeetingBarHiddenMode topToolBarHiddenMode() const { return m_topHiddenMode; }
    sorvel_base::SVMeetingBarHiddenMode bottomToolBarHiddenMode() const {
        return m_bottomHiddenMode;
    }

    // Both stop every fade and the polling until the display mode changes.
    void setTopToolBarHiddenMode(sorvel_base::SVMeetingBarHiddenMode mode);
    void setBottomToolBarHiddenMode(sorvel_base::SVMeetingBarHiddenMode mode);

    // Fades the bars in or out; nothing while a fade that way runs.
    void setToolBarVisible(bool visible, bool withTopBar);
    // Stops polling and fades; every bar back at full opacity, shown.
    void stopAllAnimation();

  public slots:
    void onDisplayModeAdjusted(int _displayMode);

  protected slots:
    void onAnimationTimeOut();

  private:
    void registerBar(QPointer<QWidget>& slot, QWidget* bar);
    void decide(bool want, bool shown, bool withTopBar, const QList<QMenu*>& menus);
    void onFadeFinished(bool visible);
    void addFade(QParallelAnimationGroup* group,
                 QWidget* widget,
                 double target,
                 bool visible,
                 int duration);
    static void setOpacityAtOnce(QWidget* widget, double opacity);
    static void setShown(QWidget* widget, bool shown);
    static void giveOpacityEffect(QWidget* widget);

    int m_displayMode = kDisplayNormal;
    QPointer<QWidget> m_topBar;
    QPointer<QWidget> m_bottomBar;
    QTimer m_pollTimer;
    int m_quietTicks = 0;
    QPointer<QParallelAnimationGroup> m_fadeInGroup;
    QPointer<QParallelAnimationGroup> m_fadeOutGroup;
    sorvel_base::SVMeetingBarHiddenMode m_bottomHiddenMode = sorvel_base::kSVMeetingBarAutoHide;
    sorvel_base::SVMeetingBarHiddenMode m_topHiddenMode = sorvel_base::kSVMeetingBarAutoHide;
    QList<QPointer<QWidget>> m_extraWidgets;
    Timing m_timing;
    QWidget* m_window;
};

}  // namespace sorvel::global::ui
