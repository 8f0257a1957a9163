/*
 * Checks the invitation window: which rows it shows for a given meeting map, the text it copies,
 * and how both fit the window in several languages. Each test builds a map, constructs the window
 * from it, and compares label texts and getContent() with the KivoWordings strings. Those strings
 * are shared static state, so a translator has to be installed and translate() called before the
 * window is built. The is_live entry selects between the meeting form and the live form. The toast
 * duration is shared as well, and the tests that lengthen it set it to -1 afterwards.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QToolButton>
#include <QTest>
#include <QTranslator>

#include <string>

#include "common/widgets/kivo_room_invite_window.h"
#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_indicator_wrapper.h"
#include "support/kept_shots.h"
#include "support/qt_print.h"
#include "testing/qt_wait.h"

namespace {

// The base map for most tests. The subject holds markup on purpose, to show that it is displayed
// and copied as typed. Without an argument the password entry is present but empty, which must
// give no password row.
QMap<QString, QVariant> meeting(const QString& password = QString()) {
    return {{"conference_id", "123456789"},
            {"conference_subject", "<b>x</b>"},
            {"self_name", "Ann"},
            {"host_name", "Bo"},
            {"start_time", "2024-05-01 10:00"},
            {"password", password}};
}

// Collects the text of every label below the window, hidden ones included, so it also works on a
// window that has not been shown.
QStringList labelTexts(const QWidget& window) {
    QStringList texts;
    for (const QLabel* label : window.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

class RoomInviteWindowTest : public ::testing::Test {
  protected:
    // Refills the wordings before each test, so a test that left them in another language does not
    // affect the next one.
    void SetUp() override { KivoWordings::translate(); }
};

TEST_F(RoomInviteWindowTest, MeetingFormShowsAndCopiesTheInvitation) {
    KivoRoomInviteWindow window(nullptr, meeting(), 37);
    EXPECT_EQ(window.objectName(), "room_share_window");
    EXPECT_EQ(window.width(), 395);
    EXPECT_GE(window.height(), 270);
    EXPECT_TRUE(window.testAttribute(Qt::WA_DeleteOnClose));
    const QStringList texts = labelTexts(window);
    // The nine digits are grouped in threes for display only. The copied text below carries the ID
    // without dashes.
    EXPECT_TRUE(texts.contains("123-456-789"));
    EXPECT_TRUE(texts.contains("<b>x</b>"));
    for (const QLabel* label : window.findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    EXPECT_FALSE(texts.contains(KivoWordings::m_conference_pwd));

    auto* copy = window.findChild<QToolButton*>("copy_text_button");
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isHidden());
    // A long duration keeps the notices of both clicks alive until they are counted.
    KivoIndicatorWrapper::setTextHUDDuration(10000);
    QSignalSpy requested(&window, &KivoRoomInviteWindow::inviteMemberRequested);
    copy->click();
    // The second click must send the same text again and raise a notice of its own, hence two
    // signals and two labels.
    copy->click();
    ASSERT_EQ(requested.count(), 2);
    const QString content = requested.at(0).at(0).toString();
    EXPECT_EQ(requested.at(1).at(0).toString(), content);
    const QStringList lines = content.split('\n');
    // Six lines each end in a newline: the greeting, a blank one, the ID, the title, the start and
    // the host. Splitting at the newlines therefore gives seven pieces, the last of them empty.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], "Ann " + KivoWordings::m_invite_description);
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], KivoWordings::m_conference_id + "\t\t123456789");
    EXPECT_EQ(lines[3], KivoWordings::m_conference_title + "\t<b>x</b>");
    EXPECT_EQ(lines[4], KivoWordings::m_conference_start_time + "\t2024-05-01 10:00");
    // The host caption's simplified-Chinese text without its placeholder.
    EXPECT_EQ(lines[5], "主持人\t\tBo");
    EXPECT_EQ(lines[6], "");
    const QList<QLabel*> notices = window.findChildren<QLabel*>("text_hud");
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices.at(0)->text(), KivoWordings::m_copy_succeeded);
    KivoIndicatorWrapper::setTextHUDDuration(-1);

    window.show();
    window.findChild<QToolButton*>("close_button")->click();
    EXPECT_TRUE(window.isHidden());
}

TEST_F(RoomInviteWindowTest, PasswordRowAndLineOnlyWithAPassword) {
    KivoRoomInviteWindow window(nullptr, meeting("9876"), 37);
    EXPECT_TRUE(labelTexts(window).contains("9876"));
    // A password adds both a row and a copied line. Its caption is followed by one tab, where the
    // ID and the host have two.
    EXPECT_TRUE(window.getContent().contains(KivoWordings::m_conference_pwd + "\t9876\n"));
}

TEST_F(RoomInviteWindowTest, LiveFormAndLongNames) {
    QMap<QString, QVariant> info = meeting();
    info["is_live"] = true;
    // Eight digits are expected without dashes, unlike the nine of the base map, which show as
    // 123-456-789.
    info["conference_id"] = "12345678";
    // A name this long cannot fit the heading, which forces it to be shortened.
    info["self_name"] = QString(200, 'w');
    KivoRoomInviteWindow window(nullptr, info, 37);
    const QStringList texts = labelTexts(window);
    EXPECT_TRUE(texts.contains(KivoWordings::m_send_live_invite));
    EXPECT_TRUE(texts.contains(KivoWordings::m_live_id + "："));
    EXPECT_TRUE(texts.contains(KivoWordings::m_live_title + "："));
    EXPECT_TRUE(texts.contains("12345678"));
    EXPECT_TRUE(texts.contains("小程序：")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(KivoWordings::m_live_mini_program_desc_p.arg("12345678")));
    EXPECT_FALSE(window.findChild<QToolButton*>("copy_text_button")->isHidden());
    auto* heading = window.findChild<QLabel*>("content_title");
    ASSERT_NE(heading, nullptr);
    // U+2026 is the ellipsis. It must come from shortening the name, because the words after the
    // name still have to stand whole at the end of the heading.
    EXPECT_TRUE(heading->text().contains(QChar(0x2026)));
    EXPECT_TRUE(heading->text().endsWith(" " + KivoWordings::m_live_invite_watching_live));
    // The copy in the live form's own words, with the way to find it.
    EXPECT_TRUE(window.getContent().startsWith(heading->text() + "\n\n" +
                                               KivoWordings::m_live_id + "\t\t12345678\n" +
                                               KivoWordings::m_live_title + "\t<b>x</b>\n"));
    EXPECT_TRUE(window.getContent().endsWith(
        "\n小程序\t" + KivoWordings::m_live_mini_program_desc_p.arg("12345678") + "\n"));

    // The last group takes what is left over, so ten digits are split 3-3-4. An empty ID stays
    // empty and gains no dashes.
    EXPECT_EQ(KivoRoomInviteWindow::formatRoomId("1234567890"), "123-456-7890");
    EXPECT_EQ(KivoRoomInviteWindow::formatRoomId(""), "");
}

TEST_F(RoomInviteWindowTest, PlaceholdersOfCaptionTextsAreNotShown) {
    QTranslator english;
    ASSERT_TRUE(english.load(":/_sorvel_base_internal/locale/class/sorvel_en"));
    QCoreApplication::installTranslator(&english);
    // Called after the translator is installed, so that the strings are read in English, and
    // before the window is built from them.
    KivoWordings::translate();
    KivoRoomInviteWindow window(nullptr, meeting(), 37);
    // "Host: %1" as a caption: the form's own colon, once.
    EXPECT_TRUE(labelTexts(window).contains("Host:")) << labelTexts(window).join('|').toStdString();
    EXPECT_TRUE(window.getContent().contains("\nHost\t\tBo\n"));
    EXPECT_FALSE(window.getContent().contains("%1"));

    // The live form's mini-program row names the room to search for.
    QMap<QString, QVariant> info = meeting();
    info["is_live"] = true;
    KivoRoomInviteWindow live(nullptr, info, 37);
    const QStringList texts = labelTexts(live);
    EXPECT_TRUE(texts.contains("Mini Program:")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(KivoWordings::m_live_mini_program_desc_p.arg("123456789")));
    // Matches a percent sign followed by a digit, so any argument that was never filled in is
    // found, not only the first.
    const QRegularExpression placeholder("%\\d");
    for (const QString& text : texts)
        EXPECT_FALSE(text.contains(placeholder)) << text.toStdString();
    // The wordings stay in English here. SetUp() refills them before the next test of this
    // fixture.
    QCoreApplication::removeTranslator(&english);
}

// A room without a start time shows none and copies none; a start time, an
// ID and a password show whole however wide they are, a subject and a host
// elided within the column.
TEST_F(RoomInviteWindowTest, StartTimeRowOnlyWithOneAndValuesWholeOrElidedWithinTheColumn) {
    QMap<QString, QVariant> none = meeting();
    // The entry is removed altogether, not left empty, so this covers a map that lacks the key.
    none.remove("start_time");
    KivoRoomInviteWindow untimed(nullptr, none, 37);
    const QString startCaption = KivoWordings::m_conference_start_time + "：";
    EXPECT_FALSE(labelTexts(untimed).contains(startCaption));
    EXPECT_FALSE(untimed.getContent().contains(KivoWordings::m_conference_start_time));
    // One piece fewer than the seven of a meeting with a start time, so no blank line is left in
    // its place.
    EXPECT_EQ(untimed.getContent().split('\n').size(), 6);

    // The password and the start time must widen the window, since they may not be shortened. The
    // subject and the host are too long for the column and must be elided.
    QMap<QString, QVariant> wide = meeting(QString(40, '8'));
    wide["start_time"] = "2026-12-31 23:59 (GMT+08:00)";
    wide["conference_subject"] = QString(60, 'm');
    wide["host_name"] = QString(60, 'h');
    KivoRoomInviteWindow window(nullptr, wide, 37);
    window.show();
    EXPECT_GT(window.width(), 395);
    int checked = 0;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        const QString text = label->text();
        // Picks the four value labels. The elided subject and host are recognised by a run of
        // their letter, since their full text is no longer there.
        if (text.startsWith("2026") || text == QString(40, '8') || text.contains("mmm") ||
            text.contains("hhh")) {
            ++checked;
            // Measures the text in the label's own font, because a label that cuts its text off
            // still returns the full string from text().
            const int needed = QFontMetrics(label->font()).horizontalAdvance(text);
            EXPECT_LE(needed, label->contentsRect().width()) << text.toStdString();
            // Works both ways: an ellipsis in the start time or the password fails, and so does a
            // subject or host without one.
            EXPECT_EQ(text.contains(QChar(0x2026)), text.contains("mmm") || text.contains("hhh"))
                << text.toStdString();
        }
    }
    // Guards the loop: a value whose label is missing or not recognised would otherwise go
    // unchecked.
    EXPECT_EQ(checked, 4);
    EXPECT_TRUE(window.getContent().contains(KivoWordings::m_conference_start_time +
                                             "\t2026-12-31 23:59 (GMT+08:00)\n"));
}

TEST_F(RoomInviteWindowTest, AnEmptyMapGivesTheMeetingForm) {
    // With no is_live entry the window falls back to the meeting form, and the copy button is
    // offered even though there are no values.
    KivoRoomInviteWindow window(nullptr, {}, 37);
    EXPECT_TRUE(labelTexts(window).contains(KivoWordings::m_invite_attendees));
    EXPECT_FALSE(window.findChild<QToolButton*>("copy_text_button")->isHidden());
}

// Switches the wordings to one language for as long as the object lives. The destructor removes
// the translator first and then refills the strings, so they no longer come from it.
struct Language {
    explicit Language(const char* name) {
        // A fatal assertion cannot be used in a constructor, so a failed load is only recorded and
        // the test goes on.
        EXPECT_TRUE(file.load(QStringLiteral(":/_sorvel_base_internal/locale/class/sorvel_%1")
                                  .arg(QString::fromLatin1(name))))
            << name;
        QCoreApplication::installTranslator(&file);
        KivoWordings::translate();
    }
    ~Language() {
        QCoreApplication::removeTranslator(&file);
        KivoWordings::translate();
    }
    QTranslator file;
};

class LargeClassInvitation : public RoomInviteWindowTest,
                             public ::testing::WithParamInterface<const char*> {};

// A class invitation opened before its host is in: each line shows whole
// (captions, the ID, the start and the mini-program search text), a host
// nobody has named gives no line, and the copy button is there, in every
// language; a named host gets the line.
TEST_P(LargeClassInvitation, EveryLineWholeNoEmptyHostAndTheCopyButton) {
    // Declared first and so destroyed last: the windows below are gone before the language is
    // taken away, also when an ASSERT returns early.
    Language language(GetParam());
    QMap<QString, QVariant> info = {{"is_live", true},
                                    {"conference_id", "253229866"},
                                    {"conference_subject", "Teacher创建的大班课"},
                                    {"self_name", "陳小華"},
                                    {"host_name", ""},
                                    {"start_time", "2027-01-02 02:25 (GMT+00:00)"}};
    KivoRoomInviteWindow window(nullptr, info, 37);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Cuts the placeholder off together with a colon and blanks in front of it, for the ASCII and
    // the full-width colon alike. For example, "Host: %1" becomes "Host".
    const QString hostCaption = QString(KivoWordings::m_conference_detail_host_description_p)
                                    .remove(QRegularExpression("\\s*[:：]?\\s*%1"));
    const QString search = KivoWordings::m_live_mini_program_desc_p.arg("253229866");
    QStringList shown;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        // Labels that are hidden or empty show nothing to the user and are left out of the checks
        // on place and width.
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        shown << label->text();
        if (label->objectName() == "content_title")
            continue;  // word-wrapped
        // mapTo() turns the label's own origin into window coordinates, so labels nested in other
        // widgets can be compared with the window's rectangle.
        const QRect place(label->mapTo(&window, QPoint(0, 0)), label->size());
        EXPECT_TRUE(window.rect().contains(place)) << label->text().toStdString();
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()),
                  label->contentsRect().width())
            << label->text().toStdString();
    }
    EXPECT_TRUE(shown.contains(search)) << shown.join('|').toStdString();
    // Widened only as far as the widest value needs, its margin kept.
    int widestEnd = 0;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        // Finds where the widest text ends, not where its label ends, since a label may be
        // stretched beyond its text. The heading and the title bar are left out of the
        // measurement.
        if (label->isVisible() && label->objectName() != "content_title" &&
            label->objectName() != "title_label")
            widestEnd = qMax(widestEnd, label->mapTo(&window, QPoint(0, 0)).x() +
                                            label->contentsMargins().left() +
                                            QFontMetrics(label->font()).horizontalAdvance(label->text()));
    }
    // At the base width of 395 the space on the right may be larger, so it is checked only after
    // widening. A widest text ending at 400 then allows a window width of 444 to 452.
    if (window.width() > 395) {
        EXPECT_GE(window.width() - widestEnd, 44);
        EXPECT_LE(window.width() - widestEnd, 44 + 8);
    }
    // Named in the task list as on its title bar.
    EXPECT_EQ(window.windowTitle(), KivoWordings::m_send_live_invite);
    EXPECT_TRUE(shown.contains(KivoWordings::m_live_id + KivoWordings::m_symbol_colon));
    for (const QString& text : shown)
        EXPECT_FALSE(text.startsWith(hostCaption)) << text.toStdString();
    auto* copy = window.findChild<QToolButton*>("copy_text_button");
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isVisible());
    EXPECT_EQ(copy->text(), KivoWordings::m_copy_Invite_text);
    // The button has to lie fully inside the window, and the next check makes sure its caption is
    // not wider than the button in the longer languages.
    EXPECT_TRUE(window.rect().contains(QRect(copy->mapTo(&window, QPoint(0, 0)), copy->size())));
    EXPECT_LE(QFontMetrics(copy->font()).horizontalAdvance(copy->text()), copy->width());
    QSignalSpy requested(&window, &KivoRoomInviteWindow::inviteMemberRequested);
    KivoIndicatorWrapper::setTextHUDDuration(10000);
    copy->click();
    KivoIndicatorWrapper::setTextHUDDuration(-1);
    ASSERT_EQ(requested.count(), 1);
    const QString content = requested.at(0).at(0).toString();
    // The host is left out of the copied text as well as of the window, with no bare caption
    // remaining.
    EXPECT_FALSE(content.contains(hostCaption)) << content.toStdString();
    EXPECT_TRUE(content.contains("\t" + search + "\n")) << content.toStdString();
    // The language is part of the file name, so the runs do not overwrite each other's picture.
    sorvel_test::keepShot(window.grab().toImage(),
                          QStringLiteral("invite_class_%1.png").arg(GetParam()));

    // The same map with only the host filled in, so the row and the copied line can come from
    // nothing but the name.
    info["host_name"] = "Teacher";
    KivoRoomInviteWindow hosted(nullptr, info, 37);
    EXPECT_TRUE(labelTexts(hosted).contains("Teacher"));
    EXPECT_TRUE(labelTexts(hosted).contains(hostCaption + KivoWordings::m_symbol_colon));
    EXPECT_TRUE(hosted.getContent().contains(hostCaption + "\t\tTeacher\n"));
}

INSTANTIATE_TEST_SUITE_P(Languages,
                         LargeClassInvitation,
                         ::testing::Values("zh_CN", "zh_TW", "en", "ja", "ko"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Uses the language as the test's suffix in place of a running
                             // number. Such names may hold only letters, digits and underscores,
                             // which these codes do.
                             return std::string(info.param);
                         });

// Writes a rectangle for failure messages as position and size: QRect(10, 20, 30, 40) gives "10,20
// 30x40".
std::string described(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

class RoomInviteToastPlace : public RoomInviteWindowTest,
                             public ::testing::WithParamInterface<const char*> {};

// The copied toast shows whole inside the window, clear of the button that
// copied and of every text of the invitation, in each language.
TEST_P(RoomInviteToastPlace, TheCopiedToastLeavesTheCopyButtonAndTheTextsClear) {
    QTranslator language;
    ASSERT_TRUE(language.load(QStringLiteral(":/_sorvel_base_internal/locale/class/sorvel_%1")
                                  .arg(QString::fromLatin1(GetParam()))));
    QCoreApplication::installTranslator(&language);
    KivoWordings::translate();
    // Keeps the toast up while its place is measured and the picture is taken.
    KivoIndicatorWrapper::setTextHUDDuration(10000);
    {
        // The inner scope destroys the window before the duration and the language are changed
        // back. The password adds its row to the texts the toast has to keep clear of.
        KivoRoomInviteWindow window(nullptr, meeting("654321"), 37);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto* copy = window.findChild<QToolButton*>("copy_text_button");
        ASSERT_NE(copy, nullptr);
        copy->click();
        auto* toast = window.findChild<QLabel*>("text_hud");
        ASSERT_NE(toast, nullptr);
        EXPECT_EQ(toast->text(), KivoWordings::m_copy_succeeded);
        // Both rectangles are brought into window coordinates before they are compared, as the
        // toast and the button need not share a parent.
        const QRect place(toast->mapTo(&window, QPoint(0, 0)), toast->size());
        EXPECT_TRUE(window.rect().contains(place))
            << described(place) << " in " << described(window.rect());
        const auto placeOf = [&](const QWidget* widget) {
            return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        };
        EXPECT_FALSE(place.intersects(placeOf(copy)))
            << described(place) << " over " << described(placeOf(copy));
        // Not hard against the button: as far from it as from the window's
        // edge on its side.
        const QRect button = placeOf(copy);
        // The toast may stand on either side of the button, and the gaps are measured towards the
        // window's edge on that same side.
        const bool right = place.left() > button.right();
        // QRect::right() is the last pixel inside, so one is subtracted to count the free pixels.
        // A button ending at 149 and a toast starting at 160 leave 160 - 149 - 1 = 10. In a window
        // 300 wide, a toast ending at 289 has 10 to the edge too.
        const int toButton = right ? place.left() - button.right() - 1 : button.left() - place.right() - 1;
        const int toEdge = right ? window.width() - place.right() - 1 : place.left();
        // One pixel of difference is allowed, since an odd amount of free space cannot be halved
        // evenly.
        EXPECT_LE(qAbs(toButton - toEdge), 1) << toButton << " from the button, " << toEdge << " from the edge";
        for (const QLabel* text : window.findChildren<QLabel*>()) {
            // The toast is a label itself and would always intersect its own place, so it is
            // passed over along with hidden and empty labels.
            if (text != toast && text->isVisible() && !text->text().isEmpty()) {
                EXPECT_FALSE(place.intersects(placeOf(text)))
                    << described(place) << " over " << text->text().toStdString();
            }
        }
        sorvel_test::keepShot(window.grab().toImage(),
                              QStringLiteral("invite_copied_%1.png").arg(GetParam()));
    }
    KivoIndicatorWrapper::setTextHUDDuration(-1);
    QCoreApplication::removeTranslator(&language);
    // Removing the translator does not by itself refill the strings, so they are read once more
    // without it.
    KivoWordings::translate();
}

INSTANTIATE_TEST_SUITE_P(Languages,
                         RoomInviteToastPlace,
                         ::testing::Values("zh_CN", "zh_TW", "en", "ja", "ko"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Names each run after its language, so a failure shows at once which
                             // translation it concerns.
                             return std::string(info.param);
                         });

}  // namespace
