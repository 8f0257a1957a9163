/*
 * Draws a tool button that mirrors one attached action and can stack extra painting on its icon. A
 * click triggers the action. The action's changes come back as events on a hidden watcher widget,
 * which the event filter passes to syncFromAction. The icon is either a set of theme states or a
 * single picture, and refreshIcon chooses between them and sets the icon size and caption style to
 * match. Painting goes from the button's look to the drawn pixmap, the overlays and last the focus
 * ring.
 */
#include "platform/widget_toolkit/kivo_tool_button.h"

#include <QAction>
#include <QActionEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolTip>

#include "platform/widget_toolkit/kivo_focus_ring.h"
#include "platform/widget_toolkit/kivo_themer.h"

namespace {

// The click area over a masked button. It lets the button show through and
// draws nothing itself: a button that repaints with nearly every frame (a
// tile's speaking wave) would otherwise paint a styled, invisible push
// button over itself each time.
class ClickMask : public QPushButton {
  public:
    using QPushButton::QPushButton;

  protected:
    void paintEvent(QPaintEvent*) override {}
};

}  // namespace

KivoToolButton::KivoToolButton(const QString& name, QWidget* parent) : QToolButton(parent) {
    setObjectName(name);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

KivoToolButton::~KivoToolButton() = default;

void KivoToolButton::setNormalIcon(const QPixmap& pixmap) {
    m_normal = pixmap;
    // Emptying both theme icons marks the picture as set by hand. Otherwise refreshIcon and the
    // next hover would put the theme's icon back.
    m_states = m_hoverStates = QIcon();
    refreshIcon();
}

// Centres the icon, or puts it 2 pixels below the top when a caption stands under it. For a 60x50
// button at (0, 0) with a 24x24 icon, the top left corner is (18, 13) without a caption and (18,
// 2) with one.
QRect KivoToolButton::iconGeometry(const QStyleOptionToolButton& option) const {
    const QSize size = option.iconSize.isValid() ? option.iconSize : m_normal.size();
    QRect rect(QPoint(0, 0), size);
    rect.moveCenter(option.rect.center());
    if (option.toolButtonStyle == Qt::ToolButtonTextUnderIcon && !option.text.isEmpty())
        rect.moveTop(option.rect.top() + 2);
    return rect;
}

bool KivoToolButton::isIconVaild() const {
    return !m_normal.isNull();
}

void KivoToolButton::setIconName(const QString& name) {
    m_iconName = name;
    KivoThemer* theme = KivoThemer::instance();
    m_selected = theme->truncateIcon(name, QIcon::Selected);
    m_highlight = theme->truncateIcon(name, QIcon::Active);
    m_normal = theme->truncateIcon(name, QIcon::Normal);
    m_states = theme->icon(name);
    m_hoverStates = theme->icon(name, true);
    refreshIcon();
}

void KivoToolButton::enableHighlight(bool enable) {
    m_highlighted = enable;
    refreshIcon();
}

// The theme's states where the icon came from the theme; a picture set by
// hand, or the highlight, shows in every state.
void KivoToolButton::refreshIcon() {
    const QPixmap pixmap = m_highlighted ? highlightPixmap() : normalPixmap();
    if (!m_highlighted && !m_states.isNull())
        setIcon(m_hovered ? m_hoverStates : m_states);
    else
        setIcon(QIcon(pixmap));
    if (!pixmap.isNull()) {
        // The icon size is in logical pixels: a 48x48 pixmap with a ratio of 2 gives a 24x24 icon.
        setIconSize(pixmap.size() / pixmap.devicePixelRatio());
        if (text().isEmpty() || m_iconOnly)
            setToolButtonStyle(Qt::ToolButtonIconOnly);
        else if (toolButtonStyle() == Qt::ToolButtonTextOnly)
            setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    }
    update();
}

void KivoToolButton::setHovered(bool hovered) {
    // Recorded even when the icon stays as it is, so that a later refreshIcon picks the right set
    // once the highlight is off.
    m_hovered = hovered;
    if (!m_highlighted && !m_states.isNull())
        setIcon(hovered ? m_hoverStates : m_states);
}

// Passing false only lifts the hold and leaves the current style. Captions return when a caller
// sets a style, or when syncFromAction takes a new text while there is a normal pixmap.
void KivoToolButton::setIconOnly(bool iconOnly) {
    m_iconOnly = iconOnly;
    if (iconOnly)
        setToolButtonStyle(Qt::ToolButtonIconOnly);
}

QAction* KivoToolButton::actionOf(QToolButton* button) {
    if (button == nullptr)
        return nullptr;
    // An attached action wins over the default action, which serves plain tool buttons and those
    // with nothing attached.
    if (auto* tool = qobject_cast<KivoToolButton*>(button); tool && tool->attachedAction())
        return tool->attachedAction();
    return button->defaultAction();
}

void KivoToolButton::setActionCheckedSilently(QToolButton* button, bool checked) {
    QAction* action = actionOf(button);
    if (action == nullptr || action->isChecked() == checked)
        return;
    // Both sides are blocked because changing the action can also reach the button through
    // syncFromAction. The earlier blocked states are put back, so a caller that had already
    // blocked signals keeps them blocked.
    const bool buttonBlocked = button->blockSignals(true);
    const bool actionBlocked = action->blockSignals(true);
    action->setChecked(checked);
    button->setChecked(checked);
    action->blockSignals(actionBlocked);
    button->blockSignals(buttonBlocked);
}

void KivoToolButton::attachAction(QAction* action, QAction* menuAction) {
    // The old links go first. Without this, attaching the same action again would trigger it twice
    // per click.
    if (m_action != nullptr) {
        disconnect(m_action, nullptr, this, nullptr);
        disconnect(this, &QToolButton::clicked, m_action, nullptr);
    }
    if (m_actionWatcher != nullptr) {
        for (QAction* watched : m_actionWatcher->actions())
            m_actionWatcher->removeAction(watched);
    }
    m_action = action;
    m_menuAction = menuAction;
    if (action == nullptr)
        return;
    // Qt sends ActionChanged to the widgets an action was added to, even while the action's
    // signals are blocked. The action is added to this hidden child because a tool button offers
    // its own actions as menu entries.
    if (m_actionWatcher == nullptr) {
        m_actionWatcher = new QWidget(this);
        m_actionWatcher->setObjectName(QStringLiteral("action_watcher"));
        m_actionWatcher->hide();
        m_actionWatcher->installEventFilter(this);
    }
    m_actionWatcher->addAction(action);
    connect(action, &QObject::destroyed, this, [this] { m_action = nullptr; });
    connect(this, &QToolButton::clicked, action, [action] { action->trigger(); });
    syncFromAction();
}

// Text is taken only when the action has one, so an icon-only button keeps
// its look; a button whose action is hidden is hidden too.
void KivoToolButton::syncFromAction() {
    if (m_action == nullptr)
        return;
    if (!m_action->text().isEmpty() && m_action->text() != text()) {
        setText(m_action->text());
        if (!m_normal.isNull() && toolButtonStyle() == Qt::ToolButtonIconOnly && !m_iconOnly)
            setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    }
    if (m_customToolTip.isEmpty())
        setToolTip(m_action->toolTip());
    // Must come before setChecked, which Qt ignores on a button that is not checkable.
    setCheckable(m_action->isCheckable());
    if (isChecked() != m_action->isChecked())
        setChecked(m_action->isChecked());
    setEnabled(m_action->isEnabled());
    update();
}

// With an action attached, the button does not toggle itself. The click triggers the action, and
// syncFromAction then copies its check state, so the two still agree when the trigger leaves that
// state unchanged.
void KivoToolButton::nextCheckState() {
    if (m_action == nullptr)
        QToolButton::nextCheckState();
}

void KivoToolButton::enableMask(bool enable) {
    if (!enable) {
        if (m_mask != nullptr)
            m_mask->hide();
        return;
    }
    if (m_mask == nullptr) {
        m_mask = new ClickMask(this);
        m_mask->setObjectName(QStringLiteral("mask_button"));
        m_mask->setFlat(true);
        // No background either, whatever sheet reaches it.
        m_mask->setAttribute(Qt::WA_NoSystemBackground);
        m_mask->setFocusPolicy(Qt::NoFocus);
        // The click lands on the mask and not on the button, so the attached action is not
        // triggered and the check state sent is the current one.
        connect(m_mask, &QPushButton::clicked, this, [this] { emit maskClicked(isChecked()); });
    }
    m_mask->setGeometry(rect());
    m_mask->show();
    m_mask->raise();
}

bool KivoToolButton::isMaskEnabled() const {
    // Asks for isHidden rather than isVisible, so the mask also counts as enabled while the button
    // itself is not on screen.
    return m_mask != nullptr && !m_mask->isHidden();
}

// Governs the signal and Qt's hover repaints only; the icon changes on hover either way.
void KivoToolButton::enableHoverDetected(bool enable) {
    m_hoverDetected = enable;
    setAttribute(Qt::WA_Hover, enable);
}

void KivoToolButton::enableMenuArrow(bool enable) {
    m_menuArrow = enable;
    update();
}

void KivoToolButton::setCustomToolTip(const QString& text) {
    m_customToolTip = text;
    // The native tip is emptied and syncFromAction leaves it so while a custom text is set;
    // event() shows the custom one.
    setToolTip(QString());
}

void KivoToolButton::enableCustomStyleTooltip(bool enable, const QPoint& offset) {
    m_styledToolTip = enable;
    m_toolTipOffset = offset;
}

void KivoToolButton::addOverlayPainter(QPointer<QObject> guard, OverlayPainter painter) {
    m_overlays.push_back({std::move(guard), std::move(painter)});
    update();
}

void KivoToolButton::enterEvent(QEvent* event) {
    QToolButton::enterEvent(event);
    setHovered(true);
    if (m_hoverDetected)
        emit hoverDetected(true);
}

void KivoToolButton::leaveEvent(QEvent* event) {
    QToolButton::leaveEvent(event);
    setHovered(false);
    if (m_hoverDetected)
        emit hoverDetected(false);
}

void KivoToolButton::resizeEvent(QResizeEvent* event) {
    QToolButton::resizeEvent(event);
    if (m_mask != nullptr)
        m_mask->setGeometry(rect());
}

bool KivoToolButton::event(QEvent* event) {
    // Every tooltip of the button is plain text: tool names come from
    // members and configuration.
    if (event->type() == QEvent::ToolTip) {
        const QString text = m_customToolTip.isEmpty() ? toolTip() : m_customToolTip;
        if (!text.isEmpty()) {
            auto* help = static_cast<QHelpEvent*>(event);
            const QPoint offset = m_styledToolTip ? m_toolTipOffset : QPoint();
            QToolTip::showText(help->globalPos() + offset, text.toHtmlEscaped(), this);
            return true;
        }
    }
    return QToolButton::event(event);
}

bool KivoToolButton::eventFilter(QObject* watched, QEvent* event) {
    // Changes of an action other than the attached one are ignored.
    if (watched == m_actionWatcher && event->type() == QEvent::ActionChanged &&
        static_cast<QActionEvent*>(event)->action() == m_action)
        syncFromAction();
    return QToolButton::eventFilter(watched, event);
}

void KivoToolButton::paintEvent(QPaintEvent* event) {
    QStyleOptionToolButton option;
    initStyleOption(&option);
    {
        QStylePainter painter(this);
        if (m_buttonStyle.draw(&option, &painter, this) ||
            (m_buttonStyle.hasLabelDraws() && paintWithLabelDraws(option, &painter))) {
            // Qt allows one active painter per widget, and paintOverlays opens its own, so this
            // one has to end first.
            painter.end();
            paintDrawnPixmap();
            paintOverlays(option);
            kivo_focus_ring::paint(this);
            return;
        }
    }
    QToolButton::paintEvent(event);
    paintDrawnPixmap();
    paintOverlays(option);
    kivo_focus_ring::paint(this);
}

void KivoToolButton::paintOverlays(const QStyleOptionToolButton& option) {
    if (m_overlays.empty() && !m_menuArrow)
        return;
    QPainter painter(this);
    if (m_menuArrow)
        paintMenuArrow(&painter);
    const QRect iconArea = iconGeometry(option);
    // Disabled outranks checked, and checked outranks hover: a checked button under the mouse
    // passes Selected to the painters.
    QIcon::Mode mode = QIcon::Normal;
    if (!isEnabled())
        mode = QIcon::Disabled;
    else if (isChecked())
        mode = QIcon::Selected;
    else if (underMouse())
        mode = QIcon::Active;
    for (const Overlay& overlay : m_overlays) {
        // An overlay whose guard is gone stays in the list but is no longer called.
        if (overlay.guard.isNull() || !overlay.painter)
            continue;
        // Each painter draws with (0, 0) at the icon's top left corner, and restoring keeps its
        // pen, clip or shift from reaching the next one.
        painter.save();
        painter.translate(iconArea.topLeft());
        overlay.painter(&painter, iconArea.size(), mode);
        painter.restore();
    }
}
