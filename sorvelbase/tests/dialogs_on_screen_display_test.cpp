// The room's dialogs and menus as the X server shows them, on a virtual
// display of the test's own: each is opened the way the room opens it (a
// dialog of the room window, the invitation through its manager, the
// settings from the room), with a compositing manager, without one, and
// after one started or stopped since it last showed. The screen's pixels
// must be the window's own picture: what its grab draws where the grab is
// opaque, and the window under it outside its rounded outline and where the
// grab is clear. A window that paints nothing shows black (or nothing) on
// the screen while its grab is whole, and this tells it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QApplication>
#include <QImage>
#include <QLayout>
#include <QPointer>
#include <QWindow>

#include "common/widgets/message_dialog.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_app_misc_service.h"
#include "managers/in_room/ui/invite/t_invite_ui_mgr.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "platform/widget_toolkit/kivo_menu.h"
#include "platform/widget_toolkit/kivo_owned_dialog.h"
#include "platform/widget_toolkit/kivo_tip_dialog.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "support/compositing_fixture.h"
#include "support/kept_shots.h"
#include "support/own_picture_on_screen.h"
#include "testing/qt_wait.h"
#include "testing/screen_colours.h"
#include "testing/text_language.h"

namespace {

// A compositor and the X server starve on a loaded machine: each wait ends
// as soon as its picture is there.
constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

using kivo_testing::waitUntil;

const QColor kUnder(40, 160, 80);

// The clear margin a window keeps round its body for a shadow.
QMargins shadowMargin(QWidget* window) {
    auto* framed = qobject_cast<KivoWindow*>(window);
    if (framed == nullptr || framed->centralWidget() == nullptr ||
        framed->centralWidget()->layout() == nullptr)
        return {};
    return framed->centralWidget()->layout()->contentsMargins();
}

// What the screen shows at the middle of each edge of a window's body, just
// inside it, clockwise from the top: the body where it fills its window.
QStringList edgeColours(QWidget* window) {
    const QRect frame = window->frameGeometry().marginsRemoved(shadowMargin(window));
    const QPoint centre = frame.center();
    QStringList colours;
    for (const QPoint& at :
         {QPoint(centre.x(), frame.top() + 1), QPoint(frame.right() - 1, centre.y()),
          QPoint(centre.x(), frame.bottom() - 1), QPoint(frame.left() + 1, centre.y())})
        colours << QColor(kivo_testing::grabScreen(QRect(at, QSize(1, 1))).pixel(0, 0)).name();
    return colours;
}

// A window's corner pixels on the screen, clockwise from the top left.
QStringList cornerColours(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    QStringList colours;
    for (const QPoint& corner :
         {frame.topLeft(), frame.topRight(), frame.bottomRight(), frame.bottomLeft()})
        colours << QColor(kivo_testing::grabScreen(QRect(corner, QSize(1, 1))).pixel(0, 0)).name();
    return colours;
}

class DialogsOnScreenTest : public sorvel_test::CompositingFixture,
                            public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        CompositingFixture::SetUp();
        if (setUpStopped())
            return;
        // Before the settings window is made: it keeps the texts it was
        // made with.
        texts =
            std::make_unique<kivo::testing::ScopedTextLanguage>(QString::fromLatin1(GetParam()));
        ASSERT_TRUE(texts->loaded()) << GetParam();
        settings = startAppService()->settings();
        settings->initialize();
    }

    // The room window: one colour, the dialogs' owner, active.
    void showRoom() {
        room.setWindowFlag(Qt::FramelessWindowHint);
        room.setAutoFillBackground(true);
        QPalette palette = room.palette();
        palette.setColor(QPalette::Window, kUnder);
        room.setPalette(palette);
        room.setGeometry(40, 40, 1100, 900);
        room.show();
        room.activateWindow();
        ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &room; }, kDeadlineMs));
    }

    // Once `window` is shown and drawn, the screen shows its own picture,
    // its body to its edges and its rounded corners the room under them.
    void expectShownWhole(QWidget* window, bool rounded, const QString& name) {
        ASSERT_NE(window, nullptr) << name.toStdString();
        ASSERT_TRUE(waitUntil(
            [&] { return window->isVisible() && window->windowHandle()->isExposed(); }, kDeadlineMs))
            << name.toStdString();
        // A compositing manager's start or stop may change its shadow
        // margin after it shows.
        const QString under = kUnder.name();
        const QString cornersUnder = QStringList({under, under, under, under}).join(' ');
        QStringList found;
        waitUntil(
            [&] {
                found = sorvel_test::screenDifferences(window, window->frameGeometry(), kUnder, 8);
                return found.isEmpty() && !edgeColours(window).contains(under) &&
                       (!rounded || cornerColours(window).join(' ') == cornersUnder);
            },
            kDeadlineMs);
        EXPECT_TRUE(found.isEmpty())
            << name.toStdString() << ": " << found.join("; ").toStdString();
        EXPECT_FALSE(edgeColours(window).contains(under))
            << name.toStdString() << ": " << edgeColours(window).join(' ').toStdString();
        if (rounded) {
            EXPECT_EQ(cornerColours(window).join(' ').toStdString(), cornersUnder.toStdString())
                << name.toStdString();
        }
        sorvel_test::keepShot(
            kivo_testing::grabScreen(window->frameGeometry().adjusted(-10, -10, 10, 10)),
            QStringLiteral("on_screen_%1.png").arg(name));
    }

    std::unique_ptr<kivo::testing::ScopedTextLanguage> texts;
    KivoSettingsController* settings = nullptr;
    QWidget room;
};

