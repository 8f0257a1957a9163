// TShareWhiteboardViewModel: the sharing area's whiteboard view model over
// the whiteboard library's view widget. It forwards every call while the
// view lives and answers fixed values once it is gone (ID 0, zoom 1.0,
// page and count 0, canvas off; page turns still answer true), and re-emits
// the view's changes tagged with the view's whiteboard ID. A sheet switch
// asked for here is not reported as the user's choice. The view is attached
// through TWhiteboardViewModelPrivate::get(model)->attachWhiteboardView().
// Main thread only.
#pragma once

#include <memory>

#include "interfaces/managers/t_whiteboard_view_model.h"

namespace sorvel {
namespace inroom {
namespace mgr {

class TWhiteboardViewModelPrivate;

class TShareWhiteboardViewModel : public TWhiteboardViewModel {
    Q_OBJECT

  public:
    explicit TShareWhiteboardViewModel(QObject* parent = nullptr);
    ~TShareWhiteboardViewModel() override;

    void setWhiteboardId(quint64 whiteboardId) override;
    quint64 whiteboardId() const override;
    void setScaleFactor(double factor) override;
    void setScaleXOffset(double offset) override;
    void setScaleYOffset(double offset) override;
    double scaleFactor() const;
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

  private:
    friend class TWhiteboardViewModelPrivate;
    TWhiteboardViewModelPrivate* d_func() const { return d.get(); }

    std::unique_ptr<TWhiteboardViewModelPrivate> d;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
