/*
 * Builds a row of tool buttons, separators and nested drop-downs from an element list and keeps it
 * in step with that list. setToolElements() clears the old tools and adds new ones through
 * addTool(), which recurses by way of buildChildren(); after that the list's signals drive
 * visibility and menus. m_tools holds the parts by name, and m_order their order, parents first,
 * which is walked backwards to close inner menus before outer ones. Captions are fitted by trial:
 * showLook() applies a look, captionedWidth() measures it, and measureCaptions() keeps the results
 * until measureKey() changes.
 */
#include "platform/widget_toolkit/kivo_tool_bar.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/widget_toolkit/kivo_menu.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_tool_bar_widget_action.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"

KivoToolBar::KivoToolBar(QWidget* parent) : KivoWindow(QStringLiteral("kivo_tool_bar"), 0, parent) {
    // With a parent the bar is an ordinary child widget; without one it stays the window that the
    // base class made.
    if (parent != nullptr)
        setWindowFlags(Qt::Widget);
    m_row = new QHBoxLayout(centralWidget());
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
}

KivoToolBar::~KivoToolBar() = default;

void KivoToolBar::registerCustomMenuWidgetFunc(const QString& menuType, MenuWidgetFunc factory) {
    m_menuFactories.insert(menuType, std::move(factory));
}

void KivoToolBar::registerPainterFunc(const QString& name,
                                      QPointer<QObject> guard,
                                      PainterFunc painter) {
    // Painters are kept by name, so they can be registered before the tool exists:
    // installPainters() hands them to a button built later, while the code below serves one that
    // is already there.
    m_painters[name].push_back(qMakePair(guard, painter));
    const auto tool = m_tools.constFind(name);
    if (tool != m_tools.constEnd() && tool->button != nullptr)
        tool->button->addOverlayPainter(guard, painter);
}

void KivoToolBar::clearTools() {
    for (const Tool& tool : m_tools) {
        if (tool.menu != nullptr)
            tool.menu->deleteLater();
        // Only top-level widgets are removed here. Those inside a drop-down belong to its column,
        // which goes with the menu deleted above.
        if (tool.widget != nullptr && tool.parent.isEmpty()) {
            m_row->removeWidget(tool.widget);
            tool.widget->hide();
            tool.widget->deleteLater();
        }
    }
    m_tools.clear();
    m_order.clear();
    // The entries are keyed by button address, so an old one could be mistaken for that of a new
    // button at the same address.
    m_shortened.clear();
    // An empty key matches no measured bar, so the next call measures afresh.
    m_measuredKey.clear();
    m_captionLimit = -1;
}

void KivoToolBar::setToolElements(KivoToolElementList* list) {
    // The old list is cut off before its tools go, so that its signals cannot act on the tools of
    // the new one.
    if (m_list != nullptr)
        disconnect(m_list, nullptr, this, nullptr);
    clearTools();
    m_list = list;
    if (list == nullptr)
        return;
    for (const QString& name : list->topLevelNames())
        addTool(name, centralWidget(), m_row);
    connect(list, &KivoToolElementList::visibleChanged, this, [this] { updateButtonsVisible(); });
    connect(list, &KivoToolElementList::triggerAccepted, this,
            [this](const QString& name) { onTriggerAccepted(name); });
    updateButtonsVisible();
    // Carries the earlier look over to the new tools: a width of 0 is too narrow for any bar that
    // takes up room and gives icons alone, while the largest width brings the captions back.
    shrinkControls(m_shrunk ? 0 : QWIDGETSIZE_MAX);
}

