// The hover bars of both room kinds on real widgets offscreen: which buttons
// each local role sees on which row, the captions and their widths, the
// name's share of the bar and its tool tip where it is cut, the signals of wheel, leave and the more button,
// and hiding once the cursor is outside, the window deactivates or the list
// under it moves.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QCursor>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include "common/models/member_model.h"
#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_name_fit.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "support/english_wordings.h"
#include "support/in_room_fixture.h"
#include "testing/qt_wait.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_hover_view.h"
#include "ui/in_room/member_list/kivo_member_row_map.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_hover_view.h"

namespace {

using kivo_testing::waitUntil;

// A row as the model would hand it over, with both rights off. It carries no "isSelf" key, so such
// a row reads as somebody else's until a test sets that key.
QVariantMap rowOf(int role, bool onStage, bool waiting, const QString& name = "Ann") {
    return {{"id", "7"},          {"name", name},     {"role", role},          {"is_on_stage", onStage},
            {"isWaiting", waiting}, {"permission", false}, {"microphone", false}};
}

// The width a button must have for its present caption: the text measured in the button's own
// font, plus 24 pixels. It follows the caption, so it has to be worked out again after each fill
// that changes the text.
int captionWidth(const KivoToolButton* button) {
    return QFontMetrics(button->font()).horizontalAdvance(button->text()) + 24;
}

// Gives each test loaded English wordings and a room whose local member can take any role. No bar
// is built here, since the tests differ in which kind they need and which widget it hangs on.
class MemberHoverBarsTest : public ::testing::Test {
  protected:
    // If the wordings fail to load, the fatal assertion ends the set-up and the test body is not
    // run, so no caption is compared with missing text. The local member has to exist before
    // beLocal(), which writes through this pointer.
    void SetUp() override {
        ASSERT_TRUE(wordings.loaded());
        world.members->member = QSharedPointer<TMemberModel>::create();
        world.members->member->setIsCurrentMember(true);
    }
    // Takes the plain number used in the case tables and casts it unchecked, so a table must hold
    // values that TMemberRole really has. Call it before updateUserData(), as the buttons are
    // expected to suit the local role at the time of the fill.
    void beLocal(int role) { world.members->member->setRole(static_cast<TMemberRole>(role)); }

    // Checks the bar's captions, tooltips and widths after a fill.
    static void expectSized(const KivoMemberHoverBar& bar, bool meeting) {
        // The expectations come from the map the bar itself kept, not from the one the caller
        // passed. A bar that failed to store its row would therefore be measured against old data,
        // which is why the callers also check button visibility on their own.
        const QString name = bar.userData().value("name").toString();
        // Read as a number because the tests put either a bool or an unsigned 0 or 1 here; both
        // convert, and anything but 0 counts as granted.
        const bool permission = bar.userData().value("permission").toUInt() != 0;
        const bool microphone = bar.userData().value("microphone").toBool();
        // A caption names what a press would do, not the present state: a member who has the
        // permission gets the wording that takes it away. The microphone button below works the
        // same way round.
        EXPECT_EQ(bar.permissionBtn()->text(),
                  permission ? KivoWordings::m_grant_cancel_authorization : KivoWordings::m_authorize);
        EXPECT_EQ(bar.permissionBtn()->toolTip(),
                  (permission ? KivoWordings::m_member_list_unset_member_permission_p
                              : KivoWordings::m_member_list_set_member_permission_p)
                      .arg(name));
        EXPECT_EQ(bar.microphoneBtn()->text(),
                  microphone ? KivoWordings::m_close_microphone : KivoWordings::m_cancel_mute);
        EXPECT_EQ(bar.microphoneBtn()->toolTip(),
                  (microphone ? KivoWordings::m_member_list_close_microphone_p
                              : KivoWordings::m_member_list_open_microphone_p)
                      .arg(name));
        EXPECT_EQ(bar.moreBtn()->text(), KivoWordings::m_more);
        EXPECT_EQ(bar.moreBtn()->toolTip(), KivoWordings::m_member_list_more_p.arg(name));
        // Sums what the buttons take from the name field, each with a gap of 8 pixels. With shown
        // buttons 60, 70 and 50 wide, taken is 68 + 78 + 58 = 204, and the field is left with 336
        // - 204 = 132.
        int taken = 0;
        for (const KivoToolButton* button : {bar.permissionBtn(), bar.microphoneBtn(), bar.moreBtn()}) {
            // Checked for hidden buttons too: a fill must size all three, so that one shown later
            // already has the right width.
            EXPECT_EQ(button->width(), captionWidth(button)) << button->objectName().toStdString();
            // Equal limits mean the width is fixed, so the layout can neither stretch nor squeeze
            // a caption.
            EXPECT_EQ(button->maximumWidth(), button->minimumWidth());
            // In the large bar only the more button narrows the name; the other two leave its
            // width alone even when they are shown. isHidden() is used rather than isVisible(),
            // because a button in a bar that is not on screen is never visible, though it may well
            // be due to show.
            const bool counted = meeting || button == bar.moreBtn();
            if (counted && !button->isHidden())
                taken += button->width() + 8;
        }
        const QLineEdit* edit = bar.nameEdit();
        // The lower bound covers wide captions: buttons that take more than 336 pixels leave a
        // field of width 0, not a negative one.
        EXPECT_EQ(edit->width(), std::max(0, 336 - taken));
        const QString role = member_row::roleTitle(bar.userData().value("isSelf").toBool(),
                                                   bar.userData().value("role").toInt());
        // The role goes in as a separate suffix with its own leading space, so only the name is
        // shortened. A row without a role title passes an empty suffix and gets no stray space at
        // the end.
        EXPECT_EQ(edit->text(), kivo_name_fit::fitted(QFontMetrics(edit->font()), name,
                                                      role.isEmpty() ? QString() : " " + role,
                                                      edit->contentsRect().width() - 2 * 2))
            << "the row's caption, its role kept, inside the field's text margins";
    }

