// The join window driven from the X server's keyboard and pointer on a
// virtual display, as a person does: where the focus starts and goes, the
// mark it leaves on each control, what Return does in a list, in a field
// and with a field left empty, and what Escape closes.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QWindow>

#include <functional>

#include "resources/demo_resources.h"
#include "sorvelbase/tests/support/x_person.h"
#include "fixtures/join_window_suite.h"
#include "testing/qt_wait.h"
#include "windows/kivo_login_dialog.h"
#include "wordings/kivo_wordings.h"

namespace {

using kivo_halla_demo::KivoWordings;
using kivo_testing::waitUntil;
using sorvel_test::XPerson;

// X keysyms of the non-character keys lie at 0xff00 and above, while a printable ASCII character's
// keysym equals its code, which is why only these keys need constants and type() can cast.
constexpr xcb_keysym_t kReturn = 0xff0d;
constexpr xcb_keysym_t kUp = 0xff52;
constexpr xcb_keysym_t kDown = 0xff54;
constexpr xcb_keysym_t kF4 = 0xffc1;
constexpr xcb_keysym_t kBackSpace = 0xff08;

// Each test gets a fresh window, shown and active, and an empty record of joins. Input passes
// through the X server and reaches the dialog through its event loop, so the tests wait for a
// visible effect of a key before they rely on it.
class JoinWindowKeysTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { demo_test::prepareJoinWindowSuite(); }
    void SetUp() override {
        // The keys come from the X server, so under another Qt platform plugin the dialog would
        // receive none and each wait would run out.
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        // The style sheet goes on before the window is shown, so that the edges topEdge() reads
        // are drawn with it.
        QFile sheet(QStringLiteral(":/resource/HallaDemo.qss"));
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
        dialog.setStyleSheet(QString::fromUtf8(sheet.readAll()));
        // Every join request is appended rather than overwriting the last, so a test can tell one
        // join from two and can show that none happened.
        QObject::connect(&dialog, &KivoLoginDialog::quickJoinMeeting,
                         [this](const KivoLoginDialog::SvQuickJoinRoomInfo& info) { joins << info; });
        dialog.move(100, 100);
        dialog.show();
        // The window handle exists only once show() has created the native window, and a click
        // sent before it is exposed could miss it.
        ASSERT_TRUE(waitUntil([this] { return dialog.windowHandle()->isExposed(); }));
        // A click on the window's empty left side makes it active.
        person.clickAt(dialog.mapToGlobal(QPoint(20, 300)));
        // Keys go to whichever window holds the keyboard, so no test may type before the dialog is
        // the active one.
        ASSERT_TRUE(waitUntil([this] { return QApplication::activeWindow() == &dialog; }));
    }

    // Takes ASCII text only: '1' is sent as 0x31, 'a' as 0x61. It does no waiting of its own for
    // the text to show in the field.
    void type(const char* text) {
        for (const char* c = text; *c != '\0'; ++c)
            person.press(static_cast<xcb_keysym_t>(*c));
    }
    // Presses Tab and waits for the focus to leave `from`.
    QWidget* tabFrom(QWidget* from) {
        person.press(XPerson::kTab);
        // The wait's result is dropped on purpose: if the focus stays put, the return value is
        // `from` itself, and callers find that out by comparing.
        waitUntil([this, from] { return dialog.focusWidget() != from; });
        return dialog.focusWidget();
    }

    KivoLoginDialog dialog;
    XPerson person;
    // One entry for each quickJoinMeeting signal, in the order they came.
    QList<KivoLoginDialog::SvQuickJoinRoomInfo> joins;
};

// The colour of the middle of the control's top edge.
QColor topEdge(QWidget* control) {
    // The control is painted into a picture of its own, so nothing beside or above it counts. The
    // middle keeps clear of the corners: a picture 280 pixels wide is read at (140, 0).
    const QImage picture = control->grab().toImage();
    return picture.pixelColor(picture.width() / 2, 0);
}

