/*
 * Moves, maximises, minimises and closes another widget, the window, in answer to its own mouse
 * events and buttons. A press records where a drag starts; moves beyond the drag distance then
 * restore a maximised window, hand the move to the window system, or place the window directly. An
 * event filter on the window brings the other direction: state changes refresh the icons,
 * activation changes the title's colour, and moves and resizes are checked against the place a
 * drag gave the restored window. The window is held by a guarded pointer and may be null.
 */
#include "platform/widget_toolkit/kivo_title_bar.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QWindow>

#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_window_states.h"

KivoTitleBar::KivoTitleBar(QWidget* parent, QWidget* window, bool hasCloseButton)
    : QWidget(parent), m_window(window) {
    setObjectName(QStringLiteral("kivo_title_bar"));
    // The bar's colour is the style sheet's: the title's colours are chosen
    // for it.
    setAttribute(Qt::WA_StyledBackground, true);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(8, 0, 8, 0);
    m_row->setSpacing(6);
    m_left = new QHBoxLayout;
    m_right = new QHBoxLayout;
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("title_label"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_row->addLayout(m_left);
    // The stretch gives the spare width to the title. Buttons are appended to the row later and so
    // land to the right of the right-hand dock.
    m_row->addWidget(m_title, 1);
    m_row->addLayout(m_right);
    if (hasCloseButton) {
        m_close = addButton("title_close_button");
        connect(m_close, &QToolButton::clicked, this, &KivoTitleBar::onCloseClicked);
        syncButtonsIcon();
    }
    // State, move, resize and activation events go to the window, not to the bar, so they are
    // picked up here.
    if (window != nullptr)
        window->installEventFilter(this);
}

KivoTitleBar::~KivoTitleBar() = default;

QToolButton* KivoTitleBar::addButton(const char* name) {
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    // A click on a title button leaves the keyboard focus in the window's content.
    button->setFocusPolicy(Qt::NoFocus);
    m_row->addWidget(button);
    return button;
}

void KivoTitleBar::addWindowButtons(const QString& minimizeTip, const QString& maximizeTip,
                                    const QString& restoreTip) {
    // A second call is ignored as a whole, its tooltips included.
    if (m_minimize != nullptr)
        return;
    m_maximizeTip = maximizeTip;
    m_restoreTip = restoreTip;
    m_minimize = addButton("title_minimize_button");
    m_minimize->setToolTip(minimizeTip);
    m_maximize = addButton("title_maximize_button");
    // Left of the close button, which stays at the corner.
    if (m_close != nullptr) {
        // Adding it again puts it at the end of the row: close, minimise, maximise becomes
        // minimise, maximise, close.
        m_row->removeWidget(m_close);
        m_row->addWidget(m_close);
    }
    connect(m_minimize, &QToolButton::clicked, this, [this] {
        if (m_window != nullptr)
            m_window->showMinimized();
    });
    connect(m_maximize, &QToolButton::clicked, this, &KivoTitleBar::onMaximizeClicked);
    // Sets the icons, and also the maximise button's tooltip, which depends on the window's state.
    syncButtonsIcon();
}

QAbstractButton* KivoTitleBar::getButton(int index) const {
    switch (index) {
        case 0:
            return m_close;
        case 1:
            return m_maximize;
        case 2:
            return m_minimize;
        default:
            return nullptr;
    }
}

void KivoTitleBar::setTitle(const QString& title) {
    m_title->setText(title);
    // A task bar or a window list tells the windows apart by it.
    if (m_window != nullptr && m_window->isWindow())
        m_window->setWindowTitle(title);
}

QString KivoTitleBar::title() const {
    return m_title->text();
}

void KivoTitleBar::setTitleColor(const QString& inactive, const QString& active) {
    m_inactiveColor = QColor(inactive);
    m_activeColor = QColor(active);
    applyTitleColor();
}

void KivoTitleBar::applyTitleColor() {
    // Without a window the title takes the inactive colour.
    const bool active = m_window != nullptr && m_window->isActiveWindow();
    const QColor color = active ? m_activeColor : m_inactiveColor;
    // A colour that was not set, or whose name QColor cannot parse, leaves the title's palette as
    // it is.
    if (!color.isValid())
        return;
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, color);
    m_title->setPalette(palette);
}

void KivoTitleBar::setTextHeight(int pixels) {
    QFont font = m_title->font();
    font.setPixelSize(pixels);
    m_title->setFont(font);
}

void KivoTitleBar::addWidget(QWidget* widget, Qt::DockWidgetArea area, bool stretch) {
    if (widget == nullptr)
        return;
    widget->setParent(this);
    (area == Qt::LeftDockWidgetArea ? m_left : m_right)->addWidget(widget, stretch ? 1 : 0);
    // Changing the parent hides a widget, so it has to be shown again.
    widget->show();
}

void KivoTitleBar::syncButtonsIcon() {
    KivoThemer* themer = KivoThemer::instance();
    if (m_close != nullptr)
        m_close->setIcon(themer->icon(Theme::Icon::kGeneralClose));
    if (m_minimize != nullptr)
        m_minimize->setIcon(themer->icon(Theme::Icon::kTitleMinimize));
    if (m_maximize != nullptr) {
        const bool maximized = m_window != nullptr && m_window->isMaximized();
        m_maximize->setIcon(
            themer->icon(maximized ? Theme::Icon::kTitleRestore : Theme::Icon::kTitleMaximize));
        m_maximize->setToolTip(maximized ? m_restoreTip : m_maximizeTip);
    }
}

