/*
 * Builds a frameless window from a vertical layout: an optional title bar at the top and one
 * central widget below it. Left-button drags on the background become moves through three mouse
 * handlers that share the dragging flag and the grab offset. Show, hide and close events are
 * reported as signals, and the close action decides whether a close request ends the window or
 * merely hides it.
 */
#include "platform/widget_toolkit/kivo_window.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QMouseEvent>
#include <QShowEvent>
#include <QVBoxLayout>

#include "platform/widget_toolkit/kivo_title_bar.h"
#include "platform/widget_toolkit/kivo_window_border_resizer.h"

KivoWindow::KivoWindow(const QString& windowName, Flags flags, QWidget* parent, int aspectRatioFlag)
    : KivoWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_flags(flags),
      m_aspectRatioFlag(aspectRatioFlag) {
    setObjectName(windowName);
    setupCentralWidget(new QWidget, false);
}

KivoWindow::~KivoWindow() = default;

void KivoWindow::setupCentralWidget(QWidget* widget, bool translucentFrame) {
    if (widget == nullptr) {
        if (m_centralWidget != nullptr && layout() != nullptr)
            layout()->removeWidget(m_centralWidget);
        m_centralWidget = nullptr;
        setAttribute(Qt::WA_TranslucentBackground, translucentFrame);
        return;
    }
    // Without this, setting the current widget again would hide it and schedule its deletion.
    if (widget == m_centralWidget)
        return;
    QLayout* frame = layout();
    if (frame == nullptr) {
        frame = new QVBoxLayout(this);
        frame->setContentsMargins(0, 0, 0, 0);
        frame->setSpacing(0);
    }
    if (m_centralWidget != nullptr) {
        frame->removeWidget(m_centralWidget);
        // deleteLater() waits for the event loop, so the old widget is hidden now.
        m_centralWidget->hide();
        m_centralWidget->deleteLater();
    }
    m_centralWidget = widget;
    widget->setParent(this);
    frame->addWidget(widget);
    setAttribute(Qt::WA_TranslucentBackground, translucentFrame);
}

void KivoWindow::setTitleHeight(int height) {
    m_titleBarHeight = height;
    if (m_titleBar == nullptr) {
        // No bar is made for a height of 0 or less, while a bar that exists already stays and
        // shrinks to 0 below.
        if (height <= 0)
            return;
        m_titleBar = new KivoTitleBar(this, this, true);
        if (auto* frame = qobject_cast<QBoxLayout*>(layout()))
            frame->insertWidget(0, m_titleBar);
    }
    m_titleBar->setFixedHeight(qMax(height, 0));
}

void KivoWindow::setDragable(bool dragable) {
    m_dragable = dragable;
    if (!dragable) {
        m_dragging = false;
    }
}

void KivoWindow::enableBorderResize(bool enable) {
    if (enable == (m_resizer != nullptr))
        return;
    if (!enable) {
        delete m_resizer;
        m_resizer = nullptr;
        return;
    }
    m_resizer = new KivoWindowBorderResizer(this, 4, m_aspectRatioFlag == 1);
}

void KivoWindow::showEvent(QShowEvent* event) {
    KivoWidget::showEvent(event);
    if (!event->spontaneous())
        emit showRequest();
}

void KivoWindow::closeEvent(QCloseEvent* event) {
    if (m_closeAction == kCloseActionHide) {
        // An ignored close stops here: delete-on-close does not act and closed() is not emitted,
        // while hiding a shown window still emits hiddenRequest().
        event->ignore();
        hide();
        return;
    }
    KivoWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}

void KivoWindow::mousePressEvent(QMouseEvent* event) {
    if (m_dragable && event->button() == Qt::LeftButton) {
        m_dragging = true;
        // Pressed at 130,110 in a window at 100,100, the offset is 30,10; a cursor at 200,150 then
        // asks for 170,140, which boundedPosition() may still limit.
        m_dragOffset = event->globalPos() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void KivoWindow::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        move(boundedPosition(event->globalPos() - m_dragOffset));
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void KivoWindow::mouseReleaseEvent(QMouseEvent* event) {
    m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

void KivoWindow::hideEvent(QHideEvent* event) {
    KivoWidget::hideEvent(event);
    // Minimising hides spontaneously: only a real hide is reported.
    if (!event->spontaneous())
        emit hiddenRequest();
}
