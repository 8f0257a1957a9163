/*
 * Control enters through attach() and dettach(), widget events and paints. attach() wires a source
 * to the tile and its overlay, and dettach() undoes that and clears the layout state. Each paint
 * runs drawBackground(), which pulls the current frame, picks the path with or without a frame,
 * and then passes the resulting figures and rectangle to the overlay. The shared state is
 * m_frameRect with the stored area and frame size that decide when it is recomputed, plus the
 * scaled-image caches. Size, show, hide and paint also report to the source, under playerId(),
 * whether this tile is small or on screen. Menu items are built from the overlay's actions and
 * lead back to triggering those same actions.
 */
#include "old_controllers/video_player/player/kivo_video_source_player.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QGraphicsScene>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/log/preformatted_line.h"
#include "common/widgets/kivo_render_helper.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "interfaces/services/status/it_zizizuv_azer_status_service.h"
#include "old_controllers/video_player/player/frame_scaler.h"
#include "old_controllers/video_player/player/kivo_video_source_player_preview_pixmap.h"
#include "old_controllers/video_player/player/tile_overlay_cache.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "old_controllers/video_player/source/kivo_video_source_model_p.h"
#include "old_controllers/video_player/surface/kivo_video_source_player_surface.h"
#include "old_controllers/video_player/video_room_lookups.h"
#include "platform/widget_toolkit/kivo_menu.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace {

constexpr char kTag[] = "VideoSource";
constexpr int kSmallZoneArea = 230400;  // 640 x 360

// The bytes are a temporary: constData() on the result may be used only within the same statement,
// as the log calls here do.
QByteArray utf8(const QString& text) {
    return text.toUtf8();
}

}  // namespace

// A surface given here is only adopted. It gets its geometry from the first resizeEvent(), whereas
// updateSurface() sizes and shows its widget at once.
KivoVideoSourcePlayer::KivoVideoSourcePlayer(QWidget* parent, QWidget* surface)
    : QGraphicsView(parent) {
    if (surface)
        adoptSurface(surface);
    // resizeEvent() uses scene() without a test, so the scene has to exist before any resize is
    // delivered. As a child of the tile it is deleted with it.
    setScene(new QGraphicsScene(this));
    // A tile shows its whole scene, the size of the tile: it never scrolls,
    // also where a style would give the view a frame.
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    updateBackgroundColor();
    connect(KivoThemer::instance(), &KivoThemer::themeChanged, this,
            &KivoVideoSourcePlayer::onThemeChanged);
    setProperty("render_enable", true);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    KivoAppMiscService* misc = KivoCoreService::instance()->appMiscService();
    if (misc && misc->renderHelper())
        misc->renderHelper()->addWidget(this);
    HALLA_LINE(kTag, "new player: %llu", static_cast<unsigned long long>(playerId()));
}

// dettach() comes first, while overlay, scene and preview item still exist: it resets all three
// and removes the flags that the source keeps under this tile's id.
KivoVideoSourcePlayer::~KivoVideoSourcePlayer() {
    dettach();
    if (m_surface) {
        m_surface->deleteLater();
        m_surface = nullptr;
    }
    HALLA_LINE(kTag, "delete player: %llu", static_cast<unsigned long long>(playerId()));
}

// Null when there is no surface and also when the surface is some other widget class, so callers
// test the result before using it.
KivoVideoSourcePlayerSurface* KivoVideoSourcePlayer::overlay() const {
    return qobject_cast<KivoVideoSourcePlayerSurface*>(m_surface);
}

// Null as well once a closed menu has deleted itself, since m_menu is a guarded pointer.
KivoMenu* KivoVideoSourcePlayer::contextMenu() const {
    return m_menu.data();
}

