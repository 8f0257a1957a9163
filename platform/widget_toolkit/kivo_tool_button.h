// Tool button of the in-room UI, named so that style sheets and tests can find
// it, with themed icons (normal, selected, highlighted) and custom drawing
// hooks. It can follow a QAction (text, tooltip, check state, enabled,
// visible) and trigger it when clicked, swallow clicks behind a mask, report
// hovering, draw a menu arrow and paint overlays after its icon.
// Main thread only; owned by its Qt parent.
#pragma once

#include <functional>
#include <vector>

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QToolButton>

#include "platform/widget_toolkit/kivo_button_style.h"

class QAction;
class QPushButton;
class QStyleOptionToolButton;
class QStylePainter;

class KivoToolButton : public QToolButton {
    Q_OBJECT
  public:
    // Paints over the icon area (painter translated to its top left).
    using OverlayPainter =
        std::function<void(QPainter* painter, const QSize& iconSize, QIcon::Mode mode)>;

    // `name` becomes the object name.
    explicit KivoToolButton(const QString& name, QWidget* parent = nullptr);
    ~KivoToolButton() override;

    // The button's drawing hooks (callers allow for none; this button always has them).
    KivoButtonStyle* buttonStyle() { return &m_buttonStyle; }

    void setNormalIcon(const QPixmap& pixmap);
    QPixmap normalIcon() const { return m_normal; }
    // Where the icon of a button painted with `option` goes.
    QRect iconGeometry(const QStyleOptionToolButton& option) const;

    virtual bool isIconVaild() const;
    // Takes the pictures of a theme icon: normal, hover, checked, disabled.
    virtual void setIconName(const QString& name);
    QString iconName() const { return m_iconName; }
    // Shows the highlighted picture while enabled.
    virtual void enableHighlight(bool enable);
    virtual QPixmap normalPixmap() const { return m_normal; }
    virtual QPixmap selectedPixmap() const { return m_selected; }
    virtual QPixmap highlightPixmap() const { return m_highlight; }

    // Follows `action` and triggers it on a click; null detaches. The
    // button's check state is the action's: a click never toggles the button
    // by itself. As a default action's button does, it also follows changes
    // made while the action's signals are blocked. `menuAction` is kept for
    // the tool bar's drop-down.
    void attachAction(QAction* action, QAction* menuAction = nullptr);
    QAction* attachedAction() const { return m_action; }
    QAction* attachedMenuAction() const { return m_menuAction; }
    // The attached action of a tool button of ours, else its default
    // action; null for null.
    static QAction* actionOf(QToolButton* button);
    // Sets the action's check state, and the button's own (which follows
    // the action through signals), without any signal of either.
    static void setActionCheckedSilently(QToolButton* button, bool checked);

    // While enabled, a child "mask_button" covers the button: a click emits
    // maskClicked with the check state and reaches neither the button nor
    // its action.
    void enableMask(bool enable);
    bool isMaskEnabled() const;

    void enableHoverDetected(bool enable);
    bool isHoverDetected() const { return m_hoverDetected; }
    void enableMenuArrow(bool enable);
    bool isMenuArrowEnabled() const { return m_menuArrow; }
    // The enabled menu arrow as a theme icon, right-aligned `spacing` from
    // the edge and moved by `offset`; no icon: a small drawn triangle. The
    // button's own icon is left alone (kivo_tool_button_menu_arrow.cpp).
    void setMenuArrowIconName(const QString& name);
    QString menuArrowIconName() const { return m_menuArrowIconName; }
    void setMenuArrowSpacing(int spacing);
    void setMenuArrowOffset(const QPoint& offset);
    // Where the menu arrow is painted; empty while it is off.
    QRect menuArrowRect() const;
    // Whether a click opens the button's drop-down (the tool bar reads it).
    void enableMenu(bool enable) { m_menuEnabled = enable; }
    bool isMenuEnabled() const { return m_menuEnabled; }

    // Tooltips are always shown as plain text (member names may hold
    // markup); a custom one replaces the action's.
    void setCustomToolTip(const QString& text);
    // Shows the button's own tooltip as plain text, moved by `offset` from
    // the pointer.
    void enableCustomStyleTooltip(bool enable, const QPoint& offset);

    void addOverlayPainter(QPointer<QObject> guard, OverlayPainter painter);
    // The same, for the video tiles' speaking wave.
    void registerPainterFunc(QObject* guard, OverlayPainter painter) {
        addOverlayPainter(guard, std::move(painter));
    }
    // One painter that runs this button's overlay painters as they are at
    // each call, while the button lives: another button drawing like this
    // one borrows it (kivo_tool_button_painter_func.cpp).
    OverlayPainter painterFunc() const;

    // Icon only: the text is never shown, whatever the attached action says.
    void setIconOnly(bool iconOnly);
    bool isIconOnly() const { return m_iconOnly; }

    // Shows `pixmap` fitted into `area` (button coordinates, aspect ratio
    // kept, centred), over the icon, in place of an earlier one; a null
    // pixmap removes it (kivo_tool_button_pixmap.cpp).
    void drawPixmap(const QPixmap& pixmap, const QRectF& area);
    // The fitted picture and where it is painted; null when none.
    QPixmap drawnPixmap() const { return m_drawn; }
    QRect drawnPixmapRect() const { return m_drawnRect; }

  signals:
    void maskClicked(bool checked);
    void hoverDetected(bool hovered);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Overlay {
        QPointer<QObject> guard;
        OverlayPainter painter;
    };

    void refreshIcon();
    void setHovered(bool hovered);
    void syncFromAction();
    void paintOverlays(const QStyleOptionToolButton& option);
    void paintMenuArrow(QPainter* painter);
    void paintDrawnPixmap();
    // The style's panel under the label functions (kivo_tool_button_label.cpp).
    bool paintWithLabelDraws(const QStyleOptionToolButton& option, QStylePainter* painter);

    KivoButtonStyle m_buttonStyle;
    QPixmap m_normal;
    QPixmap m_selected;
    QPixmap m_highlight;
    QIcon m_states;       // every mode and check state of the theme icon
    QIcon m_hoverStates;  // the same with the hover pictures as normal
    QString m_iconName;
    bool m_highlighted = false;
    bool m_hovered = false;
    QPointer<QAction> m_action;
    // A hidden child the action is added to: Qt sends an associated widget
    // the action's changes as events, which blocked signals do not stop.
    QWidget* m_actionWatcher = nullptr;
    QPointer<QAction> m_menuAction;
    QPushButton* m_mask = nullptr;
    bool m_styledToolTip = false;
    QPoint m_toolTipOffset;
    bool m_hoverDetected = false;
    bool m_menuArrow = false;
    QString m_menuArrowIconName;
    QPixmap m_menuArrowPixmap;
    int m_menuArrowSpacing = 0;
    QPoint m_menuArrowOffset;
    bool m_menuEnabled = true;
    bool m_iconOnly = false;
    QString m_customToolTip;
    std::vector<Overlay> m_overlays;
    QPixmap m_drawn;
    QRect m_drawnRect;
};
