#include "old_controllers/settings/kivo_settings_about_page.h"

#include <QAction>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/settings/kivo_settings_model_lookup.h"
#include "old_controllers/settings/kivo_settings_page_parts.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace {

constexpr char kTag[] = "Settings";
const QSize kUpgradeButtonSize(98, 30);
const QSize kBadgeSize(42, 16);

// The two-argument arg() fills both places in one pass, so a "%1" inside the version would not be
// replaced in turn.
QString versionText(const QString& version) {
    return KivoWordings::m_caption_value_p.arg(KivoWordings::m_toolbar_version, version);
}

// Created without a caption; retranslateUi supplies it.
QPushButton* link(QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setProperty("textdecoration", QStringLiteral("underline"));
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    return button;
}

QLabel* centredLabel(QWidget* parent, const QString& objectName) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    return label;
}

}  // namespace

KivoSettingsAboutPage::KivoSettingsAboutPage(QWidget* parent) : KivoSettingsPage(parent) {
    m_pageKey = kSettingsItemKeyAbout;
}

KivoSettingsAboutPage::~KivoSettingsAboutPage() {
    HALLA_LINE(kTag, "[destruct] about page");
}

void KivoSettingsAboutPage::setupUi() {
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(49, 102, 54, 40);

    auto* logo = new QLabel(this);
    logo->setAlignment(Qt::AlignCenter);
    logo->setFixedHeight(47);
    logo->setPixmap(KivoThemer::instance()->truncateIcon(Theme::Icon::kWhiteSettingsLogo));
    m_versionLabel = centredLabel(this, QStringLiteral("version_label"));
    // The bare number stands here until retranslateUi or setVersionAndCopyright puts the caption
    // in front.
    m_versionLabel->setText(m_version);

    m_upgradeButton = settings_page_parts::textButton(QStringLiteral("upgrade_check"), this,
                                                      kUpgradeButtonSize);
    // Belongs to no layout, as it overlaps the update button; resizeEvent gives it its place.
    m_badge = new QLabel(this);
    m_badge->setScaledContents(true);
    m_badge->setFixedSize(kBadgeSize);
    KivoSettingsModel* model = applicationSettingsModel();
    // With no model to ask, the picture for other languages is used.
    const bool chinese = model != nullptr && model->isLanguageIsChinese();
    m_badge->setPixmap(KivoThemer::instance()->truncateIcon(chinese ? Theme::Icon::kNewVersion
                                                                    : Theme::Icon::kNewVersionEn));
    // An action attached before this point found no badge to update, so its state is read here.
    m_badge->setVisible(m_upgradePending && m_upgradePending->isChecked());

    m_termsLink = link(this);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedSize(1, 11);
    m_privacyLink = link(this);
    m_copyrightLabel = centredLabel(this, QStringLiteral("copyright_label"));
    m_copyrightLabel->setText(m_copyright);

    auto* upgradeRow = new QHBoxLayout;
    // The stretches on both sides keep the button centred at its own width instead of filling the
    // row.
    upgradeRow->addStretch();
    upgradeRow->addWidget(m_upgradeButton);
    upgradeRow->addStretch();
    auto* linkRow = new QHBoxLayout;
    linkRow->setSpacing(5);
    linkRow->setContentsMargins(0, 0, 0, 0);
    linkRow->addStretch();
    linkRow->addWidget(m_termsLink);
    linkRow->addSpacing(10);
    linkRow->addWidget(line);
    linkRow->addSpacing(10);
    linkRow->addWidget(m_privacyLink);
    linkRow->addStretch();

    column->addWidget(logo);
    column->addSpacing(13);
    column->addWidget(m_versionLabel);
    column->addSpacing(37);
    column->addLayout(upgradeRow);
    column->addStretch();
    column->addLayout(linkRow);
    column->addSpacing(10);
    column->addWidget(m_copyrightLabel);
    // Puts the badge above all its siblings, so that the button it overlaps does not cover it.
    m_badge->raise();

    connect(m_upgradeButton, &KivoToolButton::clicked, this, &KivoSettingsAboutPage::upgradeCheckRequest);
    // The lambdas read the address at the click, so one set after setupUi is used too.
    connect(m_termsLink, &QPushButton::clicked, this, [this] { openWebLink(m_protocolUrl); });
    connect(m_privacyLink, &QPushButton::clicked, this, [this] { openWebLink(m_privacyUrl); });
}