// Attaching the current source again does nothing. Attaching null always goes through dettach(),
// so it clears the tile even when no source was set. The old source is released before the new one
// is stored, because dettach() works on m_source.
void KivoVideoSourcePlayer::attach(const QSharedPointer<KivoVideoSourceModel>& source) {
    if (source == m_source && source)
        return;
    dettach();
    m_source = source;
    if (!source) {
        HALLA_LINE(kTag, "attach null source !");
        return;
    }
    HALLA_LINE(kTag, "player: %llu, source: {id: %s, name: %s}",
               static_cast<unsigned long long>(playerId()), utf8(source->id()).constData(),
               utf8(source->name()).constData());
    // The signal connected below reports only later changes, so the present state is taken over by
    // hand first.
    enableVideoRender(source->isPresented());
    // m_onScreen has no value until the first show, hide or setOnScreen() call. Until then the
    // source is told nothing, rather than a guess.
    if (m_onScreen)
        source->d_func()->setPlayerOnScreen(playerId(), *m_onScreen);
    m_sourceConnections << connect(source.data(), &KivoVideoSourceModel::presentStateChanged, this,
                                   &KivoVideoSourcePlayer::enableVideoRender);
    setSourceIcon(source->backgroundIconName());
    m_sourceConnections << connect(source->d_func(),
                                   &KivoVideoSourceModelPrivate::backgroundIconChanged_p, this,
                                   &KivoVideoSourcePlayer::onSourceBackgroundIconChanged);
    m_sourceConnections << connect(source->d_func(),
                                   &KivoVideoSourceModelPrivate::descriptionChanged_p, this,
                                   &KivoVideoSourcePlayer::setSourceDisplayName);
    // Forced, because the new source has no flag from this tile yet, even if m_small itself does
    // not change. A tile that is not visible reports nothing here; showEvent() does it later.
    checkRenderZoneSize(true, false);
    if (KivoVideoSourcePlayerSurface* surface = overlay()) {
        surface->setDisplayName(source->description());
        surface->setCloseAction(source->closeAction());
        surface->setSoundLevel(0, false);
        // dettach() leaves this connection in place, as it belongs to the overlay and not to the
        // source. Without UniqueConnection, every further attach would add another call per menu
        // request.
        connect(surface, &KivoVideoSourcePlayerSurface::contextMenuRequest, this,
                &KivoVideoSourcePlayer::onContextMenuRequest, Qt::UniqueConnection);
    }
}

// May be called repeatedly and without a source: the overlay and layout are reset and the empty
// rectangle is announced each time, while the source's own cleanup runs only if there is one.
// m_renderEnabled keeps its value.
void KivoVideoSourcePlayer::dettach() {
    if (KivoVideoSourcePlayerSurface* surface = overlay()) {
        surface->setDisplayName(QString());
        surface->setCloseAction(nullptr);
        surface->setSoundLevel(0, false);
        surface->setMicAction(nullptr);
        surface->setCameraAction(nullptr);
        surface->setPermissionAction(nullptr);
    }
    if (m_source) {
        HALLA_LINE(kTag, "player: %llu, source: {id: %s, name: %s}",
                   static_cast<unsigned long long>(playerId()), utf8(m_source->id()).constData(),
                   utf8(m_source->name()).constData());
        // The menu's items stand for the state of the source being left, so the menu must not
        // outlive the attachment.
        closeContextMenu();
        for (const QMetaObject::Connection& connection : m_sourceConnections)
            disconnect(connection);
        m_sourceConnections.clear();
        if (QAction* close = m_source->closeAction())
            disconnect(close, nullptr, this, nullptr);
        // Both entries are keyed by playerId(), which is this object's address. They have to go
        // before m_source is reset, since afterwards the tile has no way to reach them.
        m_source->d_func()->removePlayerSmallRenderZoneFlag(playerId());
        m_source->d_func()->removePlayerOnScreen(playerId());
        m_source.reset();
    }
    // Makes the next paintFrame() recompute and announce the rectangle, whatever paints without a
    // frame stored in between.
    m_primed = false;
    m_storedArea = QRectF();
    m_storedFrameSize = QSize(0, 0);
    m_frameRect = QRectF();
    m_iconRect = QRectF();
    m_icon = QPixmap();
    // Runs after m_frameRect was emptied: its height of 0 is below that of any non-empty scene, so
    // the rounded preview disappears with the source.
    updatePreviewVisibility();
    emit videoFrameRectFUpdated(m_frameRect);
}

// Only stores the switch. Rendering is read by drawBackground() and pictureChanged(), and the
// latter reports a change for as long as rendering is off.
void KivoVideoSourcePlayer::enableVideoRender(bool enable) {
    HALLA_INFO << "name:" << (m_source ? m_source->name() : QStringLiteral("null"))
               << ", enable:" << enable;
    m_renderEnabled = enable;
}

void KivoVideoSourcePlayer::setFitMode(FitMode mode) {
    if (mode == m_fitMode)
        return;
    m_fitMode = mode;
    // Emptying the stored area makes scaleVideoFrame() recompute at the next paint. Otherwise it
    // would keep the old mode's rectangle, as neither tile size nor frame size has changed.
    m_storedArea = QRectF();
    m_storedFrameSize = QSize(0, 0);
    update();
}

