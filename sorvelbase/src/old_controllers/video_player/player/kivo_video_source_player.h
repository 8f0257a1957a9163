// KivoVideoSourcePlayer: the video tile. A graphics view over a scene of its
// own that paints, in its background pass, the latest frame of the attached
// source scaled by a fit mode (0 stretch, 1 aspect fit, 2 aspect fill), or,
// without a frame, an empty box, the source's background icon and an
// optional background widget. It hosts an overlay (normally a
// KivoVideoSourcePlayerSurface), feeds it at every paint and builds the
// tile's context menu from the overlay's actions.
//
// The tile never repaints on a frame: the render helper updates it every
// 83 ms when its picture changed (another frame, or other figures for the
// overlay; always while it shows no frame), and each paint pulls the
// source's latest frame. A frame is scaled once, when first painted, to its
// rectangle (one bilinear pass on this thread), and drawn unscaled from then
// on. The overlay's parts are kept as pictures (tile_overlay_cache.h) that a
// frame repaint blits; only the speaking wave and the parts holding it paint
// with every frame. Main thread only.
#pragma once

#include <optional>

#include <QColor>
#include <QGraphicsView>
#include <QPixmap>
#include <QPointer>
#include <QSharedPointer>

#include "interfaces/widgets/ikivo_video_source_player.h"

class KivoMenu;
class KivoToolButton;
class KivoVideoSourceModel;
class KivoVideoSourcePlayerPreviewPixmap;
class KivoVideoSourcePlayerSurface;

class KivoVideoSourcePlayer : public QGraphicsView, public IKivoVideoSourcePlayer {
    Q_OBJECT
    Q_INTERFACES(IKivoVideoSourcePlayer)

  public:
    enum FitMode : int { kFitModeStretch = 0, kFitModeAspectFit = 1, kFitModeAspectFill = 2 };

    KivoVideoSourcePlayer(QWidget* parent, QWidget* surface);
    ~KivoVideoSourcePlayer() override;

    QWidget* asWidget() override { return this; }
    void attach(const QSharedPointer<KivoVideoSourceModel>& source) override;
    void dettach() override;
    QSharedPointer<KivoVideoSourceModel> attachedSource() const override { return m_source; }
    bool pictureChanged() const override;
    // Shown counts as on screen until the render helper's next tick judges
    // it; hidden is off screen.
    void setOnScreen(bool onScreen) override;
    // The frame as the last paint drew it, scaled to its rectangle; null when
    // that paint showed no frame.
    const QImage& paintedFrame() const { return m_scaled.image; }

    FitMode fitMode() const { return m_fitMode; }
    void setFitMode(FitMode mode);
    void setFitMode(IKivoVideoSourcePlayer::FitMode mode) override {
        setFitMode(static_cast<FitMode>(mode));
    }
    void setSourceIconDisplayFlag(int flags) { m_iconFlags = flags; }
    void setBackgroundTransparent(bool transparent);
    void setEmptyBackgroundColor(QColor color) { m_emptyColor = color; }
    void attachBackgroundView(QWidget* view);
    QWidget* backgroundView() const { return m_backgroundView; }
    QWidget* surface() const override { return m_surface; }
    void setBackgroundViewRaise(bool raise);
    // The widget becomes the surface and the tile its parent; the previous
    // surface is neither deleted nor detached.
    void updateSurface(QWidget* surface);
    void enableRadius(bool enable) override;
    void setPreviewRadius(int radius);
    void setEnabledPixelPlus(bool enable) { m_pixelPlus = enable; }
    bool enabeldPixelPlus() const { return m_pixelPlus; }
    QRectF videoFrameRectF() const { return m_frameRect; }
    bool isRenderEnabled() const { return m_renderEnabled; }
    bool isSmallRenderZone() const { return m_small; }
    KivoMenu* contextMenu() const;
    // Unique among live tiles: the key of the source's small-zone flags.
    quint64 playerId() const { return reinterpret_cast<quintptr>(this); }

    QSize minimumSizeHint() const override { return QSize(0, 0); }

  public slots:
    void enableVideoRender(bool enable);

  signals:
    void videoFrameRectFUpdated(QRectF rect);

  private slots:
    void setSourceDisplayName(QString name);
    void onSourceBackgroundIconChanged(QString iconName);
    void onThemeChanged(bool iconColorChanged, QStringList changedItem);
    void onContextMenuRequest();
    void onMenuVideoRequested();
    void onMenuMuteRequested();
    void onMenuPermissionsRequested();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& exposed) override;

  private:
    // What a paint with a frame showed: the frame and the overlay's figures.
    struct PaintedState {
        qint64 frameKey = 0;
        bool mirrored = false;
        bool radius = false;
        float soundLevel = 0;
        bool soundAboveThreshold = false;
        int quality = 0;
        int sourceState = 0;
        QString statString;
        bool operator==(const PaintedState& other) const;
    };
    // The frame scaled to the pixels of its rectangle.
    struct ScaledFrame {
        qint64 frameKey = 0;
        bool mirrored = false;
        QSize size;
        QImage image;
    };

    KivoVideoSourcePlayerSurface* overlay() const;
    void adoptSurface(QWidget* surface);
    PaintedState stateToPaint(const QImage& frame) const;
    // `frame` (mirrored when asked) scaled to `size` x `ratio` pixels, from
    // `cache` while it holds that.
    static const QImage& scaledFrame(ScaledFrame& cache,
                                     const QImage& frame,
                                     bool mirror,
                                     QSize size,
                                     qreal ratio,
                                     Qt::AspectRatioMode aspect,
                                     Qt::TransformationMode transform);
    void updateBackgroundColor();
    void setSourceIcon(const QString& name);
    void paintWithoutFrame(QPainter* painter);
    void paintFrame(QPainter* painter, const QImage& frame);
    void updateOverlay(bool hasFrame);
    bool scaleVideoFrame(const QRectF& area, const QImage& frame);
    QRectF calcVideoFrameRect(const QRectF& area, qreal ratio) const;
    void checkRenderZoneSize(bool force, bool useFrameRect);
    void setRenderZoneFlag(bool small, bool force);
    void updatePreviewVisibility();
    void placeBackgroundView();
    void closeContextMenu();
    void triggerDeviceAction(KivoToolButton* button,
                             bool allowedByRoom,
                             bool memberDeviceOn,
                             const QString& refusal);

    bool m_renderEnabled = true;
    bool m_radius = false;
    KivoVideoSourcePlayerPreviewPixmap* m_preview = nullptr;
    QSharedPointer<KivoVideoSourceModel> m_source;
    bool m_transparent = false;
    FitMode m_fitMode = kFitModeStretch;
    bool m_primed = false;
    QRectF m_storedArea;
    QSize m_storedFrameSize = QSize(-1, -1);
    QRectF m_frameRect;
    QRectF m_iconRect;
    QColor m_emptyColor = QColor(QStringLiteral("#0c0b0f"));
    QColor m_backgroundColor;
    QPixmap m_icon;
    int m_iconFlags = 4;
    QWidget* m_backgroundView = nullptr;
    bool m_small = true;
    std::optional<bool> m_onScreen;
    QPointer<KivoMenu> m_menu;
    bool m_pixelPlus = false;
    bool m_backgroundRaised = false;
    QWidget* m_surface = nullptr;
    QList<QMetaObject::Connection> m_sourceConnections;
    bool m_paintedWithFrame = false;
    PaintedState m_painted;
    ScaledFrame m_scaled;
    ScaledFrame m_previewFrame;
};
