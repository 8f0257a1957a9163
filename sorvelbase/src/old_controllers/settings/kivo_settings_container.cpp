#include "old_controllers/settings/kivo_settings_container.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QListWidget>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"
#include "old_controllers/settings/kivo_settings_about_page.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_page.h"
#include "old_controllers/settings/kivo_settings_pages.h"
#include "platform/widget_toolkit/kivo_indicator_wrapper.h"

namespace {

constexpr char kTag[] = "Settings";
constexpr int kListWidth = 110;
constexpr int kItemHeight = 20;
constexpr int kItemSpacing = 10;
// Rows lie this far apart, the first one's top at kItemSpacing.
constexpr int kRowPitch = 40;
constexpr int kBarX = 108;
constexpr int kBarLength = 18;

QHash<QString, KivoSettingsContainer::PageFactory>& pageTable() {
    static QHash<QString, KivoSettingsContainer::PageFactory> table = builtInPages();
    return table;
}

}  // namespace

QStringList KivoSettingsContainer::pageKeys() {
    return {kSettingsItemKeyCamera,       kSettingsItemKeyAudio,
            kSettingsItemKeyVideoQuality, kSettingsItemKeyNetwork,
            kSettingsItemKeyRecord,       kSettingsItemKeyAccessibility,
            kSettingsItemKeyStatistics,   kSettingsItemKeyWatermark,
            kSettingsItemFeedBack,        kSettingsItemSecurity,
            kSettingsItemKeyAbout};
}

bool KivoSettingsContainer::registerPage(const QString& key, PageFactory factory) {
    if (!pageKeys().contains(key))
        return false;
    if (!factory)
        factory = builtInPages().value(key);
    if (factory)
        pageTable().insert(key, std::move(factory));
    else
        pageTable().remove(key);
    return true;
}

KivoSettingsContainer::KivoSettingsContainer(QWidget* parent) : QFrame(parent) {
    auto* row = new QHBoxLayout(this);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);

    auto* listColumn = new QWidget(this);
    listColumn->setObjectName(QStringLiteral("list_container"));
    listColumn->setFixedWidth(kListWidth);
    auto* column = new QVBoxLayout(listColumn);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    column->addSpacing(kItemSpacing);

    m_pageList = new QListWidget(listColumn);
    m_pageList->setFixedWidth(kListWidth);
    m_pageList->setAutoScroll(false);
    m_pageList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pageList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pageList->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_pageList->setFrameShape(QFrame::NoFrame);
    m_pageList->setSpacing(kItemSpacing);
    // The current-row bar is drawn on the list itself, under its viewport.
    m_pageList->viewport()->setAutoFillBackground(false);
    m_pageList->installEventFilter(this);
    column->addWidget(m_pageList);

    m_pageStack = new QStackedWidget(this);
    connect(m_pageList, &QListWidget::currentRowChanged, m_pageStack,
            &QStackedWidget::setCurrentIndex);
    connect(m_pageStack, &QStackedWidget::currentChanged, this,
            &KivoSettingsContainer::onPageStackChanged);

    row->addWidget(listColumn);
    row->addWidget(m_pageStack);
}

KivoSettingsContainer::~KivoSettingsContainer() {
    // The stack's pages go before the container's signals are torn down.
    disconnect(m_pageStack, nullptr, this, nullptr);
}

KivoSettingsPage* KivoSettingsContainer::addPage(const QString& key) {
    if (KivoSettingsPage* existing = pageOf(key)) {
        enablePage(key, true);
        HALLA_LINE(kTag, "page %s is exist", key.toUtf8().constData());
        return existing;
    }
    const PageFactory factory = pageTable().value(key);
    if (!factory)
        return nullptr;
    KivoSettingsPage* page = factory(m_pageStack);
    if (page == nullptr)
        return nullptr;
    page->setupUi();
    page->retranslateUi();
    if (auto* about = qobject_cast<KivoSettingsAboutPage*>(page); about && m_upgradePendingAction)
        about->attachUpgradePendingAction(m_upgradePendingAction);
    m_pageStack->addWidget(page);
    m_currentIndex = m_pageStack->currentIndex();
    m_pages.append(page);

    auto* item = new QListWidgetItem(page->title());
    item->setData(Qt::UserRole, key);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    item->setSizeHint(QSize(kListWidth, kItemHeight));
    m_pageList->addItem(item);
    return page;
}

KivoSettingsPage* KivoSettingsContainer::pageOf(const QString& key) const {
    for (KivoSettingsPage* page : m_pages) {
        if (page->name() == key)
            return page;
    }
    return nullptr;
}

int KivoSettingsContainer::rowOf(const QString& key) const {
    for (int row = 0; row < m_pageList->count(); ++row) {
        if (m_pageList->item(row)->data(Qt::UserRole).toString() == key)
            return row;
    }
    return -1;
}

void KivoSettingsContainer::enablePage(const QString& key, bool enabled) {
    const int row = rowOf(key);
    if (row < 0)
        return;
    if (enabled)
        m_hiddenRows.removeAll(row);
    else if (!m_hiddenRows.contains(row))
        m_hiddenRows.append(row);
    m_pageList->item(row)->setHidden(!enabled);
    m_pageList->update();
}