void KivoVideoSourcePlayer::setBackgroundTransparent(bool transparent) {
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    updateBackgroundColor();
}

void KivoVideoSourcePlayer::updateBackgroundColor() {
    m_backgroundColor = QColor(QStringLiteral("#16151a"));
    setBackgroundBrush(
        QBrush(m_transparent ? QColor(Qt::transparent) : m_backgroundColor, Qt::SolidPattern));
    // Every paint covers the whole tile with the opaque brush first: the
    // viewport's own fill before it would be a wasted pass.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, !m_transparent);
    update();
}

void KivoVideoSourcePlayer::onThemeChanged(bool, QStringList changedItem) {
    if (changedItem.contains(QString::fromLatin1(Theme::Color::kWidget8)))
        updateBackgroundColor();
}

void KivoVideoSourcePlayer::setSourceIcon(const QString& name) {
    m_icon = KivoThemer::instance()->truncateIcon(name, QIcon::Normal);
}

void KivoVideoSourcePlayer::onSourceBackgroundIconChanged(QString iconName) {
    setSourceIcon(iconName);
}

void KivoVideoSourcePlayer::setSourceDisplayName(QString name) {
    if (KivoVideoSourcePlayerSurface* surface = overlay())
        surface->setDisplayName(name);
}

// The view becomes a child of the tile and stays hidden until paintWithoutFrame() shows it;
// paintFrame() hides it again. Passing null also resets the raise flag.
void KivoVideoSourcePlayer::attachBackgroundView(QWidget* view) {
    if (view == m_backgroundView)
        return;
    m_backgroundView = view;
    if (!view) {
        m_backgroundRaised = false;
        return;
    }
    view->hide();
    view->setParent(this);
    placeBackgroundView();
    view->lower();
}

// Keeps the view's own height and leaves one pixel free on the left and right. In a 320 x 180
// tile, a view 40 high gets 318 x 40 at (1, 70).
void KivoVideoSourcePlayer::placeBackgroundView() {
    if (!m_backgroundView)
        return;
    m_backgroundView->setGeometry(QStyle::alignedRect(
        Qt::LeftToRight, Qt::AlignCenter, QSize(width() - 2, m_backgroundView->height()), rect()));
}

// Takes effect in the next paint without a frame, which is where the view is raised.
void KivoVideoSourcePlayer::setBackgroundViewRaise(bool raise) {
    if (raise == m_backgroundRaised)
        return;
    m_backgroundRaised = raise;
    update();
}

// Shared by the constructor and updateSurface(). A surface of another class has no wave button, so
// null is passed for it.
void KivoVideoSourcePlayer::adoptSurface(QWidget* surface) {
    m_surface = surface;
    surface->setParent(this);
    // A frame repaint then blits the overlay's pictures; the speaking wave,
    // which changes with nearly every frame while a member talks, paints as
    // it is.
    const KivoVideoSourcePlayerSurface* overlay = qobject_cast<KivoVideoSourcePlayerSurface*>(surface);
    TileOverlayCache::installOn(surface, overlay ? overlay->waveButton() : nullptr);
}

void KivoVideoSourcePlayer::updateSurface(QWidget* surface) {
    if (!surface)
        return;
    adoptSurface(surface);
    // Needed because resizeEvent() sizes the surface only when the tile's size changes next, and
    // setParent() leaves a widget hidden until show() is called.
    surface->setGeometry(QRect(QPoint(0, 0), size()));
    surface->show();
}

// The preview item is created on first use and then kept, so switching off merely hides it.
void KivoVideoSourcePlayer::enableRadius(bool enable) {
    m_radius = enable;
    if (!enable) {
        if (m_preview)
            m_preview->hide();
        return;
    }
    if (m_preview)
        return;
    m_preview = new KivoVideoSourcePlayerPreviewPixmap(QPixmap(), nullptr);
    m_preview->updateRect(rect());
    // The scene takes ownership of the item, so m_preview is never deleted by hand and stays valid
    // as long as the scene.
    scene()->addItem(m_preview);
    updatePreviewVisibility();
}

void KivoVideoSourcePlayer::setPreviewRadius(int radius) {
    if (!m_preview) {
        HALLA_WARN_LINE(kTag, "pixmap is nullptr");
        return;
    }
    m_preview->setRadius(radius);
}

