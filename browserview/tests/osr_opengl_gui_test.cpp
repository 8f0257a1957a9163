// The OpenGL viewport on a real (virtual) display at pixel ratio 2, fed with
// frames as the render handler emits them: what reaches its texture and
// which part of the widget it repaints.
#include <gtest/gtest.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions_1_1>
#include <QSignalSpy>
#include <vector>

#include "support/captured_warnings.h"
#include "testing/qt_wait.h"
#include "view/kivo_qcef_osr_opengl_view.h"
#include "view/kivo_qcef_osr_view.h"

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif
#ifndef GL_UNSIGNED_INT_8_8_8_8_REV
#define GL_UNSIGNED_INT_8_8_8_8_REV 0x8367
#endif

namespace {

// Every widget of this program has pixel ratio 2.
const bool kScaled = [] {
    qputenv("QT_SCALE_FACTOR", "2");
    return true;
}();

QImage solid(int w, int h, QRgb color) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// The viewport's texture as an image.
QImage textureOf(KivoQCefOsrOpenGLView* view) {
    const QSize size = view->textureSize();
    if (size.width() <= 0 || size.height() <= 0)
        return QImage();
    QImage image(size, QImage::Format_ARGB32);
    view->makeCurrent();
    auto* gl = view->context()->versionFunctions<QOpenGLFunctions_1_1>();
    gl->glBindTexture(GL_TEXTURE_2D, view->texture());
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, image.bits());
    view->doneCurrent();
    return image;
}

// The pixels of `image` that are not `color`, as their bounding box.
QRect notColored(const QImage& image, QRgb color) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != color)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(OsrOpenGLViewportTest, WholeUploadsDirtyUploadsAndRepaintsAtPixelRatioTwo) {
    ASSERT_TRUE(kScaled);
    QWidget window;
    window.resize(400, 300);
    auto* view = new KivoQCefOsrOpenGLView(&window);
    view->resize(400, 300);
    EXPECT_EQ(view->inputMethodQuery(Qt::ImCursorRectangle).toRect(), QRect());
    QSignalSpy forced(view, &KivoQCefOsrOpenGLView::forceUpdate);

    // Before the GL state exists a frame is dropped and a repaint asked for later.
    view->onCefViewPaintUpdate(solid(800, 600, 0xffff0000), {QRect(0, 0, 800, 600)});
    EXPECT_EQ(view->textureSize(), QSize(0, 0));
    window.show();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return forced.count() == 1; }, 5000));
    ASSERT_DOUBLE_EQ(view->devicePixelRatioF(), 2.0);

    view->onCefViewPaintUpdate(solid(800, 600, 0xffff0000), {QRect(0, 0, 800, 600)});
    EXPECT_EQ(view->textureSize(), QSize(800, 600));
    EXPECT_EQ(view->lastRepaintRect(), view->rect());
    EXPECT_TRUE(notColored(textureOf(view), 0xffff0000).isNull());

    // Same size: only the dirty rectangle is replaced; the repaint is in widget pixels.
    view->onCefViewPaintUpdate(solid(800, 600, 0xff0000ff), {QRect(10, 10, 20, 20)});
    EXPECT_EQ(view->lastRepaintRect(), QRect(5, 5, 10, 10));
    EXPECT_EQ(notColored(textureOf(view), 0xffff0000), QRect(10, 10, 20, 20));

    // The popup is written into the view's texture.
    view->onCefPopupPaintUpdate(solid(200, 80, 0xff00ff00), 0, 0, QRect(100, 50, 200, 80));
    EXPECT_EQ(view->lastRepaintRect(), QRect(49, 24, 102, 42));
    const QImage withPopup = textureOf(view);
    EXPECT_EQ(withPopup.pixel(150, 60), 0xff00ff00);
    EXPECT_EQ(withPopup.pixel(99, 60), 0xffff0000);
    // A popup that does not fit what was uploaded is dropped, not written past the texture.
    view->onCefPopupPaintUpdate(solid(200, 80, 0xff000000), 0, 0, QRect(700, 550, 200, 80));
    EXPECT_EQ(textureOf(view).pixel(750, 580), 0xffff0000);

    // After a hide and a show the next frame goes up whole, whatever its rectangles.
    window.hide();
    window.show();
    EXPECT_EQ(view->textureSize(), QSize(-1, -1));
    view->onCefViewPaintUpdate(solid(800, 600, 0xffffff00), {QRect(0, 0, 1, 1)});
    EXPECT_TRUE(notColored(textureOf(view), 0xffffff00).isNull());
    EXPECT_EQ(view->lastRepaintRect(), view->rect());

    view->onInputMetodRectChanged(QRect(3, 4, 1, 16));
    EXPECT_EQ(view->inputMethodQuery(Qt::ImCursorRectangle).toRect(), QRect(3, 4, 1, 16));
}

TEST(OsrOpenGLViewportTest, DefaultFlagGivesTheOpenGLViewportWhereOpenGLExists) {
    browserview_testing::CapturedMessages messages;
    KivoQCefOsrView plain;
    KivoQCefOsrView software(KivoQCefOsrView::kSoftwareRender);
    EXPECT_NE(qobject_cast<KivoQCefOsrOpenGLView*>(plain.viewport()), nullptr);
    EXPECT_EQ(qobject_cast<KivoQCefOsrOpenGLView*>(software.viewport()), nullptr);
    EXPECT_FALSE(messages.contains("no OpenGL context"));
}

}  // namespace
