/*
 * Drives the class list window and its question dialog through real widgets, with no server behind
 * them: the tests fill the window by its own calls, click or type into its buttons, and read back
 * labels, geometry and emitted signals. Rows are built from small hand-made records and then found
 * through the list widget, as the window hands out no row pointers here. Signals are collected in
 * local lists, so a wrong ID, a missing signal and a doubled one all show in one comparison.
 * Window words are static and are read when a window is built, so a language has to be in place
 * before the window is made. Steps that depend on window activation or deferred deletion are
 * waited for; plain button clicks are checked at once.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTranslator>

#include <functional>

#include "resources/demo_resources.h"
#include "testing/focused_field.h"
#include "testing/qt_wait.h"
#include "widgets/kivo_question_dialog.h"
#include "windows/kivo_meeting_list.h"
#include "wordings/kivo_wordings.h"

namespace {

// Sets just the three fields the tests vary; the rest of the record keeps its defaults.
KivoMeetingListItem::ItemDetailInfo meeting(const QString& subject, const QString& id, int type) {
    KivoMeetingListItem::ItemDetailInfo info;
    info.subject = subject;
    info.meetingNumber = id;
    info.roomType = type;
    return info;
}

// The row is the widget laid over the list item, not the item itself. An empty list or a widget of
// another class gives null, which callers assert on. Fetch the row again after the list is
// refilled, since the rows are replaced then.
KivoMeetingListItem* firstRow(KivoArrangeMeetingWidget& window) {
    return qobject_cast<KivoMeetingListItem*>(
        window.listWidget()->itemWidget(window.listWidget()->item(0)));
}

// The search goes through nested children too, so a caption is found however deep the row's
// layouts put it. Callers look for a whole text, not a part of one.
QStringList labelTexts(const QWidget* row) {
    QStringList texts;
    for (const QLabel* label : row->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

TEST(MeetingListTest, RowsReplaceAndAppendAndTheirButtonsNameTheirRoom) {
    KivoArrangeMeetingWidget window("1234567", nullptr);
    EXPECT_TRUE(window.showsEmptyPage());
    window.setListItem({meeting("a", "1", 1), meeting("b", "2", 5)});
    EXPECT_FALSE(window.showsEmptyPage());
    EXPECT_EQ(window.listWidget()->count(), 2);
    window.setListItem({});
    EXPECT_TRUE(window.showsEmptyPage());
    EXPECT_EQ(window.listWidget()->count(), 0);
    // Appending to the emptied list must also take the empty page away again, and leaves this row
    // as the one firstRow finds.
    window.addListItem(meeting("large", "987", 5));
    EXPECT_FALSE(window.showsEmptyPage());
    ASSERT_EQ(window.listWidget()->count(), 1);

    auto* row = firstRow(window);
    ASSERT_NE(row, nullptr);
    const QStringList texts = labelTexts(row);
    EXPECT_TRUE(texts.contains("large"));
    EXPECT_TRUE(texts.contains(kivo_halla_demo::KivoWordings::m_room_id + "987"));

    QList<QPair<int, QString>> joins;
    QStringList deletes;
    int exits = 0;
    // The room type is cast to int so it can be compared with the plain 5 given to the record: the
    // click must yield the pair 5 and "987".
    QObject::connect(&window, &KivoArrangeMeetingWidget::joinMeeting,
                     [&](kivo_halla::KivoRoomType type, const QString& id) { joins << qMakePair(int(type), id); });
    QObject::connect(&window, &KivoArrangeMeetingWidget::requestDeleteMeeting,
                     [&](const QString& id) { deletes << id; });
    QObject::connect(&window, &KivoArrangeMeetingWidget::exitLogin, [&] { ++exits; });
    // click() emits before it returns and works on a window that was never shown, so neither a
    // show() nor a wait is needed here.
    row->findChild<QPushButton*>("SvMeetingListjoinBtn")->click();
    row->findChild<QPushButton*>("globalSettingCloseBtn")->click();
    EXPECT_EQ(joins, (QList<QPair<int, QString>>{{5, "987"}}));
    EXPECT_EQ(deletes, QStringList{"987"});
    EXPECT_EQ(window.listWidget()->count(), 1);  // the manager decides
    window.findChild<QPushButton*>("globalCloseBtn")->click();
    EXPECT_EQ(exits, 1);
}

// A row's class ID stands apart from its caption in every language: a
// space after a half-width colon, none after a full-width one.
TEST(MeetingListTest, TheClassIdStandsApartFromItsCaptionInEachLanguage) {
    kivo_halla_demo::initDemoResources();
    const struct {
        const char* language;
        const char* shown;
    } cases[] = {{"en", "ID: 253229866"},          {"zh_CN", "课堂ID：253229866"},
                 {"zh_TW", "課堂 ID：253229866"},  {"ja", "授業ID：253229866"},
                 {"ko", "수업 ID: 253229866"}};
    for (const auto& c : cases) {
        // Installing a translator does not hand over ownership, so it is removed at the end of the
        // pass, before this local goes away. The order matters: install, refresh the static words,
        // then build the window that uses them.
        QTranslator file;
        ASSERT_TRUE(file.load(kivo_halla_demo::demoTranslationFile(c.language))) << c.language;
        QCoreApplication::installTranslator(&file);
        kivo_halla_demo::KivoWordings::translate();
        KivoArrangeMeetingWidget window("1234567", nullptr);
        window.setListItem({meeting("a", "253229866", 5)});
        auto* row = firstRow(window);
        ASSERT_NE(row, nullptr);
        const QStringList texts = labelTexts(row);
        // The match is on the whole label text, so a space missing after a half-width colon, or
        // one added after a full-width colon, fails. The expected text holds non-ASCII characters
        // and is decoded as UTF-8.
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.shown)))
            << c.language << ": " << texts.join('|').toStdString();
        QCoreApplication::removeTranslator(&file);
    }
    // With no test translator left installed, this puts the shared words back for the tests that
    // follow.
    kivo_halla_demo::KivoWordings::translate();
}

// The name shows whole, its button as wide as it needs; one wider than the
// bar leaves it is shortened at its end to that room, whole as tool tip.
TEST(MeetingListTest, TheNicknameIsShortenedOnlyWhereTheBarLeavesItNoRoom) {
    for (const QString& name : {QStringLiteral("Teacher 5"), QStringLiteral("Ann")}) {
        KivoArrangeMeetingWidget window(name, nullptr);
        EXPECT_EQ(window.nicknameLabel()->text(), name);
        EXPECT_TRUE(window.nicknameLabel()->toolTip().isEmpty());
        // The button holds the name and the arrow 8 pixels beside it.
        EXPECT_GE(window.nicknameButton()->width(),
                  std::max(70, window.nicknameLabel()->fontMetrics().horizontalAdvance(name) + 8 + 6));
    }
    const QString longName = QString(200, QLatin1Char('W'));
    KivoArrangeMeetingWidget window(longName, nullptr);
    window.show();
    QLabel* label = window.nicknameLabel();
    // Where the cut falls depends on the font, so the start and the closing ellipsis are checked
    // instead of an exact text.
    EXPECT_TRUE(label->text().startsWith("WW")) << label->text().toStdString();
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << label->text().toStdString();
    EXPECT_EQ(label->toolTip(), longName);
    // Within the bar, beside its other buttons.
    QWidget* refresh = window.findChild<QPushButton*>("refreshBtn");
    // right() is the last pixel column inside the button, so a strict comparison means no overlap:
    // a button at x 100 and 70 wide ends at 169, and its neighbour may start at 170.
    EXPECT_LT(window.nicknameButton()->geometry().right(), refresh->geometry().left());
    EXPECT_GE(window.nicknameButton()->x(), 0);
}

// A class's subject shows whole where its row has room; a longer one is
// shortened at its end clear of the join button, whole as tool tip; in the
// font a style sheet gives it later too.
TEST(MeetingListTest, ALongSubjectIsShortenedClearOfTheJoinButton) {
    kivo_halla_demo::initDemoResources();
    const QString longSubject = QStringLiteral(
        "王老师（数学教研组长）Zhang Weilong-Extraordinarily-Long-Name 的课堂");
    KivoArrangeMeetingWidget window("1234567", nullptr);
    window.setListItem({meeting("Ann's class", "1", 1), meeting(longSubject, "2", 5)});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (const char* sheet : {"", "QLabel#globalFontMeetingList { font-size: 21px; }"}) {
        // The sheet is applied to a window already on screen, so the labels have to shorten their
        // text afresh. The events this causes are run before anything is measured.
        window.setStyleSheet(QString::fromLatin1(sheet));
        kivo_testing::drainEvents();
        for (int row = 0; row < 2; ++row) {
            auto* item = qobject_cast<KivoMeetingListItem*>(
                window.listWidget()->itemWidget(window.listWidget()->item(row)));
            ASSERT_NE(item, nullptr);
            auto* subject = item->findChild<KivoElidedLabel*>();
            ASSERT_NE(subject, nullptr);
            const QWidget* join = item->findChild<QPushButton*>("SvMeetingListjoinBtn");
            SCOPED_TRACE(std::string(sheet) + " " + subject->wholeText().toStdString());
            // As right() is the last column inside the label, this leaves at least 11 free
            // columns: a label ending at 388 allows a button from 400, with 389 to 399 between
            // them.
            EXPECT_LE(subject->geometry().right() + 12, join->geometry().left());
            // Guards against a text that is cut by the label's edge instead of being shortened:
            // what is shown must fit the label's width in its current font.
            EXPECT_LE(subject->fontMetrics().horizontalAdvance(subject->text()), subject->width());
            if (row == 0) {
                EXPECT_EQ(subject->text(), "Ann's class");
                EXPECT_TRUE(subject->toolTip().isEmpty());
            } else {
                EXPECT_TRUE(subject->text().startsWith(QStringLiteral("王老师")));
                EXPECT_TRUE(subject->text().endsWith(QChar(0x2026))) << subject->text().toStdString();
                EXPECT_EQ(subject->toolTip(), longSubject);
            }
        }
    }
}

TEST(MeetingListTest, TheMenuOpensUnderTheNameAndClosingItUnchecksTheButton) {
    KivoArrangeMeetingWidget window("1", nullptr);
    window.show();
    // Checking the button opens the menu without blocking, or the next line would not run while it
    // is open.
    window.nicknameButton()->setChecked(true);
    EXPECT_TRUE(window.menu()->isVisible());
    window.menu()->hide();
    EXPECT_FALSE(window.nicknameButton()->isChecked());
}

// The question before deleting a class that has members in it: the window's
// own, centred on it and holding it, with the keyboard on its cancel; only
// its confirm deletes, once, pressed or by Return (the default, wherever the
// focus is), and every other way out leaves the class.
TEST(MeetingListTest, OnlyTheQuestionsConfirmDeletesAClassWithMembers) {
    using kivo_halla_demo::KivoWordings;
    // One way to answer the question, with the IDs the window must have reported once the dialog
    // is gone.
    struct Case {
        const char* answer;
        std::function<void(KivoQuestionDialog*)> give;
        QStringList confirmed;
    };
    const Case cases[] = {
        {"Escape",
         [](KivoQuestionDialog* q) { QTest::keyClick(q->focusWidget(), Qt::Key_Escape); },
         {}},
        {"the cancel", [](KivoQuestionDialog* q) { q->cancelButton()->click(); }, {}},
        {"a close", [](KivoQuestionDialog* q) { q->close(); }, {}},
        {"the confirm", [](KivoQuestionDialog* q) { q->confirmButton()->click(); }, {"987"}},
        {"Return",
         [](KivoQuestionDialog* q) { QTest::keyClick(q->focusWidget(), Qt::Key_Return); },
         {"987"}},
        {"Enter",
         [](KivoQuestionDialog* q) {
             // The keypad's Enter is a different key code from Return, so it needs its own case.
             QTest::keyClick(q->focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
         },
         {"987"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        KivoArrangeMeetingWidget window("1", nullptr);
        window.resize(660, 560);
        window.show();
        // A list instead of a flag: a confirm reported twice would give two entries and fail
        // against the single "987".
        QStringList confirmed;
        QObject::connect(&window, &KivoArrangeMeetingWidget::deleteWithMembersConfirmed,
                         [&](const QString& id) { confirmed << id; });
        window.askToDeleteWithMembers("987");
        // The dialog deletes itself after an answer; the guarded pointer turns null then, which a
        // raw pointer would not.
        QPointer<KivoQuestionDialog> question = window.findChild<KivoQuestionDialog*>();
        ASSERT_FALSE(question.isNull());
        ASSERT_TRUE(question->isVisible());
        EXPECT_EQ(question->message(), KivoWordings::m_room_delete_members_inside);
        EXPECT_EQ(question->cancelButton()->text(), KivoWordings::m_cancel);
        EXPECT_EQ(question->confirmButton()->text(), KivoWordings::m_confirm);
        EXPECT_EQ(question->windowModality(), Qt::WindowModal);
        EXPECT_TRUE(question->isWindow());
        // Both are top-level windows, so their frames are in screen coordinates and the centres
        // compare directly.
        EXPECT_EQ(question->frameGeometry().center(), window.frameGeometry().center());
        // Focus may settle only after the dialog is shown. The key cases type into the focus
        // widget, so waiting for the cancel proves that Return confirms even from there.
        EXPECT_TRUE(kivo_testing::waitUntil(
            [&] { return question->focusWidget() == question->cancelButton(); }));
        c.give(question);
        // Deletion may come after the answering call returns, so the event loop is given time
        // before the reported IDs are compared.
        EXPECT_TRUE(kivo_testing::waitUntil([&] { return question.isNull(); }));
        EXPECT_EQ(confirmed, c.confirmed);
    }
}

// Whatever answers a question (Return, Escape, a click), the field that had
// the focus in the window it was asked over has it again.
TEST(MeetingListTest, AnAnsweredQuestionGivesTheFocusBack) {
    const std::function<void(KivoQuestionDialog*)> answers[] = {
        [](KivoQuestionDialog* q) { QTest::keyClick(q->focusWidget(), Qt::Key_Return); },
        [](KivoQuestionDialog* q) { QTest::keyClick(q->focusWidget(), Qt::Key_Escape); },
        [](KivoQuestionDialog* q) { QTest::mouseClick(q->cancelButton(), Qt::LeftButton); },
    };
    for (const auto& answer : answers) {
        // The pointer difference is the index of the answer, 0 to 2, which names the failing case.
        SCOPED_TRACE(&answer - answers);
        kivo_testing::FocusedField behind;
        ASSERT_TRUE(behind.focus());
        QPointer<KivoQuestionDialog> question = KivoQuestionDialog::ask(behind.field, "delete?", "cancel", "confirm", {});
        // A window remembers its focus widget even while inactive, so both are required: the
        // question is active and its cancel has the focus.
        ASSERT_TRUE(kivo_testing::waitUntil([&] {
            return QApplication::activeWindow() == question && question->focusWidget() == question->cancelButton();
        }));
        answer(question);
        // The focus is looked at once the dialog is gone, as until then it may still hold it.
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return question.isNull(); }));
        EXPECT_TRUE(behind.hasFocusBack());
    }
}

}  // namespace
