// The sharing area's courseware page as the courseware manager meets it,
// over the whiteboard library's real view widget: WhiteboardViewAdapter is
// the sharing area's real view model attached to a given view, noting the
// settings it was given in `calls` ("id 5", "scale 2", "x 0.5", "y 0.5",
// "canvas 1", "sheet S2"); CoursewarePageAdapter hands it out as
// ITShareCoursewareUIMgr (null: the page has no view). Main thread.
#pragma once

#include <QStringList>

#include "interfaces/managers/it_share_courseware_ui_mgr.h"
#include "managers/in_room/ui/normal_sharing/t_share_whiteboard_view_model.h"
#include "view/kivo_whiteboard_view.h"

namespace sorvel_test {

class WhiteboardViewAdapter : public sorvel::inroom::mgr::TShareWhiteboardViewModel {
    Q_OBJECT

  public:
    // The view is not owned; once it is gone every call does nothing.
    explicit WhiteboardViewAdapter(KIVOWHITEBOARDVIEW::KivoWhiteboardView* view);

    void setWhiteboardId(quint64 whiteboardId) override;
    void setScaleFactor(double factor) override;
    void setScaleXOffset(double offset) override;
    void setScaleYOffset(double offset) override;
    bool switchExcelSheet(const QString& sheetName) override;
    void enableCanvas(bool enable) override;

    QStringList calls;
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