// Adds one element to `layout`, followed by its children if it has any. The list has to know
// `name`, as its data is read at once.
void KivoToolBar::addTool(const QString& name, QWidget* host, QBoxLayout* layout) {
    const KivoToolElementData* data = m_list->element(name);
    Tool tool;
    tool.parent = data->parent;
    const bool inDropDown = !data->parent.isEmpty();
    // Parents before their children: walking backwards meets inner
    // drop-downs first.
    m_order << name;
    // A separator has a widget but no button, which is why other methods test the two apart.
    if (data->separator) {
        auto* line = new QFrame(host);
        line->setObjectName(name);
        line->setFrameShape(inDropDown ? QFrame::HLine : QFrame::VLine);
        layout->addWidget(line);
        tool.widget = line;
        m_tools.insert(name, tool);
        return;
    }
    QAction* action = m_list->action(name);
    auto* button = new KivoToolButton(name, host);
    button->setIconName(data->icon);
    button->setText(data->text);
    button->attachAction(action);
    const Qt::ToolButtonStyle withIcon =
        inDropDown ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon;
    // Without a usable picture the text is shown alone, in a drop-down as well as in the bar.
    button->setToolButtonStyle(button->isIconVaild() ? withIcon : Qt::ToolButtonTextOnly);
    if (inDropDown)
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Buttons made after enabledAllButtonMaster() still get the mask that was asked for.
    if (m_masked)
        button->enableMask(true);
    connect(button, &KivoToolButton::maskClicked, this,
            [this, name] { emit buttonMaskClicked(name); });
    layout->addWidget(button);
    tool.widget = button;
    tool.button = button;

    KivoToolBarWidgetAction* content = nullptr;
    // Children take precedence: a factory registered for the menu type is asked only when the
    // element has none. If neither yields content, the tool has no menu.
    if (!data->children.isEmpty()) {
        content = buildChildren(*data);
    } else {
        const auto factory = m_menuFactories.constFind(data->menuType);
        if (!data->menuType.isEmpty() && factory != m_menuFactories.constEnd() && factory.value())
            content = factory.value()(action, nullptr, button->size());
    }
    attachMenu(name, &tool, content);
    // The recursion has already inserted the children by now. installPainters() looks the tool up
    // by name, so it has to run after this.
    m_tools.insert(name, tool);
    installPainters(name);
}

