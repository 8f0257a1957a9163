#include "common/widgets/kivo_render_helper.h"

#include <QAbstractScrollArea>
#include <QGraphicsProxyWidget>
#include <QWindow>

#include "common/log/preformatted_line.h"
#include "interfaces/widgets/ikivo_video_source_player.h"

namespace {

constexpr char kTag[] = "RenderHelper";

KivoRenderHelper::ClassNames& classNames() {
    static KivoRenderHelper::ClassNames names;
    return names;
}

QByteArray utf8(const QString& text) {
    return text.toUtf8();
}

// Whether Qt would paint none of a visible widget: its window is not exposed
// (minimised, unmapped), or its parents clip all of it or opaque widgets
// cover it. A graphics view paints through its viewport. Widgets shown
// through a graphics proxy are judged by their scene, not here.
bool paintsNothing(QWidget* widget) {
    QWidget* window = widget->window();
    if (window->graphicsProxyWidget())
        return false;
    if (const QWindow* handle = window->windowHandle(); handle && !handle->isExposed())
        return true;
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    return (area ? area->viewport() : widget)->visibleRegion().isEmpty();
}

}  // namespace

KivoRenderHelper::KivoRenderHelper(QObject*) : QObject(nullptr) {
    connect(&m_timer, &QTimer::timeout, this, &KivoRenderHelper::renderTimeout);
}

KivoRenderHelper::~KivoRenderHelper() {
    m_timer.stop();
    m_widgets.clear();
}

void KivoRenderHelper::setClassNames(const ClassNames& names) {
    classNames() = names;
}

void KivoRenderHelper::setFPS(int fps) {
    HALLA_LINE(kTag, "fps request:%d", fps);
    if (fps <= 10 || fps > 30)
        fps = 15;
    if (fps != m_fps && m_timer.isActive()) {
        m_timer.stop();
        m_timer.setInterval(1000 / fps);
        m_timer.start();
    }
    m_fps = fps;
    HALLA_LINE(kTag, "fps set:%d", fps);
}

void KivoRenderHelper::addWidget(QObject* object) {
    if (object == nullptr)
        return;
    if (auto* widget = qobject_cast<QWidget*>(object)) {
        if (m_widgets.contains(widget))
            return;
        HALLA_LINE(kTag, "add widget: %p, %s", static_cast<void*>(widget),
                   utf8(widget->objectName()).constData());
        m_widgets.append(widget);
    } else if (auto* scene = qobject_cast<QGraphicsScene*>(object)) {
        if (m_scenes.contains(scene))
            return;
        HALLA_LINE(kTag, "add scene: %p, %s", static_cast<void*>(scene),
                   utf8(scene->objectName()).constData());
        m_scenes.append(scene);
    }
    if (!m_timer.isActive()) {
        m_timer.setInterval(m_fps <= 0 ? 66 : 1000 / m_fps);
        m_timer.start();
    }
}

void KivoRenderHelper::renderTimeout() {
    for (int i = 0; i < m_scenes.size();) {
        if (m_scenes.at(i).isNull()) {
            m_scenes.removeAt(i);
            continue;
        }
        m_scenes.at(i)->update();
        ++i;
    }
    for (int i = 0; i < m_widgets.size();) {
        QWidget* widget = m_widgets.at(i);
        if (widget == nullptr) {
            m_widgets.removeAt(i);
            continue;
        }
        const bool onScreen = widget->isVisible() && !paintsNothing(widget);
        if (auto* tile = qobject_cast<IKivoVideoSourcePlayer*>(widget))
            tile->setOnScreen(onScreen);
        if (onScreen && widget->property("render_enable").toBool())
            renderWidget(widget);
        ++i;
    }
    // Nothing left to repaint: no reason to keep waking the main thread.
    if (m_widgets.isEmpty() && m_scenes.isEmpty())
        m_timer.stop();
}

void KivoRenderHelper::renderWidget(QWidget* widget) {
    // A tile that would paint the same picture again is left alone.
    if (auto* tile = qobject_cast<IKivoVideoSourcePlayer*>(widget)) {
        if (!tile->pictureChanged())
            return;
    }
    const ClassNames& names = classNames();
    QWidget* parent = widget->parentWidget();
    if (parent != nullptr && parent->inherits(names.sharingMediaWindow.constData())) {
        QGraphicsProxyWidget* proxy = parent->graphicsProxyWidget();
        if (proxy != nullptr && proxy->scene() != nullptr) {
            proxy->scene()->update(QRectF(parent->geometry()));
            return;
        }
    }
    // Deferred, also for a tile in a seat cell: Qt then paints every changed
    // tile of the tick in one pass with one flush, and only the tile, whose
    // opaque viewport covers the cell. A scroll area (the tile is a graphics
    // view) is covered by that viewport: updating the area alone repaints
    // nothing.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
        area->viewport()->update();
        return;
    }
    widget->update();
}
