/*
 * Shows browser frames through one OpenGL texture stretched over the widget. Frame and popup
 * updates write into that texture and schedule a repaint, and paintGL() draws from the texture
 * alone. textureSize_ holds the size of the last frame uploaded; (-1, -1) makes the next frame go
 * up whole instead of by its dirty rectangles. Frame, popup and target rectangles are in frame
 * pixels, while repaints use widget coordinates, so toWidget() converts between them.
 */
#include "view/kivo_qcef_osr_opengl_view.h"

#include <QImage>
#include <QSurfaceFormat>
#include <QtDebug>

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif
#ifndef GL_UNSIGNED_INT_8_8_8_8_REV
#define GL_UNSIGNED_INT_8_8_8_8_REV 0x8367
#endif

using KivoQCefViewport::toWidget;

KivoQCefOsrOpenGLView::KivoQCefOsrOpenGLView(QWidget* parent)
    : QOpenGLWidget(parent, Qt::WindowFlags()) {
    // The format must be set before the widget's context is made. paintGL() draws with client
    // arrays and quads, which a core profile lacks, so only version 1.1 is asked for.
    QSurfaceFormat surface = format();
    surface.setAlphaBufferSize(8);
    surface.setVersion(1, 1);
    setFormat(surface);
}

KivoQCefOsrOpenGLView::~KivoQCefOsrOpenGLView() {
    // A texture can be deleted only with its context current, and the base class destructor takes
    // the context away, so it happens here. With no context there is nothing to delete.
    if (texture_ != 0 && context()) {
        makeCurrent();
        glDeleteTextures(1, &texture_);
        doneCurrent();
    }
}

// Needs a current context. glGetError() also clears the error it returns, so a warning belongs to
// the calls made since the previous check.
void KivoQCefOsrOpenGLView::checkError() {
    const GLenum error = glGetError();
    if (error != 0)
        qWarning() << "glGetError returned " << error;
}

// A frame for a hidden view is simply dropped. One that comes when the view is shown but has no
// texture yet is noted in updatePending_, and initializeGL() then emits forceUpdate() to ask for
// another.
bool KivoQCefOsrOpenGLView::checkIsValid() {
    if (isHidden())
        return false;
    if (initialized_)
        return true;
    updatePending_ = true;
    return false;
}

void KivoQCefOsrOpenGLView::initializeGL() {
    // Must come first: it resolves the OpenGL functions for the current context.
    initializeOpenGLFunctions();
    glClearColor(0, 0, 0, 0);
    checkError();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    checkError();
    glGenTextures(1, &texture_);
    checkError();
    if (texture_ == 0)
        qWarning() << "create texture error!!";
    glBindTexture(GL_TEXTURE_2D, texture_);
    checkError();
    // The default minifying filter expects mipmaps. None are uploaded, so without this line the
    // texture would be incomplete and would not be drawn.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    checkError();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    checkError();
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    checkError();
    // Gives paintGL() defined, transparent pixels to draw until the first frame replaces them.
    QImage blank(400, 400, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, blank.width(), blank.height(), 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, blank.constBits());
    checkError();
    initialized_ = true;
    if (updatePending_) {
        updatePending_ = false;
        emit forceUpdate();
    }
}

void KivoQCefOsrOpenGLView::paintGL() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    checkError();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture_);
    checkError();
    // (s, t, x, y, z): the texture's first row at the top of the widget.
    static const GLfloat vertices[] = {0, 1, -1, -1, 0, 1, 1, 1,  -1, 0,
                                       1, 0, 1,  1,  0, 0, 0, -1, 1,  0};
    // Each vertex is two texture floats and three position floats, tightly packed, so the 20
    // floats make four corners, from bottom left counter-clockwise. No matrix is set here, so
    // positions from -1 to 1 span the whole viewport.
    glInterleavedArrays(GL_T2F_V3F, 0, vertices);
    checkError();
    glDrawArrays(GL_QUADS, 0, 4);
    checkError();
    glDisable(GL_TEXTURE_2D);
}

void KivoQCefOsrOpenGLView::resizeGL(int w, int h) {
    QOpenGLWidget::resizeGL(w, h);
}

void KivoQCefOsrOpenGLView::showEvent(QShowEvent* event) {
    QOpenGLWidget::showEvent(event);
    // Frames that came while the view was hidden were dropped, so the texture may be out of date
    // outside the next dirty rectangles. Resetting the size makes that frame go up whole.
    textureSize_ = QSize(-1, -1);
}

