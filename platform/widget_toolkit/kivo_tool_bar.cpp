#include "platform/widget_toolkit/kivo_tool_bar.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include "platform/widget_toolkit/kivo_menu.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_tool_bar_widget_action.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"

KivoToolBar::KivoToolBar(QWidget* parent) : KivoWindow(QStringLiteral("kivo_tool_bar"), 0, parent) {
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
    m_painters[name].push_back(qMakePair(guard, painter));
    const auto tool = m_tools.constFind(name);
    if (tool != m_tools.constEnd() && tool->button != nullptr)
        tool->button->addOverlayPainter(guard, painter);
}

void KivoToolBar::clearTools() {
    for (const Tool& tool : m_tools) {
        if (tool.menu != nullptr)
            tool.menu->deleteLater();
        if (tool.widget != nullptr && tool.parent.isEmpty()) {
            m_row->removeWidget(tool.widget);
            tool.widget->hide();
            tool.widget->deleteLater();
        }
    }
    m_tools.clear();
    m_order.clear();
}

void KivoToolBar::setToolElements(KivoToolElementList* list) {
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
    shrinkControls(m_shrunk ? 0 : QWIDGETSIZE_MAX);
}

void KivoToolBar::addTool(const QString& name, QWidget* host, QBoxLayout* layout) {
    const KivoToolElementData* data = m_list->element(name);
    Tool tool;
    tool.parent = data->parent;
    const bool inDropDown = !data->parent.isEmpty();
    // Parents before their children: walking backwards meets inner
    // drop-downs first.
    m_order << name;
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
    button->setToolButtonStyle(button->isIconVaild() ? withIcon : Qt::ToolButtonTextOnly);
    if (inDropDown)
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (m_masked)
        button->enableMask(true);
    connect(button, &KivoToolButton::maskClicked, this,
            [this, name] { emit buttonMaskClicked(name); });
    layout->addWidget(button);
    tool.widget = button;
    tool.button = button;

    KivoToolBarWidgetAction* content = nullptr;
    if (!data->children.isEmpty()) {
        content = buildChildren(*data);
    } else {
        const auto factory = m_menuFactories.constFind(data->menuType);
        if (!data->menuType.isEmpty() && factory != m_menuFactories.constEnd() && factory.value())
            content = factory.value()(action, nullptr, button->size());
    }
    attachMenu(name, &tool, content);
    m_tools.insert(name, tool);
    installPainters(name);
}

KivoToolBarWidgetAction* KivoToolBar::buildChildren(const KivoToolElementData& data) {
    auto* column = new QWidget(centralWidget());
    column->setObjectName(data.name + QStringLiteral("_children"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const QString& child : data.children)
        addTool(child, column, layout);
    auto* content = new KivoToolBarWidgetAction;
    content->setDefaultWidget(column);
    return content;
}

void KivoToolBar::attachMenu(const QString& name, Tool* tool, KivoToolBarWidgetAction* content) {
    if (content == nullptr)
        return;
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
    QActionEvent changed(QEvent::ActionChanged, tool.menuAction);
    QApplication::sendEvent(tool.menu, &changed);
    tool.menu->adjustSize();
}

void KivoToolBar::showMenu(const QString& name) {
    const Tool tool = m_tools.value(name);
    if (tool.menu == nullptr || tool.button == nullptr || !tool.button->isMenuEnabled())
        return;
    const KivoToolElementData* data = m_list != nullptr ? m_list->element(name) : nullptr;
    if (data != nullptr && !data->children.isEmpty() && !anyChildShown(name))
        return;
    fitMenu(tool);
    const QSize size = tool.menu->sizeHint();
    if (tool.parent.isEmpty()) {
        const QPoint anchor = tool.button->mapToGlobal(QPoint(tool.button->width() / 2, 0));
        tool.menu->popup(QPoint(anchor.x() - size.width() / 2, anchor.y() - size.height()));
    } else {
        tool.menu->popup(tool.button->mapToGlobal(QPoint(tool.button->width(), 0)));
    }
}

bool KivoToolBar::isWithin(const QString& name, const QString& ancestor) const {
    for (QString current = name; !current.isEmpty(); current = m_tools.value(current).parent) {
        if (current == ancestor)
            return true;
    }
    return false;
}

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
    m_hiddenByCaller.insert(name, !visible);
    updateButtonsVisible();
}

