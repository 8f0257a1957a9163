/*
 * Exercises TMessageDialog and the widgets it is built from on live Qt widgets. Small ButtonInfo
 * and SelectOption values go into a dialog, the event loop runs so that layout, deferred deletion
 * and focus settle, and the tests then read back label texts, sizes, the window's state and the
 * ids its signals report. The language tests first load a LanguageWordings, because the
 * KivoWordings texts are static and the questions are composed from them afterwards. Text that is
 * cut or badly broken is collected by text_fit::faults as a list of messages, and an empty list is
 * a pass.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTest>
#include <QVariant>

#include <string>
#include <utility>

#include "common/widgets/box_layouts.h"
#include "common/widgets/message_button.h"
#include "common/widgets/message_dialog.h"
#include "common/widgets/select_option_item.h"
#include "common/widgets/t_label.h"
#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_name_fit.h"
#include "platform/widget_toolkit/kivo_phrase_breaks.h"
#include "support/english_wordings.h"
#include "support/kept_shots.h"
#include "testing/dialog_keys.h"
#include "testing/focused_field.h"
#include "testing/qt_wait.h"
#include "testing/text_fit.h"

// Stands in the global namespace, where QString lives, because gtest finds PrintTo by
// argument-dependent lookup. Inside the unnamed namespace below it would not be found, and
// failures would not print the text readably.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The count-down comes before the weight: button(1, "OK", 3) counts down from 3 with weight 0,
// while button(1, "OK", 0, 1) has weight 1 and no count-down. The name is built from the caption,
// so tests find the "Confirm" button as "button_Confirm"; two buttons with the same caption would
// share a name.
TMessageDialog::ButtonInfo button(int id, const QString& text, int countdown = 0, int weight = 0) {
    TMessageDialog::ButtonInfo info;
    info.id = id;
    info.weight = weight;
    info.text = text;
    info.name = "button_" + text;
    info.countdown = countdown;
    return info;
}

TMessageDialog::SelectOption option(int id, bool selected, const QString& text) {
    TMessageDialog::SelectOption result;
    result.id = id;
    result.selected = selected;
    result.text = text;
    return result;
}

// A text whose measured width in `metrics` is exactly `width`, or empty.
QString textOfWidth(const QFontMetrics& metrics, int width) {
    // Characters of differing widths, so that runs of one followed by a few of another reach many
    // different pixel widths.
    const QString pieces = "xilm.W_";
    for (QChar first : pieces) {
        for (QChar second : pieces) {
            // Starting at 1 keeps a candidate from being empty, so an empty result can only mean
            // that nothing matched. At worst 7 x 7 x 119 x 12 = 69,972 texts are measured.
            for (int i = 1; i < 120; ++i) {
                for (int j = 0; j < 12; ++j) {
                    const QString text = QString(i, first) + QString(j, second);
                    // Measured by the bounding rectangle, not the advance, because
                    // TLabel::contentWidth() is expected to give that same figure; the two can
                    // differ by a pixel or more.
                    if (metrics.boundingRect(text).width() == width) {
                        return text;
                    }
                }
            }
        }
    }
    // The widths reachable depend on the font of the machine, so callers must treat an empty text
    // as a reason to skip, not as a failure.
    return QString();
}

// The search goes through the whole child tree and does not look at visibility. Buttons that
// setButtons() replaced can still be listed until the event loop has deleted them, so drain the
// events before relying on the count.
QList<MessageButton*> liveButtons(const TMessageDialog& dialog) {
    return dialog.findChildren<MessageButton*>();
}

// gtest builds a new fixture for each test, so the tests start with a dialog that has no title,
// message, buttons or options of another test.
class MessageDialogTest : public ::testing::Test {
  protected:
    // The word is static and outlives the fixture. It is set before a test creates its buttons,
    // which is what lets the count-down test compare with "OK(3s)".
    MessageDialogTest() { MessageButton::setSecondsWord("s"); }
    TLabel* messageLabel() { return dialog.findChild<TLabel*>("message_label"); }
    // The area that collapses without a title is the label's parent, so it is reached through the
    // label.
    QWidget* titleHolder() { return dialog.findChild<QLabel*>("title_label")->parentWidget(); }

    // A member, not a heap object: nothing else may delete it. A test that gives it a parent has
    // to take it away again, and the tests that need a dialog deleted on close create their own
    // with new.
    TMessageDialog dialog;
};

TEST_F(MessageDialogTest, MessageWiderThan300Wraps) {
    TLabel* label = messageLabel();
    ASSERT_NE(label, nullptr);
    // The label's own font, since the 300 pixel limit is compared with the text as this label
    // draws it.
    const QFontMetrics metrics(label->font());
    const QString exact = textOfWidth(metrics, 300);
    const QString wider = textOfWidth(metrics, 301);
    if (exact.isEmpty() || wider.isEmpty()) {
        GTEST_SKIP() << "no text of width 300 and 301 in this font";
    }
    // The wider text goes first, so that the exact one also has to undo the wrapping and the
    // minimum width of 300 it left behind. The limit is inclusive: 301 wraps, 300 stays on one
    // line.
    dialog.setMessage(wider);
    EXPECT_TRUE(label->wordWrap());
    EXPECT_EQ(label->minimumWidth(), 300);
    dialog.setMessage(exact);
    EXPECT_EQ(label->contentWidth(), 300);
    EXPECT_FALSE(label->wordWrap());
    EXPECT_EQ(label->minimumWidth(), 0);
}

// A Chinese or Japanese question that wraps ends its lines at its
// punctuation, each line short enough that nothing breaks inside a word.
TEST_F(MessageDialogTest, AWrappedChineseOrJapaneseMessageBreaksAtItsPunctuation) {
    for (const char* language : {"zh_CN", "zh_TW", "ja"}) {
        // Loaded before the message is composed, since the wordings are read from static members
        // at that moment.
        sorvel_test::LanguageWordings wordings(language);
        ASSERT_TRUE(wordings.loaded()) << language;
        TMessageDialog asked;
        asked.setMessage(KivoWordings::m_end_of_conference_p.arg(QStringLiteral("二年级数学复习课")));
        TLabel* label = asked.findChild<TLabel*>("message_label");
        // The dialog puts its line breaks into the text itself, so the lines can be read from the
        // label without asking the layout.
        const QStringList lines = label->text().split('\n');
        // Without two lines the punctuation check below would have nothing to look at and the test
        // would pass on a message that never wrapped.
        ASSERT_GE(lines.size(), 2) << language;
        const QFontMetrics metrics(label->font());
        for (int i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE(testing::Message() << language << " line " << i << " " << lines.at(i).toStdString());
            // A line wider than the limit would be wrapped a second time by the label, at a place
            // the dialog did not choose.
            EXPECT_LE(metrics.horizontalAdvance(lines.at(i)), 300);
            // The last line is exempt, because it ends where the question ends: of three lines,
            // the first two are checked.
            if (i + 1 < lines.size()) {
                EXPECT_TRUE(QStringLiteral("，。、？！：；").contains(lines.at(i).back()));
            }
        }
    }
}

// Each question the room asks before a member leaves, shown in every
// language: its lines end between words, never before the kana that end a
// Japanese word (退出/しますか) nor inside one.
TEST_F(MessageDialogTest, TheRoomsLeaveQuestionsBreakTheirLinesBetweenWords) {
    for (const char* language : {"zh_CN", "zh_TW", "en", "ja", "ko"}) {
        sorvel_test::LanguageWordings wordings(language);
        ASSERT_TRUE(wordings.loaded()) << language;
        // Class names of every length up to a line and more: each puts the
        // line's end at another place in the question.
        QStringList questions;
        // Lengths 0, 2, ... 24 give 13 questions; with the four below that makes 17 for each
        // language.
        for (int letters = 0; letters <= 24; letters += 2)
            questions << KivoWordings::m_end_of_conference_p.arg(
                QStringLiteral("Teacher %1").arg(QString(letters, QLatin1Char('x'))));
        // Streaming a list into a list appends its elements, so each wording becomes a question of
        // its own.
        questions << QStringList{
            KivoWordings::m_exit_conference_alert_title_stop_record_tips,
            KivoWordings::m_close_request_when_record,
            KivoWordings::m_file_cancel_upload_exit_room_alert_msg,
            KivoWordings::m_leave_conference_msg,
        };
        for (const QString& question : questions) {
            TMessageDialog asked(QString(), question, {button(0, KivoWordings::m_cancel)});
            asked.show();
            // The faults are measured on the laid-out widgets, so the dialog has to be on screen
            // before they are collected.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&asked));
            const QStringList faults = text_fit::faults(&asked, QString::fromLatin1(language));
            // Comparing the joined list with an empty string, rather than testing isEmpty(), makes
            // a failure print the faults themselves.
            EXPECT_EQ(faults.join('\n').toStdString(), "") << question.toStdString();
        }
    }
}

// A member's name in a question never breaks inside: where it does not fit
// the line's end, the line breaks before it. Only a name wider than a line
// is cut, between its letters, rather than clipped.
TEST_F(MessageDialogTest, ANameInAQuestionBreaksInsideOnlyWhereWiderThanALine) {
    for (const char* language : {"en", "zh_CN", "zh_TW", "ja", "ko"}) {
        sorvel_test::LanguageWordings wordings(language);
        ASSERT_TRUE(wordings.loaded()) << language;
        // A short name, a longer one, one with a space inside, and one of 30 characters, which no
        // longer counts as fitting a line once a character advances 10 pixels or more (30 x 10 =
        // 300).
        for (const char* name : {"学生小明", "学生小明同学甲乙", "Emma Watson",
                                 "一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十"}) {
            SCOPED_TRACE(std::string(language) + " " + name);
            const QString whole = QString::fromUtf8(name);
            TMessageDialog asked;
            asked.setMessage(
                KivoWordings::m_meeting_remove_tips.arg(kivo_name_fit::keptTogether(whole)));
            asked.setButtons(
                {button(0, KivoWordings::m_cancel), button(1, KivoWordings::m_confirm)});
            asked.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&asked));
            const QStringList faults = text_fit::faults(&asked, QString::fromLatin1(language));
            EXPECT_EQ(faults.join('\n').toStdString(), "");
            const TLabel* label = asked.findChild<TLabel*>("message_label");
            // U+2060 is the word joiner, which has no width and forbids a break. It is taken out
            // so that the lines can be compared with the plain name.
            const QString text = label->text().remove(QChar(0x2060));
            // Decided at run time from the label's font, since whether a name is wider than a line
            // depends on the font in use.
            const bool fitsALine = QFontMetrics(label->font()).horizontalAdvance(whole) < 300;
            // Taken by value because the line is changed below. No-break spaces become plain ones
            // there, or "Emma Watson" would not be recognised in a line that holds it with a
            // no-break space.
            for (QString line : text.split('\n')) {
                line.replace(QChar(QChar::Nbsp), QLatin1Char(' '));
                // A line with the name's first character but without the whole name means a break
                // inside it: "Emma" at the end of one line and "Watson" on the next fails on the
                // first of them. This presumes that the wording around the name does not itself
                // use that first character on another line.
                EXPECT_TRUE(!fitsALine || line.contains(whole) || !line.contains(whole.front()))
                    << text.toStdString();
            }
        }
    }
}

// Shows `dialog` with the keyboard; `pressed` gathers the ids of the buttons
// it reports pressed.
bool showCounting(TMessageDialog& dialog, QList<int>& pressed) {
    // The list is captured by reference, so it has to stay alive for as long as the dialog can
    // still report a press.
    QObject::connect(&dialog, &TMessageDialog::buttonClicked,
                     [&pressed](const TMessageDialog::ButtonInfo& info,
                                const TMessageDialog::SelectOption&) { pressed << info.id; });
    dialog.show();
    // Showing alone need not make the window active, and the key tests depend on the dialog
    // holding the keyboard. The result is false if it does not become active in time, so callers
    // assert it.
    dialog.activateWindow();
    return QTest::qWaitForWindowActive(&dialog);
}

// Escape presses the light button beside weightier ones, wherever it
// stands in the row; a dialog without that choice ignores the key. Return
// and the keypad's Enter press the first of the weightiest buttons, or a
// button alone.
TEST(MessageDialogEscapeTest, EscapePressesTheCancelButtonAndReturnTheAnswerAskedFor) {
    struct Case {
        const char* name;
        QList<TMessageDialog::ButtonInfo> buttons;
        QList<int> escaped;  // the ids Escape pressed
        QList<int> returned;  // the ids Return pressed
    };
    // In "weightiest in the middle" the weights are 0, 2 and 1: Return goes to id 3 with weight 2,
    // Escape to id 0, the light one. In "cancel last" two buttons share weight 1 and the first, id
    // 1, wins. Two light buttons offer no weightier answer, so both keys do nothing there, while a
    // button alone answers Return but not Escape.
    const QList<Case> cases = {
        {"cancel first", {button(0, "Cancel"), button(1, "OK", 0, 1)}, {0}, {1}},
        {"cancel last", {button(1, "OK", 0, 1), button(2, "Leave", 0, 1), button(0, "Cancel")}, {0}, {1}},
        {"weightiest in the middle", {button(0, "Cancel"), button(3, "End", 0, 2), button(1, "OK", 0, 1)}, {0}, {3}},
        {"one light button", {button(5, "Got it")}, {}, {5}},
        {"two light buttons", {button(5, "A"), button(6, "B")}, {}, {}},
        {"one weighty button", {button(7, "OK", 0, 1)}, {}, {7}},
    };
    for (const Case& c : cases) {
        for (const auto& [key, wanted] : {std::pair(Qt::Key_Escape, c.escaped),
                                          std::pair(Qt::Key_Return, c.returned),
                                          std::pair(Qt::Key_Enter, c.returned)}) {
            SCOPED_TRACE(std::string(c.name) + " key " + std::to_string(key));
            // A new dialog for each key, because a press closes it.
            TMessageDialog dialog(c.buttons);
            QList<int> pressed;
            ASSERT_TRUE(showCounting(dialog, pressed));
            // A keypad Enter arrives from Qt with the keypad modifier set, so the simulated key
            // carries it too.
            QTest::keyClick(&dialog, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            EXPECT_EQ(pressed, wanted);
            // An answer closes the dialog; a key that presses nothing must leave it open.
            EXPECT_EQ(dialog.isVisible(), wanted.isEmpty());
        }
    }
}

// Buttons set again move Return to the new answer: none of the old buttons
// keeps it.
TEST(MessageDialogEscapeTest, ButtonsSetAgainMoveTheReturnKey) {
    TMessageDialog dialog({button(0, "Cancel"), button(1, "OK", 0, 1)});
    // The replaced OK was the weightier answer. The new pair has equal weights, so Return must now
    // press nothing, neither of the new buttons nor the old OK.
    dialog.setButtons({button(5, "A"), button(6, "B")});
    QList<int> pressed;
    ASSERT_TRUE(showCounting(dialog, pressed));
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(pressed, QList<int>());
    dialog.setButtons({button(0, "Cancel"), button(2, "Stop", 0, 1)});
    // The dialog is already on screen here, so the key is sent only after the new weighty button
    // is shown.
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        for (MessageButton* shown : dialog.findChildren<MessageButton*>())
            if (shown->info().id == 2 && shown->isVisible())
                return true;
        return false;
    }));
    QTest::keyClick(&dialog, Qt::Key_Return);
    // Also shows that the earlier Return left nothing behind: the list holds the one press of id
    // 2, not 1, 5 or 6.
    EXPECT_EQ(pressed, QList<int>({2}));
}

TEST_F(MessageDialogTest, EscapedLineBreakBecomesALineBreak) {
    // The literal holds a backslash and the letter n, two characters, and the label must receive
    // one real line break in their place.
    dialog.setMessage("first\\nsecond");
    EXPECT_EQ(messageLabel()->text(), "first\nsecond");
}

TEST_F(MessageDialogTest, TitleAreaCollapsesWithoutTitle) {
    EXPECT_EQ(titleHolder()->height(), 0);
    dialog.setTitle("Notice");
    // Equal minimum and maximum pin the area at 42 pixels, whatever the layout would give it.
    EXPECT_EQ(titleHolder()->minimumHeight(), 42);
    EXPECT_EQ(titleHolder()->maximumHeight(), 42);
    dialog.setTitle(QString());
    EXPECT_EQ(titleHolder()->maximumHeight(), 0);
}

// The window's title follows whichever of name and heading comes last.
TEST_F(MessageDialogTest, TheWindowIsTitledByItsNameElseItsHeadingElseTheNotice) {
    EXPECT_EQ(dialog.windowTitle(), KivoWordings::m_tip);
    dialog.setTitle("Close file?");
    EXPECT_EQ(dialog.windowTitle(), "Close file?");
    dialog.setWindowName("Close file");
    EXPECT_EQ(dialog.windowTitle(), "Close file");
    dialog.setTitle("Close this file now?");
    // A heading set later does not displace the name, so the order of the calls does not matter as
    // long as a name is set.
    EXPECT_EQ(dialog.windowTitle(), "Close file");
    dialog.setWindowName(QString());
    // The heading set while the name was in force was remembered, and shows once the name is
    // cleared.
    EXPECT_EQ(dialog.windowTitle(), "Close this file now?");
    dialog.setTitle(QString());
    EXPECT_EQ(dialog.windowTitle(), KivoWordings::m_tip);
}

TEST_F(MessageDialogTest, OverLongTextsKeepTheDialogWithinItsWidth) {
    // Neither text has a space to break at, so their natural width is far beyond the limit and
    // only the dialog's own bounds can hold it.
    dialog.setTitle(QString(5000, QChar('T')));
    dialog.setMessage(QString(20000, QChar('m')));
    dialog.setButtons({button(1, "OK")});
    dialog.show(QPoint(0, 0));
    // The width is settled by the layout, which needs a turn of the event loop after show().
    kivo_testing::drainEvents();
    EXPECT_LE(dialog.width(), 380);
    EXPECT_GE(dialog.width(), 320);
    dialog.close();
}

TEST_F(MessageDialogTest, ThreeLongCaptionsWidenTheDialogUpToItsLimitRatherThanBeingCut) {
    dialog.setMessage("Leave the meeting, or end it for all members?");
    dialog.setButtons({button(0, "Cancel"), button(1, "Leave Meeting", 0, 1),
                       button(2, "End Meeting for All", 0, 1)});
    dialog.show(QPoint(0, 0));
    kivo_testing::drainEvents();
    // Past 380, the bound that long titles and messages keep to: only the row of buttons may widen
    // the dialog further.
    EXPECT_GT(dialog.width(), 380);
    for (MessageButton* shown : liveButtons(dialog)) {
        // The size hint is the width the whole caption needs, so a button narrower than that would
        // cut it; 90 is the least width even for a short caption.
        EXPECT_GE(shown->width(), shown->sizeHint().width()) << shown->text().toStdString();
        EXPECT_GE(shown->width(), 90);
    }
    dialog.close();

    // Fewer buttons give the room back; no caption widens it past its limit.
    dialog.setButtons({button(1, "OK")});
    dialog.show(QPoint(0, 0));
    kivo_testing::drainEvents();
    EXPECT_LE(dialog.width(), 380);
    // Set while the dialog is open, so the limit of 640 has to hold for a change on screen as
    // well.
    dialog.setButtons({button(0, "Cancel"), button(1, QString(300, QChar('W')))});
    kivo_testing::drainEvents();
    EXPECT_LE(dialog.width(), 640);
    dialog.close();
}

TEST_F(MessageDialogTest, ButtonsCarryTheirInfo) {
    dialog.setButtons({button(0, "Cancel"), button(1, "Confirm", 0, 1)});
    const QList<MessageButton*> buttons = liveButtons(dialog);
    // Exact without draining events, because no earlier set of buttons is waiting for deletion.
    ASSERT_EQ(buttons.size(), 2);
    MessageButton* confirm = dialog.findChild<MessageButton*>("button_Confirm");
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->text(), "Confirm");
    // The weight is published as a property, a form that style sheet selectors can match.
    EXPECT_EQ(confirm->property("button_weight").toInt(), 1);
    EXPECT_EQ(confirm->minimumWidth(), 90);
    EXPECT_EQ(confirm->minimumHeight(), 30);
}

TEST_F(MessageDialogTest, ClickReportsBeforeClosing) {
    dialog.setButtons({button(0, "Cancel"), button(1, "Confirm")});
    dialog.show(QPoint(20, 30));
    ASSERT_TRUE(kivo_testing::waitUntil([this] { return dialog.isVisible(); }));
    QList<int> clicked;
    // Sampled inside the handler, which click() runs before it returns. Read after the click, it
    // could not tell a report before closing from one after it.
    bool visibleWhenReported = false;
    QObject::connect(
        &dialog, &TMessageDialog::buttonClicked,
        [&](const TMessageDialog::ButtonInfo& info, const TMessageDialog::SelectOption&) {
            clicked << info.id;
            visibleWhenReported = dialog.isVisible();
        });
    dialog.findChild<MessageButton*>("button_Confirm")->click();
    EXPECT_EQ(clicked, QList<int>{1});
    EXPECT_TRUE(visibleWhenReported);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(MessageDialogTest, CountdownRunsOutAndClosesWithoutClick) {
    dialog.setButtons({button(1, "OK", 3)});
    dialog.show(QPoint(0, 0));
    MessageButton* ok = dialog.findChild<MessageButton*>("button_OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "OK(3s)");
    int timeouts = 0;
    int clicks = 0;
    // Connected before the event loop runs again, so no tick can be missed: the count-down only
    // advances inside the waits below.
    QObject::connect(&dialog, &TMessageDialog::countdownTimeout, [&timeouts] { ++timeouts; });
    QObject::connect(&dialog, &TMessageDialog::buttonClicked, [&clicks] { ++clicks; });
    // The captions must pass through 2 and 1 in turn, starting from 3, before the time-out is
    // reported.
    EXPECT_TRUE(kivo_testing::waitUntil([ok] { return ok->text() == "OK(2s)"; }));
    EXPECT_TRUE(kivo_testing::waitUntil([ok] { return ok->text() == "OK(1s)"; }));
    EXPECT_TRUE(kivo_testing::waitUntil([&timeouts] { return timeouts == 1; }));
    // Running out is reported by countdownTimeout alone, so a receiver of buttonClicked must not
    // take it for an answer.
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(MessageDialogTest, ReplacedButtonsLeaveNoStaleChildren) {
    // Confirm gets a count-down of one second and is replaced before it can run, which the end of
    // this test depends on.
    dialog.setButtons({button(0, "Cancel"), button(1, "Confirm", 1)});
    dialog.setButtons({button(2, "Retry")});
    dialog.show(QPoint(0, 0));
    // Gone from sight at once, deleted on the next turn of the event loop.
    int visibleButtons = 0;
    // Counts what is visible rather than the children, since the two replaced buttons may still be
    // in the tree here.
    for (MessageButton* old : liveButtons(dialog)) {
        visibleButtons += old->isVisible() ? 1 : 0;
    }
    EXPECT_EQ(visibleButtons, 1);
    kivo_testing::drainEvents();
    const QList<MessageButton*> buttons = liveButtons(dialog);
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons.first()->info().id, 2);

    // The replaced count-down never fires into the dialog.
    int timeouts = 0;
    QObject::connect(&dialog, &TMessageDialog::countdownTimeout, [&timeouts] { ++timeouts; });
    // Past the one-second count-down of the replaced button.
    ASSERT_TRUE(kivo_testing::waitPastDelay(1000));
    EXPECT_EQ(timeouts, 0);
    // A time-out closes the dialog, so its still being open is a second sign that the old
    // count-down is dead.
    EXPECT_TRUE(dialog.isVisible());
    dialog.close();
}

TEST_F(MessageDialogTest, OptionAreaGrowsWithItsOptions) {
    QWidget* holder = nullptr;
    // Clearing options that were never set must do no harm.
    dialog.setOptions({});
    dialog.setOptions({option(1, false, "one"), option(2, true, "two")});
    const QList<SelectOptionItem*> items = dialog.findChildren<SelectOptionItem*>();
    ASSERT_EQ(items.size(), 2);
    // The holder survives later setOptions() calls and can be checked again below. The items
    // cannot: they are replaced with each call, so the pointers in the list must not be used after
    // the next one.
    holder = items.first()->parentWidget();
    EXPECT_EQ(holder->maximumHeight(), 44);
    EXPECT_TRUE(items.first()->checkBox()->property("support_svg").toBool());

    dialog.setOptions({option(3, false, "three"), option(4, false, "four")});
    // Replaced items may linger until the event loop runs; without this the count could include
    // the first pair.
    kivo_testing::drainEvents();
    EXPECT_EQ(dialog.findChildren<SelectOptionItem*>().size(), 2);
    EXPECT_EQ(holder->maximumHeight(), 44);
    dialog.setOptions({});
    EXPECT_EQ(holder->maximumHeight(), 0);
}

TEST_F(MessageDialogTest, ClickReportsTheOptionAsTheUserLeftIt) {
    dialog.setOptions({option(5, true, "Remember")});
    dialog.setButtons({button(1, "OK")});
    dialog.show(QPoint(0, 0));
    QList<TMessageDialog::SelectOption> reported;
    QObject::connect(
        &dialog, &TMessageDialog::buttonClicked,
        [&reported](const TMessageDialog::ButtonInfo&, const TMessageDialog::SelectOption& chosen) {
            // Copied into the list, so that it can be examined after the signal has returned.
            reported << chosen;
        });
    SelectOptionItem* item = dialog.findChild<SelectOptionItem*>();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->checkBox()->isChecked());
    // The option starts selected and this click clears it. The report must therefore come from the
    // check box and not from the value given to setOptions(), which would still say true.
    item->checkBox()->click();
    dialog.findChild<MessageButton*>("button_OK")->click();
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.first().id, 5);
    EXPECT_FALSE(reported.first().selected);
}

TEST_F(MessageDialogTest, WindowFlagsAndPlacement) {
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    // Staying on top is the default and has to be switched off by the caller.
    dialog.setStayOnTop(false);
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dialog.objectName(), "message_dialog");
    EXPECT_TRUE(dialog.isDragable());
    dialog.show(QPoint(40, 50));
    EXPECT_EQ(dialog.pos(), QPoint(40, 50));
    dialog.close();
}

// The window is translucent: its white panel is what a user sees, both
// as a window of its own and as a child of the window it asks over.
TEST_F(MessageDialogTest, ThePanelIsPaintedWhite) {
    dialog.setMessage("Delete it?");
    dialog.setButtons({button(1, "OK", 0, 1)});
    QWidget window;
    // Style sheets cascade to child widgets, so this near-black background would show through
    // unless the panel paints its own white.
    window.setStyleSheet("background-color: #141519;");
    window.resize(600, 400);
    for (QWidget* parent : {static_cast<QWidget*>(nullptr), &window}) {
        // Qt hides a widget when its parent is set, so each round has to show the dialog again.
        dialog.setParent(parent, dialog.windowFlags());
        // Lets the dialog be laid out and grabbed without appearing on the screen.
        dialog.setAttribute(Qt::WA_DontShowOnScreen);
        dialog.adjustSize();
        dialog.show(QPoint(20, 20));
        const QImage shot = dialog.grab().toImage();
        // Inside the panel, left of the centred text and above the buttons.
        EXPECT_EQ(shot.pixel(12, shot.height() / 2) & 0xffffff, 0xffffffu)
            << (parent ? "as a child" : "as a window");
        dialog.hide();
    }
    // The window is a local and is destroyed before the fixture. Still its child, the dialog would
    // be deleted by it, although it is a member and not a heap object.
    dialog.setParent(nullptr, dialog.windowFlags());
}

TEST(SharedWidgetsTest, LabelAndLayouts) {
    TLabel label(nullptr);
    // The hint is zero until one is set, and then exactly the one set; the text has no part in it.
    EXPECT_EQ(label.sizeHint(), QSize(0, 0));
    label.setSizeHint(QSize(10, 20));
    EXPECT_EQ(label.sizeHint(), QSize(10, 20));
    label.setText("abc");
    EXPECT_EQ(label.contentWidth(), QFontMetrics(label.font()).boundingRect("abc").width());

    QWidget host;
    // A layout built on a widget belongs to that widget, so it is not deleted here. The column
    // below has no parent and lives on the stack.
    THBoxLayout* row = new THBoxLayout(&host);
    // Plain Qt layouts take margins and spacing from the style; these must start at zero in both
    // directions.
    EXPECT_EQ(row->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(row->spacing(), 0);
    TVBoxLayout column;
    EXPECT_EQ(column.contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(column.spacing(), 0);
}

// The room's questions, with their buttons and options, whole in every
// language: the host's leave question (three buttons, the room's name in the
// text), during a recording, a member's, and the member list's mute-all and
// all-cameras-off questions with the option beside.
TEST(MessageDialogLanguagesTest, TheRoomsQuestionsAreWholeInEveryLanguage) {
    // Gathered over all languages and checked once at the end, so that a single run lists every
    // fault.
    QStringList faults;
    for (const char* language : {"en", "zh_CN", "zh_TW", "ja", "ko"}) {
        sorvel_test::LanguageWordings wordings(language);
        // Built inside the loop, after the wordings are loaded, because the captions are copied
        // from the current language.
        const QList<TMessageDialog::ButtonInfo> confirmation{
            button(0, KivoWordings::m_cancel), button(1, KivoWordings::m_confirm, 0, 1)};
        const struct {
            QString message;
            QList<TMessageDialog::ButtonInfo> buttons;
            QString option;
        } questions[] = {
            {KivoWordings::m_end_of_conference_p.arg(QStringLiteral("Ann's class 2026")),
             {button(0, KivoWordings::m_cancel), button(1, KivoWordings::m_conference_leave, 0, 1),
              button(2, KivoWordings::m_after_the_end_of_title, 0, 1)},
             QString()},
            {KivoWordings::m_close_request_when_record_host,
             {button(0, KivoWordings::m_cancel), button(1, KivoWordings::m_conference_leave, 0, 1),
              button(2, KivoWordings::m_after_the_end_of_title, 0, 1)},
             QString()},
            {KivoWordings::m_close_request_when_record, confirmation, QString()},
            {KivoWordings::m_exit_conference_alert_tips, confirmation, QString()},
            {KivoWordings::m_control_confirm_off_all_mic_tips, confirmation,
             KivoWordings::m_control_allow_on_mic},
            {KivoWordings::m_control_confirm_off_all_camera_tips, confirmation,
             KivoWordings::m_control_allow_on_camera},
        };
        for (const auto& question : questions) {
            TMessageDialog dialog;
            dialog.setTitle(KivoWordings::m_conference_end);
            dialog.setMessage(question.message);
            dialog.setButtons(question.buttons);
            // Only the two questions about microphones and cameras carry an option; for the others
            // the option area stays unset.
            if (!question.option.isEmpty())
                dialog.setOptions({option(0, true, question.option)});
            dialog.show(QPoint(0, 0));
            kivo_testing::drainEvents();
            faults << text_fit::faults(&dialog, QString::fromLatin1(language));
            dialog.close();
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The mute-all question in every language: its option's check box is the
// toolkit's, in the question's font, a gap between box and caption; a
// message that wraps leaves no word alone on a line.
TEST(MessageDialogLanguagesTest, TheMuteAllQuestionsOptionAndLinesReadAsTheOtherQuestions) {
    for (const char* language : {"en", "zh_CN", "zh_TW", "ja", "ko"}) {
        SCOPED_TRACE(language);
        sorvel_test::LanguageWordings wordings(language);
        TMessageDialog dialog(KivoWordings::m_control_all_mic_off,
                              KivoWordings::m_control_confirm_off_all_mic_tips,
                              {button(0, KivoWordings::m_cancel),
                               button(1, KivoWordings::m_confirm, 0, 1)});
        dialog.setOptions({option(0, true, KivoWordings::m_control_allow_on_mic)});
        dialog.show(QPoint(0, 0));
        kivo_testing::drainEvents();
        auto* box = dialog.findChild<QCheckBox*>();
        auto* message = dialog.findChild<TLabel*>("message_label");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->font().pixelSize(), message->font().pixelSize());
        // The 12 px box and its border.
        EXPECT_EQ(box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box), 14);
        // The box is passed along so that a style sheet applying to it has its say in the metric.
        EXPECT_EQ(box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box), 6);
        const QStringList lines = message->text().split('\n');
        // Applies to text written with spaces between words, which Chinese and Japanese lack.
        // After trimming, a line without a space is a single word: "the meeting" passes, "meeting
        // " does not.
        if (lines.size() > 1 && !phrase_breaks::hasChineseOrJapanese(message->text())) {
            for (const QString& line : lines)
                EXPECT_TRUE(line.trimmed().contains(' ')) << line.toStdString();
        }
        EXPECT_TRUE(text_fit::faults(&dialog, QString::fromLatin1(language)).isEmpty());
        // Taken while the dialog is still open; the language in the name keeps one shot from
        // overwriting another.
        sorvel_test::keepShot(dialog.grab().toImage(),
                              QStringLiteral("mute_all_question_%1.png").arg(language));
        dialog.close();
    }
}

// A question asked in the heading over the name of what it closes wraps,
// whole, where it is wider than the dialog: none is cut at either side.
TEST(MessageDialogLanguagesTest, AQuestionInTheHeadingWrapsWholeInEveryLanguage) {
    QStringList faults;
    for (const char* language : {"en", "zh_CN", "zh_TW", "ja", "ko"}) {
        sorvel_test::LanguageWordings wordings(language);
        for (const QString& heading :
             {KivoWordings::m_close_file_tip, KivoWordings::m_close_media_tip,
              KivoWordings::m_close_whiteboard_tip,
              KivoWordings::m_make_sure_to_end_sharing_current_module}) {
            TMessageDialog dialog;
            dialog.setTitle(heading);
            dialog.setMessage(QStringLiteral("课堂视频.mp4"));
            dialog.setButtons({button(0, KivoWordings::m_cancel),
                               button(1, KivoWordings::m_confirm, 0, 1)});
            dialog.show(QPoint(0, 0));
            kivo_testing::drainEvents();
            faults << text_fit::faults(&dialog, QString::fromLatin1(language));
            // Wrapping may turn a space into a line break or add one, so white space is removed
            // from both sides: "Close this\nfile?" and "Close this file?" both become
            // "Closethisfile?". Whatever else differs is text that was lost or shortened.
            const auto letters = [](QString text) {
                return text.remove(QRegularExpression(QStringLiteral("\\s")));
            };
            EXPECT_EQ(letters(dialog.findChild<QLabel*>("title_label")->text()), letters(heading));
            dialog.close();
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The message is measured in the font its style sheet gives it: a text one
// line long in the default font wraps, whole, in the sheet's larger one.
TEST(MessageDialogLanguagesTest, TheMessageIsMeasuredInTheSheetsFont) {
    TMessageDialog dialog;
    dialog.setStyleSheet(QStringLiteral("QLabel#message_label { font-size: 24px; }"));
    const QString text = QStringLiteral("Leave the meeting now?");
    // Guards the premise: if the text did not fit in the default font either, its wrapping would
    // say nothing about which font was measured.
    ASSERT_LT(QFontMetrics(QApplication::font()).horizontalAdvance(text), 300);
    dialog.setMessage(text);
    dialog.setButtons({button(0, "Cancel"), button(1, "OK")});
    dialog.show(QPoint(0, 0));
    kivo_testing::drainEvents();
    // The second argument is a language name elsewhere; here it names the case.
    const QStringList faults = text_fit::faults(&dialog, QStringLiteral("sheet"));
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    dialog.close();
}

}  // namespace

// Tab goes round the question's buttons, never out to the window behind a
// question laid over it; the button it reaches wears the ring, and Return
// or Space press that one. Without a Tab, Return keeps the answer asked for.
TEST(MessageDialogEscapeTest, TabMovesAShownFocusThatReturnAndSpacePress) {
    struct Case {
        QList<Qt::Key> keys;
        int pressed;
    };
    // The first Tab lands on OK (1), the second goes round to Cancel (0) and the third is back on
    // OK. Two Tabs and Return therefore give 0, although OK is the weightier answer: a focus moved
    // by the user outranks the weight. Backtab's first step lands on OK as well.
    const Case cases[] = {
        {{Qt::Key_Return}, 1},
        {{Qt::Key_Tab, Qt::Key_Return}, 1},
        {{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, 0},
        {{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space}, 0},
        {{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space}, 1},
        {{Qt::Key_Backtab, Qt::Key_Enter}, 1},
    };
    for (const bool overWindow : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (overWindow ? "over a window" : "own window") << ", "
                                            << c.keys.size() << " keys ending " << c.keys.last());
            QWidget behind;
            auto* other = new QPushButton("behind", &behind);
            // Gives a Tab that leaves the dialog somewhere to go, so that an escape would be
            // noticed.
            other->setFocus();
            behind.resize(600, 400);
            auto* dialog = new TMessageDialog({button(0, "Cancel"), button(1, "OK", 0, 1)});
            QList<int> pressed;
            QObject::connect(dialog, &TMessageDialog::buttonClicked,
                             [&pressed](const TMessageDialog::ButtonInfo& info,
                                        const TMessageDialog::SelectOption&) { pressed << info.id; });
            if (overWindow) {
                // Without window flags, setParent() makes the dialog a plain child inside the
                // window. It can then never be the active window itself, which is why this branch
                // waits for the window behind instead.
                dialog->setParent(&behind);
                behind.show();
                behind.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&behind));
                dialog->show(QPoint(20, 20));
            } else {
                dialog->show(QPoint(20, 20));
                ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
            }
            // The pointer turns null if answering deletes the dialog, and deleting null does
            // nothing, so the clean-up below works whether or not it is still there.
            QPointer<TMessageDialog> alive(dialog);
            EXPECT_EQ(kivo_testing::pressAtFocus(dialog, c.keys).join('\n').toStdString(), "");
            EXPECT_EQ(pressed, QList<int>({c.pressed}));
            delete alive.data();
        }
    }
}

// Whatever answers a question (Return, Escape, a click), the widget that had
// the focus before it opened has it again once it closes.
TEST(MessageDialogEscapeTest, AnAnsweredQuestionGivesTheFocusBack) {
    // The trace prints these as numbers: 0 is Return, 1 Escape, 2 a click.
    enum class Answer { Return, Escape, Click };
    for (const bool overWindow : {true, false}) {
        for (const Answer answer : {Answer::Return, Answer::Escape, Answer::Click}) {
            SCOPED_TRACE(testing::Message() << (overWindow ? "over a window" : "own window") << ", answer "
                                            << static_cast<int>(answer));
            kivo_testing::FocusedField behind;
            // A second widget that can take the focus, so that giving it back to just anything in
            // the window is not enough. The window owns it.
            new QPushButton("behind", &behind.window);
            ASSERT_TRUE(behind.focus());

            auto* dialog = new TMessageDialog({button(0, "Cancel"), button(1, "OK", 0, 1)});
            // Lets the wait below see the end of the dialog through the guarded pointer. After the
            // answer, the raw pointer must not be used again.
            dialog->setDeleteOnClose(true);
            QPointer<TMessageDialog> alive(dialog);
            // As a child the dialog lies within the window; as a window of its own it has to be
            // told which window it belongs to.
            if (overWindow)
                dialog->setParent(&behind.window);
            else
                dialog->holdOwnerWindow(&behind.window);
            // A child is placed in its parent's coordinates and a window in those of the screen.
            // Both forms put it at (20, 20) within the window behind.
            dialog->show(overWindow ? QPoint(20, 20) : behind.window.mapToGlobal(QPoint(20, 20)));
            // The focus must have moved into the dialog before the answer is given, or the key
            // would go to the field behind.
            ASSERT_TRUE(kivo_testing::waitUntil([&] {
                QWidget* focus = QApplication::focusWidget();
                return focus != nullptr && dialog->isAncestorOf(focus);
            }));
            if (answer == Answer::Click)
                QTest::mouseClick(dialog->findChild<MessageButton*>("button_OK"), Qt::LeftButton);
            else
                QTest::keyClick(QApplication::focusWidget(),
                                answer == Answer::Return ? Qt::Key_Return : Qt::Key_Escape);
            // The focus is checked only once the dialog is gone, since deletion may take another
            // turn of the event loop after closing.
            ASSERT_TRUE(kivo_testing::waitUntil([&] { return alive.isNull(); }));
            EXPECT_TRUE(behind.hasFocusBack()) << "the focus is elsewhere";
        }
    }
}