void KivoQCefOsrOpenGLView::hideEvent(QHideEvent* event) {
    QOpenGLWidget::hideEvent(event);
    textureSize_ = QSize(-1, -1);
}

// Hides QWidget::repaint() and only schedules the paint, so frames that arrive close together can
// share one.
void KivoQCefOsrOpenGLView::repaint(const QRect& rect) {
    lastRepaintRect_ = rect;
    update(rect);
}

void KivoQCefOsrOpenGLView::onCefViewPaintUpdate(const QImage& frame,
                                                 const QVector<QRect>& dirtyRects) {
    if (!checkIsValid() || frame.isNull())
        return;
    const qreal dpr = devicePixelRatioF();
    // Frames arrive outside paintGL(), where Qt has not made the context current.
    makeCurrent();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, texture_);
    checkError();
    const QSize oldSize = textureSize_;
    textureSize_ = frame.size();
    // The upload takes 32-bit pixels in rows exactly frame.width() long, so the frame must have no
    // padding between rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, frame.width());
    checkError();
    QRect region;
    if (oldSize == frame.size()) {
        for (const QRect& r : dirtyRects) {
            // A rectangle reaching past the frame would make OpenGL read beyond its pixels. In a
            // frame 800 wide, one at x 790 and 20 wide is cut to 10.
            const QRect clipped = r & frame.rect();
            if (clipped.isEmpty())
                continue;
            // The skips find the rectangle inside the full frame: for (10, 20) in a frame 800
            // wide, reading starts at pixel 20 * 800 + 10 = 16010 and moves on 800 pixels per row.
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, clipped.x());
            glPixelStorei(GL_UNPACK_SKIP_ROWS, clipped.y());
            glTexSubImage2D(GL_TEXTURE_2D, 0, clipped.x(), clipped.y(), clipped.width(),
                            clipped.height(), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                            frame.constBits());
            checkError();
            // Uniting QRects gives their bounding rectangle, so two distant changes repaint the
            // area between them too.
            region |= toWidget(clipped, dpr);
        }
    } else {
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, frame.width(), frame.height(), 0, GL_BGRA,
                     GL_UNSIGNED_INT_8_8_8_8_REV, frame.constBits());
        checkError();
        region = rect();
    }
    // These settings stay in the context, so they are put back to 0 for uploads that do not set
    // them.
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glDisable(GL_TEXTURE_2D);
    doneCurrent();
    repaint(region);
}

void KivoQCefOsrOpenGLView::onCefPopupPaintUpdate(const QImage& popup,
                                                  int skipPixels,
                                                  int skipRows,
                                                  const QRect& target) {
    if (!checkIsValid() || popup.isNull() || target.isEmpty())
        return;
    // The upload reads target-sized rows out of the popup and writes them into
    // the view's texture: both must hold them.
    if (skipPixels < 0 || skipRows < 0 || skipPixels + target.width() > popup.width() ||
        skipRows + target.height() > popup.height() ||
        !QRect(QPoint(0, 0), textureSize_).contains(target)) {
        // For example, a popup 100 pixels wide with skipPixels 10 has 90 left, so a target 95 wide
        // is dropped.
        qWarning() << "popup frame outside the view dropped" << target;
        return;
    }
    makeCurrent();
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, popup.width());
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, skipPixels);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, skipRows);
    // Overwrites the view's own pixels in the texture; they return only when a later frame uploads
    // that area.
    glTexSubImage2D(GL_TEXTURE_2D, 0, target.x(), target.y(), target.width(), target.height(),
                    GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, popup.constBits());
    checkError();
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glDisable(GL_TEXTURE_2D);
    doneCurrent();
    // At a ratio of 1.5 a target edge at 10 lies at 6.67 in widget coordinates; the extra unit on
    // each side keeps such edges inside the repaint.
    repaint(toWidget(target, devicePixelRatioF()).adjusted(-1, -1, 1, 1));
}

void KivoQCefOsrOpenGLView::onInputMetodRectChanged(const QRect& rect) {
    // Stored before the announcement, because inputMethodQuery() answers from it.
    imeRect_ = rect;
    KivoQCefViewport::announceCaret();
}

QVariant KivoQCefOsrOpenGLView::inputMethodQuery(Qt::InputMethodQuery query) const {
    const QVariant caret = KivoQCefViewport::caretQuery(query, imeRect_);
    // An invalid value means the caret has no answer to this query, and the base class gives its
    // own.
    return caret.isValid() ? caret : QOpenGLWidget::inputMethodQuery(query);
}
