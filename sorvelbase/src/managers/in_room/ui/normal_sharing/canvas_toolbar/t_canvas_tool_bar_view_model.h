// The state of the canvas tool bar: the checked tool (the "canvas_tool"
// element list), the pen, shape and text options (three painter option
// models), bold and italic, and whether the bar is folded. What the user
// does there comes out as typed signals: a tool chosen or one of its options
// changed always ends with tooIndexChanged, after the option's own signal.
// Undo, redo and clear go straight to the courseware manager.
//
// Made by the tool bar manager as the tool bar widget's child. Main thread.
#pragma once

#include <QColor>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "interfaces/managers/it_canvas_tool_bar_ui_mgr.h"

class KivoPainterOptionModel;
class KivoToolElementList;

class TCanvasToolBarViewModel : public QObject {
    Q_OBJECT
  public:
    using ToolIndex = ITCanvasToolBarUIMgr::ToolIndex;

    explicit TCanvasToolBarViewModel(QObject* parent = nullptr);
    ~TCanvasToolBarViewModel() override;

    // An index outside the tool table changes nothing; a silent check
    // announces nothing.
    void setToolChecked(ToolIndex index, bool checked, bool silent);
    QStringList currentCheckedTool() const;
    void setToolVisible(const QString& name, bool visible);
    // Selects every option's default and announces each, then checks and
    // announces the pen.
    void resetToDefaultChecked();
    // A tool of the canvas keys (canvas_hot_keys.h) picked as on the bar,
    // without opening its options: checked and announced; "rect" and
    // "ellipse" check the shape tool with that shape; "undo" undoes. False
    // for any other name.
    bool pickTool(const QString& tool);

    // The selected option of the pen (3), shape (4) or text (5) tool; any
    // other tool has size 1 and an invalid colour.
    int size(ToolIndex index) const;
    QColor color(ToolIndex index) const;
    // A whiteboard tool type: 2 line, 3 ellipse, 4 rectangle.
    int shape() const;
    bool isFolded() const { return m_folded; }

    KivoToolElementList* getToolbarModel() const { return m_tools; }
    KivoPainterOptionModel* getPathOptionModel() const { return m_pathOption; }
    KivoPainterOptionModel* getShapeOptionModel() const { return m_shapeOption; }
    KivoPainterOptionModel* getTextOptionModel() const { return m_textOption; }

    // An option item was selected in the model of tool `index`.
    void canvasToolSelectedItemChanged(int index, const QString& sectionName, const QVariant& data);
    void graphicsChanged(ToolIndex index, const QString& sectionName, const QVariant& data);
    void canvasToolItemCheckdChanged(const QString& sectionName, int itemIndex, bool checked);

    // The element list's condition interpreter.
    bool isElementShown(const QString& name) const;

  signals:
    void showOption(const QString& toolName, bool show);
    void optionWidgetVisible(bool visible);
    void tooIndexChanged(ITCanvasToolBarUIMgr::ToolIndex index);
    void toolColorChanged(ITCanvasToolBarUIMgr::ToolIndex index, const QColor& color);
    void toolSizeChanged(ITCanvasToolBarUIMgr::ToolIndex index, unsigned int size);
    void toolShapeChanged(ITCanvasToolBarUIMgr::ToolIndex index, unsigned int type);
    void toolTextStyleChanged(ITCanvasToolBarUIMgr::ToolIndex index, QString style, bool bstyle);

  public slots:
    void onToolBarHandCollapse();
    void onToolBarHandExpand();
    void onToolBarHandUndo();
    void onToolBarHandRedo();
    void onToolBarHandClear();
    void onChangeMoreChecked();
    void onToolbarTriggered(const QString& name, bool checked);

  private:
    KivoPainterOptionModel* optionModel(ToolIndex index, QString* colorSection,
                                        QString* sizeSection) const;
    void selectDefault(KivoPainterOptionModel* model, ToolIndex index, const QString& section,
                       int item);

    QHash<int, QString> m_names;
    QHash<QString, int> m_indexes;
    KivoToolElementList* m_tools = nullptr;
    KivoPainterOptionModel* m_pathOption = nullptr;
    KivoPainterOptionModel* m_shapeOption = nullptr;
    KivoPainterOptionModel* m_textOption = nullptr;
    bool m_folded = false;
};
