/*
 * Follows a drag through an event filter: a left press records the global cursor position, each
 * move shifts the target by the distance since the last one, and a release or leave ends the drag.
 * Both widgets are held by QPointer, so either may be destroyed before this object.
 */
#include "widgets/kivo_move_widget.h"

#include <QMouseEvent>

KivoMoveWidget::KivoMoveWidget(QWidget* watched, QWidget* target, QObject* parent)
    : QObject(parent), m_watched(watched), m_target(target) {
    if (m_watched)
        m_watched->installEventFilter(this);
}

KivoMoveWidget::~KivoMoveWidget() {
    if (m_watched)
        m_watched->removeEventFilter(this);
}

bool KivoMoveWidget::eventFilter(QObject* object, QEvent* event) {
    if (object != m_watched.data())
        return QObject::eventFilter(object, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) {
                m_pressed = true;
                m_lastGlobal = mouse->globalPos();
            }
            return false;
        }
        case QEvent::MouseMove: {
            if (!m_pressed)
                break;
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Global positions are needed because local ones shift as the window moves under the
            // cursor. From a last point of (100, 50) to a cursor at (104, 53), the target moves by
            // (4, 3), and the cursor's place becomes the new last point.
            if (m_target)
                m_target->move(m_target->pos() + (mouse->globalPos() - m_lastGlobal));
            m_lastGlobal = mouse->globalPos();
            return true;
        }
        case QEvent::MouseButtonRelease:
        case QEvent::Leave:
            m_pressed = false;
            return false;
        default:
            break;
    }
    return QObject::eventFilter(object, event);
}
