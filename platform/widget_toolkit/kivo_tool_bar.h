// A row of tool buttons built from a tool element list: one KivoToolButton
// per element (object name = tool name) that follows the element's action
// and shows while the list shows the element and no caller hid it. An element
// with a menu type gets its drop-down from the factory registered for that
// type, built inside setToolElements; a click on its button opens it above
// the button. Painters registered by tool name draw after the button's icon.
// With the button mask on, clicks only emit buttonMaskClicked(name).
//
// A child widget when given a parent (it is a frameless window otherwise).
// Main thread only; buttons, menus and drop-downs are owned by the bar, the
// list by its own parent.
#pragma once

#include <functional>

#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QSize>
#include <QString>

#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_window.h"

class QHBoxLayout;
class QMenu;
class KivoToolBarWidgetAction;
class KivoToolElementList;

class KivoToolBar : public KivoWindow {
    Q_OBJECT
  public:
    // Builds the drop-down of an element: its action, the element's second
    // action (none here: null) and the button's size. Null: no menu.
    using MenuWidgetFunc = std::function<
        KivoToolBarWidgetAction*(QAction* action, QAction* secondAction, const QSize& size)>;
    using PainterFunc = KivoToolButton::OverlayPainter;

    explicit KivoToolBar(QWidget* parent = nullptr);
    ~KivoToolBar() override;

    void registerCustomMenuWidgetFunc(const QString& menuType, MenuWidgetFunc factory);
    // Applies to the current buttons and to those built later; nothing is
    // painted once `guard` is gone.
    void registerPainterFunc(const QString& name, QPointer<QObject> guard, PainterFunc painter);

    // Replaces the buttons with those of `list` (null: none).
    void setToolElements(KivoToolElementList* list);
    KivoToolElementList* currentToolElements() const { return m_list; }
    KivoToolButton* toToolButton(const QString& name) const;
    KivoToolBarWidgetAction* toToolElementMenuAction(const QString& name) const;
    // A caller's hiding wins over the list's showing.
    void setToolElementVisible(const QString& name, bool visible);
    void removeToolElementMenuAction(const QString& name);
    // Hides the open drop-down of `name`; an empty name hides any.
    void hideMenu(const QString& name = QString());
    bool isMenuVisible(const QString& name) const;
    // Narrower than the buttons' width with text: icons only.
    void shrinkControls(int width);
    void enabledAllButtonMaster(bool enable);
    // Shows and hides the buttons as the list and the callers decide now.
    void updateButtonsVisible();

  signals:
    void buttonMaskClicked(const QString& name);

  private:
    struct Tool {
        QPointer<KivoToolButton> button;
        QPointer<KivoToolBarWidgetAction> menuAction;
        QPointer<QMenu> menu;
    };

    void clearTools();
    void addTool(const QString& name);
    void showMenu(const QString& name);
    void installPainters(const QString& name);

    QPointer<KivoToolElementList> m_list;
    QHBoxLayout* m_row = nullptr;
    QHash<QString, Tool> m_tools;
    QStringList m_order;
    QHash<QString, MenuWidgetFunc> m_menuFactories;
    QHash<QString, QList<QPair<QPointer<QObject>, PainterFunc>>> m_painters;
    QHash<QString, bool> m_hiddenByCaller;
    bool m_masked = false;
    bool m_shrunk = false;
};
