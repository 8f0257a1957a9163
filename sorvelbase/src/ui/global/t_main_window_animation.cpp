/*
 * Polls the pointer position and turns it into opacity animations on the bars.
 * onDisplayModeAdjusted() starts the timer, a tick reaches decide() through onAnimationTimeOut(),
 * and setToolBarVisible() builds an animation group for the direction wanted. The dynamic property
 * "show" carries the state between ticks: onFadeFinished() writes it once a fade has run to its
 * end, and the next poll reads it back. Bars have to be registered first, because the fades act on
 * the opacity effect they are given there.
 */
#include "ui/global/t_main_window_animation.h"

#include <QCursor>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QWidget>

#include "common/widgets/style_property.h"

namespace sorvel::global::ui {

namespace {

// Turns false only when a fade-out has run to its end, so a bar still fading out counts as shown.
constexpr char kShowProperty[] = "show";

}  // namespace

TMainWindowAnimation::TMainWindowAnimation(QWidget* parent) : QObject(parent), m_window(parent) {
    // The timer is both a member and a child. Members are destroyed before ~QObject() deletes the
    // children, so it is not deleted twice.
    m_pollTimer.setParent(this);
    m_pollTimer.setInterval(m_timing.pollIntervalMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &TMainWindowAnimation::onAnimationTimeOut);
}

void TMainWindowAnimation::setTiming(const Timing& timing) {
    m_timing = timing;
    m_pollTimer.setInterval(timing.pollIntervalMs);
}

// The widget owns its effect, and setGraphicsEffect() deletes the one set before.
void TMainWindowAnimation::giveOpacityEffect(QWidget* widget) {
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(1.0);
    widget->setGraphicsEffect(effect);
}

void TMainWindowAnimation::setShown(QWidget* widget, bool shown) {
    if (!widget || widget->property(kShowProperty) == QVariant(shown))
        return;
    sorvel_style::setStyleProperty(widget, kShowProperty, shown);
}

void TMainWindowAnimation::setOpacityAtOnce(QWidget* widget, double opacity) {
    if (!widget)
        return;
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (!effect)
        return;
    effect->setOpacity(opacity);
    // Set even for opacity 0: the property follows the fades, not what the eye sees.
    setShown(widget, true);
}

void TMainWindowAnimation::registerBar(QPointer<QWidget>& slot, QWidget* bar) {
    // Registering the same bar again would replace the effect a running fade is working on.
    if (!bar || bar == slot)
        return;
    slot = bar;
    setShown(bar, true);
    giveOpacityEffect(bar);
}

void TMainWindowAnimation::registerTopToolBar(QWidget* bar) {
    registerBar(m_topBar, bar);
}

void TMainWindowAnimation::registerBottomToolBar(QWidget* bar) {
    registerBar(m_bottomBar, bar);
}

void TMainWindowAnimation::registerExtraWidget(QWidget* widget) {
    if (!widget)
        return;
    // A deleted widget stays in the list as a null entry, so loops over it must allow for null.
    for (const QPointer<QWidget>& known : m_extraWidgets) {
        if (known == widget)
            return;
    }
    giveOpacityEffect(widget);
    m_extraWidgets.append(widget);
}

void TMainWindowAnimation::onDisplayModeAdjusted(int mode) {
    if (mode == m_displayMode)
        return;
    m_displayMode = mode;
    if (mode == kDisplayNormal) {
        stopAllAnimation();
        return;
    }
    // A fade still running would overwrite the opacities set below at its next step.
    if (mode == kDisplayTopBarDocked) {
        if (m_fadeOutGroup)
            m_fadeOutGroup->stop();
        if (m_fadeInGroup)
            m_fadeInGroup->stop();
    }
    const bool bottomHidden = m_bottomHiddenMode == sorvel_base::kSVMeetingBarAlwaysHidden;
    setOpacityAtOnce(m_bottomBar, bottomHidden ? 0 : kShownBarOpacity);
    for (const QPointer<QWidget>& widget : m_extraWidgets)
        setOpacityAtOnce(widget, bottomHidden ? 0 : 1.0);
    setOpacityAtOnce(
        m_topBar, m_topHiddenMode == sorvel_base::kSVMeetingBarAlwaysHidden ? 0 : kShownBarOpacity);
    m_pollTimer.start();
}

void TMainWindowAnimation::setTopToolBarHiddenMode(sorvel_base::SVMeetingBarHiddenMode mode) {
    // Has to come first: it puts the bars back to opacity 1.0, which would undo the zero set
    // below.
    stopAllAnimation();
    m_topHiddenMode = mode;
    if (mode == sorvel_base::kSVMeetingBarAlwaysHidden)
        setOpacityAtOnce(m_topBar, 0);
}

void TMainWindowAnimation::setBottomToolBarHiddenMode(sorvel_base::SVMeetingBarHiddenMode mode) {
    stopAllAnimation();
    m_bottomHiddenMode = mode;
    if (mode == sorvel_base::kSVMeetingBarAlwaysHidden)
        setOpacityAtOnce(m_bottomBar, 0);
}

void TMainWindowAnimation::onAnimationTimeOut() {
    if (!m_topBar || !m_bottomBar || !m_window)
        return;
    const QPoint pointer = m_window->mapFromGlobal(QCursor::pos());
    const QRect topRect(QPoint(0, 0), m_topBar->size());
    // Both areas use the bar's size, not its position. In a window 1080 high, a bar 64 high covers
    // y from 1016 to 1079.
    const QRect bottomRect(QPoint(0, m_window->height() - m_bottomBar->height()),
                           m_bottomBar->size());

    // The pointer over an open menu of the bottom bar counts as over the bar, even where the menu
    // reaches outside it.
    const QList<QMenu*> menus = m_bottomBar->findChildren<QMenu*>();
    bool near = bottomRect.contains(pointer);
    for (QMenu* menu : menus) {
        if (near)
            break;
        near = menu->isVisible() && menu->rect().contains(menu->mapFromGlobal(QCursor::pos()));
    }
    const bool bottomShown = m_bottomBar->property(kShowProperty).toBool();

    if (m_displayMode == kDisplayFloatingBars) {
        // The floating bars act as a pair: the pointer over either one keeps or brings back both.
        const bool want = near || topRect.contains(pointer);
        const bool shown = m_topBar->property(kShowProperty).toBool() || bottomShown;
        decide(want, shown, true, menus);
    } else if (m_displayMode == kDisplayTopBarDocked) {
        decide(near, bottomShown, false, menus);
    }
}

// With a limit of 50, fifty quiet polls return early and the 51st starts the fade-out, 5.1 seconds
// at 100 ms each. If the pointer returns during a fade-out, the bars still count as shown, so the
// fade-in waits for the first poll after it ends.
void TMainWindowAnimation::decide(bool want,
                                  bool shown,
                                  bool withTopBar,
                                  const QList<QMenu*>& menus) {
    if (want || !shown) {
        m_quietTicks = 0;
        if (want && !shown)
            setToolBarVisible(true, withTopBar);
        return;
    }
    if (++m_quietTicks <= m_timing.quietTickLimit)
        return;
    // An open menu is a window of its own, which the bar's fading would leave on the screen.
    for (QMenu* menu : menus)
        menu->hide();
    setToolBarVisible(false, withTopBar);
    m_quietTicks = 0;
}

void TMainWindowAnimation::addFade(QParallelAnimationGroup* group,
                                   QWidget* widget,
                                   double target,
                                   bool visible,
                                   int duration) {
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect());
    if (!effect)
        return;
    auto* fade = new QPropertyAnimation(effect, "opacity", group);
    fade->setDuration(duration);
    // Linear between fixed ends: a bar fading out over 500 ms goes from 0.96 through 0.48 at 250
    // ms to 0.
    fade->setStartValue(visible ? 0.0 : target);
    fade->setEndValue(visible ? target : 0.0);
    group->addAnimation(fade);
}