TEST_F(JoinWindowKeysTest, TheFocusStartsInTheIdAndTabGoesThroughTheFormThenTheTopBar) {
    // The click in SetUp landed on an empty part of the window, and it must not have taken the
    // focus from the id.
    ASSERT_EQ(dialog.focusWidget(), dialog.roomIdEdit());
    type("123");
    person.press(XPerson::kTab);
    ASSERT_TRUE(waitUntil([this] { return dialog.focusWidget() == dialog.nicknameEdit(); }));
    EXPECT_EQ(dialog.roomIdEdit()->text(), "123");
    type("ann");
    // Tab passes over a disabled widget, so the walk below would miss the join button if it began
    // before both fields had enabled it.
    ASSERT_TRUE(waitUntil([this] { return dialog.quickJoinButton()->isEnabled(); }));

    // Gives null for a name no button has, which the loop reports as a failed stop before it
    // touches the control.
    auto named = [this](const char* name) { return dialog.findChild<QPushButton*>(name); };
    struct Stop {
        QWidget* control;
        QColor mark;  // the top edge's colour while focused
    };
    const QColor field(0x29, 0x53, 0xff);
    const QColor ring(0x5b, 0x8f, 0xff);
    // The order of the entries is the tab order under test. The last stop is the id again, which
    // shows that the focus comes round in a circle.
    const QList<Stop> stops = {
        {dialog.nicknameEdit(), field},        {dialog.roomTypeList(), field},
        {dialog.roleList(), field},            {dialog.quickJoinButton(), QColor(0x0f, 0x1f, 0x99)},
        {dialog.loginLink(), ring},            {dialog.linkEnvButton(), ring},
        {named("globalFont12"), ring},         {named("globalMiniBtn"), ring},
        {named("globalCloseBtn"), ring},       {dialog.roomIdEdit(), field},
    };
    QWidget* at = dialog.nicknameEdit();
    // The nickname already has the focus at stop 0, so ten stops take nine Tabs.
    for (int i = 0; i < stops.size(); ++i) {
        const Stop& stop = stops.at(i);
        ASSERT_NE(stop.control, nullptr);
        SCOPED_TRACE(testing::Message() << "stop " << i << " " << stop.control->objectName().toStdString());
        if (i > 0)
            at = tabFrom(at);
        ASSERT_EQ(at, stop.control);
        EXPECT_EQ(topEdge(stop.control), stop.mark);
    }
    // Unfocused, the join button is as it was.
    EXPECT_NE(topEdge(dialog.quickJoinButton()), QColor(0x0f, 0x1f, 0x99));
}

TEST_F(JoinWindowKeysTest, ReturnInAnOpenListOnlyPicksAndInTheFormJoins) {
    type("123");
    person.press(XPerson::kTab);
    type("ann");
    person.press(XPerson::kTab);
    // The first Tab goes from the nickname to the class type, the second on to the role; only the
    // end of the way is waited for.
    person.press(XPerson::kTab);
    ASSERT_TRUE(waitUntil([this] { return dialog.focusWidget() == dialog.roleList(); }));
    // The rows counted below depend on this start: the assistant is at row 0, so a single Down
    // reaches the student at row 1.
    ASSERT_EQ(dialog.roleList()->currentText(), "助教");
    // F4 opens a combo box's list without changing its choice.
    person.press(kF4);
    QAbstractItemView* list = dialog.roleList()->view();
    ASSERT_TRUE(waitUntil([list] { return list->isVisible(); }));
    person.press(kDown);
    person.press(kReturn);
    ASSERT_TRUE(waitUntil([list] { return !list->isVisible(); }));
    EXPECT_EQ(dialog.roleList()->currentText(), "学生");
    // Opened again, the list stands on the role picked, not on its first.
    person.press(kF4);
    ASSERT_TRUE(waitUntil([list] { return list->isVisible(); }));
    EXPECT_EQ(list->currentIndex().row(), 1);
    // Escape shuts the list without picking, so the role must still be the student afterwards.
    person.press(XPerson::kEscape);
    ASSERT_TRUE(waitUntil([list] { return !list->isVisible(); }));
    EXPECT_EQ(dialog.roleList()->currentText(), "学生");
    // The list's Return joined nobody; the next one, on the closed list, joins once.
    person.press(kReturn);
    ASSERT_TRUE(waitUntil([this] { return !joins.isEmpty(); }));
    // Keys arrive in order, so if the Return that picked from the list had joined as well, its
    // entry would be here too and the size would be 2.
    ASSERT_EQ(joins.size(), 1);
    // The student is passed on as role 2, though it stands at row 1 of the list.
    EXPECT_EQ(joins.first().role, 2);
    EXPECT_EQ(joins.first().roomId, "123");
}

