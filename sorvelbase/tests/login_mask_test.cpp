// The join mask: failure texts, links, loading and the fade-out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QTextDocument>
#include <QUrl>

#include "common/wordings/kivo_wordings.h"
#include "old_controllers/login_mask/kivo_login_mask_page.h"
#include "old_controllers/login_mask/kivo_login_mask_view.h"
#include "platform/widget_toolkit/kivo_spinner.h"
#include "testing/qt_wait.h"

namespace {

// Receives the URLs the mask hands to the desktop for two schemes.
class UrlSpy : public QObject {
    Q_OBJECT
  public:
    // The ftp handler lets a test see a refused link: an ftp address that was opened would land in
    // opened too, so its absence there means the mask held it back.
    UrlSpy() {
        for (const char* scheme : {"https", "http", "ftp"})
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // Url handlers are global to the process, so one left behind would point at a destroyed object
    // when a later test opens a link.
    ~UrlSpy() override {
        for (const char* scheme : {"https", "http", "ftp"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> opened;

  public slots:
    // QDesktopServices calls this through the name "open", so it has to stay a slot with a single
    // QUrl parameter.
    void open(const QUrl& url) { opened << url; }
};

// Counts the presses that reach it.
class PressCounter : public QWidget {
  public:
    int presses = 0;

  protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// Qt passes a mouse press that a widget ignores on to its parent, so a count of 0 in the parent
// window means the mask's side accepted the press.
TEST(LoginMaskCoverTest, CoverTakesTheClicksMeantForTheWindowBelow) {
    PressCounter window;
    window.resize(300, 200);
    auto* mask = new KivoLoginMaskView(&window);
    mask->resize(window.size());
    window.show();
    mask->startLoading(QString());
    // childAt finds only visible children, which is why the window is shown and loading started
    // first. The point is the centre of the 300 by 200 mask.
    QWidget* target = mask->childAt(150, 100);
    ASSERT_NE(target, nullptr);
    const QPoint local = target->mapFrom(mask, QPoint(150, 100));
    QMouseEvent press(QEvent::MouseButtonPress, local, target->mapToGlobal(local), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    EXPECT_EQ(window.presses, 0);
}

class LoginMaskTest : public ::testing::Test {
  protected:
    void SetUp() override {
        KivoWordings::translate();
        window.resize(640, 480);
        // The window owns the mask as its child, so the fixture never deletes it, and the mask can
        // only be visible while the window is shown.
        mask = new KivoLoginMaskView(&window);
        mask->resize(window.size());
        window.show();
        ASSERT_TRUE(kivo_testing::waitUntil([this] { return window.isVisible(); }));
    }

    // The tips are HTML with a link in them. Reading them back as plain text lets a test compare
    // what the user sees with the bare wordings.
    static QString shownText(const QString& html) {
        QTextDocument document;
        document.setHtml(html);
        return document.toPlainText();
    }
    QString failureTip() const { return mask->failurePage()->findChild<QLabel*>("tip")->text(); }
    QWidget* current() const { return mask->stack()->currentWidget(); }
    // The cast is unchecked, so the container must carry an opacity effect whenever this is
    // called.
    double opacity() const {
        return static_cast<QGraphicsOpacityEffect*>(mask->container()->graphicsEffect())->opacity();
    }

    QWidget window;
    KivoLoginMaskView* mask = nullptr;
};

TEST_F(LoginMaskTest, FailureTextDependsOnTheCodeAndTheFirstStays) {
    mask->hide();
    mask->onLoginFailed(52001105);
    EXPECT_TRUE(mask->isVisible());
    EXPECT_EQ(current(), mask->failurePage());
    EXPECT_EQ(shownText(failureTip()),
              KivoWordings::m_conference_room_out_limit + "(52001105)" + KivoWordings::m_retry);
    EXPECT_TRUE(failureTip().contains("href = \"retry\""));

    // The mask already shows a failure, so code 7 changes nothing. Only after startLoading does
    // the next failure set its own text, as the following step shows.
    mask->onLoginFailed(7);
    EXPECT_TRUE(failureTip().contains("(52001105)")) << "a second failure keeps the first text";

    mask->startLoading(QString());
    mask->onLoginFailed(7);
    // This looks into the raw HTML rather than the shown text, so the wording has to be escaped
    // the same way before it is searched for.
    EXPECT_TRUE(failureTip().contains(
        KivoWordings::m_network_reconnect_failed_tips.toHtmlEscaped() + "(7)"));
    mask->startLoading(QString());
    mask->onDisconnect(9);
    // A text that ends in the link's words shows them once, as the link.
    const QString disconnected = KivoWordings::m_class_services_unreachable;
    // With a link text of "Retry", a wording "Lost. Retry" is shown unchanged, while "Lost. "
    // becomes "Lost. Retry".
    EXPECT_EQ(shownText(failureTip()), disconnected.endsWith(KivoWordings::m_retry)
                                           ? disconnected
                                           : disconnected + KivoWordings::m_retry);
    EXPECT_FALSE(failureTip().contains("(9)"));
}

TEST_F(LoginMaskTest, RetryLinkAsksOnceAndShowsTheLoadingPage) {
    QSignalSpy retry(mask, &KivoLoginMaskView::retryRequested);
    mask->onLoginFailed(1);
    // Emitting the label's own signal stands in for a click; "retry" is the href that the failure
    // text carries.
    emit mask->failurePage()->findChild<QLabel*>("tip")->linkActivated("retry");
    EXPECT_EQ(retry.count(), 1);
    EXPECT_EQ(current(), mask->loadingPage());
    EXPECT_TRUE(mask->loadingPage()->findChild<QLabel*>("tip")->text().isEmpty());
    ASSERT_NE(mask->loadingPage()->spinner(), nullptr);
    EXPECT_TRUE(mask->loadingPage()->spinner()->isSpinning());
}

TEST_F(LoginMaskTest, OnlyWebLinksOpen) {
    UrlSpy spy;
    mask->onLinkClicked("ftp://example.org/file");
    mask->onLinkClicked("https://example.org/help");
    // A fatal check, because at(0) below needs an entry. One entry after two clicks means the ftp
    // link was dropped.
    ASSERT_EQ(spy.opened.size(), 1);
    EXPECT_EQ(spy.opened.at(0), QUrl("https://example.org/help"));
}

TEST_F(LoginMaskTest, SuccessFadesOutOverHalfASecond) {
    QSignalSpy finished(mask, &KivoLoginMaskView::loadingFinished);
    mask->hide();
    mask->onLoginSucceed();
    EXPECT_EQ(finished.count(), 0) << "hidden: nothing";

    mask->startLoading(QString());
    QElapsedTimer clock;
    clock.start();
    mask->onLoginSucceed();
    // loadingFinished comes at the start of the fade, not at its end: the mask is still visible
    // when the signal has already been counted.
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(mask->isVisible());
    ASSERT_TRUE(kivo_testing::waitUntil([this] { return mask->isHidden(); }));
    // Only a lower bound is checked, since a busy machine can stretch the fade. The 50 ms below
    // half a second allow for timers that fire early.
    EXPECT_GE(clock.elapsed(), 450);
    // The opacity is put back once the mask is hidden; otherwise the next loading page would
    // appear transparent.
    EXPECT_DOUBLE_EQ(opacity(), 1.0);
}

TEST_F(LoginMaskTest, FailureDuringTheFadeStopsIt) {
    mask->startLoading(QString());
    mask->onLoginSucceed();
    // Waiting for a visible drop in opacity makes sure that the failure arrives in the middle of a
    // running fade and not before its first step.
    ASSERT_TRUE(kivo_testing::waitUntil([this] { return opacity() < 0.9; }));
    mask->onLoginFailed(3);
    EXPECT_FALSE(mask->isFading());
    EXPECT_DOUBLE_EQ(opacity(), 1.0);
    // Past the fade's end and the animation tick after it: a fade still
    // running would have hidden the mask.
    ASSERT_TRUE(kivo_testing::waitPastDelay(KivoLoginMaskView::kFadeOutMs + 2 * 16));
    EXPECT_TRUE(mask->isVisible());
    EXPECT_EQ(current(), mask->failurePage());
}

TEST_F(LoginMaskTest, KickOutShowsABlankCoverAndTipsAreText) {
    mask->onKickOut(301, "<b>reason</b>");
    EXPECT_TRUE(mask->isVisible());
    EXPECT_EQ(current(), mask->blankPage());

    KivoLoginMaskPage page;
    page.setTip("<b>x</b>");
    auto* tip = page.findChild<QLabel*>("tip");
    EXPECT_EQ(tip->textFormat(), Qt::PlainText);
    EXPECT_EQ(tip->text(), "<b>x</b>");
    // The "%2" in the text has to come through untouched, so the link cannot be put in by a
    // replacement that also reads markers from the text.
    const QString linked = page.makeTipWithLink("<i>a</i>%2", "retry", "<b>go</b>");
    EXPECT_TRUE(linked.contains("&lt;i&gt;a&lt;/i&gt;%2"));
    EXPECT_TRUE(linked.contains("&lt;b&gt;go&lt;/b&gt;"));
    // The text already ends in the link's word, so that word becomes the link. Appending it would
    // give "now" twice.
    page.setTip("try again now", "retry", "now");
    EXPECT_EQ(tip->text().count("now"), 1);
}

}  // namespace

#include "login_mask_test.moc"
