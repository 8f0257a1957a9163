// The canvas tool bar: a narrow window floating over a shared whiteboard or
// document, with the view model's tools in a column at its bottom, a rule
// and a fold button. The pen, shape and text tools open their options in a
// pop-up beside the column (right of it while the bar is near the left edge
// of its parent, left of it otherwise); "more" opens undo, redo and clear.
// Folded, the bar shows the checked tool only and cannot be dragged.
//
// Made without parent by the tool bar manager, which attaches the view
// model (a child of the bar). The pop-ups go with the bar. Main thread.
#pragma once

#include <QPointer>
#include <QRect>

#include "platform/widget_toolkit/kivo_window.h"

class KivoToolBar;
class TCanvasToolBarViewModel;

namespace sorvel::inroom::ui {

class TCanvasToolBarPrivate;

class TCanvasToolBar : public KivoWindow {
    Q_OBJECT
  public:
    explicit TCanvasToolBar(QWidget* parent = nullptr);
    ~TCanvasToolBar() override;

    // Shows the model's tools and options; null detaches nothing and stops.
    // Attaching the same model again adds no connection.
    void attachViewMode(TCanvasToolBarViewModel* model);
    TCanvasToolBarViewModel* viewModel() const { return m_model; }
    void setToolBarEnabled(const QString& name, bool enabled);
    // Folded: shows the newly checked tool in place of the old one.
    void setToolBarChangeVisibleBtn();
    // Width 0, height the option pop-up's height less the tool column's.
    QRect boundingRectOffset() const;
    bool isFolded() const;
    KivoToolBar* toolBar() const;
    // The tool tips of the fold and "more" buttons in the current language.
    void retranslateUi() override;

  signals:
    void handClose();
    void handCollapse();
    void handExpand();
    void handRedo();
    void handUndo();
    void handClear();
    void changeMoreChecked();

  public slots:
    void onOptionWidgetVisible(bool isVisible);

  private:
    friend class TCanvasToolBarPrivate;
    QPointer<TCanvasToolBarViewModel> m_model;
    TCanvasToolBarPrivate* d = nullptr;
};

}  // namespace sorvel::inroom::ui