// The rounded item is used only where the frame fills the tile's height. In a 320 x 180 tile with
// aspect fit, a 4:3 frame gives a rectangle 184.5 high and shows it; a 2:1 frame gives 164.5 and
// hides it, and paintFrame() then draws the frame itself.
void KivoVideoSourcePlayer::updatePreviewVisibility() {
    if (m_preview)
        m_preview->setVisible(m_radius && m_frameRect.height() >= sceneRect().height());
}

QRectF KivoVideoSourcePlayer::calcVideoFrameRect(const QRectF& area, qreal ratio) const {
    const qreal w = area.width();
    const qreal h = area.height();
    qreal sx = 1;
    qreal sy = 1;
    if (h > 0 && w > 0) {
        if (m_fitMode == kFitModeAspectFit) {
            if (ratio > w / h)
                sy = (w / ratio) / h;
            else
                sx = h * ratio / w;
        } else if (m_fitMode == kFitModeAspectFill) {
            if (ratio > w / h)
                sx = h * ratio / w;
            else
                sy = (w / ratio) / h;
        }
    }
    // The extra half pixel and the margin of 2 on each side make the frame overlap the tile's
    // edges. In stretch mode the rounded rectangle therefore contains the whole tile, and
    // paintFrame() can skip the background.
    const qreal frameW = w * sx + 0.5;
    const qreal frameH = h * sy + 0.5;
    return QRectF((w - frameW) / 2 - 2, (h - frameH) / 2 - 2, frameW + 4, frameH + 4);
}

// Returns true when the rectangle was recomputed. The key is rect(), not `area`, so moving the
// tile inside its parent does not count as a change.
bool KivoVideoSourcePlayer::scaleVideoFrame(const QRectF& area, const QImage& frame) {
    // Reused only for the same own rectangle and frame size: a recomputation
    // also announces the rectangle, which must not repeat on every paint.
    if (!m_storedArea.isNull() && m_storedArea == QRectF(rect()) &&
        m_storedFrameSize == frame.size())
        return false;
    // A null frame, as passed by paintWithoutFrame(), or one without height has no ratio to take,
    // so the empty box is laid out as 16:9.
    const qreal ratio = frame.isNull() || frame.height() == 0
                            ? 16.0 / 9.0
                            : static_cast<qreal>(frame.width()) / frame.height();
    m_frameRect = calcVideoFrameRect(area, ratio);
    emit videoFrameRectFUpdated(m_frameRect);
    m_storedArea = QRectF(rect());
    m_storedFrameSize = frame.size();
    updatePreviewVisibility();
    return true;
}

// Measures in logical pixels, and the limit itself still counts as small: 640 x 360 = 230400 is
// small, 641 x 360 = 230760 is not. A tile that is not visible keeps the flag it has.
void KivoVideoSourcePlayer::checkRenderZoneSize(bool force, bool useFrameRect) {
    if (!isVisible())
        return;
    const QSize zone =
        useFrameRect && m_fitMode == kFitModeAspectFit ? m_frameRect.size().toSize() : size();
    setRenderZoneFlag(zone.width() * zone.height() <= kSmallZoneArea, force);
}

// Without `force`, the source hears only of changes. m_small is updated even when no source is
// attached; attach() reports afresh for a visible tile.
void KivoVideoSourcePlayer::setRenderZoneFlag(bool small, bool force) {
    if (small == m_small && !force)
        return;
    const bool previous = m_small;
    m_small = small;
    if (!m_source)
        return;
    const qreal ratio = devicePixelRatioF();
    HALLA_LINE(kTag,
               "!!!!!! source: %s, render zone small flag from %s to %s in view: %llu, view size: "
               "(%d * %d), "
               "dpr view size: (%d * %d)",
               utf8(m_source->id()).constData(), previous ? "true" : "false",
               small ? "true" : "false", static_cast<unsigned long long>(playerId()), width(),
               height(), static_cast<int>(width() * ratio), static_cast<int>(height() * ratio));
    m_source->d_func()->addPlayerSmallRenderZoneFlag(playerId(), small);
}

// Has to compare each field that stateToPaint() fills. A field left out here could change without
// pictureChanged() noticing, and the tile would keep showing the old value.
bool KivoVideoSourcePlayer::PaintedState::operator==(const PaintedState& other) const {
    return frameKey == other.frameKey && mirrored == other.mirrored && radius == other.radius &&
           soundLevel == other.soundLevel && soundAboveThreshold == other.soundAboveThreshold &&
           quality == other.quality && sourceState == other.sourceState &&
           statString == other.statString;
}