void KivoSettingsContainer::setCurrentPage(const QString& key) {
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_pages.at(i)->name() == key) {
            m_currentIndex = m_pageStack->currentIndex();
            m_pageList->setCurrentRow(i);
            return;
        }
    }
    m_pageList->setCurrentRow(m_pageList->currentRow());
}

QString KivoSettingsContainer::currentPage() const {
    auto* page = qobject_cast<KivoSettingsPage*>(m_pageStack->currentWidget());
    return page != nullptr ? page->name() : QString();
}

void KivoSettingsContainer::retranslateUi() {
    m_titleText = KivoWordings::m_setting;
    for (KivoSettingsPage* page : m_pages)
        page->retranslateUi();
}

void KivoSettingsContainer::updateUpgradePageIndex() {
    int hidden = 0;
    for (int row = 0; row < m_pageList->count(); ++row) {
        QListWidgetItem* item = m_pageList->item(row);
        if (item->isHidden()) {
            ++hidden;
            continue;
        }
        if (item->data(Qt::UserRole).toString() == kSettingsItemKeyAbout)
            m_upgradeRow = row - hidden;
    }
}

void KivoSettingsContainer::attachUpgradePendingAction(std::shared_ptr<QAction> action) {
    m_upgradePendingAction = std::move(action);
    m_pageList->update();
}

void KivoSettingsContainer::onCheckUpgradeFinished(bool hasUpgrade, bool, int code) {
    QString text;
    if (code == 0) {
        if (hasUpgrade)
            return;
        text = KivoWordings::m_update_newest;
    } else if (code == -102) {
        text = KivoWordings::m_network_failure;
    } else {
        text = KivoWordings::m_upgrade_check_failed;
    }
    KivoIndicatorWrapper::showTopTextHUD(this, text, false, QPoint());
}

void KivoSettingsContainer::showTextHUD(const QString& text, bool modal) {
    KivoIndicatorWrapper::showTextHUD(m_pageStack, text, QPoint(), modal);
}

void KivoSettingsContainer::showProgressHUD(const QString& text) {
    KivoIndicatorWrapper::showProgressHUD(m_pageStack, text, QString());
}

void KivoSettingsContainer::hideHUD() {
    KivoIndicatorWrapper::hideHUD(m_pageStack);
}

QDialog* KivoSettingsContainer::showTipDialog(const QString& name,
                                              const QStringList& buttons,
                                              const QString& title,
                                              const QString& text,
                                              const QString& detail,
                                              DialogFunc func,
                                              bool modal,
                                              const QVector<QStringList>& rows) {
    KivoIndicatorWrapper::DialogParam param;
    param.title = title;
    param.modal = modal;
    param.style = QStringLiteral("dialog_common");
    param.identifier = name;
    QString message = text;
    if (!detail.isEmpty())
        message += QLatin1Char('\n') + detail;
    for (const QStringList& row : rows)
        message += QLatin1Char('\n') + row.join(QLatin1Char(' '));
    return KivoIndicatorWrapper::showDialog(m_pageStack, message, buttons, std::move(func), param);
}

void KivoSettingsContainer::hideTipDialog(const QString& name) {
    KivoIndicatorWrapper::hideDialog(m_pageStack, name);
}

void KivoSettingsContainer::onPageStackChanged(int index) {
    if (index > m_pages.size() - 1) {
        HALLA_LINE(kTag, "index do not exist:%d, count:%d", index, static_cast<int>(m_pages.size()));
        m_pageList->update();
        return;
    }
    const QString fromItem = m_currentIndex != -1 && m_currentIndex < m_pages.size()
                                 ? m_pages.at(m_currentIndex)->name()
                                 : QString();
    const QString toItem = index >= 0 ? m_pages.at(index)->name() : QString();
    emit currentPageChanged(fromItem, toItem);
    m_currentIndex = index;
    if (KivoSettingsPage* page = pageOf(toItem))
        page->onPageActivated();
    m_pageList->update();
}

bool KivoSettingsContainer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_pageList && event->type() == QEvent::Paint)
        paintList();
    return QFrame::eventFilter(watched, event);
}

void KivoSettingsContainer::paintList() {
    QPainter painter(m_pageList);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_upgradePendingAction && m_upgradePendingAction->isChecked()) {
        const QColor dot(QStringLiteral("#ff4c4e"));
        painter.setPen(dot);
        painter.setBrush(dot);
        painter.drawEllipse(QPointF(m_pageList->width() - 10, m_upgradeRow * kRowPitch + 20), 3, 3);
    }
    const int row = qMax(m_pageList->currentRow(), 0);
    int hidden = 0;
    for (int hiddenRow : m_hiddenRows) {
        if (hiddenRow < row)
            ++hidden;
    }
    const int top = (row - hidden) * kRowPitch + kItemSpacing;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(QStringLiteral("#2953ff")), 2, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(kBarX, top, kBarX, top + kBarLength);
}
