// The sharing area's courseware page as the courseware manager meets it,
// over the whiteboard library's real view widget: WhiteboardViewAdapter is
// a TWhiteboardViewModel that forwards to a KivoWhiteboardView and tags the
// view's signals with its whiteboard ID (a sheet change counts as chosen
// only when it did not come through switchExcelSheet here) and notes the
// settings it was given in `calls` ("id 5", "scale 2", "x 0.5", "y 0.5",
// "canvas 1", "sheet S2"); CoursewarePageAdapter hands it out
// as ITShareCoursewareUIMgr (null: the page has no view). Main thread.
#pragma once

#include <QPointer>
#include <QStringList>

#include "interfaces/managers/it_share_courseware_ui_mgr.h"
#include "interfaces/managers/t_whiteboard_view_model.h"
#include "view/kivo_whiteboard_view.h"

namespace sorvel_test {

class WhiteboardViewAdapter : public TWhiteboardViewModel {
    Q_OBJECT

  public:
    // The view is not owned; once it is gone every call does nothing.
    explicit WhiteboardViewAdapter(KIVOWHITEBOARDVIEW::KivoWhiteboardView* view);

    void setWhiteboardId(quint64 whiteboardId) override;
    quint64 whiteboardId() const override;
    void setScaleFactor(double factor) override;
    void setScaleXOffset(double offset) override;
    void setScaleYOffset(double offset) override;
    int getCurrentPage() const override;
    int getPageCount() const override;
    bool flipPage(unsigned page) override;
    bool gotoPreviousPage() override;
    bool gotoNextPage() override;
    bool gotoPreviousStep() override;
    bool gotoNextStep() override;
    bool switchExcelSheet(const QString& sheetName) override;
    void enableCanvas(bool enable) override;
    bool isCanvasEnabled() const override;
    void undoCanvas() override;
    void redoCanvas() override;
    void clearCanvas() override;
    void setScrollBarEnabled(Qt::Orientation orientation, bool enabled) override;

    QStringList calls;

  private:
    quint64 id() const { return m_view ? m_view->whiteboardId() : 0; }

    QPointer<KIVOWHITEBOARDVIEW::KivoWhiteboardView> m_view;
    bool m_switching = false;
};

class CoursewarePageAdapter : public QObject, public ITShareCoursewareUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITShareCoursewareUIMgr)

  public:
    QWidget* createView() override { return nullptr; }
    QWidget* getView() const override { return nullptr; }
    TWhiteboardViewModel* getWhiteboardViewModel() override { return model; }
    void setWatermark(const QString&) override {}
    TWhiteboardViewModel* model = nullptr;
};

}  // namespace sorvel_test