// Requires a source; both callers make sure of it. cacheKey() stands for the frame's content, so
// frames are compared without touching their pixels.
KivoVideoSourcePlayer::PaintedState KivoVideoSourcePlayer::stateToPaint(const QImage& frame) const {
    PaintedState state;
    state.frameKey = frame.cacheKey();
    state.mirrored = m_source->isMirrorEnabled();
    state.radius = m_radius;
    state.soundLevel = m_source->currentSoundLevel();
    state.soundAboveThreshold = m_source->currentSoundLevelAboveThreshold();
    state.quality = m_source->currentQuality();
    state.sourceState = m_source->sourceState();
    state.statString = m_source->currentStatString();
    return state;
}

// Compares what a paint would show now with what the last one recorded in m_painted, and paints
// nothing itself. If the source no longer yields a frame it returns true, so that the tile can
// change over to its view without one.
bool KivoVideoSourcePlayer::pictureChanged() const {
    // Without a frame the paint is cheap and shows views and icons of its own.
    if (!m_paintedWithFrame || !m_renderEnabled || !m_source)
        return true;
    QImage frame;
    qint64 timestamp = 0;
    if (!m_source->currentFrame(frame, timestamp, true))
        return true;
    return !(stateToPaint(frame) == m_painted);
}

void KivoVideoSourcePlayer::setOnScreen(bool onScreen) {
    // An optional without a value equals neither true nor false, so the first call always gets
    // through and is passed on.
    if (m_onScreen == onScreen)
        return;
    m_onScreen = onScreen;
    if (m_source)
        m_source->d_func()->setPlayerOnScreen(playerId(), onScreen);
}

// Ignores the exposed rectangle and paints the whole tile. A frame that is available while
// rendering is off is treated like no frame.
void KivoVideoSourcePlayer::drawBackground(QPainter* painter, const QRectF&) {
    QImage frame;
    qint64 timestamp = 0;
    const bool hasFrame = m_source && m_source->currentFrame(frame, timestamp, true);
    m_paintedWithFrame = m_renderEnabled && hasFrame;
    if (!m_paintedWithFrame) {
        // Drops the last scaled image, so paintedFrame() returns a null image after a paint
        // without a frame.
        m_scaled = ScaledFrame();
        paintWithoutFrame(painter);
    } else {
        m_painted = stateToPaint(frame);
        paintFrame(painter, frame);
    }
    // Comes last because the overlay is given m_frameRect, which the paint above may just have
    // recomputed.
    updateOverlay(m_paintedWithFrame);
}

// With rendering off only the background and the empty box are painted; view, icon and small-zone
// report are skipped.
void KivoVideoSourcePlayer::paintWithoutFrame(QPainter* painter) {
    QGraphicsView::drawBackground(painter, QRectF(rect()));
    scaleVideoFrame(QRectF(geometry()), QImage());
    painter->fillRect(m_frameRect, m_emptyColor);
    if (!m_renderEnabled)
        return;
    if (m_backgroundView) {
        m_backgroundView->show();
        if (m_backgroundRaised)
            m_backgroundView->raise();
    }
    if (!m_icon.isNull()) {
        // Each bit of m_iconFlags allows the icon in one situation: 4 in the normal case or
        // without a source, 2 while the source is in its initial state, 1 in its error state. With
        // the default of 4, the last two show no icon.
        int bit = 4;
        bool draw = true;
        if (m_source) {
            if (!m_source->isPresented())
                draw = false;
            else if (m_source->sourceState() == KivoVideoSourceModel::kSourceStateInitial)
                bit = 2;
            else if (m_source->sourceState() == KivoVideoSourceModel::kSourceStateError)
                bit = 1;
        }
        if (draw && (m_iconFlags & bit)) {
            // A picture larger than the tile (one with a sentence under it)
            // is drawn smaller, whole: never cut at its edges.
            QSize size = m_icon.size() / m_icon.devicePixelRatio();
            if (size.width() > width() || size.height() > height())
                size.scale(rect().size(), Qt::KeepAspectRatio);
            m_iconRect = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, rect());
            // The source rectangle is in the pixmap's own pixels and the target in logical ones,
            // which is why m_icon.rect() is not divided by the ratio.
            painter->drawPixmap(m_iconRect, m_icon, QRectF(m_icon.rect()));
        }
    }
    // A tile showing no frame reports itself as small, whatever its size. paintFrame() checks the
    // size again once frames arrive.
    setRenderZoneFlag(true, false);
}

