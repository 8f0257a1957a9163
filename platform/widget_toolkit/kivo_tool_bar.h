// A row of tool buttons built from a tool element list: one KivoToolButton
// per top-level element (object name = tool name) that follows the element's
// action and shows while the list shows the element and no caller hid it; a
// separator element is a line (a QFrame named by the tool, no button).
//
// Drop-downs, all built inside setToolElements and named "<tool>_menu":
// - an element with children gets a drop-down of its children, one below
//   the other, built the same way (buttons, separators, and the drop-downs
//   of children that have children or a menu type); a menu type on such an
//   element is ignored;
// - an element with a menu type gets the widget of the factory registered
//   for that type (none when the factory answers null).
// A drop-down opens when the element's trigger is accepted by the list (a
// refused validation keeps it closed), and only while its button's menu is
// enabled and, for children, at least one child shows: a top-level one on
// its side of its button (above unless told below), on the other side where
// the screen has no room on that one; a child's beside it. An accepted trigger of a child without a
// drop-down (or whose button's menu is off) closes the drop-downs it sits
// in. A drop-down closes when its element stops showing. Visibility, control
// flags, validation, check state, masks and painters work on children as on
// top-level elements; toToolButton finds children too.
//
// Painters registered by tool name draw after the button's icon. With the
// button mask on, clicks only emit buttonMaskClicked(name).
//
// A child widget when given a parent (it is a frameless window otherwise).
// Main thread only; buttons, menus and drop-downs are owned by the bar, the
// list by its own parent.
#pragma once

#include <functional>

#include <QHash>
#include <QIcon>
#include <QMargins>
#include <QPointer>
#include <QSize>
#include <QString>

#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_window.h"

class QBoxLayout;
class QHBoxLayout;
class QMenu;
struct KivoToolElementData;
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
    // The drop-down's content: the factory's action, or for an element with
    // children the action holding their column.
    KivoToolBarWidgetAction* toToolElementMenuAction(const QString& name) const;
    // A caller's hiding wins over the list's showing.
    void setToolElementVisible(const QString& name, bool visible);
    // Drops the element's drop-down (children included).
    void removeToolElementMenuAction(const QString& name);
    // Hides the open drop-down of `name` and those opened from it; an empty
    // name hides any.
    void hideMenu(const QString& name = QString());
    bool isMenuVisible(const QString& name) const;
    // A bar along the top of its screen opens its drop-downs below it.
    void setMenusBelow(bool below) { m_menusBelow = below; }
    bool menusBelow() const { return m_menusBelow; }
    // The bar's widths are measured only when what they depend on changed
    // (buttons shown, whole captions, icons, fonts, spacing), and each of
    // these called again with nothing changed changes no button: measuring
    // and fitting turn captions over, each turn asks the parent for a layout,
    // and a parent that places the bar on each request would never rest.
    //
    // Narrower than the bar with its captions whole: icons only.
    void shrinkControls(int width);
    // Whole captions under the icons where the bar fits `width` with them;
    // else the longest captions are shortened alike, each with its whole
    // text in its tool tip, until the bar fits or no caption is wider than
    // its icon (a narrower caption would not narrow its button).
    void fitCaptions(int width);
    // The bar's width with its captions whole, and with them as short as
    // fitCaptions makes them.
    int wholeCaptionsWidth();
    int shortestCaptionsWidth();
    void enabledAllButtonMaster(bool enable);
    // Shows and hides the buttons as the list and the callers decide now.
    void updateButtonsVisible();

    // Lays the buttons out in a column (or a row again), with `spacing`
    // between them and `margins` around them.
    void setToolLayout(Qt::Orientation orientation, int spacing, const QMargins& margins);
    // Enables or disables the element's action, and with it its button.
    void setToolBarEnabled(const QString& name, bool enabled);
    // Shows only `name`'s button (the list's conditions are decided again
    // first) until setToolElementExpand; an unknown name hides every button.
    void setToolElementCollapse(const QString& name);
    void setToolElementExpand();
    QString collapsedTool() const { return m_collapsedTo; }

  signals:
    void buttonMaskClicked(const QString& name);

  private:
    struct Tool {
        QString parent;
        // The button, or the line of a separator.
        QPointer<QWidget> widget;
        QPointer<KivoToolButton> button;
        QPointer<KivoToolBarWidgetAction> menuAction;
        QPointer<QMenu> menu;
    };

    void clearTools();
    void addTool(const QString& name, QWidget* host, QBoxLayout* layout);
    KivoToolBarWidgetAction* buildChildren(const KivoToolElementData& data);
    void attachMenu(const QString& name, Tool* tool, KivoToolBarWidgetAction* content);
    void onTriggerAccepted(const QString& name);
    void showMenu(const QString& name);
    void fitMenu(const Tool& tool);
    bool anyChildShown(const QString& name) const;
    bool isWithin(const QString& name, const QString& ancestor) const;
    QString outermost(const QString& name) const;
    void installPainters(const QString& name);
    // The top-level buttons' look: captions under the icons or none, each
    // whole or shortened to `limit` pixels (none: -1). Sets only what differs.
    void showLook(bool captions, int limit);
    void limitCaption(KivoToolButton* button, int limit);
    QString wholeCaption(KivoToolButton* button) const;
    // The shown top-level buttons with a caption under their icon.
    QList<KivoToolButton*> captionedButtons() const;
    int captionedWidth() const;
    // What the bar's widths depend on.
    QString measureKey() const;
    void measureCaptions();
    // The least limit worth giving the captions.
    int shortestLimit(const QList<KivoToolButton*>& captioned) const;

    QPointer<KivoToolElementList> m_list;
    QHBoxLayout* m_row = nullptr;
    QHash<QString, Tool> m_tools;
    QStringList m_order;
    QHash<QString, MenuWidgetFunc> m_menuFactories;
    QHash<QString, QList<QPair<QPointer<QObject>, PainterFunc>>> m_painters;
    QHash<QString, bool> m_hiddenByCaller;
    // A shortened caption as shown, with the whole one and the tip it had;
    // a caption or tip set since is whole.
    struct Shortened {
        QString shown;
        QString whole;
        QString shownTip;
        QString wholeTip;
    };
    QHash<KivoToolButton*, Shortened> m_shortened;
    // What the widths were last measured for, and the width last fitted
    // (none: -1) since.
    QString m_measuredKey;
    int m_wholeWidth = 0;
    int m_shortestWidth = 0;
    int m_fittedWidth = -1;
    // The captions' limit in pixels; none while whole.
    int m_captionLimit = -1;
    QString m_collapsedTo;
    bool m_menusBelow = false;
    bool m_collapsed = false;
    bool m_masked = false;
    // Icons only, by shrinkControls.
    bool m_shrunk = false;
};
