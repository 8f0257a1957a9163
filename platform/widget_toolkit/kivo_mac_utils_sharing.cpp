// KivoMacUtils::setSharingTypeNone: the capture library's private mark on a
// widget's native window, held by a child object for the widget's life.
#include <QEvent>
#include <QWidget>

#include "platform/screen_capture/kivo_screen_capture.h"
#include "platform/widget_toolkit/kivo_mac_utils.h"

namespace {

constexpr char kMarkName[] = "kivo_sharing_type_none";

class CaptureExclusionMark : public QObject {
  public:
    explicit CaptureExclusionMark(QWidget* widget) : QObject(widget), m_widget(widget) {
        setObjectName(QString::fromLatin1(kMarkName));
        widget->installEventFilter(this);
        mark(static_cast<KivoWindowHandle>(widget->winId()));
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

void markOnce(QWidget* window) {
    if (!window->findChild<QObject*>(QString::fromLatin1(kMarkName), Qt::FindDirectChildrenOnly))
        new CaptureExclusionMark(window);
}

}  // namespace

// The window's own floats (tool windows: a list's hover bar, a notice) show
// what the window holds: they are kept out with it. A float made later is
// marked the next time the window is. Pop-ups and dialogs are not floats.
void KivoMacUtils::setSharingTypeNone(QWidget* widget) {
    if (!widget)
        return;
    QWidget* window = widget->window();
    markOnce(window);
    for (QWidget* floating : window->findChildren<QWidget*>()) {
        if (floating->windowType() == Qt::Tool)
            markOnce(floating);
    }
}
