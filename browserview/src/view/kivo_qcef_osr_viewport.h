// What an off-screen view asks of its viewport: take the frames the render
// handler emits (32-bit BGRA, rows of exactly the frame's width, device
// pixels; valid only during the call, so the viewport copies what it keeps),
// follow the input method's caret, and repaint everything when asked to.
// Found on the viewport widget with qobject_cast. Main thread.
#pragma once

#include <QGuiApplication>
#include <QImage>
#include <QInputMethod>
#include <QObject>
#include <QVariant>
#include <QRect>
#include <QVector>

class IKivoQCefOsrViewport {
  public:
    virtual void onCefViewPaintUpdate(const QImage& image, const QVector<QRect>& dirtyRects) = 0;
    virtual void onCefPopupPaintUpdate(const QImage& image,
                                       int skipPixels,
                                       int skipRows,
                                       const QRect& popupGeometry) = 0;
    virtual void onInputMetodRectChanged(const QRect& rect) = 0;
    virtual void enableFullUpdate(bool on) = 0;
};

#define IKivoQCefOsrViewport_iid "osr_viewport_interfaces"
Q_DECLARE_INTERFACE(IKivoQCefOsrViewport, IKivoQCefOsrViewport_iid)

namespace KivoQCefViewport {

// A device-pixel rectangle in widget pixels, each value divided by `dpr` and
// truncated toward zero.
inline QRect toWidget(const QRect& devicePixels, qreal dpr) {
    return QRect(static_cast<int>(devicePixels.x() / dpr), static_cast<int>(devicePixels.y() / dpr),
                 static_cast<int>(devicePixels.width() / dpr),
                 static_cast<int>(devicePixels.height() / dpr));
}

// The viewports' answer to the input method: the caret for the cursor
// rectangle, 0 for the anchor; invalid for what the widget answers itself.
inline QVariant caretQuery(Qt::InputMethodQuery query, const QRect& caret) {
    switch (query) {
        case Qt::ImCursorRectangle:
            return caret;
        case Qt::ImAnchorPosition:
            return 0;
        default:
            return QVariant();
    }
}

// The caret moved: the platform input method asks again.
inline void announceCaret() {
    emit QGuiApplication::inputMethod()->cursorRectangleChanged();
}

}  // namespace KivoQCefViewport
