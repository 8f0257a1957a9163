// The small bar in the sharing tool page that offers, while something is
// shared: the page tools (flip buttons with an editable page field, a
// read-only "page/count" label, or the sheet drop-down), the zoom tools
// (out, a selector with a pop-up list of percentages, in) and the canvas-tool
// button. Page, sheet and canvas tool are a view of the pagination model;
// zoom goes to the courseware-share manager, or to the page of another
// member's screen or auxiliary-camera share. Its width follows the page
// count and the view mode. Main thread.
#pragma once

#include <memory>

#include <QStringListModel>

#include "common/models/share_model.h"
#include "platform/widget_toolkit/kivo_widget.h"

class TCoursewarePaginationModel;

namespace sorvel::inroom::ui {

class TCoursewarePageToolBarPrivate;

// Zoom texts centred in their rows.
class TZoomValuesModel : public QStringListModel {
    Q_OBJECT

  public:
    using QStringListModel::QStringListModel;
    QVariant data(const QModelIndex& index, int role) const override;
};

class TCoursewarePageToolBar : public KivoWidget {
    Q_OBJECT

  public:
    enum ViewMode : int {
        kViewModeCourseware = 0,
        kViewModeScreen = 1,
        kViewModeAuxiliaryCamera = 2,
    };

    explicit TCoursewarePageToolBar(QWidget* parent = nullptr);
    ~TCoursewarePageToolBar() override;

    void attach(TCoursewarePaginationModel* model);
    void detach();
    // Not owned.
    void attachZoomValuesModel(QStringListModel* list);
    void detachZoomValuesModel();
    void changeViewMode(ViewMode mode);
    void adjustWidthByPageCount();
    void shrinkView();

    // The stack page shown: 0 flip buttons, 1 label, 2 sheets.
    int pageStackIndex() const;
    QWidget* zoomListContainer() const;

  signals:
    void pageToolBarSizeChanged();
    void canvasToolButtonClicked(bool checked);

  public slots:
    void onAdjustPageToolbarWidth(int pageCount, int currentPage);
    void onExcelSheetSwitchFromRemote(TShareModelSharedPointer shareModel, int excelIndex);

  protected slots:
    void onPageCountChanged();
    void updateScaleValueFromRemote(qreal value);
    void onLocalZoomValueChanged(double value);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class TCoursewarePageToolBarPrivate;
    std::unique_ptr<TCoursewarePageToolBarPrivate> d;
};

}  // namespace sorvel::inroom::ui