// A change of class type keeps the role picked where the new type offers
// it; the assistant, which a large class has not, falls to the student,
// never to a role with more rights. Each pick is a click on the list, then
// Up or Down and Return in it.
TEST_F(JoinWindowKeysTest, AChangeOfClassTypeKeepsTheRoleOrFallsToTheStudent) {
    // Leaves the focus on `list`, closed, with `row` chosen; the Return that joins further down
    // relies on that.
    const auto pick = [this](QComboBox* list, int row) {
        person.click(*list);
        QAbstractItemView* open = list->view();
        ASSERT_TRUE(waitUntil([open] { return open->isVisible(); }));
        // The combo box keeps its current index while arrows move the highlight in the open list,
        // so both loops start from the same row and at most one of them runs. From row 0 to row 2
        // the first presses Down twice and the second does nothing.
        for (int at = list->currentIndex(); at < row; ++at)
            person.press(kDown);
        for (int at = list->currentIndex(); at > row; --at)
            person.press(kUp);
        person.press(kReturn);
        ASSERT_TRUE(waitUntil([open] { return !open->isVisible(); }));
        ASSERT_EQ(list->currentIndex(), row);
    };
    const int small = KivoLoginDialog::kSmallClassRow;
    const int large = KivoLoginDialog::kLargeClassRow;
    struct Change {
        int fromType;
        QString role;  // picked before the change
        int toType;
        QString kept;
        int joinsAs;
    };
    // Each entry sets its own starting type and role, so none depends on the one before. In the
    // last, the assistant of a small class turns into the student, who joins as 2, not into the
    // teacher, who would join as 1.
    const QList<Change> changes = {
        {large, KivoWordings::m_login_role_student, small, KivoWordings::m_login_role_student, 2},
        {large, KivoWordings::m_login_role_teacher, small, KivoWordings::m_login_role_teacher, 1},
        {small, KivoWordings::m_login_role_student, large, KivoWordings::m_login_role_student, 2},
        {small, KivoWordings::m_login_role_teacher, large, KivoWordings::m_login_role_teacher, 1},
        {small, KivoWordings::m_login_role_assistant, large, KivoWordings::m_login_role_student, 2},
    };
    type("123");
    person.press(XPerson::kTab);
    type("ann");
    for (const Change& change : changes) {
        SCOPED_TRACE(change.role.toStdString() + " to type " + std::to_string(change.toType));
        pick(dialog.roomTypeList(), change.fromType);
        // Looked up only after the type is picked, because the rows differ by type: the student is
        // at row 1 for a small class and at row 0 for a large one. A role not offered gives -1.
        const int roleRow = dialog.roleList()->findText(change.role);
        ASSERT_GE(roleRow, 0);
        pick(dialog.roleList(), roleRow);
        pick(dialog.roomTypeList(), change.toType);
        EXPECT_EQ(dialog.roleList()->currentText().toStdString(), change.kept.toStdString());
        const QStringList offered = change.toType == small
                                        ? QStringList{KivoWordings::m_login_role_assistant,
                                                      KivoWordings::m_login_role_student,
                                                      KivoWordings::m_login_role_teacher}
                                        : QStringList{KivoWordings::m_login_role_student,
                                                      KivoWordings::m_login_role_teacher};
        QStringList listed;
        for (int row = 0; row < dialog.roleList()->count(); ++row)
            listed << dialog.roleList()->itemText(row);
        // Joining the texts compares number, order and wording at once, and a failure prints both
        // lists in full.
        EXPECT_EQ(listed.join('|').toStdString(), offered.join('|').toStdString());
        // Drops the join of the previous change, so that first() below belongs to this one.
        joins.clear();
        person.press(kReturn);
        ASSERT_TRUE(waitUntil([this] { return !joins.isEmpty(); }));
        EXPECT_EQ(joins.first().role, change.joinsAs);
        // The window passes on a room type, not the row picked: 5 for a large class, 1 for a small
        // one.
        EXPECT_EQ(joins.first().roomType, change.toType == large ? 5 : 1);
    }
}

