/*
 * Lays out four caption and value label pairs and fills the captions from the wording table.
 * setupUi creates the labels and hands them to the page's layout; retranslateUi then writes the
 * title and the captions, and may run again for another language because it only replaces text.
 * setDetail discards its map.
 */
#include "old_controllers/settings/kivo_settings_network_quality_page.h"

#include <utility>

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_page_parts.h"

namespace {

constexpr char kTag[] = "Settings";

}  // namespace

KivoSettingsNetworkQualityPage::KivoSettingsNetworkQualityPage(QWidget* parent)
    : KivoSettingsPage(parent) {
    m_pageKey = kSettingsItemKeyNetwork;
}

KivoSettingsNetworkQualityPage::~KivoSettingsNetworkQualityPage() {
    HALLA_LINE(kTag, "[destruct] network quality page");
}

void KivoSettingsNetworkQualityPage::setupUi() {
    QFormLayout* form = settings_page_parts::form(18);
    // The pairs hold the addresses of the members, so the loop can store each new label through
    // them; the list order is the row order.
    for (auto row : {std::make_pair(&m_framerateName, &m_framerateValue),
                     std::make_pair(&m_bitrateName, &m_bitrateValue),
                     std::make_pair(&m_rttName, &m_rttValue),
                     std::make_pair(&m_lossName, &m_lossValue)}) {
        *row.first = new QLabel(this);
        *row.second = new QLabel(this);
        form->addRow(*row.first, *row.second);
    }
    // Built on `this`, the column becomes the page's layout. Qt refuses a second layout on a
    // widget, so setupUi must not run twice.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(settings_page_parts::kPageMargins);
    column->addLayout(form);
    // Takes the spare height, so the rows stay together at the top.
    column->addStretch();
}

void KivoSettingsNetworkQualityPage::retranslateUi() {
    m_pageTitle = KivoWordings::m_network_quality;
    // The figure stands in a label of its own beside the caption.
    const auto caption = [](const QString& name) {
        return KivoWordings::m_caption_value_p.arg(name, QString());
    };
    if (m_framerateName != nullptr)
        m_framerateName->setText(caption(KivoWordings::m_framerate));
    if (m_bitrateName != nullptr)
        m_bitrateName->setText(caption(KivoWordings::m_bitrate));
    if (m_rttName != nullptr)
        m_rttName->setText(KivoWordings::m_rtt);
    if (m_lossName != nullptr)
        m_lossName->setText(KivoWordings::m_pklostrate);
}

void KivoSettingsNetworkQualityPage::setDetail(QVariantMap) {}