void TMainWindowAnimation::setToolBarVisible(bool visible, bool withTopBar) {
    const int duration = visible ? m_timing.fadeInMs : m_timing.fadeOutMs;
    QPointer<QParallelAnimationGroup>& slot = visible ? m_fadeInGroup : m_fadeOutGroup;
    // While a fade-in runs the bars are not yet marked shown, so decide() asks again at each poll;
    // this keeps a second group from starting.
    if (slot)
        return;
    auto* group = new QParallelAnimationGroup(this);
    slot = group;

    if (withTopBar && m_topBar) {
        switch (m_topHiddenMode) {
            case sorvel_base::kSVMeetingBarAutoHide:
                addFade(group, m_topBar, kShownBarOpacity, visible, duration);
                break;
            case sorvel_base::kSVMeetingBarAlwaysHidden:
                setOpacityAtOnce(m_topBar, 0);
                break;
            case sorvel_base::kSVMeetingBarAlwaysShown:
                setOpacityAtOnce(m_topBar, kShownBarOpacity);
                break;
        }
    }
    switch (m_bottomHiddenMode) {
        case sorvel_base::kSVMeetingBarAutoHide:
            for (const QPointer<QWidget>& widget : m_extraWidgets) {
                if (widget)
                    addFade(group, widget, 1.0, visible, duration);
            }
            if (m_bottomBar)
                addFade(group, m_bottomBar, kShownBarOpacity, visible, duration);
            break;
        case sorvel_base::kSVMeetingBarAlwaysHidden:
            setOpacityAtOnce(m_bottomBar, 0);
            break;
        case sorvel_base::kSVMeetingBarAlwaysShown:
            setOpacityAtOnce(m_bottomBar, kShownBarOpacity);
            break;
    }

    if (m_bottomHiddenMode != sorvel_base::kSVMeetingBarAutoHide) {
        // A group that never starts would never empty its slot and so block
        // every later fade in that direction.
        delete group;
        return;
    }
    // A group stopped midway does not emit finished(), so an interrupted fade leaves "show"
    // untouched.
    connect(group, &QParallelAnimationGroup::finished, this,
            [this, visible] { onFadeFinished(visible); });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void TMainWindowAnimation::onFadeFinished(bool visible) {
    // Both bars are marked, even one that took no part in the fade: decide() gets "either is
    // shown", so one left true would block the next fade-in.
    if (m_displayMode == kDisplayFloatingBars) {
        setShown(m_bottomBar, visible);
        setShown(m_topBar, visible);
    } else if (m_displayMode == kDisplayTopBarDocked) {
        setShown(m_bottomBar, visible);
    }
}

void TMainWindowAnimation::stopAllAnimation() {
    m_pollTimer.stop();
    m_quietTicks = 0;
    // Set here too because setOpacityAtOnce() skips a widget without an opacity effect.
    setShown(m_topBar, true);
    setShown(m_bottomBar, true);
    if (m_fadeOutGroup)
        m_fadeOutGroup->stop();
    if (m_fadeInGroup)
        m_fadeInGroup->stop();
    // Follows the stops, so that no fade can change the restored opacity.
    setOpacityAtOnce(m_topBar, 1.0);
    setOpacityAtOnce(m_bottomBar, 1.0);
    for (const QPointer<QWidget>& widget : m_extraWidgets)
        setOpacityAtOnce(widget, 1.0);
}

}  // namespace sorvel::global::ui
