// The room's whiteboard and document shares (in-meeting context, interface ID
// "Sorvel.ITShareCoursewareMgr"): starts and closes them, binds the sharing
// area's whiteboard view to the current one and passes its pages, steps,
// spreadsheet sheets, zoom and drawing tools on. Signals of the
// implementation, reached by signature:
//   currentShareModelChanged(TShareModelSharedPointer shareModel, int currentPage,
//                            int pageCount)  a whiteboard of the current share loaded
//   currentPageChanged(int currentPage), currentSheetChanged(QString sheet),
//   scaleChanged(qreal factor).
// Operations on the view do nothing (getters answer 0 or false) while the
// sharing area has no whiteboard view. Main thread.
#pragma once

#include <QColor>
#include <QGraphicsScene>
#include <QObject>
#include <QRectF>
#include <QString>

#include "common/models/share_file_info.h"
#include "common/models/share_model.h"
#include "settings/kivo_whiteboard_settings.h"

class ITShareCoursewareMgr {
  public:
    using ToolType = KIVOWHITEBOARDVIEW::KivoWhiteboardSettings::ToolType;

    // Document type bit of a dynamic presentation: stepped, not paged.
    static constexpr int kDocsTypeDynamicPresentation = 512;

    // The open-count tip's scene and place over the sharing area.
    virtual void updateScene(QGraphicsScene* scene) = 0;
    virtual void updateViewGeometry(const QRectF& rect) = 0;
    virtual void hide() = 0;
    // Each checks the share right and the room's limit, with a tooltip for
    // a refusal, and answers whether the share service took the request.
    virtual bool shareFile(const TFileInfo& fileInfo) = 0;
    // Opens a blank whiteboard as the room's share.
    virtual bool shareWhiteboard() = 0;
    // The large class's one whiteboard, once the whiteboard library is
    // ready (false while it waits for that) and unless one exists.
    virtual bool shareUniqueWhiteboard() = 0;
    // Asks the user first; always true.
    virtual bool closeSharingModel(TShareModelSharedPointer model) = 0;
    // The room's current share when it is a whiteboard or a document; null
    // unbinds the view.
    virtual bool update(TShareModelSharedPointer model) = 0;
    virtual void setWatermark(const QString& text) = 0;
    // Stored per share; a factor outside 1..3 is refused.
    virtual void setScaleFactor(double factor) = 0;
    virtual void setScaleXOffset(double offset) = 0;
    virtual void setScaleYOffset(double offset) = 0;
    // 1 when none is stored.
    virtual double scaleFactor() const = 0;
    // 0 while no whiteboard view is shown.
    virtual int getCurrentPage() const = 0;
    virtual int getPageCount() const = 0;
    // The page-turning operations answer true.
    virtual bool flipPage(unsigned page) = 0;
    // The document type of the shown whiteboard; 0 for a plain whiteboard.
    virtual int getWhiteboardFileType() const = 0;
    virtual bool previousPage() = 0;
    virtual bool previousStep() = 0;
    virtual bool nextPage() = 0;
    virtual bool nextStep() = 0;
    virtual bool switchExcelSheet(const QString& sheet) = 0;
    // Kept and applied again after each load.
    virtual void enableCanvas(bool enable) = 0;
    virtual bool isCanvasEnabled() const = 0;
    virtual void undoCanvas() = 0;
    virtual void redoCanvas() = 0;
    virtual void clearCanvas() = 0;
    // Each tool keeps its own colour and size.
    virtual void setCanvasToolType(ToolType tool) = 0;
    virtual ToolType canvasToolType() const = 0;
    virtual void setCanvasToolColor(ToolType tool, const QColor& color) = 0;
    virtual void setCanvasToolSize(ToolType tool, unsigned size) = 0;
    virtual unsigned canvasTextSize() const = 0;
    virtual void setCanVasTextBold(bool bold) = 0;
    virtual void setCanvasTextItalic(bool italic) = 0;
    // A whiteboard (not a document) is the current share.
    virtual bool isWhiteboardSharing() const = 0;

  protected:
    ~ITShareCoursewareMgr() = default;
};

Q_DECLARE_INTERFACE(ITShareCoursewareMgr, "Sorvel.ITShareCoursewareMgr")
