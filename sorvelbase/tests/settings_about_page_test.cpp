// The about and feedback pages: the version line, web links only, the
// new-version badge, the 200-character limit (never splitting a surrogate
// pair), the contact validator and the category sent.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>

#include "core_service/kivo_app_misc_service.h"
#include "old_controllers/settings/kivo_settings_about_page.h"
#include "old_controllers/settings/kivo_settings_container.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_settings_feedback_page.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "support/app_services_fixture.h"
#include "support/english_wordings.h"
#include "support/kept_shots.h"
#include "support/recording_doubles.h"
#include "testing/qt_wait.h"

namespace {

class SettingsAboutPageTest : public sorvel_test::AppServicesFixture {
  protected:
    void SetUp() override {
        AppServicesFixture::SetUp();
        controller = startAppService()->settings();
        controller->initialize();
    }
    // URL handlers are global to the process and point at a spy local to one test. They are taken
    // off here so that this also happens when an ASSERT ends the test early.
    void TearDown() override {
        for (const char* scheme : {"http", "https", "file", "javascript", "ftp"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        AppServicesFixture::TearDown();
    }
    KivoSettingsController* controller = nullptr;
};

TEST_F(SettingsAboutPageTest, TheVersionLineAndOnlyWebLinks) {
    sorvel_test::EnglishWordings english;
    KivoSettingsAboutPage page(nullptr);
    page.setupUi();
    page.retranslateUi();
    auto* version = page.findChild<QLabel*>("version_label");
    EXPECT_TRUE(version->text().isEmpty());
    page.setVersionAndCopyright("1.2.3.4", "(c) us", "channel");
    EXPECT_EQ(version->text(), KivoWordings::m_toolbar_version + ": 1.2.3.4");
    EXPECT_EQ(page.findChild<QLabel*>("copyright_label")->text(), "(c) us");

    sorvel_test::FolderSpy opened;
    // The handlers catch the URLs before the desktop does, so no browser starts. The schemes that
    // must be refused need one too: a link let through by mistake is then counted instead of going
    // unnoticed.
    for (const char* scheme : {"http", "https", "file", "javascript", "ftp"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &opened, "open");
    const QList<QPushButton*> links = page.findChildren<QPushButton*>();
    ASSERT_EQ(links.size(), 2);
    const struct {
        const char* link;
        bool opens;
    } cases[] = {{"", false},
                 {"javascript:alert(1)", false},
                 {"file:///etc/passwd", false},
                 {"ftp://x.test/terms", false},
                 {"HTTPS://x.test/privacy?lang=en", true},
                 {"http://x.test/terms", true}};
    // Both buttons get the same link, so it does not matter which is which: a web link must open
    // twice, any other not at all. The upper-case scheme shows that the check ignores case.
    for (const auto& c : cases) {
        opened.opened.clear();
        page.setProtocolUrl(c.link);
        page.setPrivacyUrl(c.link);
        links.at(0)->click();
        links.at(1)->click();
        EXPECT_EQ(opened.opened.size(), c.opens ? 2 : 0) << c.link;
    }
}

TEST_F(SettingsAboutPageTest, TheBadgeFollowsTheUpgradeActionOverTheButton) {
    KivoSettingsAboutPage page(nullptr);
    page.setupUi();
    page.retranslateUi();
    page.resize(360, 409);
    // isVisible() is false for any child of a hidden page, so the page must be shown for the badge
    // checks to mean something.
    page.show();
    QLabel* badge = nullptr;
    for (QLabel* label : page.findChildren<QLabel*>()) {
        // The badge is recognised by its scaled contents, so a second such label on the page would
        // mislead this search.
        if (label->hasScaledContents())
            badge = label;
    }
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->isVisible());
    auto action = std::make_shared<QAction>(nullptr);
    action->setCheckable(true);
    page.attachUpgradePendingAction(action);
    EXPECT_FALSE(badge->isVisible());
    action->setChecked(true);
    EXPECT_TRUE(badge->isVisible());
    page.resize(400, 420);
    auto* button = page.findChild<KivoToolButton*>("upgrade_check");
    // The new layout may arrive only with later events, so the place is waited for. For a button
    // 98 wide the badge starts at 49 + 21 = 70 from its left edge and ends at 112, which is 14
    // past the right edge, and it starts 10 above the top.
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        return badge->geometry() == QRect(button->pos() + QPoint(button->width() / 2 + 21, -10), QSize(42, 16));
    }));
    EXPECT_EQ(button->height(), 30);
    EXPECT_GE(button->width(), 98);
    action->setChecked(false);
    EXPECT_FALSE(badge->isVisible());
}

