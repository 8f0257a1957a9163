#include "runtime/kivo_qcef_share_context.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QWidget>
#include <QtDebug>

QT_BEGIN_NAMESPACE
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace KivoQCefShareContext {

namespace {

QOpenGLContext* waiting = nullptr;

// Lets every window after the first (the start-up's own) pick an OpenGL
// visual again: Qt does not remake a raster window for an OpenGL child.
class FirstWindowWatch : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets, false);
            QCoreApplication::instance()->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

void watchFirstWindow() {
    QCoreApplication::instance()->installEventFilter(
        new FirstWindowWatch(QCoreApplication::instance()));
}

}  // namespace

void defer() {
    if (QCoreApplication::instance() || qt_gl_global_share_context())
        return;
    waiting = new QOpenGLContext();
    qt_gl_set_global_share_context(waiting);
    // Windows that may hold OpenGL children pick an OpenGL visual when they
    // are made, which loads the drivers too: the first window (the login
    // window, which holds none) is a plain raster one.
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
    qAddPreRoutine(watchFirstWindow);
}

void make() {
    if (!waiting || waiting->isValid())
        return;
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets, false);
    // Made before the application, it has no screen yet.
    waiting->setScreen(QGuiApplication::primaryScreen());
    waiting->setFormat(QSurfaceFormat::defaultFormat());
    if (!waiting->create())
        qWarning() << "the pages' shared OpenGL context cannot be made";
}

bool deferred() {
    return waiting && !waiting->isValid();
}

}  // namespace KivoQCefShareContext
