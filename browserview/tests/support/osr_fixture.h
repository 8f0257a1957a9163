// Shared set-up of off-screen view tests: a view on the raster viewport, its
// handler and browser, the frames it reports, and input sent to its viewport.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <memory>

#include "modules/handler/kivo_qcef_osr_handler.h"
#include "runtime/kivo_qcef_osr_renderer.h"
#include "support/view_fixture.h"
#include "view/kivo_qcef_osr_view.h"

namespace browserview_testing {

inline KivoQCefOsrHandler* osrHandlerOf(KivoQCefAbstractView* view) {
    return static_cast<KivoQCefOsrHandler*>(KivoQCefAbstractViewPrivate::get(view)->handler.get());
}

inline KivoQCefOsrRenderer* rendererOf(KivoQCefAbstractView* view) {
    KivoQCefEngineBrowser* browser = browserOf(view);
    return browser ? browser->renderer() : nullptr;
}

// One reported view frame: a copy of the image and its dirty rectangles.
struct Frame {
    QImage image;
    QVector<QRect> rects;
    bool whole() const { return rects.size() == 1 && rects.first() == image.rect(); }
};

class FrameRecorder : public QObject {
  public:
    explicit FrameRecorder(KivoQCefOsrHandler* handler) {
        connect(handler, &KivoQCefOsrHandler::cefViewPaintUpdate, this,
                [this](const QImage& image, const QVector<QRect>& rects) {
                    frames.push_back({image.copy(), rects});
                });
        connect(handler, &KivoQCefOsrHandler::cefPopupPaintUpdate, this,
                [this](const QImage& image, int, int, const QRect& target) {
                    popups.push_back({image.copy(), {target}});
                });
    }
    void clear() {
        frames.clear();
        popups.clear();
    }
    std::vector<Frame> frames;
    std::vector<Frame> popups;
};

// Sends mouse events straight to `widget`, as the window system would.
inline void sendMouse(QWidget* widget,
                      QEvent::Type type,
                      const QPoint& at,
                      Qt::MouseButton button = Qt::LeftButton,
                      Qt::MouseButtons held = Qt::NoButton) {
    QMouseEvent event(type, QPointF(at), QPointF(at), QPointF(widget->mapToGlobal(at)), button,
                      held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void click(QWidget* widget, const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
    sendMouse(widget, QEvent::MouseButtonPress, at, button, button);
    sendMouse(widget, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

inline void moveTo(QWidget* widget, const QPoint& at) {
    sendMouse(widget, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
}

class OsrViewFixture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { startRuntime(); }

    // A shown raster view of `size` whose viewport has the keyboard focus.
    void makeView(const QSize& size = QSize(640, 480)) {
        view = std::make_unique<KivoQCefOsrView>(KivoQCefOsrView::kSoftwareRender);
        view->resize(size);
        view->show();
        QApplication::setActiveWindow(view.get());
        view->viewport()->setFocus();
        frames = std::make_unique<FrameRecorder>(osrHandlerOf(view.get()));
    }

    bool load(const QUrl& url) { return loadAndWait(view.get(), url); }

    // Waits until a view frame came that `accept` takes.
    bool waitForFrame(const std::function<bool(const Frame&)>& accept,
                      int timeout_ms = kPageTimeoutMs) {
        size_t seen = 0;
        return kivo_testing::waitUntil(
            [&] {
                for (; seen < frames->frames.size(); ++seen) {
                    if (accept(frames->frames[seen]))
                        return true;
                }
                return false;
            },
            timeout_ms);
    }

    std::unique_ptr<KivoQCefOsrView> view;
    std::unique_ptr<FrameRecorder> frames;
};

}  // namespace browserview_testing