// Draws in one of two ways: the scene's rounded preview item shows the frame, or this method draws
// it directly. Each way empties the other's cache, so just one scaled copy is kept.
void KivoVideoSourcePlayer::paintFrame(QPainter* painter, const QImage& frame) {
    const bool mirror = m_source->isMirrorEnabled();
    if (m_backgroundView)
        m_backgroundView->hide();
    if (!m_primed) {
        m_storedArea = QRectF();
        m_storedFrameSize = QSize(0, 0);
        m_primed = true;
    }
    // Has to run before the preview test below, because a recomputation also updates the preview's
    // visibility.
    const bool recomputed = scaleVideoFrame(QRectF(geometry()), frame);
    checkRenderZoneSize(false, recomputed);
    // The bars beside a fitted frame and the corners of a rounded one show
    // the background.
    if (m_radius && m_preview && m_preview->isVisible()) {
        QGraphicsView::drawBackground(painter, QRectF(rect()));
        m_scaled = ScaledFrame();
        // Read before scaledFrame() overwrites the cache. Comparing the keys afterwards means that
        // the conversion to a pixmap happens only for a new image, not on every paint.
        const qint64 shownKey = m_previewFrame.image.cacheKey();
        const QImage& shown =
            scaledFrame(m_previewFrame, frame, mirror, m_frameRect.size().toSize(), 1.0,
                        Qt::KeepAspectRatio, Qt::FastTransformation);
        if (shown.cacheKey() != shownKey)
            m_preview->setPixmap(QPixmap::fromImage(shown));
        return;
    }
    m_previewFrame = ScaledFrame();
    const QRect target = m_frameRect.toRect();
    // The background is skipped when the frame covers the tile completely. Otherwise it has to be
    // painted, since the viewport is marked opaque and is not cleared beforehand.
    if (!target.contains(rect()))
        QGraphicsView::drawBackground(painter, QRectF(rect()));
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // The image carries the device's pixel ratio and exactly the target's pixels, so placing it at
    // the top left corner needs no further scaling.
    painter->drawImage(target.topLeft(),
                       scaledFrame(m_scaled, frame, mirror, target.size(), ratio,
                                   Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// The returned reference points into `cache` and is good only until that cache is filled or
// emptied again.
const QImage& KivoVideoSourcePlayer::scaledFrame(ScaledFrame& cache,
                                                 const QImage& frame,
                                                 bool mirror,
                                                 QSize size,
                                                 qreal ratio,
                                                 Qt::AspectRatioMode aspect,
                                                 Qt::TransformationMode transform) {
    // The cache key is the requested pixel size, not the size of the result, which can be smaller
    // with KeepAspectRatio. For example, 324 x 184 at ratio 1.5 asks for 486 x 276.
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    // The null test matters for an emptied cache: its frame key of 0 must not pass as a hit for a
    // null frame.
    if (cache.frameKey == frame.cacheKey() && cache.mirrored == mirror && cache.size == pixels &&
        !cache.image.isNull())
        return cache.image;
    // Painted as it is: without alpha, or premultiplied where it has some.
    const bool alpha = frame.hasAlphaChannel();
    const QImage::Format format = alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    QImage shown;
    // An empty target leaves nothing to scale to, so the frame keeps its own size, as it does when
    // the sizes already match.
    if (pixels.isEmpty() || pixels == frame.size()) {
        shown = mirror ? frame.mirrored(true, false) : frame;
        if (shown.format() != format)
            shown = std::move(shown).convertToFormat(format);
    } else {
        // The old image is handed over by move, so cache.image must not be read until the cache is
        // assigned again below.
        shown = frame_scaler::scaled(frame, frame.size().scaled(pixels, aspect), mirror, transform,
                                     std::move(cache.image));
    }
    shown.setDevicePixelRatio(ratio);
    cache = ScaledFrame{frame.cacheKey(), mirror, pixels, std::move(shown)};
    return cache.image;
}

// Does nothing without a source or with a surface of another class.
void KivoVideoSourcePlayer::updateOverlay(bool hasFrame) {
    KivoVideoSourcePlayerSurface* surface = overlay();
    if (!m_source || !surface)
        return;
    surface->videoFrameRenderring(hasFrame);
    surface->setSourceIsError(m_source->sourceState() == KivoVideoSourceModel::kSourceStateError);
    // The cast cuts off the fraction: levels 3.2 and 3.7 both reach the overlay as 3, although
    // PaintedState counts them as different.
    surface->setSoundLevel(static_cast<int>(m_source->currentSoundLevel()),
                           m_source->currentSoundLevelAboveThreshold());
    surface->updateStat(m_source->currentQuality(), m_source->currentStatString());
    surface->updateVideoFrameRect(m_fitMode == kFitModeAspectFit ? m_frameRect
                                                                 : QRectF(geometry()));
    surface->updateNetworkTipGeometry();
    surface->updateUserInfoViewGeometry();
    surface->updateUserSubInfoViewGeometry();
    surface->updateOperationViewGeometry();
}

// The pointer is cleared at once because the menu, set to delete itself on close, goes away only
// later through the event loop.
void KivoVideoSourcePlayer::closeContextMenu() {
    if (!m_menu)
        return;
    m_menu->hide();
    m_menu->close();
    m_menu = nullptr;
}

// Builds a new menu for every request, so its texts and check states are those of this moment. An
// entry appears only if its action has the "add_to_menu" property set.
void KivoVideoSourcePlayer::onContextMenuRequest() {
    KivoVideoSourcePlayerSurface* surface = overlay();
    if (!m_source || !surface)
        return;
    closeContextMenu();
    auto* menu = new KivoMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setFixedWidth(140);
    m_menu = menu;
    bool added = false;
    struct DeviceEntry {
        KivoToolButton* button;
        const QString& offText;
        const QString& onText;
        void (KivoVideoSourcePlayer::*handler)();
    };
    for (const DeviceEntry& entry :
         {DeviceEntry{surface->cameraButton(), KivoWordings::m_close_camera,
                      KivoWordings::m_conference_advanced_camera_on,
                      &KivoVideoSourcePlayer::onMenuVideoRequested},
          DeviceEntry{surface->micButton(), KivoWordings::m_close_microphone,
                      KivoWordings::m_conference_advanced_mic_on,
                      &KivoVideoSourcePlayer::onMenuMuteRequested}}) {
        QAction* action = entry.button ? entry.button->attachedAction() : nullptr;
        if (!action || !action->property("add_to_menu").toBool())
            continue;
        auto* item = new QAction(action->isChecked() ? entry.offText : entry.onText, menu);
        connect(item, &QAction::triggered, this, entry.handler);
        // Records the state that the item's text was chosen for. The handler aims for the opposite
        // of this value, not of the state at the time of the click.
        item->setProperty("menu_checked", action->isChecked());
        if (entry.button->isMaskEnabled())
            item->setEnabled(false);
        // "allow_use" is tested for validity first, because a missing property would also read as
        // false and hide the entry.
        if (action->property("isSelf").toBool() && action->property("allow_use").isValid() &&
            !action->property("allow_use").toBool()) {
            item->setEnabled(false);
            item->setVisible(false);
        }
        menu->addAction(item);
        added = true;
    }
    QAction* permission = surface->permissonAction();
    if (permission && permission->property("add_to_menu").toBool()) {
        if (added)
            menu->addSeparator();
        auto* item =
            new QAction(permission->isChecked() ? KivoWordings::m_sharing_permissions_disable
                                                : KivoWordings::m_sharing_permissions_enable,
                        menu);
        item->setProperty("menu_checked", permission->isChecked());
        connect(item, &QAction::triggered, this,
                &KivoVideoSourcePlayer::onMenuPermissionsRequested);
        menu->addAction(item);
        added = true;
    }
    if (!added) {
        // The menu was never shown, so no close event would delete it; it is deleted directly.
        m_menu = nullptr;
        delete menu;
        return;
    }
    // popup() returns at once, so the menu lives on after this method, held by m_menu and deleted
    // when it closes.
    menu->popup(QCursor::pos());
}

// Refuses only an attendee whose device is off in a room that does not allow it. An attendee whose
// device is on gets past the check and can still switch it off.
void KivoVideoSourcePlayer::triggerDeviceAction(KivoToolButton* button,
                                                bool allowedByRoom,
                                                bool memberDeviceOn,
                                                const QString& refusal) {
    const TMemberModelSharedPointer self = video_room::currentMember();
    if (!self) {
        HALLA_LINE(kTag, "no member-list service or current member");
        return;
    }
    if (self->role() == kMemberRoleAttendee && !allowedByRoom && !memberDeviceOn) {
        if (ITTooltipUIMgr* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
            tooltips->showToolTipForAllMainWindow(refusal, false);
        return;
    }
    if (!button)
        return;
    // sender() is the clicked menu item, as this runs inside the slot that the item called;
    // without a sender the wish is "on". If the item was built while the device was on, wanted is
    // false. Should the device have gone off in the meantime, isChecked() already equals wanted
    // and nothing is triggered, so a late click does not switch it on again.
    const bool wanted = sender() ? !sender()->property("menu_checked").toBool() : true;
    QAction* action = button->attachedAction();
    if (!action)
        return;
    HALLA_INFO << "ENTRY";
    if (action->isChecked() != wanted)
        action->trigger();
}

void KivoVideoSourcePlayer::onMenuVideoRequested() {
    KivoVideoSourcePlayerSurface* surface = overlay();
    if (!surface)
        return;
    // Rooms without the meeting-room status service (types 2 and 5) leave the
    // decision to the server.
    auto* rules = context_helper::servicesInstance<ITZizizuvAzerStatusService>();
    const TMemberModelSharedPointer self = video_room::currentMember();
    triggerDeviceAction(surface->cameraButton(), !rules || rules->isAllowControlCamera(),
                        self && self->cameraEnabled(),
                        KivoWordings::m_all_attendee_not_allow_camera_on_by_host);
}

void KivoVideoSourcePlayer::onMenuMuteRequested() {
    KivoVideoSourcePlayerSurface* surface = overlay();
    if (!surface)
        return;
    auto* rules = context_helper::servicesInstance<ITZizizuvAzerStatusService>();
    const TMemberModelSharedPointer self = video_room::currentMember();
    triggerDeviceAction(surface->micButton(), !rules || rules->isAllowControlMicrophone(),
                        self && self->microphoneEnabled(),
                        KivoWordings::m_all_attendee_not_allow_mic_on_by_host);
}

// Follows the same rule as the device entries, aiming for the opposite of the recorded state, but
// asks neither the member's role nor the room.
void KivoVideoSourcePlayer::onMenuPermissionsRequested() {
    KivoVideoSourcePlayerSurface* surface = overlay();
    QAction* permission = surface ? surface->permissonAction() : nullptr;
    if (!permission)
        return;
    HALLA_INFO << "ENTRY";
    const bool wanted = sender() ? !sender()->property("menu_checked").toBool() : true;
    if (permission->isChecked() != wanted)
        permission->trigger();
}

void KivoVideoSourcePlayer::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    const QRect own(QPoint(0, 0), size());
    // The scene rectangle equals the widget's, so scene coordinates are tile coordinates and the
    // paint code can use rect() and m_frameRect directly.
    scene()->setSceneRect(own);
    if (m_preview)
        m_preview->updateRect(own);
    if (m_surface)
        m_surface->setGeometry(own);
    placeBackgroundView();
    update();
    // Uses the tile's size, since m_frameRect still belongs to the old size until the next paint.
    checkRenderZoneSize(true, false);
}

// Closing releases the source even if the tile object lives on; it then needs a new attach() to
// show anything.
void KivoVideoSourcePlayer::closeEvent(QCloseEvent* event) {
    QGraphicsView::closeEvent(event);
    dettach();
}

void KivoVideoSourcePlayer::showEvent(QShowEvent* event) {
    QGraphicsView::showEvent(event);
    setOnScreen(true);
    checkRenderZoneSize(true, false);
}

void KivoVideoSourcePlayer::hideEvent(QHideEvent* event) {
    QGraphicsView::hideEvent(event);
    setOnScreen(false);
    // Set directly and not through checkRenderZoneSize(), which does nothing for a tile that is
    // not visible. The source thus counts a hidden tile as small.
    setRenderZoneFlag(true, true);
}

// The view handles the event first and the tile then ignores it, so that Qt passes it on to the
// parent widget. The order matters, since the base handler may accept the event. The other mouse
// handlers below do the same.
void KivoVideoSourcePlayer::mousePressEvent(QMouseEvent* event) {
    QGraphicsView::mousePressEvent(event);
    event->ignore();
}

void KivoVideoSourcePlayer::mouseReleaseEvent(QMouseEvent* event) {
    QGraphicsView::mouseReleaseEvent(event);
    event->ignore();
}

void KivoVideoSourcePlayer::mouseDoubleClickEvent(QMouseEvent* event) {
    QGraphicsView::mouseDoubleClickEvent(event);
    event->ignore();
}

void KivoVideoSourcePlayer::mouseMoveEvent(QMouseEvent* event) {
    QGraphicsView::mouseMoveEvent(event);
    event->ignore();
}
