/*
 * Lays out a title, a tip and a device table, and keeps the table's row heights fixed as its model
 * changes. setupUi creates the widgets, and attachTableModel does nothing until it has run. Once
 * attached, the model's dataUpdated signal leads to onDataUpdated, which sizes the rows again.
 */
#include "old_controllers/settings/kivo_settings_security_page.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"
#include "old_controllers/settings/kivo_security_device_table.h"
#include "old_controllers/settings/kivo_security_info_model.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_page_parts.h"
#include "platform/widget_toolkit/kivo_float_scroll_bar.h"

namespace {

constexpr char kTag[] = "Settings";

// Its spacing is the content column's (none).
QVBoxLayout* column(QMargins margins) {
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(margins);
    return layout;
}

}  // namespace

KivoSettingsSecurityPage::KivoSettingsSecurityPage(QWidget* parent) : KivoSettingsPage(parent) {
    m_pageKey = kSettingsItemSecurity;
    m_pageTitle = KivoWordings::m_account_security_settings;
}

KivoSettingsSecurityPage::~KivoSettingsSecurityPage() {
    HALLA_LINE(kTag, "[destruct] security page");
}

void KivoSettingsSecurityPage::setupUi() {
    // No margins here: the header and table columns below each bring their own, so the table can
    // reach closer to the right edge than the texts.
    QWidget* content = settings_page_parts::scrolledContent(this, QMargins());
    content->setObjectName(QStringLiteral("devices_container"));

    m_titleLabel = new QLabel(content);
    m_titleLabel->setObjectName(QStringLiteral("label_title"));
    m_tipLabel = new QLabel(content);
    m_tipLabel->setObjectName(QStringLiteral("label_tip"));
    m_tipLabel->setWordWrap(true);
    m_table = new KivoSecurityDeviceTable(content);
    auto* tableBar = new KivoFloatScrollBar(Qt::Vertical, m_table);
    tableBar->setObjectName(QStringLiteral("floatscrollbar"));
    tableBar->setOffset(QPoint(0, 0));
    tableBar->setFixedWidth(4);

    QVBoxLayout* header = column(QMargins(24, 30, 46, 0));
    header->addWidget(m_titleLabel);
    header->addSpacing(10);
    header->addWidget(m_tipLabel);
    QVBoxLayout* table = column(QMargins(22, 0, 2, 20));
    table->addWidget(m_table);
    auto* container = static_cast<QVBoxLayout*>(content->layout());
    // addLayout takes ownership of the columns, which were created without a parent.
    container->addLayout(header);
    container->addSpacing(12);
    container->addLayout(table);
}

void KivoSettingsSecurityPage::retranslateUi() {
    m_pageTitle = KivoWordings::m_account_security_settings;
    if (m_titleLabel != nullptr)
        m_titleLabel->setText(KivoWordings::m_device_manage_title);
    // arg replaces the place marker in the translated text, so a "%1" there reads as 5.
    if (m_tipLabel != nullptr)
        m_tipLabel->setText(KivoWordings::m_device_manage_tip_p.arg(kSignedInDeviceLimit));
}

void KivoSettingsSecurityPage::attachTableModel(KivoSecurityInfoModel* model) {
    if (m_table == nullptr)
        return;
    // Comes before the sizing below, because the table has no rows or columns to size until a
    // model supplies them.
    m_table->setModel(model);
    m_table->setColumnWidth(0, m_table->width());
    // UniqueConnection keeps a second attach of the same model from doubling the connection; it
    // works here because the slot is a member function, not a lambda.
    if (model != nullptr)
        connect(model, &KivoSecurityInfoModel::dataUpdated, this,
                &KivoSettingsSecurityPage::onDataUpdated, Qt::UniqueConnection);
    // Sizes the rows the model already holds, as the signal only tells of later updates. With a
    // null model it returns at once.
    onDataUpdated();
    m_table->setColumnWidth(0, kColumnWidth);
    // The cast gives null for any other kind of delegate, which is then left alone.
    if (auto* delegate = qobject_cast<KivoDeviceInfoDelegate*>(m_table->itemDelegate()))
        delegate->setModel(model);
}

void KivoSettingsSecurityPage::onDataUpdated() {
    if (m_table == nullptr || m_table->model() == nullptr)
        return;
    // Heights belong to single rows, and rows added later start at the header's default, so all
    // are set again after each update.
    for (int row = 0; row < m_table->model()->rowCount(); ++row)
        m_table->setRowHeight(row, kRowHeight);
}