// The check-update button is 98 x 30 wherever its text fits in that, and
// only as much wider as a longer language's text needs.
TEST_F(SettingsAboutPageTest, TheUpdateButtonIsNinetyEightByThirtyUnlessItsTextNeedsMore) {
    for (const char* language : {"zh_CN", "zh_TW", "en", "ja", "ko"}) {
        SCOPED_TRACE(language);
        // The wordings must be in place before retranslateUi() reads them, and stay until the page
        // is gone.
        sorvel_test::LanguageWordings wordings(language);
        ASSERT_TRUE(wordings.loaded());
        KivoSettingsAboutPage page(nullptr);
        page.setupUi();
        page.retranslateUi();
        page.resize(360, 409);
        page.show();
        auto* button = page.findChild<KivoToolButton*>("upgrade_check");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), KivoWordings::m_check_update);
        EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(button->height(), 30);
        // The text needs 16 pixels besides its own width, so up to 82 pixels of text fit in 98 and
        // a text of 90 makes the button 106 wide.
        const int needed = button->fontMetrics().horizontalAdvance(button->text()) + 16;
        EXPECT_EQ(button->width(), qMax(98, needed));
        if (QString::fromLatin1(language).startsWith("zh"))
            EXPECT_EQ(button->size(), QSize(98, 30));
        else
            EXPECT_GT(button->width(), 98) << "the text would be cut";
    }
}

// Builds on the about page's fixture for the started services. The model is a member declared
// before the page, so it outlives the page that points to it, and TearDown deletes the page before
// the services go.
class SettingsFeedbackPageTest : public SettingsAboutPageTest {
  protected:
    void SetUp() override {
        SettingsAboutPageTest::SetUp();
        page = std::make_unique<KivoSettingsFeedbackPage>(nullptr);
        page->setupUi();
        page->retranslateUi();
        page->setQuestionModel(&questions);
        text = page->findChild<QTextEdit*>("question_textedit");
        counter = page->findChild<QLabel*>("edit_count_label");
    }
    void TearDown() override {
        page.reset();
        SettingsAboutPageTest::TearDown();
    }
    // Puts `inserted` at `position` as typing or pasting does.
    void insertAt(int position, const QString& inserted) {
        // textCursor() returns a copy, so moving it does nothing to the editor until it is set
        // back. The text then goes in as one change, with the cursor left behind it.
        QTextCursor cursor = text->textCursor();
        cursor.setPosition(position);
        text->setTextCursor(cursor);
        text->insertPlainText(inserted);
    }

    QStringListModel questions{QStringList{"a", "b", "c", "d"}};
    std::unique_ptr<KivoSettingsFeedbackPage> page;
    QTextEdit* text = nullptr;
    QLabel* counter = nullptr;
};

TEST_F(SettingsFeedbackPageTest, TheLimitCutsWhatWasInsertedAndKeepsTheCursor) {
    text->setPlainText(QString(199, 'a'));
    EXPECT_EQ(counter->text(), "199/200");
    EXPECT_FALSE(counter->property("is_maxlen").toBool());
    insertAt(100, "b");
    EXPECT_EQ(counter->text(), "200/200");
    EXPECT_TRUE(counter->property("is_maxlen").toBool());
    insertAt(50, "c");  // the 201st character
    EXPECT_EQ(text->toPlainText().size(), 200);
    EXPECT_FALSE(text->toPlainText().contains('c'));
    // The insert left the cursor at 51 with one character too many, so the cut took 50 to 51 and
    // put the cursor back where the typing began.
    EXPECT_EQ(text->textCursor().position(), 50);

    text->setPlainText(QString(90, 'x') + QString(90, 'y'));
    // 180 + 50 = 230 is 30 too many, and the cursor stands at 140. The cut from 110 to 140 takes
    // the q's, so the start of the paste stays and the old text behind it is untouched.
    insertAt(90, QString(20, 'p') + QString(30, 'q'));
    EXPECT_EQ(text->toPlainText(), QString(90, 'x') + QString(20, 'p') + QString(90, 'y'));
    EXPECT_EQ(counter->text(), "200/200");

    QTextCursor cursor = text->textCursor();
    cursor.deletePreviousChar();
    EXPECT_EQ(counter->text(), "199/200");
    EXPECT_FALSE(counter->property("is_maxlen").toBool());
}