    // Declared ahead of the world, so the wordings are built before it and destroyed after it.
    sorvel_test::EnglishWordings wordings;
    sorvel_test::InRoomFixture world;
};

TEST_F(MemberHoverBarsTest, TheBarIsAFramelessFloatOfItsTablesWindowOfNamedParts) {
    // The table is declared before the bar so that the bar is destroyed first and takes itself off
    // its parent. The other way round, the table's destructor would try to delete a child that
    // lives on the stack.
    QWidget table;
    KivoMemberListHoverView bar(&table);
    EXPECT_EQ(bar.objectName(), "memberlist_tableview_hoverview");
    EXPECT_TRUE(bar.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(bar.windowFlags().testFlag(Qt::NoDropShadowWindowHint));
    EXPECT_EQ(bar.windowType(), Qt::Tool)
        << "a pop-up would take the pointer, a tool tip lie over other programs";
    // The bar comes up under a moving pointer, so it must not take the keyboard away from the
    // window the user is typing in.
    EXPECT_TRUE(bar.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_EQ(bar.parentWidget(), &table);
    EXPECT_EQ(bar.nameEdit()->objectName(), "hover_view_name_eidt");
    EXPECT_TRUE(bar.nameEdit()->isReadOnly());
    EXPECT_EQ(bar.nameEdit()->contextMenuPolicy(), Qt::NoContextMenu);
    // The width before any row was filled in; the first fill replaces it with the share worked out
    // in expectSized().
    EXPECT_EQ(bar.nameEdit()->width(), 124);
    EXPECT_EQ(bar.permissionBtn()->objectName(), "hover_view_permission_btn");
    EXPECT_EQ(bar.microphoneBtn()->objectName(), "hover_view_microphone_btn");
    EXPECT_EQ(bar.moreBtn()->objectName(), "hover_view_more_btn");
    for (const KivoToolButton* button : {bar.permissionBtn(), bar.microphoneBtn(), bar.moreBtn()})
        EXPECT_EQ(button->height(), 22);
    auto* layout = qobject_cast<QHBoxLayout*>(bar.layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->contentsMargins(), QMargins(22, 6, 16, 6));
    EXPECT_EQ(layout->spacing(), 0);
    EXPECT_TRUE(bar.isHidden());
    EXPECT_TRUE(bar.userData().isEmpty());
    EXPECT_FALSE(bar.styleSheet().isEmpty()) << "the theme's member-list sheet";
}

TEST_F(MemberHoverBarsTest, EachRoomKindShowsItsButtonsByLocalRoleRowRoleStageAndWaiting) {
    // The first five fields are the input: the room kind, the local member's role, and the row's
    // role, stage and waiting state. The last two say whether the permission and microphone
    // buttons must show.
    struct Case {
        bool meeting;
        int localRole;
        int role;
        bool onStage;
        bool waiting;
        bool permission;
        bool microphone;
    };
    // The order matters as well as the values, since one bar of each kind lives through all its
    // cases. The third case shows both buttons and the fourth, the same member now waiting, must
    // hide them again; a fill that only ever showed buttons would fail there.
    const Case cases[] = {
        // Meeting room: a local attendee sees the more button only; others
        // control members outside the waiting room, share only for attendees.
        {true, 2, 2, false, false, false, false},
        {true, 2, 1, false, false, false, false},
        {true, 1, 2, false, false, true, true},
        {true, 1, 2, false, true, false, false},
        {true, 1, 4, false, false, false, true},
        {true, 4, 2, true, false, true, true},
        {true, 32, 2, false, false, true, true},
        {true, 32, 1, false, true, false, false},
        // Large class: the same, and only for members on stage.
        {false, 1, 2, false, false, false, false},
        {false, 1, 2, true, false, true, true},
        {false, 1, 2, true, true, false, false},
        {false, 1, 4, true, false, false, true},
        {false, 32, 2, true, false, true, true},
        {false, 4, 2, true, false, true, true},
        {false, 2, 2, true, false, false, false},
    };
    QWidget table;
    KivoMemberListHoverView meeting(&table);
    KivoLargeMemberListHoverView large(&table);
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("meeting %1 local %2 role %3 stage %4 waiting %5")
                         .arg(c.meeting).arg(c.localRole).arg(c.role).arg(c.onStage).arg(c.waiting)
                         .toStdString());
        beLocal(c.localRole);
        // The cast gives both arms of the conditional a common type; the two bar classes are
        // siblings, and without it the expression would not compile.
        KivoMemberHoverBar& bar = c.meeting ? static_cast<KivoMemberHoverBar&>(meeting) : large;
        // Also clears what the previous case left behind: a large-room case ends with this button
        // shown, and the next one expects it hidden after its first fill.
        bar.moreBtn()->setVisible(false);  // the meeting bar shows it itself
        const QModelIndex none;
        bar.updateUserData(rowOf(c.role, c.onStage, c.waiting), none);
        EXPECT_EQ(!bar.permissionBtn()->isHidden(), c.permission);
        EXPECT_EQ(!bar.microphoneBtn()->isHidden(), c.microphone);
        EXPECT_EQ(!bar.moreBtn()->isHidden(), c.meeting);
        expectSized(bar, c.meeting);
        // The large bar's more button is its list widget's to show.
        if (!c.meeting) {
            // The second fill must keep the button shown and make room for it. Before, nothing was
            // counted and the name had the full 336 pixels; now it loses the button's width plus
            // 8.
            bar.moreBtn()->setVisible(true);
            bar.updateUserData(rowOf(c.role, c.onStage, c.waiting), none);
            EXPECT_FALSE(bar.moreBtn()->isHidden());
            expectSized(bar, false);
        }
    }
}

TEST_F(MemberHoverBarsTest, CaptionsFollowTheMembersRightsAndTheWholeBarHoldsThemBesideTheName) {
    beLocal(1);
    QWidget table;
    KivoMemberListHoverView bar(&table);
    bar.setFixedSize(380, 40);
    // Lets show() run the usual show and layout steps without putting a window on the screen.
    bar.setAttribute(Qt::WA_DontShowOnScreen);
    QVariantMap row = rowOf(2, false, false, "Bo");
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        // The permission is stored as an unsigned number and the microphone as a bool, so the fill
        // has to cope with both kinds of value.
        row["permission"] = on ? 1u : 0u;
        row["microphone"] = on;
        bar.updateUserData(row, QModelIndex());
        expectSized(bar, true);
        // Laid out in the bar: every button inside it, right of the name.
        bar.show();
        // The picture is thrown away; rendering settles any pending layout first, so the positions
        // read below are the final ones.
        bar.grab();
        EXPECT_EQ(bar.nameEdit()->x(), 22) << "the name leads the bar";
        const int nameEnd = bar.nameEdit()->geometry().right();
        for (const KivoToolButton* button : {bar.permissionBtn(), bar.microphoneBtn(), bar.moreBtn()}) {
            EXPECT_GT(button->x(), nameEnd) << button->objectName().toStdString();
            // QRect::right() is the last pixel inside the rectangle, so a button flush with the
            // 16-pixel right margin of the 380-pixel bar reads 363.
            EXPECT_LE(button->geometry().right(), 380 - 16) << button->objectName().toStdString();
        }
        EXPECT_EQ(bar.nameEdit()->text(), "Bo");
        // Even with all three buttons showing their longer or shorter captions, the name must keep
        // a readable 40 pixels.
        EXPECT_GE(bar.nameEdit()->width(), 40);
        bar.hide();
    }