KivoToolBarWidgetAction* KivoToolBar::buildChildren(const KivoToolElementData& data) {
    auto* column = new QWidget(centralWidget());
    column->setObjectName(data.name + QStringLiteral("_children"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A child with children of its own gets its own column and menu in the same way, to any depth.
    for (const QString& child : data.children)
        addTool(child, column, layout);
    auto* content = new KivoToolBarWidgetAction;
    // The action takes ownership of the column, and with it of the buttons built inside.
    content->setDefaultWidget(column);
    return content;
}

void KivoToolBar::attachMenu(const QString& name, Tool* tool, KivoToolBarWidgetAction* content) {
    if (content == nullptr)
        return;
    // Fills in the caller's record, because the tool is not in m_tools yet.
    tool->menuAction = content;
    tool->menu = new KivoMenu(this);
    tool->menu->setObjectName(name + QStringLiteral("_menu"));
    tool->menu->addAction(content);
    // The content, and with it its widget, goes with the drop-down.
    content->setParent(tool->menu);
    // A tool whose picture is the arrow already says that it opens a menu.
    const KivoToolElementData* data = m_list->element(name);
    tool->button->enableMenuArrow(data == nullptr || data->icon != Theme::Icon::kDeviceMenuArrow);
}

void KivoToolBar::installPainters(const QString& name) {
    const Tool tool = m_tools.value(name);
    if (tool.button == nullptr)
        return;
    for (const auto& painter : m_painters.value(name))
        tool.button->addOverlayPainter(painter.first, painter.second);
}

// A tool with an enabled menu opens it. Any other tool inside a drop-down closes the whole chain,
// starting from its outermost ancestor, and a plain top-level tool changes no menu.
void KivoToolBar::onTriggerAccepted(const QString& name) {
    const Tool tool = m_tools.value(name);
    if (tool.menu != nullptr && tool.button != nullptr && tool.button->isMenuEnabled())
        showMenu(name);
    else if (!tool.parent.isEmpty())
        hideMenu(outermost(name));
}

bool KivoToolBar::anyChildShown(const QString& name) const {
    const KivoToolElementData* data = m_list != nullptr ? m_list->element(name) : nullptr;
    if (data == nullptr)
        return false;
    for (const QString& child : data->children) {
        const Tool tool = m_tools.value(child);
        // isHidden() is asked, not isVisible(): while the drop-down is closed none of its children
        // is visible, but only those hidden explicitly count as hidden.
        if (tool.widget != nullptr && !tool.widget->isHidden())
            return true;
    }
    return false;
}

// A QMenu sizes a widget action once; a column whose children came or went
// is measured again.
void KivoToolBar::fitMenu(const Tool& tool) {
    if (tool.menu == nullptr || tool.menuAction == nullptr)
        return;
    if (QWidget* content = tool.menuAction->defaultWidget()) {
        content->adjustSize();
        content->updateGeometry();
    }
    // The menu works out its item sizes again when it is told that an action changed, so that
    // event is sent by hand. adjustSize() has to follow it to use the new sizes.
    QActionEvent changed(QEvent::ActionChanged, tool.menuAction);
    QApplication::sendEvent(tool.menu, &changed);
    tool.menu->adjustSize();
}

void KivoToolBar::showMenu(const QString& name) {
    const Tool tool = m_tools.value(name);
    if (tool.menu == nullptr || tool.button == nullptr || !tool.button->isMenuEnabled())
        return;
    const KivoToolElementData* data = m_list != nullptr ? m_list->element(name) : nullptr;
    // A drop-down whose children are all hidden does not open. Content made by a factory has no
    // child elements and skips this test.
    if (data != nullptr && !data->children.isEmpty() && !anyChildShown(name))
        return;
    // Has to come before sizeHint(), which would otherwise give the size of an earlier set of
    // children.
    fitMenu(tool);
    const QSize size = tool.menu->sizeHint();
    if (tool.parent.isEmpty()) {
        const QPoint top = tool.button->mapToGlobal(QPoint(tool.button->width() / 2, 0));
        const QPoint bottom = top + QPoint(0, tool.button->height());
        // The middle of the button's top edge can lie off every screen, which gives null; the
        // button's own screen is used then. With no screen at all, both sides count as having
        // room.
        QScreen* screen = QGuiApplication::screenAt(top);
        if (screen == nullptr)
            screen = tool.button->screen();
        const QRect area = screen != nullptr ? screen->availableGeometry() : QRect();
        const bool roomAbove = !area.isValid() || top.y() - size.height() >= area.top();
        // QRect::bottom() is the last row inside: on a screen with the rows 0 to 1079, a menu that
        // ends at 1080 still fits.
        const bool roomBelow = !area.isValid() || bottom.y() + size.height() <= area.bottom() + 1;
        // The preferred side is given up only if it lacks room and the other has it. When above is
        // preferred, a button from y 20 to 60 with a menu 200 high would need y -180, so the menu
        // opens below at 60.
        const bool below = m_menusBelow ? roomBelow || !roomAbove : !roomAbove && roomBelow;
        const int y = below ? bottom.y() : top.y() - size.height();
        tool.menu->popup(QPoint(top.x() - size.width() / 2, y));
    } else {
        // An inner menu opens at the right edge of its button, level with the top.
        tool.menu->popup(tool.button->mapToGlobal(QPoint(tool.button->width(), 0)));
    }
}

// Follows the parents upwards from `name`, which counts as within itself. An unknown name has no
// parent, so the walk ends after one step.
bool KivoToolBar::isWithin(const QString& name, const QString& ancestor) const {
    for (QString current = name; !current.isEmpty(); current = m_tools.value(current).parent) {
        if (current == ancestor)
            return true;
    }
    return false;
}

// A top-level name, or one that is not in m_tools, is returned unchanged.
QString KivoToolBar::outermost(const QString& name) const {
    QString current = name;
    while (!m_tools.value(current).parent.isEmpty())
        current = m_tools.value(current).parent;
    return current;
}

KivoToolButton* KivoToolBar::toToolButton(const QString& name) const {
    return m_tools.value(name).button;
}

KivoToolBarWidgetAction* KivoToolBar::toToolElementMenuAction(const QString& name) const {
    return m_tools.value(name).menuAction;
}

void KivoToolBar::setToolElementVisible(const QString& name, bool visible) {
    // Kept apart from the tools and not cleared by clearTools(), so the caller's choice also holds
    // for a tool of the same name in the next list.
    m_hiddenByCaller.insert(name, !visible);
    updateButtonsVisible();
}

void KivoToolBar::updateButtonsVisible() {
    // This pass settles the visibility of all tools before the second one looks at the menus,
    // because anyChildShown() reads the result.
    for (const QString& name : m_order) {
        const Tool tool = m_tools.value(name);
        if (tool.widget == nullptr)
            continue;
        // A tool needs the consent of the list, of the caller and of the collapse. The collapse is
        // tested for top-level tools alone; children are out of sight with the button that opens
        // them.
        const bool shown = m_list != nullptr && m_list->isToolVisible(name) &&
                           !m_hiddenByCaller.value(name) &&
                           (!m_collapsed || !tool.parent.isEmpty() || name == m_collapsedTo);
        tool.widget->setVisible(shown);
    }
    // Innermost first, so that a drop-down never outlives the one it opened from.
    for (auto it = m_order.crbegin(); it != m_order.crend(); ++it) {
        const Tool tool = m_tools.value(*it);
        if (tool.menu == nullptr || !tool.menu->isVisible())
            continue;
        const KivoToolElementData* data = m_list != nullptr ? m_list->element(*it) : nullptr;
        const bool hasChildren = data != nullptr && !data->children.isEmpty();
        // An open menu closes when its button is hidden or its last child has gone. If children
        // remain, it is measured again while it stays open.
        if (tool.widget == nullptr || tool.widget->isHidden() ||
            (hasChildren && !anyChildShown(*it)))
            hideMenu(*it);
        else if (hasChildren)
            fitMenu(tool);
    }
}

void KivoToolBar::removeToolElementMenuAction(const QString& name) {
    auto found = m_tools.find(name);
    if (found == m_tools.end())
        return;
    if (found->menu != nullptr) {
        hideMenu(name);
        found->menu->deleteLater();
    }
    if (found->button != nullptr)
        found->button->enableMenuArrow(false);
    // hideMenu() finds the menu through this entry, so the pointers are cleared only after it has
    // run.
    found->menu = nullptr;
    found->menuAction = nullptr;
}

void KivoToolBar::hideMenu(const QString& name) {
    // Inner menus come later in m_order, so the backward walk closes them before the ones they
    // opened from. An empty name closes them all.
    for (auto it = m_order.crbegin(); it != m_order.crend(); ++it) {
        const Tool tool = m_tools.value(*it);
        if ((name.isEmpty() || isWithin(*it, name)) && tool.menu != nullptr)
            tool.menu->hide();
    }
}

bool KivoToolBar::isMenuVisible(const QString& name) const {
    const Tool tool = m_tools.value(name);
    return tool.menu != nullptr && tool.menu->isVisible();
}

// All or nothing, unlike fitCaptions(): a bar that needs 500 with whole captions shows them at a
// width of 500 and turns to icons alone at 499.
void KivoToolBar::shrinkControls(int width) {
    measureCaptions();
    m_shrunk = m_wholeWidth > width;
    m_captionLimit = -1;
    // The look no longer matches an earlier fit, so the next fitCaptions() has to work it out
    // again.
    m_fittedWidth = -1;
    showLook(!m_shrunk, -1);
}

void KivoToolBar::fitCaptions(int width) {
    measureCaptions();
    // measureCaptions() resets m_fittedWidth when something in the bar has changed, so it has to
    // run first; otherwise a changed caption at the same width would be passed over.
    if (!m_shrunk && width == m_fittedWidth)
        return;
    m_shrunk = false;
    m_fittedWidth = width;
    const QList<KivoToolButton*> captioned = captionedButtons();
    if (m_wholeWidth <= width || captioned.isEmpty()) {
        m_captionLimit = -1;
        showLook(true, -1);
        return;
    }
    // The widest limit that fits, between the shortest and the widest
    // caption (which does not fit).
    int low = shortestLimit(captioned);
    int high = 0;
    for (KivoToolButton* button : captioned)
        high = qMax(high, button->fontMetrics().horizontalAdvance(wholeCaption(button)));
    showLook(true, low);
    // If even the shortest captions are too wide, they are kept all the same, and the bar asks for
    // more than `width`.
    if (captionedWidth() <= width) {
        // `low` is known to fit and `high` is not. From 40 and 100 the first try is 70; if it
        // fits, the next is 85, and so on until the two are neighbours.
        while (high - low > 1) {
            const int middle = (low + high) / 2;
            showLook(true, middle);
            if (captionedWidth() <= width)
                low = middle;
            else
                high = middle;
        }
        // The last try may have been one that did not fit, so the result is applied once more.
        showLook(true, low);
    }
    m_captionLimit = low;
}

int KivoToolBar::wholeCaptionsWidth() {
    measureCaptions();
    return m_wholeWidth;
}

int KivoToolBar::shortestCaptionsWidth() {
    measureCaptions();
    return m_shortestWidth;
}

void KivoToolBar::measureCaptions() {
    // The key is built from whole captions, so the trial looks below do not alter it.
    const QString key = measureKey();
    if (key == m_measuredKey)
        return;
    showLook(true, -1);
    m_wholeWidth = captionedWidth();
    showLook(true, shortestLimit(captionedButtons()));
    m_shortestWidth = qMin(m_wholeWidth, captionedWidth());
    // The trials changed the visible buttons; this puts back the look that was in force before
    // them.
    showLook(!m_shrunk, m_captionLimit);
    m_measuredKey = key;
    m_fittedWidth = -1;
}

// Applies one look to the top-level buttons: captions under the pictures or icons alone, with
// captions cut to `limit` pixels. A negative limit leaves them whole.
void KivoToolBar::showLook(bool captions, int limit) {
    for (const QString& name : m_order) {
        const Tool tool = m_tools.value(name);
        KivoToolButton* button = tool.button;
        if (!tool.parent.isEmpty() || button == nullptr)
            continue;
        if (!button->isIconVaild())
            button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        else if (!captions)
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        else if (!button->isHidden())
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // Only a caption shown under its picture is cut. Hidden, text-only and icon-only buttons
        // get their whole text back, so no earlier limit lingers on them.
        const bool under = captions && !button->isHidden() &&
                           button->toolButtonStyle() == Qt::ToolButtonTextUnderIcon;
        limitCaption(button, under ? limit : -1);
    }
}

// Cuts the caption and moves what is lost into the tooltip: "Screen rotation" with the tip
// "Ctrl+R" may show as "Screen r…", and its tip becomes the whole caption with "Ctrl+R" on a
// second line. A tip that already contains the caption stays as it is.
void KivoToolBar::limitCaption(KivoToolButton* button, int limit) {
    const auto known = m_shortened.constFind(button);
    const QString whole = wholeCaption(button);
    // If the tip is still the one written here earlier, the original comes from the record;
    // without this, repeated cuts would take the extended tip for the caller's. A tip set since
    // then counts as a new original.
    const QString wholeTip = known != m_shortened.constEnd() && button->toolTip() == known->shownTip
                                 ? known->wholeTip
                                 : button->toolTip();
    const QString shown =
        limit < 0 ? whole : button->fontMetrics().elidedText(whole, Qt::ElideRight, limit);
    // The tip says what the caption no longer does.
    const QString tip = shown == whole                ? wholeTip
                        : wholeTip.contains(whole)    ? wholeTip
                        : wholeTip.isEmpty()          ? whole
                                                      : whole + QLatin1Char('\n') + wholeTip;
    // Unchanged values are not set again, which spares needless updates during the search for a
    // limit.
    if (button->text() != shown)
        button->setText(shown);
    if (button->toolTip() != tip)
        button->setToolTip(tip);
    if (shown == whole)
        m_shortened.remove(button);
    else
        m_shortened.insert(button, Shortened{shown, whole, tip, wholeTip});
}

// A caption set since it was shortened is whole.
QString KivoToolBar::wholeCaption(KivoToolButton* button) const {
    const auto known = m_shortened.constFind(button);
    return known != m_shortened.constEnd() && button->text() == known->shown ? known->whole
                                                                              : button->text();
}

// The buttons whose captions can be cut: top-level, not hidden, with a usable picture and some
// text.
QList<KivoToolButton*> KivoToolBar::captionedButtons() const {
    QList<KivoToolButton*> captioned;
    for (const QString& name : m_order) {
        const Tool tool = m_tools.value(name);
        KivoToolButton* button = tool.button;
        if (tool.parent.isEmpty() && button != nullptr && !button->isHidden() &&
            button->isIconVaild() && !wholeCaption(button).isEmpty())
            captioned << button;
    }
    return captioned;
}

// The bar's width as its buttons ask now, as adjustSize() would make it (the
// buttons alone leave out the drop-down arrows, spacing and margins): the
// row's own hint is fresh at once, the bar's catches up only when the row is
// laid out.
int KivoToolBar::captionedWidth() const {
    int frame = contentsMargins().left() + contentsMargins().right();
    if (layout() != nullptr)
        frame += layout()->contentsMargins().left() + layout()->contentsMargins().right();
    return centralWidget()->sizeHint().width() + frame;
}

QString KivoToolBar::measureKey() const {
    // The style's paddings are taken to stay as they are.
    const QMargins margins = m_row->contentsMargins();
    // Control characters separate the fields, so that neighbouring numbers cannot run together: 1
    // and 12 stay distinct from 11 and 2.
    const QChar gap(0x1f);
    QString key = QString::number(m_row->spacing()) + gap + QString::number(margins.left()) + gap +
                  QString::number(margins.right()) + gap + QString::number(m_row->direction()) +
                  gap + font().key();
    for (const QString& name : m_order) {
        const Tool tool = m_tools.value(name);
        if (!tool.parent.isEmpty() || tool.widget == nullptr)
            continue;
        // The address makes the key change when a tool is rebuilt under the same name, and the
        // hidden flag when it comes or goes.
        key += QChar(0x1e) + QString::number(quintptr(tool.widget.data()), 16) + gap +
               QString::number(tool.widget->isHidden());
        if (KivoToolButton* button = tool.button) {
            key += gap + QString::number(button->isIconVaild()) + gap +
                   QString::number(button->iconSize().width()) + gap +
                   QString::number(button->popupMode()) + gap +
                   QString::number(button->isMenuArrowEnabled()) + gap + button->font().key() +
                   gap + wholeCaption(button);
        }
    }
    return key;
}

int KivoToolBar::shortestLimit(const QList<KivoToolButton*>& captioned) const {
    // A start value larger than the widths compared with it. With no buttons `widest` stays 0, and
    // so does the result.
    int limit = 1 << 20;
    int widest = 0;
    for (KivoToolButton* button : captioned) {
        // A letter and the ellipsis at the least: a caption never vanishes.
        const int least = button->fontMetrics().horizontalAdvance(QStringLiteral("W\u2026"));
        // Under a picture 32 wide, a caption can take 32 without widening the button, even if the
        // least text needs 18. The smallest such value of all buttons is taken.
        limit = qMin(limit, qMax(least, button->iconSize().width()));
        widest = qMax(widest, button->fontMetrics().horizontalAdvance(wholeCaption(button)));
    }
    // A limit beyond the widest caption would cut nothing: with 32 from above and a widest caption
    // of 25, the result is 25.
    return qMin(limit, widest);
}

void KivoToolBar::enabledAllButtonMaster(bool enable) {
    m_masked = enable;
    for (const Tool& tool : m_tools) {
        if (tool.button != nullptr)
            tool.button->enableMask(enable);
    }
}

void KivoToolBar::setToolLayout(Qt::Orientation orientation,
                                int spacing,
                                const QMargins& margins) {
    // Direction, spacing and side margins are part of measureKey(), so the next fit measures the
    // bar again without being told.
    m_row->setDirection(orientation == Qt::Vertical ? QBoxLayout::TopToBottom
                                                    : QBoxLayout::LeftToRight);
    m_row->setSpacing(spacing);
    m_row->setContentsMargins(margins);
}

void KivoToolBar::setToolBarEnabled(const QString& name, bool enabled) {
    QAction* action = m_list != nullptr ? m_list->action(name) : nullptr;
    if (action != nullptr)
        action->setEnabled(enabled);
}

void KivoToolBar::setToolElementCollapse(const QString& name) {
    m_collapsed = true;
    m_collapsedTo = name;
    // The list evaluates its tools first, as updateButtonsVisible() reads the outcome. That call
    // is needed in any case, because the collapse itself is applied there and not in the list.
    if (m_list != nullptr)
        m_list->updateByEvalInterpreter();
    updateButtonsVisible();
}

void KivoToolBar::setToolElementExpand() {
    m_collapsed = false;
    // The caller's own hidden tools stay hidden; expanding lifts the collapse alone.
    m_collapsedTo.clear();
    if (m_list != nullptr)
        m_list->updateByEvalInterpreter();
    updateButtonsVisible();
}