void KivoToolBar::updateButtonsVisible() {
    for (const QString& name : m_order) {
        const Tool tool = m_tools.value(name);
        if (tool.widget == nullptr)
            continue;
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
    found->menu = nullptr;
    found->menuAction = nullptr;
}

void KivoToolBar::hideMenu(const QString& name) {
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

void KivoToolBar::shrinkControls(int width) {
    m_shrunk = measuredWidths().captioned > width;
    showCaptions(!m_shrunk);
}

int KivoToolBar::widthWithin(int width) {
    const Widths widths = measuredWidths();
    return widths.captioned <= width ? widths.captioned : widths.iconsOnly;
}

void KivoToolBar::showCaptions(bool captions) {
    for (const Tool& tool : m_tools) {
        if (!tool.parent.isEmpty() || tool.button == nullptr)
            continue;
        if (!tool.button->isIconVaild())
            tool.button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        else if (!captions)
            tool.button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        else if (!tool.button->isHidden())
            tool.button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    }
}

KivoToolBar::Widths KivoToolBar::measuredWidths() {
    // Measuring turns the captions on and off: each turn asks the parent for
    // another layout, whose handler (the room's bottom bar) places the bar
    // again. Measured only when what the widths depend on changed, placing
    // it again changes nothing, and the requests end.
    const QString key = captionKey();
    if (key == m_measuredKey)
        return m_widths;
    // The whole bar, as adjustSize() would make it: the buttons alone leave
    // out the drop-down arrows, spacing and margins.
    showCaptions(true);
    m_widths.captioned = widthNow();
    showCaptions(false);
    m_widths.iconsOnly = widthNow();
    showCaptions(!m_shrunk);
    m_measuredKey = key;
    return m_widths;
}

int KivoToolBar::widthNow() {
    // The frame's layout keeps the row's last size until the row is laid
    // out; dropped here, the size comes from the buttons as they are now.
    if (QWidget* row = centralWidget())
        row->updateGeometry();
    return sizeHint().width();
}

QString KivoToolBar::captionKey() const {
    // The style's paddings are taken to stay as they are.
    const QMargins margins = m_row->contentsMargins();
    const QChar gap(0x1f);
    QString key = QString::number(m_row->spacing()) + gap + QString::number(margins.left()) + gap +
                  QString::number(margins.right()) + gap + QString::number(m_row->direction()) +
                  gap + font().key();
    for (const QString& name : m_order) {
        const Tool tool = m_tools.value(name);
        if (!tool.parent.isEmpty() || tool.widget == nullptr)
            continue;
        key += QChar(0x1e) + QString::number(quintptr(tool.widget.data()), 16) + gap +
               QString::number(tool.widget->isHidden());
        if (tool.button != nullptr) {
            key += gap + QString::number(tool.button->isIconVaild()) + gap +
                   QString::number(tool.button->iconSize().width()) + gap +
                   QString::number(tool.button->popupMode()) + gap +
                   QString::number(tool.button->isMenuArrowEnabled()) + gap +
                   tool.button->font().key() + gap + tool.button->text();
        }
    }
    return key;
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
    if (m_list != nullptr)
        m_list->updateByEvalInterpreter();
    updateButtonsVisible();
}

void KivoToolBar::setToolElementExpand() {
    m_collapsed = false;
    m_collapsedTo.clear();
    if (m_list != nullptr)
        m_list->updateByEvalInterpreter();
    updateButtonsVisible();
}
