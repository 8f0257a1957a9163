/*
 * Builds a centred plate with an icon row above a tip label, and lets the owner change either at
 * any time. The setters find the two labels by object name and return quietly when the label is
 * gone. The icon row shows either a themed pixmap or a spinner that is made on first need and then
 * kept. A tip is plain text or, with a link, rich text built by makeTipWithLink, and an activated
 * link is passed on as a signal, not opened here.
 */
#include "old_controllers/login_mask/kivo_login_mask_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/widget_toolkit/kivo_spinner.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"

namespace {

constexpr char kProgressIcon[] = "progress";
const QMargins kPlateMargins(24, 16, 24, 16);

}  // namespace

KivoLoginMaskPage::KivoLoginMaskPage(QWidget* parent) : QWidget(parent) {
    auto* icon = new QLabel(this);
    // This name and "tip" below are the keys that the setters pass to findChild, so renaming a
    // label here silently turns its setter into a no-op.
    icon->setObjectName(QStringLiteral("icon"));
    icon->setAlignment(Qt::AlignCenter);
    // Stays hidden until setIcon gets a name it can show.
    icon->hide();
    auto* tip = new QLabel(this);
    tip->setObjectName(QStringLiteral("tip"));
    tip->setAlignment(Qt::AlignCenter);
    tip->setTextFormat(Qt::PlainText);
    // The link flags are needed for linkActivated to be emitted; text selection alone would leave
    // the link dead.
    tip->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                 Qt::LinksAccessibleByKeyboard);
    connect(tip, &QLabel::linkActivated, this, &KivoLoginMaskPage::sigTextLinkActive);

    auto* iconRow = new QHBoxLayout;
    iconRow->setContentsMargins(0, 0, 0, 0);
    iconRow->setSpacing(6);
    iconRow->addStretch();
    iconRow->addWidget(icon);
    iconRow->addStretch();
    // Icon and tip lie on a plate of their own: over the room's tiles a
    // bare text would cross their pictures and dividers.
    auto* plate = new QFrame(this);
    plate->setObjectName(QStringLiteral("plate"));
    auto* onPlate = new QVBoxLayout(plate);
    onPlate->setContentsMargins(kPlateMargins);
    onPlate->setSpacing(6);
    onPlate->addLayout(iconRow);
    onPlate->addWidget(tip);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Stretches on all four sides keep the plate at the size of its content and in the middle of
    // the page.
    column->addStretch();
    column->addWidget(plate);
    column->addStretch();
    auto* page = new QHBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addStretch();
    page->addLayout(column);
    page->addStretch();
}

KivoLoginMaskPage::~KivoLoginMaskPage() = default;

void KivoLoginMaskPage::setIcon(const QString& name) {
    auto* icon = findChild<QLabel*>(QStringLiteral("icon"));
    if (icon == nullptr)
        return;
    KivoThemer* theme = KivoThemer::instance();
    if (name == QLatin1String(kProgressIcon)) {
        icon->setMinimumSize(50, 50);
        icon->show();
        // The spinner is a child of the icon label and is set up once; later calls only show and
        // start it again. The QPointer turns null if the label takes the spinner with it.
        if (m_spinner.isNull()) {
            m_spinner = new KivoSpinner(icon, true, true);
            m_spinner->setLineWidth(2);
            m_spinner->setLineLength(6);
            m_spinner->setInnerRadius(6);
            m_spinner->setRoundness(50.0);
            m_spinner->setNumberOfLines(8);
            m_spinner->setMinimumTrailOpacity(10.0);
            m_spinner->setTrailFadePercentage(30.0);
            m_spinner->setColor(QColor(theme->themeItem(Theme::Color::kDominant)));
        }
        m_spinner->show();
        m_spinner->start();
        return;
    }
    // A themed icon takes over the label, so a spinner left from an earlier "progress" call must
    // stop and disappear first.
    if (!m_spinner.isNull()) {
        m_spinner->stop();
        m_spinner->hide();
    }
    QSize size;
    bool scalable = false;
    // Fills in the size for a known name. For an unknown one the label is hidden, and its pixmap
    // and size stay as they were.
    const bool known = theme->queryIconInfo(name, size, scalable);
    icon->setVisible(known);
    if (known) {
        icon->setPixmap(theme->truncateIcon(name, QIcon::Normal));
        icon->setFixedSize(size);
    }
}

void KivoLoginMaskPage::setTip(const QString& text) {
    auto* tip = findChild<QLabel*>(QStringLiteral("tip"));
    if (tip == nullptr)
        return;
    // The overload with a link leaves the label in rich text, so the format is set back each time;
    // a tip such as "<b>" then shows as typed.
    tip->setTextFormat(Qt::PlainText);
    tip->setText(text);
}

void KivoLoginMaskPage::setTip(const QString& text, const QString& link, const QString& linkText) {
    auto* tip = findChild<QLabel*>(QStringLiteral("tip"));
    if (tip == nullptr)
        return;
    QString shown = text;
    // With the link text "Retry", "Failed. Retry" becomes "Failed. ", so the word doesn't show
    // twice once the link is added. lastIndexOf picks the ending, not an earlier match. An empty
    // link text is tested first because every string ends with it.
    if (!linkText.isEmpty() && shown.endsWith(linkText))
        shown.truncate(shown.lastIndexOf(linkText));
    tip->setTextFormat(Qt::RichText);
    tip->setText(makeTipWithLink(shown, link, linkText));
}

// One multi-argument fill: a text holding "%2" is not filled again.
QString KivoLoginMaskPage::makeTipWithLink(const QString& text,
                                           const QString& link,
                                           const QString& linkText) const {
    // The arguments fill text colour, link colour, text, link target and link text, in that order.
    // Escaping also covers quotes, so a target can't end the href attribute early.
    const KivoThemer* theme = KivoThemer::instance();
    return QStringLiteral(
               "<html><head/><body><p><span style = \"color:%1;\">%3</span><a href = \"%4\"><span "
               "style = \"text-decoration: underline; color:%2;\">%5</span></a></p></body></html>")
        .arg(theme->themeItem(Theme::Color::kText1).toHtmlEscaped(),
             theme->themeItem(Theme::Color::kDominant).toHtmlEscaped(), text.toHtmlEscaped(),
             link.toHtmlEscaped(), linkText.toHtmlEscaped());
}