void KivoTitleBar::onMaximizeClicked() {
    if (m_window == nullptr || m_window->isFullScreen())
        return;
    // The exclusive or flips the maximised flag alone and keeps the other state flags.
    kivo_window_states::setWindowStates(m_window, m_window->windowState() ^ Qt::WindowMaximized);
}

void KivoTitleBar::onCloseClicked() {
    // Emitted before the closable function is asked, and whatever it would answer. With no
    // function set, the window closes.
    emit titleCloseClicked();
    if (m_window == nullptr || (m_closable && !m_closable()))
        return;
    m_window->close();
}

void KivoTitleBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_moveable && m_window != nullptr) {
        m_dragging = true;
        // A new press gives up the place of an earlier drag, so a late report cannot pull the
        // window back there.
        m_restoredPlace = QRect();
        m_pressPos = event->globalPos();
        // Kept for the whole drag: the pointer's position minus this offset is the window's new
        // top left corner.
        m_dragOffset = event->globalPos() - m_window->frameGeometry().topLeft();
        m_pressFraction = width() > 0 ? double(event->pos().x()) / width() : 0.5;
    }
    emit titleClicked(false);
    QWidget::mousePressEvent(event);
}

void KivoTitleBar::mouseMoveEvent(QMouseEvent* event) {
    // A move without the left button held does not drag, even if the flag is still set.
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        dragTo(event->globalPos());
    QWidget::mouseMoveEvent(event);
}

// A drag begins past the platform's distance, so that a double-click
// stays a double-click.
void KivoTitleBar::dragTo(const QPoint& globalPos) {
    if (m_window == nullptr || m_window->isFullScreen())
        return;
    // The distance is the sum of both axes: with a limit of 10, a move of 6 across and 5 down
    // starts the drag.
    if ((globalPos - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    if (m_window->isMaximized()) {
        if (m_maximizable)
            restoreUnderPointer(globalPos);
        return;
    }
    // The rest of this drag places the restored window itself.
    if (m_restoredPlace.isValid()) {
        m_restoredPlace.moveTopLeft(globalPos - m_dragOffset);
        m_window->setGeometry(m_restoredPlace);
        return;
    }
    QWindow* native = m_window->windowHandle();
    // On success the window system follows the pointer from here, so the bar's own drag ends.
    // Where it refuses, the window is moved by hand below.
    if (native != nullptr && native->startSystemMove()) {
        m_dragging = false;
        return;
    }
    m_window->move(globalPos - m_dragOffset);
}

// The restored window keeps the pointer where it was across the title.
void KivoTitleBar::restoreUnderPointer(const QPoint& pointer) {
    const QRect normal = m_window->normalGeometry();
    const QSize size = normal.isValid() ? normal.size() : m_window->size();
    // A press at 960 on a bar 1920 wide gives the fraction 0.5; a restored width of 800 makes the
    // offset 400, so with the pointer at x 960 the window's left edge goes to 560. The height is
    // clamped to keep the pointer on the bar.
    m_dragOffset = QPoint(int(m_pressFraction * size.width()),
                          qBound(0, m_dragOffset.y(), height() - 1));
    m_pressPos = pointer;
    m_restoredPlace = QRect(pointer - m_dragOffset, size);
    // Read before showNormal(), which changes the size.
    m_maximizedSize = m_window->size();
    m_window->showNormal();
    m_window->setGeometry(m_restoredPlace);
}

// A window manager restores a window in its own time, to where it was
// before it was maximised, also after the drag ended: the window is put
// back in its place until the window system reports it there. A report of
// a size that is neither the restored nor the maximised one is a resize
// since (the user's, at an edge): the window keeps it, and the place is
// given up.
void KivoTitleBar::keepRestoredPlace(const QEvent* event) {
    // The bar's own setGeometry() calls cause events too, but those are not spontaneous; only
    // reports of the window system are judged.
    if (!m_restoredPlace.isValid() || !event->spontaneous())
        return;
    const QRect reported = m_window->geometry();
    // With 800 by 600 restored and 1920 by 1080 maximised, a report of either size at another
    // position puts the window back, while 900 by 600 gives the place up.
    const bool resizedSince =
        reported.size() != m_restoredPlace.size() && reported.size() != m_maximizedSize;
    if (m_window->isMaximized() || m_window->isFullScreen() || reported == m_restoredPlace ||
        resizedSince) {
        m_restoredPlace = QRect();
        return;
    }
    m_window->setGeometry(m_restoredPlace);
}

void KivoTitleBar::mouseReleaseEvent(QMouseEvent* event) {
    // m_restoredPlace is left alone, since the window system may report the old position after the
    // button is released.
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void KivoTitleBar::mouseDoubleClickEvent(QMouseEvent* event) {
    emit titleClicked(true);
    if (event->button() == Qt::LeftButton && m_maximizable && m_window != nullptr &&
        !m_window->isFullScreen()) {
        // Moves that come before the release must not drag the window whose state has just been
        // toggled.
        m_dragging = false;
        onMaximizeClicked();
    }
    QWidget::mouseDoubleClickEvent(event);
}

bool KivoTitleBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        if (event->type() == QEvent::WindowStateChange) {
            syncButtonsIcon();
            emit windowStateChanged(m_window->isMaximized(), m_window->isFullScreen());
        }
        else if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            keepRestoredPlace(event);
        else if (event->type() == QEvent::ActivationChange)
            applyTitleColor();
    }
    return QWidget::eventFilter(watched, event);
}
