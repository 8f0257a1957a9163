#include "runtime/kivo_qcef_share_context.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QtDebug>

QT_BEGIN_NAMESPACE
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace KivoQCefShareContext {

namespace {
QOpenGLContext* waiting = nullptr;
}  // namespace

void defer() {
    if (QCoreApplication::instance() || qt_gl_global_share_context())
        return;
    waiting = new QOpenGLContext();
    qt_gl_set_global_share_context(waiting);
    // Windows that may hold OpenGL children pick an OpenGL visual when they
    // are made, which loads the drivers too: until the first page they are
    // plain raster windows (Qt makes one again when an OpenGL child joins).
    QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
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