    // A long name is cut in the field; the bar stays as it was for an empty map.
    const QString longName = QString("Wolkenstein-Oberhausen ").repeated(4);
    // 92 characters, far more than the field can hold. The row still has both rights on from the
    // last pass of the loop, so the buttons are the same as just before.
    row["name"] = longName;
    const QModelIndex none;
    bar.updateUserData(row, none);
    expectSized(bar, true);
    // The ellipsis is the last character only because this row's role adds no title; with one, the
    // title would follow it.
    EXPECT_TRUE(bar.nameEdit()->text().endsWith(QChar(0x2026)));
    const QString shown = bar.nameEdit()->text();
    const int width = bar.nameEdit()->width();
    // An empty map must be ignored as a whole. Text, width and tool tips are compared with the
    // values saved above, so a fill that cleared just one of them would be noticed.
    bar.updateUserData(QVariantMap(), none);
    EXPECT_EQ(bar.nameEdit()->text(), shown);
    EXPECT_EQ(bar.nameEdit()->width(), width);
    EXPECT_EQ(bar.moreBtn()->toolTip(), KivoWordings::m_member_list_more_p.arg(longName));
}

// A name the bar shortens reads whole, with its role, in the name field's
// tool tip, in both room kinds; a name shown whole has none.
TEST_F(MemberHoverBarsTest, AShortenedNameReadsWholeWithItsRoleInTheNamesToolTip) {
    beLocal(1);
    QWidget table;
    KivoMemberListHoverView meeting(&table);
    KivoLargeMemberListHoverView large(&table);
    // Trimmed because repeated() leaves a space at the end, and the expected tips join name and
    // role with exactly one.
    const QString longName = QString("Wolkenstein-Oberhausen ").repeated(4).trimmed();
    // A name without a single space, so the cut has to work inside an unbroken run of wide
    // characters and not only between words.
    const QString longChineseName = QString::fromUtf8("王小明同學的名字非常非常長用來測試").repeated(2);
    // An empty tip stands for a name that fits, and then the field must hold no ellipsis either;
    // the two are checked together below.
    struct Case {
        QString name;
        int role;
        bool self;
        QString tip;
    };
    // The short names come after the long ones on purpose of the check: the same bar is filled
    // again and again, so "Bo" passes only if the fill removes the tip of the long name before it.
    // The self flag picks between the two host suffixes.
    const Case cases[] = {
        {longName, 2, false, longName},
        {longName, 1, true, longName + " " + KivoWordings::m_name_suffix_self_host},
        {longName, 1, false, longName + " " + KivoWordings::m_name_suffix_host},
        {longChineseName, 2, false, longChineseName},
        {longChineseName, 1, true, longChineseName + " " + KivoWordings::m_name_suffix_self_host},
        {"Bo", 2, false, QString()},
        {"Bo", 1, true, QString()},
    };
    for (KivoMemberHoverBar* bar :
         {static_cast<KivoMemberHoverBar*>(&meeting), static_cast<KivoMemberHoverBar*>(&large)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("%1 %2 %3").arg(bar->metaObject()->className(), c.name).arg(c.role).toStdString());
            QVariantMap row = rowOf(c.role, false, false, c.name);
            row["isSelf"] = c.self;
            bar->updateUserData(row, QModelIndex());
            EXPECT_EQ(bar->nameEdit()->toolTip(), c.tip);
            EXPECT_EQ(bar->nameEdit()->text().contains(QChar(0x2026)), !c.tip.isEmpty())
                << bar->nameEdit()->text().toStdString();
            // Whole inside the field, its ellipsis included: the field draws
            // its text two pixels in from either side.
            QLineEdit* edit = bar->nameEdit();
            EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()),
                      edit->contentsRect().width() - 2 * 2)
                << edit->text().toStdString();
        }
    }
    // The pointer resting on the field brings the tip up.
    meeting.updateUserData(rowOf(2, false, false, longName), QModelIndex());
    // Sent straight to the field, so the test need not wait for the pointer to rest. The event
    // carries the same point twice, in the field's own coordinates and in global ones, the latter
    // being where the tip is placed.
    QHelpEvent help(QEvent::ToolTip, QPoint(4, 4), meeting.nameEdit()->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(meeting.nameEdit(), &help);
    EXPECT_EQ(QToolTip::text(), longName);
    // The tip belongs to the whole application, not to this bar, and would otherwise still be up
    // when the next test starts.
    QToolTip::hideText();
}

