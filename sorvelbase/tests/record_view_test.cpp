// The recording indicator on real widgets offscreen: its time text, start
// and stop, the pulse of its icon.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QRegularExpression>

#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "support/log_capture.h"
#include "testing/qt_wait.h"
#include "ui/in_room/t_record_view.h"

using kivo_testing::waitUntil;
using sorvel::inroom::ui::TRecordView;

namespace {

TEST(RecordViewTest, ShowsTheTimeSinceItsStartInMinutesThenHours) {
    // A text to tell apart where no table is loaded.
    if (KivoWordings::m_exit_conference_alert_title_stop_record_title.isEmpty())
        KivoWordings::m_exit_conference_alert_title_stop_record_title = "recording";
    qint64 now = 5000;
    TRecordView view;
    view.setClock([&] { return now; });
    view.show();
    view.start(QStringLiteral("REC"));
    EXPECT_EQ(view.timeText(), "REC");
    EXPECT_TRUE(view.recordButton()->isChecked());
    // The next tick reads the clock: the text gives way to the time.
    now += 1000;
    ASSERT_TRUE(waitUntil([&] { return view.timeText() != "REC"; }));
    EXPECT_EQ(view.timeText(), "00:01");
    // It says what it shows while it runs, and nothing once stopped.
    EXPECT_EQ(view.toolTip(), KivoWordings::m_exit_conference_alert_title_stop_record_title);
    EXPECT_FALSE(view.toolTip().isEmpty());
    view.stop();
    EXPECT_FALSE(view.isRunning());
    EXPECT_FALSE(view.recordButton()->isChecked());
    EXPECT_TRUE(view.toolTip().isEmpty());
    view.onTimeOut();
    EXPECT_EQ(view.timeText(), "00:01") << "a stopped view reads no clock";

    struct Case {
        qint64 elapsedMs;
        const char* shown;
    } cases[] = {
        {0, "00:00"},
        {999, "00:00"},
        {1000, "00:01"},
        {-4000, "00:00"},  // a clock read before the start counts from zero
        {59 * 60 * 1000 + 59999, "59:59"},
        {3600 * 1000, "01:00:00"},
        {qint64(25) * 3600 * 1000 + 61000, "25:01:01"},  // past 24 hours
    };
    for (const Case& c : cases) {
        view.start();
        EXPECT_EQ(view.timeText(), "00:00");
        now += c.elapsedMs;
        view.onTimeOut();
        EXPECT_EQ(view.timeText(), c.shown) << c.elapsedMs;
        view.stop();
    }
}

// The recording ran on while the process stood still: the one tick that
// comes shows all of it, not a second more than before.
TEST(RecordViewTest, AfterAStallTheNextTickShowsTheRecordingsTime) {
    qint64 now = 0;
    TRecordView view;
    view.setClock([&] { return now; });
    view.show();
    view.start();
    now = 3000;
    view.onTimeOut();
    EXPECT_EQ(view.timeText(), "00:03");
    now += 21000;
    ASSERT_TRUE(waitUntil([&] { return view.timeText() != "00:03"; }));
    EXPECT_EQ(view.timeText(), "00:24");
}

TEST(RecordViewTest, SecondStartIsIgnored) {
    qint64 now = 0;
    TRecordView view;
    view.setClock([&] { return now; });
    view.show();
    view.start();
    now = 1000;
    view.onTimeOut();
    view.start(QStringLiteral("again"));
    EXPECT_EQ(view.timeText(), "00:01");
    now = 2000;
    view.onTimeOut();
    EXPECT_EQ(view.timeText(), "00:02") << "the start stays the first one";
}

TEST(RecordViewTest, IconPulsesWhileRunning) {
    TRecordView view;
    view.show();
    view.start();
    ASSERT_NE(view.pulse(), nullptr);
    EXPECT_EQ(view.pulse()->loopCount(), -1);
    EXPECT_EQ(view.pulse()->endValue().toDouble(), 0.8);
    view.stop();
    ASSERT_TRUE(waitUntil([&] { return view.pulse() == nullptr; }));

    // A view destroyed while its icon pulses goes quietly.
    auto* pulsing = new TRecordView;
    pulsing->show();
    pulsing->start();
    delete pulsing;
}

TEST(RecordViewTest, HiddenViewDoesNotPulse) {
    sorvel_test::LogCapture log;
    TRecordView view;
    view.fadeOut();
    EXPECT_EQ(view.pulse(), nullptr);
    EXPECT_EQ(log.count(sorvel_test::LogChannel::kNotice,
                        "[RecordView][void sorvel::inroom::ui::"
                        "TRecordView::fadeOut()] entry"),
              1);
}

TEST(RecordViewTest, TicksEverySecondAtRealTiming) {
    TRecordView view;
    view.show();
    QElapsedTimer clock;
    clock.start();
    view.start();
    ASSERT_TRUE(waitUntil([&] { return view.timeText() == "00:01"; }));
    EXPECT_GE(clock.elapsed(), 940);  // a coarse timer may fire 5 % early
}

// The time is on screen only while recording: stop takes it away, and a
// new recording brings it back from 00:00.
TEST(RecordViewTest, TimeIsShownOnlyWhileRecording) {
    qint64 now = 0;
    TRecordView view;
    view.setClock([&] { return now; });
    view.show();
    auto* time = view.findChild<QLabel*>(QStringLiteral("record_number"));
    ASSERT_NE(time, nullptr);
    EXPECT_FALSE(time->isVisible());
    KivoToolButton* icon = view.recordButton();
    EXPECT_EQ(icon->iconName(), Theme::Icon::kRecord);
    EXPECT_FALSE(icon->icon().isNull());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        view.start();
        EXPECT_TRUE(time->isVisible());
        EXPECT_EQ(time->text(), "00:00");
        EXPECT_FALSE(icon->isEnabled()) << "the indicator is no button while recording";
        // The time follows the 16 px icon on its row, 6 px after it.
        view.adjustSize();
        EXPECT_EQ(icon->size(), QSize(16, 16));
        EXPECT_EQ(time->geometry().left() - icon->geometry().right() - 1, 6);
        EXPECT_LE(time->geometry().top(), icon->geometry().center().y());
        EXPECT_GE(time->geometry().bottom(), icon->geometry().center().y());
        now += 1000;
        view.onTimeOut();
        EXPECT_EQ(time->text(), "00:01");
        view.stop();
        EXPECT_FALSE(time->isVisible());
        EXPECT_FALSE(view.isRunning());
    }
}

// The icon's opacity really moves while recording, between full and 0.8,
// once every two seconds.
TEST(RecordViewTest, TheIconsOpacityPulsesWhileRecording) {
    TRecordView view;
    view.show();
    view.start();
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view.recordButton()->graphicsEffect());
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(view.pulse(), nullptr);
    EXPECT_EQ(view.pulse()->duration(), TRecordView::kPulseMs);
    ASSERT_TRUE(waitUntil([&] { return effect->opacity() < 0.99; }, 30000));
    EXPECT_GE(effect->opacity(), 0.8);
}

}  // namespace
