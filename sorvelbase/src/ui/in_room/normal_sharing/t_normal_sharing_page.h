// TNormalSharingPage: the sharing area of the room window. A strip of video
// seats across the top, the largest 16:9 content area centred below it (a
// stack of content pages), a close-current-share button at the top right
// (left of the canvas tool bar where the bar stands under it),
// and the picture-in-picture window and canvas tool bar floating over the
// content, each keeping its relative place when the page is resized; in
// large classes two waiting views laid over the strip and the content. An
// open panel over the room's right narrows all of it to the width left of
// the panel.
// Attached views become children of the page or its container and are
// owned by them, except a detached strip, which goes back to its manager
// parentless. Main thread only.
#pragma once

#include <optional>

#include <QFrame>
#include <QPointF>
#include <QPointer>

class QStackedLayout;
class KivoToolButton;

namespace sorvel {
namespace inroom {
namespace ui {

class TNormalSharingPage : public QFrame {
    Q_OBJECT

  public:
    enum ViewIndex : int {
        kViewCourseware = 0,
        kViewMedia = 1,
        kViewScreen = 2,
        kViewGuide = 3,
        kViewAuxiliaryCamera = 4,
    };

    explicit TNormalSharingPage(QWidget* parent = nullptr);
    ~TNormalSharingPage() override;

    // Null detaches the held strip (parentless again when the page was its
    // parent).
    void attachVideoSeatsView(QWidget* view);
    void showVideoSeatsView(bool show);
    // Content pages; null is ignored.
    void attachCoursewareView(QWidget* view);
    void attachMediaView(QWidget* view);
    void attachScreenView(QWidget* view);
    void attachGuideView(QWidget* view);
    void attachAuxiliaryCamera(QWidget* view);
    // The picture-in-picture window (a KivoWindow reports its drags).
    void attachEmbedVideoView(QWidget* view);
    void attachTooBarView(QWidget* view);
    // Plug-in views place themselves inside the container.
    void addPluginView(QWidget* view);
    void attachSharingWaitingView(QWidget* view);
    void attachSeatsWaitingView(QWidget* view);
    // Stacking order of the floating items, then the geometry.
    void resetLayout();

    QWidget* getCoursewareView() const;
    QWidget* getGuidView() const;
    QWidget* getVideoSeatsView() const { return m_videoSeatsView; }
    QWidget* getToolBarView() const { return m_toolBarView; }
    QWidget* getEmbedVideoView() const { return m_embedVideoView; }
    QWidget* getSharingWaitingView() const { return m_sharingWaitingView; }
    QWidget* getSeatsWaitingView() const { return m_seatsWaitingView; }
    QWidget* container() const { return m_container; }
    QWidget* closeButtonContainer() const { return m_closeContainer; }
    KivoToolButton* closeButton() const { return m_closeButton; }
    int currentViewIndex() const;
    QWidget* getValidSharingView() const { return m_validSharingView; }
    // In the container's coordinates.
    QRect getValidSharingGeometry() const;

    // An index the stack does not hold changes nothing.
    void switchShowViewIndex(ViewIndex index);
    // The style sheet selects on the "source_type" property.
    void updateCurrentBackground(const QString& name);
    void setVisibleCloseCurrentSharing(bool visible);

    // The largest 16:9 rectangle centred in a `width` × `height` area.
    static QRect displayGeometry(int width, int height);

  signals:
    void endCurrentSharingRequest();
    void guidePageShow();
    void mouseClicked(QPoint pos);
    void effectiveGeometryChanged(QSize pageSize, QRect area);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void insertPage(int index, QWidget* view);
    bool stripCounts() const;
    int stripHeight(int pageHeight) const;
    void onPanelsMoved();
    // Whether the width an open panel takes changed.
    bool takePanelCover();
    void updateGeometry();
    void placeCloseButton();
    void updateEmbedVideoViewGeometry();
    void onEmbedVideoDragged();
    // `y`, or higher where the tool bar's foot would come nearer the
    // container's bottom than its margin (never above the top).
    int liftedAboveTheBottom(int y, int containerHeight) const;
    void keepToolBarsFootInside();
    void initCanvasToolBarGeometry();
    void updateCanvasToolBarGeometry();
    void updateCanvasToolBarPosRatio(const QSize& oldSize);

    QWidget* m_container = nullptr;
    QWidget* m_validSharingView = nullptr;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_closeContainer = nullptr;
    KivoToolButton* m_closeButton = nullptr;
    QPointer<QWidget> m_embedVideoView;
    QPointer<QWidget> m_toolBarView;
    QPointer<QWidget> m_videoSeatsView;
    QPointer<QWidget> m_sharingWaitingView;
    QPointer<QWidget> m_seatsWaitingView;
    // None until first placed.
    std::optional<QPointF> m_embedVideoRatio;
    // (-1, -1) until first placed.
    QPointF m_toolBarRatio{-1, -1};
    // The width at the page's right that an open panel over the room takes.
    int m_panelCover = 0;
};

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