// A bar that counts the wheel events reaching it.
class WheelCountingBar : public KivoMemberListHoverView {
  public:
    using KivoMemberListHoverView::KivoMemberListHoverView;
    int wheels = 0;

  protected:
    // Counts first and then hands the event on, so the base class's own wheel handling still runs.
    void wheelEvent(QWheelEvent* event) override {
        ++wheels;
        KivoMemberListHoverView::wheelEvent(event);
    }
};

TEST_F(MemberHoverBarsTest, WheelLeaveAndMoreReachTheirSignalsAndTheWheelStillReachesTheBar) {
    QWidget table;
    WheelCountingBar bar(&table);
    QSignalSpy wheel(&bar, &KivoMemberHoverBar::wheelRequest);
    QSignalSpy leave(&bar, &KivoMemberHoverBar::mouseLeave);
    QSignalSpy menu(&bar, &KivoMemberHoverBar::menuRequest);
    // Only the direction may come through. A full notch of 120 and a touchpad's small 15 both give
    // 1, and -240, two notches at once, gives a single -1.
    for (int delta : {120, -120, 15, -240}) {
        QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&bar, &event);
    }
    // Fatal, because the loop below reads four entries by index and would run past the end of a
    // shorter list.
    ASSERT_EQ(wheel.count(), 4);
    const int expected[] = {1, -1, 1, -1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(wheel.at(i).at(0).toInt(), expected[i]) << i;
    // The signal must not swallow the event: each of the four also arrived at wheelEvent().
    EXPECT_EQ(bar.wheels, 4);

    QEvent leaving(QEvent::Leave);
    QCoreApplication::sendEvent(&bar, &leaving);
    EXPECT_EQ(leave.count(), 1);
    bar.moreBtn()->click();
    EXPECT_EQ(menu.count(), 1);
    // Neither leaving the bar nor pressing the more button may pass for a turn of the wheel.
    EXPECT_EQ(wheel.count(), 4);
}

