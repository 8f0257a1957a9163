#include "platform/widget_toolkit/kivo_tool_bar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>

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
        if (tool.button != nullptr) {
            m_row->removeWidget(tool.button);
            tool.button->hide();
            tool.button->deleteLater();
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
    for (const KivoToolElementList::Element& element : list->elements())
        addTool(element.data.name);
    connect(list, &KivoToolElementList::visibleChanged, this, [this] { updateButtonsVisible(); });
    updateButtonsVisible();
    shrinkControls(m_shrunk ? 0 : QWIDGETSIZE_MAX);
}

void KivoToolBar::addTool(const QString& name) {
    const KivoToolElementData* data = m_list->element(name);
    QAction* action = m_list->action(name);
    auto* button = new KivoToolButton(name, centralWidget());
    button->setIconName(data->icon);
    button->setText(data->text);
    button->attachAction(action);
    button->setToolButtonStyle(button->isIconVaild() ? Qt::ToolButtonTextUnderIcon
                                                     : Qt::ToolButtonTextOnly);
    if (m_masked)
        button->enableMask(true);
    connect(button, &KivoToolButton::maskClicked, this,
            [this, name] { emit buttonMaskClicked(name); });
    m_row->addWidget(button);

    Tool tool;
    tool.button = button;
    const auto factory = m_menuFactories.constFind(data->menuType);
    if (!data->menuType.isEmpty() && factory != m_menuFactories.constEnd() && factory.value()) {
        tool.menuAction = factory.value()(action, nullptr, button->size());
        if (tool.menuAction != nullptr) {
            tool.menu = new QMenu(this);
            tool.menu->setObjectName(name + QStringLiteral("_menu"));
            tool.menu->addAction(tool.menuAction);
            button->enableMenuArrow(true);
            connect(button, &QToolButton::clicked, this, [this, name] { showMenu(name); });
        }
    }
    m_tools.insert(name, tool);
    m_order << name;
    installPainters(name);
}

void KivoToolBar::installPainters(const QString& name) {
    const Tool tool = m_tools.value(name);
    if (tool.button == nullptr)
        return;
    for (const auto& painter : m_painters.value(name))
        tool.button->addOverlayPainter(painter.first, painter.second);
}

void KivoToolBar::showMenu(const QString& name) {
    const Tool tool = m_tools.value(name);
    if (tool.menu == nullptr || tool.button == nullptr || !tool.button->isMenuEnabled())
        return;
    tool.menu->adjustSize();
    const QSize size = tool.menu->sizeHint();
    const QPoint anchor = tool.button->mapToGlobal(QPoint(tool.button->width() / 2, 0));
    tool.menu->popup(QPoint(anchor.x() - size.width() / 2, anchor.y() - size.height()));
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
        if (tool.button == nullptr)
            continue;
        const bool shown =
            m_list != nullptr && m_list->isToolVisible(name) && !m_hiddenByCaller.value(name);
        tool.button->setVisible(shown);
    }
}

void KivoToolBar::removeToolElementMenuAction(const QString& name) {
    auto found = m_tools.find(name);
    if (found == m_tools.end())
        return;
    if (found->menu != nullptr) {
        found->menu->hide();
        found->menu->deleteLater();
    }
    if (found->button != nullptr)
        found->button->enableMenuArrow(false);
    found->menu = nullptr;
    found->menuAction = nullptr;
}

void KivoToolBar::hideMenu(const QString& name) {
    for (auto it = m_tools.cbegin(); it != m_tools.cend(); ++it) {
        if ((name.isEmpty() || it.key() == name) && it->menu != nullptr)
            it->menu->hide();
    }
}

bool KivoToolBar::isMenuVisible(const QString& name) const {
    const Tool tool = m_tools.value(name);
    return tool.menu != nullptr && tool.menu->isVisible();
}

void KivoToolBar::shrinkControls(int width) {
    int wide = 0;
    for (const Tool& tool : m_tools) {
        if (tool.button != nullptr && !tool.button->isHidden()) {
            tool.button->setToolButtonStyle(tool.button->isIconVaild() ? Qt::ToolButtonTextUnderIcon
                                                                       : Qt::ToolButtonTextOnly);
            wide += tool.button->sizeHint().width();
        }
    }
    m_shrunk = wide > width;
    if (!m_shrunk)
        return;
    for (const Tool& tool : m_tools) {
        if (tool.button != nullptr && tool.button->isIconVaild())
            tool.button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
}

void KivoToolBar::enabledAllButtonMaster(bool enable) {
    m_masked = enable;
    for (const Tool& tool : m_tools) {
        if (tool.button != nullptr)
            tool.button->enableMask(enable);
    }
}
