/*
 * Switches a stack of three pages according to the login events it is told about, and fades the
 * whole stack out on success. The failure slots share enterFailurePage, which ends a running fade,
 * and then set their own text. The fade animates an opacity effect on the container, and m_fade
 * tracks the animation, which deletes itself. Separately, updateHoles cuts the kept siblings out
 * of the widget's mask whenever the view or one of them moves, resizes, shows or hides.
 */
#include "old_controllers/login_mask/kivo_login_mask_view.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QRegion>
#include <QStackedLayout>
#include <QUrl>
#include <QVBoxLayout>

#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"
#include "old_controllers/login_mask/kivo_login_mask_page.h"

namespace {

constexpr char kTag[] = "login";
constexpr char kRetryLink[] = "retry";
constexpr int kRoomOutOfLimit = 52001105;

}  // namespace

KivoLoginMaskView::KivoLoginMaskView(QWidget* parent)
    : KivoWidget(QStringLiteral("login_mask_widget"), parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setZValue(1000);
    setPanel(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    m_container = new QFrame(this);
    m_container->setObjectName(QStringLiteral("mask_container"));
    // The container owns the effect and every page lies inside it, so one opacity value fades them
    // together. fadeOut and cancelFadeOut fetch it again through graphicsEffect().
    auto* effect = new QGraphicsOpacityEffect(m_container);
    effect->setOpacity(1.0);
    m_container->setGraphicsEffect(effect);
    m_stack = new QStackedLayout(m_container);
    m_stack->setSpacing(0);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_blankPage = new QWidget(m_container);
    m_loadingPage = new KivoLoginMaskPage(m_container);
    m_loadingPage->setIcon(QStringLiteral("progress"));
    m_failurePage = new KivoLoginMaskPage(m_container);
    m_failurePage->setIcon(QStringLiteral("login_failed_tip"));
    m_stack->addWidget(m_blankPage);
    m_stack->addWidget(m_loadingPage);
    m_stack->addWidget(m_failurePage);
    m_stack->setCurrentIndex(0);

    auto* outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_container);

    connect(m_loadingPage, &KivoLoginMaskPage::sigTextLinkActive, this,
            &KivoLoginMaskView::onLinkClicked);
    connect(m_failurePage, &KivoLoginMaskPage::sigTextLinkActive, this,
            &KivoLoginMaskView::onLinkClicked);
}

// A running fade is deleted with the container, after this class's members:
// its destroyed() must not reach them.
KivoLoginMaskView::~KivoLoginMaskView() {
    if (!m_fade.isNull())
        disconnect(m_fade, nullptr, this, nullptr);
}

void KivoLoginMaskView::onLoginSucceed() {
    fadeOut();
}

bool KivoLoginMaskView::enterFailurePage() {
    // Must come first: a mask that is fading still counts as not hidden, and its finished handler
    // would hide the failure page.
    cancelFadeOut();
    // A second failure while the page shows keeps the first text: after onLoginFailed(7), a call
    // of onDisconnect changes nothing. A hidden mask goes on even if the failure page is still the
    // current one.
    if (!isHidden() && m_stack->currentWidget() == m_failurePage)
        return false;
    // A disabled parent disables its children too, and the retry link could then not be clicked.
    if (parentWidget() != nullptr)
        parentWidget()->setEnabled(true);
    m_stack->setCurrentWidget(m_failurePage);
    return true;
}

void KivoLoginMaskView::onLoginFailed(int errorCode) {
    if (!enterFailurePage())
        return;
    const QString message = errorCode == kRoomOutOfLimit
                                ? KivoWordings::m_conference_room_out_limit
                                : KivoWordings::m_network_reconnect_failed_tips;
    // Code 12 gives the message followed by "(12)"; setTip then adds the retry link after it.
    const QString tip = QStringLiteral("%1(%2)").arg(message).arg(errorCode);
    m_failurePage->setTip(tip, QString::fromLatin1(kRetryLink), KivoWordings::m_retry);
    show();
}

// The room's services gave no answer; the client keeps trying to reach them.
void KivoLoginMaskView::onDisconnect(int) {
    if (!enterFailurePage())
        return;
    m_failurePage->setTip(KivoWordings::m_class_services_unreachable,
                          QString::fromLatin1(kRetryLink), KivoWordings::m_retry);
    raiseInItsPlace();
    show();
}

// Unlike the failure slots it has no early return: the blank page replaces whatever shows, a
// failure text included. Neither argument is used.
void KivoLoginMaskView::onKickOut(int, QString) {
    cancelFadeOut();
    if (parentWidget() != nullptr)
        parentWidget()->setEnabled(true);
    m_stack->setCurrentWidget(m_blankPage);
    raiseInItsPlace();
    show();
}