TEST_F(MemberHoverBarsTest, TheBarHidesAtTheFirstCheckWithTheCursorOutsideOrWhenItsWindowDeactivates) {
    QWidget table;
    table.setAttribute(Qt::WA_DontShowOnScreen);
    table.show();
    KivoLargeMemberListHoverView bar(&table);
    bar.setFixedSize(380, 40);
    bar.move(100, 100);
    bar.setAttribute(Qt::WA_DontShowOnScreen);
    // The bar covers x 100 to 479 and y 100 to 139, so this point lies well inside it.
    QCursor::setPos(200, 120);
    ASSERT_EQ(QCursor::pos(), QPoint(200, 120)) << "the platform follows synthetic cursor moves";
    bar.show();
    // Checks pass while the cursor is over the bar.
    const int start = bar.hideChecks();
    // Two further checks are awaited, so the bar is known to have survived the periodic check
    // itself and not just the time before it first ran.
    ASSERT_TRUE(waitUntil([&] { return bar.hideChecks() >= start + 2; }));
    EXPECT_TRUE(bar.isVisible());
    // Moved off: hidden by the next check, at most one period later.
    QCursor::setPos(200, 141);
    // No events run between the cursor's move to y 141, two pixels below the bar's last row, and
    // this reading. The next check is therefore the first that can see the cursor outside.
    const int moved = bar.hideChecks();
    ASSERT_TRUE(waitUntil([&] { return !bar.isVisible(); }));
    // Exactly one more check: the first one hides the bar, and the count must not go on rising
    // once it is hidden.
    EXPECT_EQ(bar.hideChecks(), moved + 1);

    // A deactivated window hides a shown bar; a hidden one stays hidden.
    QCursor::setPos(200, 120);
    bar.show();
    QEvent deactivate(QEvent::WindowDeactivate);
    // sendEvent() delivers at once, so the result can be read on the next line without waiting.
    // The cursor is back over the bar, which leaves the deactivation as the only reason to hide.
    QCoreApplication::sendEvent(&bar, &deactivate);
    EXPECT_FALSE(bar.isVisible());
    QCoreApplication::sendEvent(&bar, &deactivate);
    EXPECT_FALSE(bar.isVisible());
}

