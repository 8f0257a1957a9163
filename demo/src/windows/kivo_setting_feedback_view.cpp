/*
 * Runs the feedback page in a frameless window and tells it about the client through the query of
 * its address. load() fixes the system version and log file name first, then builds the address
 * from them, starts the page and shows the window. A spinner covers the page until the view
 * reports an end or an error, or m_loadTimeout fires. Upload requests leave as a signal, and
 * m_uploading blocks further ones until uploadFinished().
 */
#include "windows/kivo_setting_feedback_view.h"

#include <QPushButton>
#include <QSysInfo>
#include <QUrlQuery>

#include "kivo_halla/kivo_halla.h"
#include "settings/kivo_deployment_settings.h"
#include "view/kivo_qcef_osr_view.h"
#include "widgets/kivo_box_layouts.h"
#include "widgets/kivo_move_widget.h"
#include "widgets/kivo_spinner.h"

KivoSettingFeedbackView::KivoSettingFeedbackView(QWidget* parent)
    : QDialog(parent), m_view(nullptr) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool | Qt::WindowStaysOnTopHint);
    // Closing frees the object, so whoever keeps a pointer to it needs one that notices, such as
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("KivoSettingFeedbackView"));
    setFixedSize(660, 520);

    auto* layout = new KivoVBoxLayout(this);
    auto* topBar = new QWidget(this);
    topBar->setObjectName(QStringLiteral("KivoFeedbackTopBar"));
    topBar->setFixedHeight(30);
    auto* barLayout = new KivoHBoxLayout(topBar);
    barLayout->addStretch();
    auto* close = new QPushButton(topBar);
    close->setObjectName(QStringLiteral("globalSettingCloseBtn"));
    // A dialog's button is its default one and takes the focus, which draws
    // it as a dark box around its icon; this one is only an icon.
    close->setAutoDefault(false);
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    barLayout->addWidget(close);
    barLayout->addSpacing(10);
    layout->addWidget(topBar);

    m_view = new KivoQCefOsrView(this);
    layout->addWidget(m_view);
    new KivoMoveWidget(topBar, this, this);

    // The page may call this object only from the feedback service's origin.
    m_view->setTrustedOrigin(QUrl(kivo_halla::deploymentSettings().feedbackBase));
    m_view->registerObject(QStringLiteral("feedback"), this);
    connect(m_view, &KivoQCefAbstractView::loadEnd, this, &KivoSettingFeedbackView::stopLoading);
    connect(m_view, &KivoQCefAbstractView::loadError, this, &KivoSettingFeedbackView::stopLoading);
    m_loadTimeout.setSingleShot(true);
    m_loadTimeout.setInterval(kLoadTimeoutMs);
    connect(&m_loadTimeout, &QTimer::timeout, this, &KivoSettingFeedbackView::stopLoading);
}

KivoSettingFeedbackView::~KivoSettingFeedbackView() = default;

QString KivoSettingFeedbackView::buildLogFileName(const QDateTime& now) const {
    // The five-string arg() fills every place in one pass, so a "%1" inside a name or ID is not
    // replaced again. With no user ID and the other defaults, the name ends in
    // halla_1.0.0_default_device_id.
    return QStringLiteral("%1_%2_%3_%4_%5")
        .arg(now.toString(QStringLiteral("yyyyMMddHHmmss")),
             kivo_halla::deploymentSettings().feedbackSystemName, m_appName, m_appVersion,
             m_uid.isEmpty() ? m_deviceId : m_uid);
}

QUrl KivoSettingFeedbackView::buildPageUrl() const {
    QUrl url(kivo_halla::deploymentSettings().feedbackBase +
                 QStringLiteral("/feedback/halla/index.html"),
             QUrl::TolerantMode);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("platform"),
                       QString::number(kivo_halla::deploymentSettings().feedbackPlatform));
    query.addQueryItem(QStringLiteral("system_version"), m_systemVersion);
    query.addQueryItem(QStringLiteral("app_version"), m_appVersion);
    query.addQueryItem(QStringLiteral("sdk_version"), m_sdkVersion);
    query.addQueryItem(QStringLiteral("device_id"), m_deviceId);
    // Only the address carries ".zip"; uploadLogRequest passes the bare name.
    query.addQueryItem(QStringLiteral("log_filename"), m_logFileName + QStringLiteral(".zip"));
    query.addQueryItem(QStringLiteral("client"), QSysInfo::machineHostName());
    url.setQuery(query);
    return url;
}

void KivoSettingFeedbackView::load() {
    // The page speaks the client's language: its name as a language tag.
    const QString language =
        QString::fromUtf8(kivo_halla::KivoHalla::instance()->language().constData());
    // The tag wants hyphens: "zh_CN" becomes "zh-CN". replace() edits in place, hence the copy of
    // the const string.
    if (!language.isEmpty())
        m_view->setAcceptLanguageList(QString(language).replace(QLatin1Char('_'), QLatin1Char('-')));
    m_systemVersion = QSysInfo::productType() + QLatin1Char(' ') + QSysInfo::productVersion();
    // Must come before buildPageUrl(), which puts m_logFileName and m_systemVersion into the
    // query.
    m_logFileName = buildLogFileName(QDateTime::currentDateTime());
    m_pageUrl = buildPageUrl();
    m_view->load(m_pageUrl);
    startLoading();
    show();
    raise();
}

void KivoSettingFeedbackView::startLoading() {
    // Over the page only: the close button stays usable while it loads.
    if (m_spinner.isNull())
        m_spinner = new kivo_halla_demo::KivoSpinner(m_view, true, true);
    m_spinner->start();
    // start() on a running timer begins the interval anew, so a second load gets its full time.
    m_loadTimeout.start();
}

void KivoSettingFeedbackView::stopLoading() {
    m_loadTimeout.stop();
    if (m_spinner)
        m_spinner->stop();
}

bool KivoSettingFeedbackView::isLoading() const {
    return m_spinner && m_spinner->isSpinning();
}

void KivoSettingFeedbackView::uploadLog() {
    // The flag is set before the signal goes out: a directly connected slot may call
    // uploadFinished() at once, and setting it afterwards would then block every later request.
    if (m_uploading)
        return;
    m_uploading = true;
    emit uploadLogRequest(m_logFileName);
}

// Any result closes the window. Qt defers the deletion to the event loop, so this call can still
// return to the page's bridge.
void KivoSettingFeedbackView::callback(int) {
    close();
}
