// The canvas tool bar's parts and its pop-up placement.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class KivoExclusiveWidgetGroup;
class KivoPainterOptionWidget;
class KivoToolBar;
class KivoToolButton;
class QStackedLayout;

namespace sorvel::inroom::ui {

class TCanvasToolBar;

// A small triangle pointing from a pop-up to the tool column.
class TCanvasToolBarPointer : public QWidget {
    Q_OBJECT
  public:
    TCanvasToolBarPointer(const QString& name, bool pointsLeft, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    bool m_pointsLeft = true;
};

class TCanvasToolBarPrivate : public QObject {
    Q_OBJECT
  public:
    static constexpr int kColumnWidth = 40;
    static constexpr int kContentWidth = 232;
    static constexpr int kPointerWidth = 6;
    static constexpr int kPointerHeight = 12;
    static constexpr int kUnfoldedHeight = 331;
    static constexpr int kFoldedHeight = 79;
    static constexpr int kGap = 4;
    static constexpr int kButtonSize = 20;
    static constexpr int kButtonSpacing = 16;
    static constexpr int kMoreHeight = 120;

    explicit TCanvasToolBarPrivate(TCanvasToolBar* owner);

    void build();
    void fold();
    void unfold();
    // The option widget of a tool; null for a tool without options.
    KivoPainterOptionWidget* optionWidget(const QString& toolName) const;
    // The row of a tool's button (1 the top one), as far as it has options.
    int row(const QString& toolName) const;
    // The central widget's top left in global coordinates and in the
    // coordinates of the window's parent (global without one).
    QPoint globalOrigin() const;
    QPoint parentOrigin() const;
    void placeOptions(const QString& toolName);
    void placeMore();
    // Shows `popup` at `at` with its pointer on the side of the bar.
    void showPopup(QWidget* popup, QWidget* body, bool pointsLeft, QPoint at);

    TCanvasToolBar* q = nullptr;
    bool folded = false;
    KivoToolBar* toolBar = nullptr;
    QWidget* toolbarContainer = nullptr;
    QWidget* topContainer = nullptr;
    KivoToolButton* expandButton = nullptr;
    KivoToolButton* collapseButton = nullptr;
    KivoToolButton* undoButton = nullptr;
    KivoToolButton* redoButton = nullptr;
    KivoToolButton* clearButton = nullptr;
    QWidget* more = nullptr;
    QWidget* options = nullptr;
    QWidget* optionsStack = nullptr;
    QStackedLayout* stack = nullptr;
    KivoPainterOptionWidget* pathOptions = nullptr;
    KivoPainterOptionWidget* shapeOptions = nullptr;
    KivoPainterOptionWidget* textOptions = nullptr;
    KivoExclusiveWidgetGroup* group = nullptr;

  public slots:
    void onShowOptionWidget(const QString& toolName, bool show);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace sorvel::inroom::ui