// A move or a new size of the table, of the panel holding it or of its
// window moves the hovered row: the bar goes rather than stay at the old
// place. A widget beside them changes nothing.
TEST_F(MemberHoverBarsTest, TheBarHidesWhenTheListUnderItMovesOrChangesSize) {
    // The table sits in a panel and the panel in the window, so the row's place on the screen
    // depends on all three. The table starts at x 400 and y 50 + 40 = 90 within the window.
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.setGeometry(0, 0, 800, 600);
    QWidget panel(&window);
    panel.setGeometry(400, 50, 380, 400);
    QWidget table(&panel);
    table.setGeometry(0, 40, 380, 300);
    QWidget beside(&window);
    beside.setGeometry(0, 0, 100, 100);
    window.show();
    KivoMemberListHoverView bar(&table);
    bar.setFixedSize(380, 40);
    bar.setAttribute(Qt::WA_DontShowOnScreen);
    // Works the place out afresh on each call, since the earlier changes stay in force and the
    // table has moved. The cursor goes to the bar's centre so that the cursor check has no cause
    // to hide it.
    const auto showOverRow = [&] {
        bar.move(table.mapToGlobal(QPoint(0, 40)));
        QCursor::setPos(bar.geometry().center());
        bar.show();
    };
    showOverRow();
    beside.move(10, 10);
    beside.resize(90, 90);
    EXPECT_TRUE(bar.isVisible()) << "a widget beside the list";
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // Each change is small but real, as setting the same geometry again would send no move or
    // resize event. They add up: the panel moved from x 400 to 380 stays there for the cases after
    // it.
    const Change changes[] = {
        {"window moved", [&] { window.move(window.pos() + QPoint(5, 0)); }},
        {"window resized", [&] { window.resize(window.size() - QSize(10, 10)); }},
        {"panel moved", [&] { panel.move(panel.pos() - QPoint(20, 0)); }},
        {"panel resized", [&] { panel.resize(panel.size() - QSize(0, 10)); }},
        {"table moved", [&] { table.move(table.pos() + QPoint(0, 1)); }},
        {"table resized", [&] { table.resize(table.size() - QSize(0, 1)); }},
        {"panel hidden", [&] { panel.hide(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // Does nothing while the panel is visible; it brings the panel back after a case that hid
        // it, so the cases can stand in any order.
        panel.show();
        showOverRow();
        ASSERT_TRUE(bar.isVisible());
        change.apply();
        // Read without letting the event loop run, so the periodic cursor check cannot be what hid
        // the bar; the change itself must do it.
        EXPECT_FALSE(bar.isVisible());
    }
}

// The pointer leaves a row for the room's bottom bar and presses at once,
// before the bar's hide check: the press reaches the button under it, through
// the window system's path as a person's does, and takes no second press.
TEST_F(MemberHoverBarsTest, APressBesideTheShownBarActsAtOnce) {
    // Shown for real, unlike the windows in the tests above, because the mouse events below are
    // sent to its native window handle.
    QWidget window;
    window.setGeometry(0, 0, 800, 600);
    QWidget table(&window);
    table.setGeometry(400, 50, 380, 400);
    QPushButton invite(QStringLiteral("invite"), &window);
    invite.setGeometry(300, 550, 80, 40);
    int clicks = 0;
    QObject::connect(&invite, &QPushButton::clicked, [&] { ++clicks; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    KivoMemberListHoverView meeting(&table);
    KivoLargeMemberListHoverView large(&table);
    for (KivoMemberHoverBar* bar : {static_cast<KivoMemberHoverBar*>(&meeting),
                                    static_cast<KivoMemberHoverBar*>(&large)}) {
        SCOPED_TRACE(bar->metaObject()->className());
        bar->setFixedSize(380, 40);
        bar->move(table.mapToGlobal(QPoint(0, 40)));
        bar->show();
        ASSERT_TRUE(bar->isVisible());
        // The count runs on across both bars, so each one is measured from where the last left
        // off.
        const int before = clicks;
        // The button's centre is (39, 19) in its own coordinates, which makes (339, 569) in the
        // window. That is far from the bar, which lies over the table near the top.
        const QPoint at = invite.mapTo(&window, invite.rect().center());
        QTest::mouseMove(window.windowHandle(), at);
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(clicks, before + 1) << "the first press was taken by the bar";
        // With a pop-up open, Qt gives the first press to it, and the button would need a second
        // one. Neither bar may be of that kind.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // Leaves the next bar to be tested alone, with no other one shown beside it.
        bar->hide();
    }
}

}  // namespace
