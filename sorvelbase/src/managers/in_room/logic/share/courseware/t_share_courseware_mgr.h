// TShareCoursewareMgr: the room's whiteboard and document shares. It starts
// them after the share right and the room's limits, closes one after the
// user confirms, binds the sharing area's whiteboard view model to the
// current one's whiteboard (its sync ID translated to the library's ID) and
// applies the share's zoom, offsets, canvas state and spreadsheet sheet
// again whenever a whiteboard has loaded. A sheet chosen locally goes to the
// room (set-state request); one that arrives from the room switches the
// view. Zoom and drawing-tool settings live as long as the manager.
// Owns the open-count handler and feeds it the gateway's open reports.
//
// Connects on a successful enter-room; the view model's signals are
// connected when it first exists (then or at update). Main thread.
#pragma once

#include <memory>

#include <QObject>

#include "interfaces/managers/it_share_courseware_mgr.h"

class TInRoomEventCapture;

namespace sorvel {
namespace inroom {
namespace mgr {

class TShareCoursewareMgrPrivate;
class TShareCoursewareOpenSyncHandler;

class TShareCoursewareMgr : public QObject, public ITShareCoursewareMgr {
    Q_OBJECT
    Q_INTERFACES(ITShareCoursewareMgr)

  public:
    Q_INVOKABLE explicit TShareCoursewareMgr(QObject* parent = nullptr);
    ~TShareCoursewareMgr() override;

    void updateScene(QGraphicsScene* scene) override;
    void updateViewGeometry(const QRectF& rect) override;
    void hide() override;
    bool shareFile(const TFileInfo& fileInfo) override;
    bool shareWhiteboard() override;
    bool shareUniqueWhiteboard() override;
    bool closeSharingModel(TShareModelSharedPointer model) override;
    bool update(TShareModelSharedPointer model) override;
    void setWatermark(const QString& text) override;
    void setScaleFactor(double factor) override;
    void setScaleXOffset(double offset) override;
    void setScaleYOffset(double offset) override;
    double scaleFactor() const override;
    int getCurrentPage() const override;
    int getPageCount() const override;
    bool flipPage(unsigned page) override;
    int getWhiteboardFileType() const override;
    bool previousPage() override;
    bool previousStep() override;
    bool nextPage() override;
    bool nextStep() override;
    bool switchExcelSheet(const QString& sheet) override;
    void enableCanvas(bool enable) override;
    bool isCanvasEnabled() const override;
    void undoCanvas() override;
    void redoCanvas() override;
    void clearCanvas() override;
    void setCanvasToolType(ToolType tool) override;
    ToolType canvasToolType() const override;
    void setCanvasToolColor(ToolType tool, const QColor& color) override;
    void setCanvasToolSize(ToolType tool, unsigned size) override;
    unsigned canvasTextSize() const override;
    void setCanVasTextBold(bool bold) override;
    void setCanvasTextItalic(bool italic) override;
    bool isWhiteboardSharing() const override;

    // For tests: the share being shown and the open-count handler.
    TShareModelSharedPointer currentShare() const;
    TShareCoursewareOpenSyncHandler* openSyncHandler() const;

  signals:
    void currentShareModelChanged(TShareModelSharedPointer shareModel, int currentPage,
                                  int pageCount);
    void currentPageChanged(int currentPage);
    // Declared for the toolbars; the room's sheet reaches them otherwise.
    void currentSheetChanged(QString sheet);
    void scaleChanged(qreal factor);

  private:
    friend class TShareCoursewareMgrPrivate;
    std::unique_ptr<TShareCoursewareMgrPrivate> d;
    TInRoomEventCapture* m_capture;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