TEST_F(JoinWindowKeysTest, ReturnWithAFieldLeftEmptyPointsAtIt) {
    QLabel* idNote = nullptr;
    QLabel* nameNote = nullptr;
    const QList<QLabel*> notes = dialog.findChildren<QLabel*>("LoginFieldNote");
    ASSERT_EQ(notes.size(), 2);
    // Both notes carry the same object name, so they are told apart by height: the upper one
    // belongs to the id.
    idNote = notes.at(0)->y() < notes.at(1)->y() ? notes.at(0) : notes.at(1);
    nameNote = idNote == notes.at(0) ? notes.at(1) : notes.at(0);

    person.press(XPerson::kTab);
    ASSERT_TRUE(waitUntil([this] { return dialog.focusWidget() == dialog.nicknameEdit(); }));
    type("ann");
    // Pressed in the nickname while the id is empty, so the focus going back to the id can be seen
    // as the effect of the refused join.
    person.press(kReturn);
    ASSERT_TRUE(waitUntil([this] { return dialog.focusWidget() == dialog.roomIdEdit(); }));
    EXPECT_EQ(idNote->text(), KivoWordings::m_quick_join_input_id);
    // Return in a dialog can press a button, so this makes sure the access environment page did
    // not open. The page may not exist yet, hence the null test.
    EXPECT_TRUE(dialog.linkEnvPage() == nullptr || !dialog.linkEnvPage()->isVisible());

    type("9");
    // Typing in the field takes its note away, without another Return.
    EXPECT_TRUE(waitUntil([idNote] { return idNote->text().isEmpty(); }));
    person.press(XPerson::kTab);
    ASSERT_TRUE(waitUntil([this] { return dialog.focusWidget() == dialog.nicknameEdit(); }));
    // One BackSpace for each letter of "ann", which leaves the name empty while the id holds "9".
    for (int i = 0; i < 3; ++i)
        person.press(kBackSpace);
    person.press(kReturn);
    // The focus is already in the nickname and stays there, so the note is the only change to wait
    // for.
    ASSERT_TRUE(waitUntil([nameNote] { return !nameNote->text().isEmpty(); }));
    EXPECT_EQ(nameNote->text(), KivoWordings::m_login_input_nickname);
    EXPECT_EQ(dialog.focusWidget(), dialog.nicknameEdit());
    // Checked last, so it covers both refused Returns.
    EXPECT_TRUE(joins.isEmpty());
}

