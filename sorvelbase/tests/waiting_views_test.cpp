/*
 * Checks the waiting widgets by themselves, without the managers that show them. The texts come
 * from shared static wordings, so a test that needs a known text writes it before it makes the
 * view, and then finds the child labels and buttons by object name. The seats view picks its text
 * by tip mode, the sharing view builds a count-down line, and the room view passes a click on its
 * button on as a signal. The last test makes widgets through the library's neighbours and checks
 * the class and parent of each.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QToolButton>

#include "common/wordings/kivo_wordings.h"
#include "entry/library_neighbours.h"
#include "interfaces/widgets/ikivo_video_source_player.h"
#include "interfaces/widgets/it_pure_video_page.h"
#include "interfaces/widgets/it_room_video_seat_page.h"
#include "support/video_tile_doubles.h"
#include "ui/in_room/waiting/kivo_room_waiting_seats_view.h"
#include "ui/in_room/waiting/kivo_room_waiting_sharing_view.h"
#include "ui/in_room/waiting/t_room_waiting_view.h"

namespace {

TEST(WaitingViewsTest, SeatsViewTextFollowsTheTipMode) {
    KivoWordings::m_large_room_host_not_start = "not started";
    KivoWordings::m_large_room_host_not_enter = "not entered";
    KivoRoomWaitingSeatsView view(KivoRoomWaitingSeatsView::kTipModeHostNotStart, nullptr);
    auto* label = view.findChild<QLabel*>("desc_info");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "not started");
    view.setMode(KivoRoomWaitingSeatsView::kTipModeHostNotEnter);
    EXPECT_EQ(view.findChild<QLabel*>("desc_info"), label);
    EXPECT_EQ(label->text(), "not entered");
    // A mode outside the enumeration matches no text, so the label keeps the one it had.
    view.setMode(static_cast<KivoRoomWaitingSeatsView::TipMode>(7));
    EXPECT_EQ(label->text(), "not entered");
    view.setMode(KivoRoomWaitingSeatsView::kTipModeHostNotStart);
    EXPECT_EQ(label->text(), "not started");
    EXPECT_EQ(view.findChild<QLabel*>("label_bg")->pixmap(Qt::ReturnByValue).size(), QSize(50, 50));
}

TEST(WaitingViewsTest, CountDownPutsEachPartInTheLargeBlueFontInOrder) {
    KivoWordings::m_room_start_in_time_p = "%1:%2:%3";
    KivoRoomWaitingSharingView view(nullptr);
    view.setWaitTimingText("01", "02", "03");
    const QString text = view.findChild<QLabel*>("time_info")->text();
    // Takes out only numbers wrapped in exactly this tag, so a part without the large blue font
    // would be missing from the list.
    const QRegularExpression span("<font style = 'font-size:30px; color:#0a84fe;'>(\\d\\d)</font>");
    QStringList parts;
    for (auto it = span.globalMatch(text); it.hasNext();)
        parts << it.next().captured(1);
    EXPECT_EQ(parts, (QStringList{"01", "02", "03"}));
    // The colon of the wording stays between two tags, so only the numbers are large.
    EXPECT_TRUE(text.contains("</font>:<font"));

    // A wording without places takes none of the three parts and is shown as it is.
    KivoWordings::m_room_start_in_time_p = "soon";
    view.setWaitTimingText("01", "02", "03");
    EXPECT_EQ(view.findChild<QLabel*>("time_info")->text(), "soon");
}

// Nothing left to count: the waiting line alone, until a count shows again.
TEST(WaitingViewsTest, CountDownLineShowsOnlyWhileThereIsTimeToCount) {
    KivoWordings::m_room_start_in_time_p = "%1:%2:%3";
    KivoWordings::m_large_room_tips_not_start_attendee = "wait";
    KivoRoomWaitingSharingView view(nullptr);
    auto* time = view.findChild<QLabel*>("time_info");
    struct Case {
        QStringList parts;
        bool shown;
    };
    // The cases run on one view and swing between shown and hidden, so each change is seen both
    // ways. Only "00" three times hides the line: one part above zero is enough to show it, and
    // empty parts do not count as zero.
    const Case cases[] = {{{"00", "00", "01"}, true}, {{"00", "00", "00"}, false},
                          {{"00", "01", "00"}, true}, {{"00", "00", "00"}, false},
                          {{"01", "00", "00"}, true}, {{"25", "00", "00"}, true},
                          {{"", "", ""}, true}};
    for (const Case& c : cases) {
        view.setWaitTimingText(c.parts.at(0), c.parts.at(1), c.parts.at(2));
        EXPECT_EQ(!time->isHidden(), c.shown) << c.parts.join(':').toStdString();
        // A hidden line also loses its text, so no old count is left behind in the label.
        EXPECT_EQ(time->text().isEmpty(), !c.shown) << c.parts.join(':').toStdString();
        EXPECT_EQ(view.findChild<QLabel*>("desc_info")->text(), "wait");
    }
}

TEST(WaitingViewsTest, LeaveButtonAsksOncePerClick) {
    KivoWordings::m_exit_conference_alert_title = "Leave";
    sorvel::inroom::ui::TRoomWaitingView view(nullptr);
    QSignalSpy leave(&view, &sorvel::inroom::ui::TRoomWaitingView::leaveRoomRequest);
    auto* button = view.findChild<QToolButton*>("leave_room_btn");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->size(), QSize(114, 40));
    EXPECT_EQ(button->text(), "Leave");
    // The signal only asks: the button stays usable, and a second click asks again.
    button->click();
    EXPECT_EQ(leave.count(), 1);
    button->click();
    EXPECT_EQ(leave.count(), 2);
}

// The room frame gets these widgets from the library's neighbours.
TEST(WaitingViewsTest, LibraryNeighboursMakeTheVideoWidgets) {
    sorvel_test::VideoTileWorld world;
    KivoLibraryNeighbours neighbours;
    QWidget host;
    struct Made {
        QWidget* widget;
        const char* className;
    };
    // Each widget is a child of the host, which is declared last and therefore deletes them before
    // the neighbours and the world go.
    for (const Made& made :
         {Made{neighbours.createPureVideoPage(&host)->asWidget(),
               "sorvel::inroom::ui::TPureVideoPage"},
          Made{neighbours.createRoomVideoSeatPage(1, Qt::Vertical, &host)->asWidget(),
               "sorvel::inroom::ui::TRoomVideoSeatPage"},
          Made{neighbours.createRoomWaitingView(&host)->asWidget(),
               "sorvel::inroom::ui::TRoomWaitingView"},
          Made{neighbours.createRoomWaitingSharingView(&host)->asWidget(),
               "KivoRoomWaitingSharingView"},
          Made{neighbours.createVideoSourcePlayer(&host, new QWidget)->asWidget(),
               "KivoVideoSourcePlayer"}}) {
        // The name is that of the class really made, so a plain widget in its place would not
        // pass.
        EXPECT_STREQ(made.widget->metaObject()->className(), made.className);
        EXPECT_EQ(made.widget->parentWidget(), &host);
    }
    // Found again through the interface, as the seat manager does.
    QWidget* seats = neighbours.createRoomVideoSeatPage(0, Qt::Horizontal, &host)->asWidget();
    // The cast works from a bare QWidget only because the class declares the interface to the
    // meta-object system.
    EXPECT_NE(qobject_cast<sorvel::inroom::ui::ITRoomVideoSeatPage*>(seats), nullptr);
}

}  // namespace