TEST_F(SettingsFeedbackPageTest, AnEmojiAtTheLimitIsNeverSplit) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // One character to the reader but two UTF-16 units, and the limit counts units.
    ASSERT_EQ(emoji.size(), 2);
    text->setPlainText(QString(199, 'a'));
    // 199 + 2 = 201 is one unit too many. Cutting just that one would leave half a pair, so both
    // go and the text ends at 199, below the limit.
    insertAt(199, emoji);
    EXPECT_EQ(text->toPlainText(), QString(199, 'a')) << "half an emoji is no character";
    for (const QChar c : text->toPlainText())
        EXPECT_FALSE(c.isSurrogate());

    // The cut, checked where the cursor leaves too little before it.
    const struct {
        // The cut normally runs from cursor minus excess up to the cursor: 6 - 2 gives 4 to 6. In
        // the second row 4 - 1 = 3 falls inside the pair, so it moves to 2 and takes two units for
        // an excess of one. In the last row the excess is longer than the text, and the start
        // stops at 0.
        QString text;
        int cursor;
        int excess;
        int start;
        int end;
    } cases[] = {{"abcdef", 6, 2, 4, 6},
                 {"ab" + emoji + "cd", 4, 1, 2, 4},  // start inside the pair: the whole pair
                 {"abcdef", 1, 3, 3, 6},             // before 0: cut from the end
                 {"abc", 3, 5, 0, 3}};
    for (const auto& c : cases) {
        const auto cut = KivoSettingsFeedbackPage::overflowCut(c.text, c.cursor, c.excess);
        EXPECT_EQ(cut.start, c.start) << c.text.toStdString() << " " << c.cursor;
        EXPECT_EQ(cut.end, c.end) << c.text.toStdString() << " " << c.cursor;
    }
}

TEST_F(SettingsFeedbackPageTest, ContactTakesDigitsOrAnAddress) {
    auto* contact = page->findChild<QLineEdit*>();
    ASSERT_NE(contact, nullptr);
    // The 21st digit is dropped, and a refused space does not stop the letters after it. An
    // unfinished address such as "12@" has to be accepted, or nobody could type past it.
    const struct {
        QString typed;
        QString kept;
    } cases[] = {{QString(21, '1'), QString(20, '1')},
                 {"a.b+c@x-y.com", "a.b+c@x-y.com"},
                 {"a b", "ab"},
                 {"12@", "12@"}};
    for (const auto& c : cases) {
        contact->clear();
        // Typed key by key because the validator judges each step of the input; setText() would
        // bypass it.
        QTest::keyClicks(contact, c.typed);
        EXPECT_EQ(contact->text(), c.kept) << c.typed.toStdString();
    }
}

TEST_F(SettingsFeedbackPageTest, SubmitSendsTheCategoryAndResetKeepsIt) {
    QSignalSpy sent(page.get(), &KivoSettingsFeedbackPage::commitFeedback);
    auto* categories = page->findChild<QComboBox*>();
    categories->setCurrentIndex(2);
    text->setPlainText("broken");
    page->findChild<QLineEdit*>()->setText("123");
    page->findChild<KivoToolButton*>("commit_btn")->click();
    ASSERT_EQ(sent.count(), 1);
    // The category sent is the row's index plus one: row 2 goes out as 3. It comes first in the
    // signal, followed by the contact and the text.
    EXPECT_EQ(sent.at(0).at(0).toInt(), 3);
    EXPECT_EQ(sent.at(0).at(1).toString(), "123");
    EXPECT_EQ(sent.at(0).at(2).toString(), "broken");

    page->reset();
    EXPECT_TRUE(text->toPlainText().isEmpty());
    EXPECT_TRUE(page->findChild<QLineEdit*>()->text().isEmpty());
    // The counter has to follow a reset as it follows typing, while the chosen category is left
    // alone.
    EXPECT_EQ(counter->text(), "0/200");
    EXPECT_EQ(categories->currentIndex(), 2);
}

// Keeps four pictures, two pages in two languages. Nothing compares them, so the test itself fails
// only if a page cannot be added.
TEST_F(SettingsAboutPageTest, PicturesOfBothPages) {
    for (const char* language : {"en", "zh_CN"}) {
        sorvel_test::LanguageWordings wordings(language);
        KivoSettingsContainer container(nullptr);
        container.resize(480, 360);
        // The container has no parent to inherit a style sheet from, so it copies the main view's.
        // Without a main view it stays unstyled.
        container.setStyleSheet(controller->mainView() ? controller->mainView()->styleSheet() : QString());
        for (const QString& key : {kSettingsItemKeyAbout, kSettingsItemFeedBack}) {
            KivoSettingsPage* page = container.addPage(key);
            ASSERT_NE(page, nullptr);
            if (auto* about = qobject_cast<KivoSettingsAboutPage*>(page))
                about->setVersionAndCopyright("1.2.3.4", "Copyright (c) Kivo", QString());
            container.setCurrentPage(key);
            container.show();
            // Lets pending layout and show events run first, so that the picture shows the page in
            // its final arrangement.
            kivo_testing::drainEvents();
            sorvel_test::keepShot(container.grab().toImage(),
                                  QStringLiteral("settings_%1_%2.png").arg(key, language));
        }
    }
}

}  // namespace