// The join window is the program's main window: Escape in a field leaves it
// open (its close would end the program); in an open list it closes the list
// and goes no further.
TEST_F(JoinWindowKeysTest, EscapeClosesAnOpenListAndNeverTheWindow) {
    // By default QDialog answers Escape with reject(), which hides the window and emits this
    // signal, so the count catches any Escape that got through to it.
    int rejected = 0;
    QObject::connect(&dialog, &QDialog::rejected, [&rejected] { ++rejected; });
    person.press(XPerson::kTab);
    ASSERT_TRUE(waitUntil([this] { return dialog.focusWidget() == dialog.nicknameEdit(); }));
    type("ann");
    person.press(XPerson::kEscape);
    // The Escape should change nothing that could be waited for. The Tab after it is handled
    // later, so once the focus has moved, the Escape has had its effect.
    person.press(XPerson::kTab);
    ASSERT_TRUE(waitUntil([this] { return dialog.focusWidget() == dialog.roomTypeList(); }));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.nicknameEdit()->text(), "ann");

    struct List {
        const char* name;
        QWidget* control;
        xcb_keysym_t opens;
        // A function, not a pointer, because the access environment page can still be null when
        // this table is built; it is asked for again at each check.
        std::function<QWidget*()> shown;  // the list's window
    };
    const QList<List> lists = {
        {"class type", dialog.roomTypeList(), kF4,
         [this] { return dialog.roomTypeList()->view()->window(); }},
        {"role", dialog.roleList(), kF4, [this] { return dialog.roleList()->view()->window(); }},
        {"access environment", dialog.linkEnvButton(), XPerson::kSpace,
         [this] { return dialog.linkEnvPage(); }},
    };
    for (const List& list : lists) {
        SCOPED_TRACE(list.name);
        while (dialog.focusWidget() != list.control) {
            QWidget* at = dialog.focusWidget();
            // A Tab that moves nothing ends the test here instead of being repeated on the same
            // control.
            ASSERT_NE(tabFrom(at), at);
        }
        person.press(list.opens);
        ASSERT_TRUE(waitUntil([&] { return list.shown() != nullptr && list.shown()->isVisible(); }));
        person.press(XPerson::kEscape);
        EXPECT_TRUE(waitUntil([&] { return !list.shown()->isVisible(); }));
        EXPECT_TRUE(dialog.isVisible());
    }
    // Covers the Escape in the field and the three that closed a list or page.
    EXPECT_EQ(rejected, 0);
}

TEST_F(JoinWindowKeysTest, ARefusedKeyAndTheLengthLimitSayWhyUnderTheId) {
    QLabel* note = nullptr;
    for (QLabel* label : dialog.findChildren<QLabel*>("LoginFieldNote")) {
        // Keeps the label with the smallest y, the note under the id, whatever order the search
        // returns them in.
        if (note == nullptr || label->y() < note->y())
            note = label;
    }
    ASSERT_NE(note, nullptr);
    struct Step {
        const char* keys;
        QString field;
        QString note;
    };
    // The text has a placeholder for the limit, filled here with 20 as the window is expected to
    // do.
    const QString tooLong = KivoWordings::m_quick_join_id_at_most_digits_p.arg(20);
    // The steps build on each other in one field. After "123", seventeen more digits make exactly
    // 20 and bring no note; the next digit is refused for length. The space at the full field gets
    // the digits-only note, so the kind of character is judged before the length.
    const QList<Step> steps = {
        {"12", "12", ""},
        {"a", "12", KivoWordings::m_quick_join_id_digits_only},
        {"3", "123", ""},
        {"45678901234567890", "12345678901234567890", ""},
        {"1", "12345678901234567890", tooLong},
        {" ", "12345678901234567890", KivoWordings::m_quick_join_id_digits_only},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.keys);
        type(step.keys);
        // Each step changes the field or the note, or both.
        waitUntil([&] { return dialog.roomIdEdit()->text() == step.field && note->text() == step.note; });
        // The wait above does not fail the test by itself; these two checks do, and they show
        // whether the field or the note was wrong.
        EXPECT_EQ(dialog.roomIdEdit()->text(), step.field);
        EXPECT_EQ(note->text(), step.note);
    }
    EXPECT_FALSE(note->text().contains('%'));
}

}  // namespace
