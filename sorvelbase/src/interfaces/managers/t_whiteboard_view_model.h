// The wrapper of the sharing area's one whiteboard view widget, which the
// courseware manager binds to the current share's whiteboard. Every
// operation does nothing, and a getter answers 0 or false, while the
// wrapped view is gone. Each signal carries the view's whiteboard ID first.
// The sharing area's courseware page implements it. Main thread.
#pragma once

#include <QObject>
#include <QString>

#include "engine/kivo_whiteboard_error.h"

class TWhiteboardViewModel : public QObject {
    Q_OBJECT

  public:
    using QObject::QObject;
    ~TWhiteboardViewModel() override = default;

    // 0 unbinds the view.
    virtual void setWhiteboardId(quint64 whiteboardId) = 0;
    virtual quint64 whiteboardId() const = 0;
    // 1.0 to 3.0; the offsets are fractions 0 to 1 of the scroll ranges.
    virtual void setScaleFactor(double factor) = 0;
    virtual void setScaleXOffset(double offset) = 0;
    virtual void setScaleYOffset(double offset) = 0;
    virtual int getCurrentPage() const = 0;
    virtual int getPageCount() const = 0;
    // From 1. The page-turning operations answer true.
    virtual bool flipPage(unsigned page) = 0;
    virtual bool gotoPreviousPage() = 0;
    virtual bool gotoNextPage() = 0;
    virtual bool gotoPreviousStep() = 0;
    virtual bool gotoNextStep() = 0;
    virtual bool switchExcelSheet(const QString& sheetName) = 0;
    virtual void enableCanvas(bool enable) = 0;
    virtual bool isCanvasEnabled() const = 0;
    virtual void undoCanvas() = 0;
    virtual void redoCanvas() = 0;
    virtual void clearCanvas() = 0;
    virtual void setScrollBarEnabled(Qt::Orientation orientation, bool enabled) = 0;

  signals:
    void currentPageChanged(quint64 whiteboardId, int page);
    // The user chose another sheet of a spreadsheet.
    void currentSheetChanged(quint64 whiteboardId, const QString& sheetName);
    void scaleChanged(quint64 whiteboardId, double factor);
    void scaleXOffsetChanged(quint64 whiteboardId, double offset);
    void scaleYOffsetChanged(quint64 whiteboardId, double offset);
    void loadFileFinished(quint64 whiteboardId, KIVOWHITEBOARDVIEW::KivoWhiteboardError error);
};