struct Kind {
    QString name;
    bool rounded;
    // Opens the window over the room and answers it; the test closes it.
    std::function<QWidget*()> open;
};

TEST_P(DialogsOnScreenTest, EachShowsOnTheScreenWhatItsGrabShows) {
    // Opened once unowned, as from the join window, before it is the room's.
    settings->showMainView(true);
    ASSERT_TRUE(waitUntil([&] { return settings->mainView()->isVisible(); }, kDeadlineMs));
    settings->closeMainView();
    ASSERT_NO_FATAL_FAILURE(showRoom());
    entrance.config.roomId = QStringLiteral("123456789");
    entrance.config.subject = QStringLiteral("Review");
    entrance.config.hostName = QStringLiteral("Teacher");
    entrance.config.startTime = 1767261600000;
    const RoomConfig meeting = entrance.config;

    sorvel::inroom::mgr::TInviteUIMgr invitation;
    sorvel::inroom::mgr::TInviteUIMgr classInvitation;
    KivoMenu menu;
    for (const QString& entry : {KivoWordings::m_conference_leave, KivoWordings::m_setting})
        menu.addAction(entry);
    // As the dialog manager opens a question of the room window.
    const auto question = [this](const QString& title, const QString& message) {
        TMessageDialog::ButtonInfo cancel;
        cancel.text = KivoWordings::m_cancel;
        TMessageDialog::ButtonInfo leave;
        leave.id = 1;
        leave.weight = 1;
        leave.text = KivoWordings::m_conference_leave;
        auto* dialog = new TMessageDialog;
        dialog->holdOwnerWindow(&room);
        dialog->setDeleteOnClose(true);
        dialog->setButtons({cancel, leave});
        dialog->setTitle(title);
        dialog->setMessage(message);
        dialog->adjustSize();
        dialog->show(room.geometry().center() - dialog->rect().center());
        return dialog;
    };
    const QList<Kind> kinds = {
        {"leave", true,
         [&] {
             return question(KivoWordings::m_conference_leave,
                             KivoWordings::m_exit_conference_alert_tips);
         }},
        {"end", true,
         [&] {
             return question(KivoWordings::m_conference_end,
                             KivoWordings::m_end_of_conference_p.arg(QStringLiteral("Review")));
         }},
        {"invitation", true,
         [&] {
             invitation.showView(&room);
             return invitation.getView();
         }},
        // A large class not scheduled: no start time, the least width.
        {"class_invitation", true,
         [&] {
             entrance.config.conferenceType = RoomConfig::kConferenceTypeLarge;
             entrance.config.startTime = 0;
             classInvitation.showView(&room);
             entrance.config = meeting;
             return classInvitation.getView();
         }},
        {"settings", true,
         [&] {
             room.activateWindow();
             waitUntil([&] { return QApplication::activeWindow() == &room; }, kDeadlineMs);
             settings->showMainView(true);
             return static_cast<QWidget*>(settings->mainView());
         }},
        // As the floating bar asks it; the room stands in for the bar.
        {"stop_share", true,
         [&] {
             auto* dialog = new KivoTipDialog(QStringLiteral("dialog_room"));
             dialog->setText(KivoWordings::m_make_sure_to_end_screen_sharing);
             dialog->setHeadText(KivoWordings::m_share_screen_finish);
             dialog->setButtonList({KivoWordings::m_cancel, KivoWordings::m_confirm});
             dialog->init({});
             dialog->setWindowFlags(dialog->windowFlags() | Qt::WindowStaysOnTopHint);
             kivo_owned_dialog::own(dialog, &room);
             dialog->show();
             dialog->raise();
             dialog->activateWindow();
             return static_cast<QWidget*>(dialog);
         }},
        {"menu", true,
         [&] {
             menu.popup(room.geometry().center());
             return static_cast<QWidget*>(&menu);
         }},
    };
    // Each window shows again after a compositing manager started or
    // stopped since it last showed.
    for (const bool blended : {false, true, false, true}) {
        if (blended) {
            ASSERT_TRUE(compositor.start());
        } else {
            ASSERT_TRUE(compositor.stop());
        }
        for (const Kind& kind : kinds) {
            const QString name = QStringLiteral("%1_%2_%3")
                                     .arg(kind.name, blended ? "blended" : "unblended",
                                          QString::fromLatin1(GetParam()));
            SCOPED_TRACE(name.toStdString());
            QPointer<QWidget> window = kind.open();
            ASSERT_NO_FATAL_FAILURE(expectShownWhole(window, kind.rounded, name));
            window->close();
            ASSERT_TRUE(waitUntil([&] { return window.isNull() || !window->isVisible(); }, kDeadlineMs));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, DialogsOnScreenTest, ::testing::Values("zh_CN", "en"));

}  // namespace