void KivoLoginMaskView::onLinkClicked(const QString& link) {
    if (link == QLatin1String(kRetryLink)) {
        HALLA_LINE(kTag, "request for retry");
        // Directly connected slots run to their end here, before the loading page replaces the
        // failure page.
        emit retryRequested();
        startLoading(QString());
        return;
    }
    HALLA_LINE(kTag, "open url: %s", link.toUtf8().constData());
    const QUrl url(link, QUrl::TolerantMode);
    // Covers http and https; a link whose scheme does not contain "http" is only logged.
    if (url.scheme().contains(QLatin1String("http")))
        QDesktopServices::openUrl(url);
}

void KivoLoginMaskView::startLoading(const QString& tip) {
    HALLA_LINE(kTag, "entry");
    raiseInItsPlace();
    show();
    m_loadingPage->setTip(tip);
    m_stack->setCurrentWidget(m_loadingPage);
    emit loadingStarted();
}

// The sibling's own moves and visibility changes send no event to the mask, hence the filter. The
// list holds QPointers, so a sibling deleted later becomes a null entry that updateHoles skips.
void KivoLoginMaskView::keepClear(QWidget* sibling) {
    m_keptClear << sibling;
    sibling->installEventFilter(this);
    updateHoles();
}

bool KivoLoginMaskView::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            // The event is only observed and then handed on, so the sibling still handles it as
            // usual.
            if (m_keptClear.contains(qobject_cast<QWidget*>(watched)))
                updateHoles();
            break;
        default:
            break;
    }
    return KivoWidget::eventFilter(watched, event);
}

void KivoLoginMaskView::resizeEvent(QResizeEvent* event) {
    KivoWidget::resizeEvent(event);
    updateHoles();
}

void KivoLoginMaskView::moveEvent(QMoveEvent* event) {
    KivoWidget::moveEvent(event);
    updateHoles();
}

// Presses where a kept sibling shows go through to it, whatever the
// stacking: the mask has a hole there.
void KivoLoginMaskView::updateHoles() {
    // Starts from the full area in the mask's own coordinates. Sibling geometry is relative to the
    // parent, hence the shift by -pos() and the test for a common parent: with the mask at (10,
    // 20), a sibling at (110, 70) leaves its hole at (100, 50).
    QRegion region(rect());
    for (const QPointer<QWidget>& kept : m_keptClear) {
        if (kept && kept->isVisible() && kept->parentWidget() == parentWidget())
            region -= kept->geometry().translated(-pos());
    }
    // With nothing cut out the mask is removed altogether instead of being set to the full
    // rectangle.
    if (region == QRegion(rect()))
        clearMask();
    else
        setMask(region);
}

void KivoLoginMaskView::fadeOut() {
    if (isHidden())
        return;
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_container->graphicsEffect());
    if (effect == nullptr) {
        hide();
        return;
    }
    HALLA_LINE(kTag, "entry");
    // A new fade replaces a running one and starts again from full opacity. The old one is
    // disconnected and forgotten before it is stopped, so nothing it still emits can hide the view
    // or touch m_fade.
    if (!m_fade.isNull()) {
        QPropertyAnimation* old = m_fade;
        disconnect(old, nullptr, this, nullptr);
        m_fade = nullptr;
        old->stop();
    }
    auto* fade = new QPropertyAnimation(m_container);
    fade->setObjectName(QStringLiteral("fadeOut"));
    // Hides first and then restores the opacity, so the full page does not flash up at the end and
    // the next show() starts opaque.
    connect(fade, &QPropertyAnimation::finished, this, [this, effect] {
        HALLA_LINE(kTag, "[fadeOut] finished");
        hide();
        effect->setOpacity(1.0);
    });
    connect(fade, &QObject::destroyed, this, [this](QObject* gone) {
        if (gone == m_fade.data() || m_fade.isNull())
            m_fade = nullptr;
    });
    fade->setTargetObject(effect);
    fade->setPropertyName("opacity");
    fade->setEasingCurve(QEasingCurve::Linear);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setDuration(kFadeOutMs);
    m_fade = fade;
    // The animation deletes itself once stopped, which is why m_fade is a QPointer and nobody else
    // deletes it.
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    // Sent as the fade starts, so listeners hear it while the mask is still visible for
    // kFadeOutMs. The early returns above do not send it.
    emit loadingFinished();
}

void KivoLoginMaskView::cancelFadeOut() {
    HALLA_LINE(kTag, "entry");
    if (m_fade.isNull())
        return;
    QPropertyAnimation* fade = m_fade;
    // Only the handler that hides the view is cut off; the destroyed one stays connected to clear
    // m_fade. Cancelled after 250 of the 500 ms, the opacity is about 0.5 and is put back to 1.0
    // below.
    disconnect(fade, &QPropertyAnimation::finished, this, nullptr);
    fade->stop();
    // The page shown next must not stay half faded.
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_container->graphicsEffect()))
        effect->setOpacity(1.0);
}

bool KivoLoginMaskView::isFading() const {
    // Deletion after a stop is deferred to the event loop, so m_fade can still point to a stopped
    // animation; the state is therefore tested as well.
    return !m_fade.isNull() && m_fade->state() == QAbstractAnimation::Running;
}