// May run before setupUi: the title is set regardless, the widgets only once they exist. An
// unknown version is skipped, as the caption would stand there without a value.
void KivoSettingsAboutPage::retranslateUi() {
    m_pageTitle = KivoWordings::m_toolbar_about;
    if (m_upgradeButton != nullptr)
        settings_page_parts::setButtonText(m_upgradeButton, KivoWordings::m_check_update);
    if (m_termsLink != nullptr)
        m_termsLink->setText(KivoWordings::m_about_terms);
    if (m_privacyLink != nullptr)
        m_privacyLink->setText(KivoWordings::m_about_privacy);
    if (m_versionLabel != nullptr && !m_version.isEmpty())
        m_versionLabel->setText(versionText(m_version));
}

// True means the link was handed to the desktop, not that a browser opened it; an empty or refused
// link gives false.
bool KivoSettingsAboutPage::openWebLink(const QString& link) {
    if (link.isEmpty())
        return false;
    const QUrl url(link, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    // The desktop would open other schemes, such as "file", with whatever program handles them. A
    // link written without a scheme has an empty one here and is refused too, since tolerant
    // parsing adds none.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // Logs the scheme alone, so the link's text stays out of the log.
        HALLA_ERROR_LINE(kTag, "not a web link, ignored: scheme %s", scheme.toUtf8().constData());
        return false;
    }
    QDesktopServices::openUrl(url);
    return true;
}

void KivoSettingsAboutPage::setPrivacyUrl(const QString& url) {
    m_privacyUrl = url;
}

void KivoSettingsAboutPage::setProtocolUrl(const QString& url) {
    m_protocolUrl = url;
}

void KivoSettingsAboutPage::setVersionAndCopyright(const QString& version, const QString& copyright,
                                                   const QString&) {
    // Kept as well as shown, because retranslateUi rebuilds the label from it in the new language.
    m_version = version;
    if (m_versionLabel != nullptr)
        m_versionLabel->setText(versionText(version));
    m_copyright = copyright;
    if (m_copyrightLabel != nullptr)
        m_copyrightLabel->setText(copyright);
}

// Replaces the action the badge follows; null detaches it and hides the badge. The page shares
// ownership, so the action lives at least as long as it is attached.
void KivoSettingsAboutPage::attachUpgradePendingAction(std::shared_ptr<QAction> action) {
    // Without this, an old action still held elsewhere would go on calling followBadge.
    if (m_upgradePending)
        disconnect(m_upgradePending.get(), nullptr, this, nullptr);
    m_upgradePending = std::move(action);
    // changed() reports only later changes, so the present state is applied once by hand.
    followBadge();
    if (m_upgradePending)
        connect(m_upgradePending.get(), &QAction::changed, this, &KivoSettingsAboutPage::followBadge);
}

void KivoSettingsAboutPage::followBadge() {
    if (m_badge != nullptr)
        m_badge->setVisible(m_upgradePending && m_upgradePending->isChecked());
}

void KivoSettingsAboutPage::resizeEvent(QResizeEvent* event) {
    KivoSettingsPage::resizeEvent(event);
    if (m_upgradeButton == nullptr || m_badge == nullptr)
        return;
    // 98 x 30, or wider where the language's text needs it.
    m_upgradeButton->setFixedHeight(kUpgradeButtonSize.height());
    // Counted from the button's centre: at 98 wide the badge starts 49 + 21 = 70 pixels in and,
    // being 42 wide, ends at 112, 14 past the right edge. It starts 10 above the button and covers
    // its top 6 pixels. Both are children of the page, so pos() needs no mapping.
    const QPoint corner = m_upgradeButton->pos() + QPoint(m_upgradeButton->width() / 2 + 21, -10);
    m_badge->setGeometry(QRect(corner, kBadgeSize));
}
