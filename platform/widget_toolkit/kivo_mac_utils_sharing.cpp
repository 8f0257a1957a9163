// KivoMacUtils::setSharingTypeNone: the capture library's private mark on a
// widget's native window, held by a child object for the widget's life.
#include <QEvent>
#include <QWidget>

#include "platform/screen_capture/kivo_screen_capture.h"
#include "platform/widget_toolkit/kivo_mac_utils.h"

namespace {

constexpr char kMarkName[] = "kivo_sharing_type_none";

// How a window without its native window yet is marked.
enum class NativeWindow { kMakeNow, kMarkWhenMade };

class CaptureExclusionMark : public QObject {
  public:
    CaptureExclusionMark(QWidget* widget, NativeWindow native) : QObject(widget), m_widget(widget) {
        setObjectName(QString::fromLatin1(kMarkName));
        widget->installEventFilter(this);
        mark(static_cast<KivoWindowHandle>(native == NativeWindow::kMakeNow
                                               ? widget->winId()
                                               : widget->internalWinId()));
    }
    ~CaptureExclusionMark() override { mark(0); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_widget && event->type() == QEvent::WinIdChange)
            mark(static_cast<KivoWindowHandle>(m_widget->internalWinId()));
        return false;
    }

  private:
    void mark(KivoWindowHandle window) {
        if (window == m_window)
            return;
        if (m_window != 0)
            kivo_screencapture_set_private_window(m_window, false);
        m_window = window;
        if (m_window != 0)
            kivo_screencapture_set_private_window(m_window, true);
    }

    QWidget* m_widget;
    KivoWindowHandle m_window = 0;
};

void markOnce(QWidget* window, NativeWindow native) {
    if (!window->findChild<QObject*>(QString::fromLatin1(kMarkName), Qt::FindDirectChildrenOnly))
        new CaptureExclusionMark(window, native);
}

}  // namespace

// The window's own floats (tool windows: a list's hover bar, a notice) show
// what the window holds: they are kept out with it. A float made later is
// marked the next time the window is. Pop-ups and dialogs are not floats.
// A float's native window is not made early for it (the widgets around it
// may follow into native windows of their own): it is marked as it shows.
void KivoMacUtils::setSharingTypeNone(QWidget* widget) {
    if (!widget)
        return;
    QWidget* window = widget->window();
    markOnce(window, NativeWindow::kMakeNow);
    for (QWidget* floating : window->findChildren<QWidget*>()) {
        if (floating->windowType() == Qt::Tool)
            markOnce(floating, NativeWindow::kMarkWhenMade);
    }
}
