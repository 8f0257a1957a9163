// Windows with a shadow margin or clear places (the settings window, the
// hot-key window, a confirmation, the whiteboard's pen panel, the member
// list's control pop-up) and rounded dialogs and menus on a virtual X
// display of their own: without a compositing manager they are drawn
// opaque and whole, with no black frame and no bars at their sides; with
// one they are shadowed again, also when it starts while they are shown.
#include <gtest/gtest.h>

#include <algorithm>

#include <QAction>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLayout>

#include "common/widgets/kivo_room_invite_window.h"
#include "common/widgets/message_dialog.h"
#include "common/widgets/style_property.h"
#include "core_service/kivo_app_misc_service.h"
#include "managers/in_room/ui/normal_sharing/canvas_toolbar/t_canvas_tool_bar_view_model.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_share_thumbnail_ns_window.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "platform/widget_toolkit/kivo_indicator_wrapper.h"
#include "platform/widget_toolkit/kivo_menu.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"
#include "platform/widget_toolkit/kivo_translucency.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "support/compositing_fixture.h"
#include "support/kept_shots.h"
#include "testing/qt_wait.h"
#include "testing/screen_colours.h"
#include "ui/in_room/normal_sharing/canvas_toolbar/t_canvas_tool_bar.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_popup_widget.h"
#include "ui/in_room/t_count_down_window.h"

namespace {

// A compositor and the X server starve on a loaded machine: each wait ends
// as soon as its picture is there.
constexpr int kDeadlineMs = kivo_testing::kPhaseDeadlineMs;

using kivo_testing::waitUntil;

// The black of a clear pixel nothing blended.
bool clearBlack(QRgb colour) {
    return qGray(colour) < 30;
}

// The outer band of `window` on the screen, `width` pixels wide, one side
// at a time: each must show the window's own light body, not black.
QStringList blackSides(const QWidget* window, int width) {
    const QRect frame = window->frameGeometry();
    const struct {
        const char* name;
        QRect band;
    } sides[] = {{"top", QRect(frame.left(), frame.top(), frame.width(), width)},
                 {"bottom", QRect(frame.left(), frame.bottom() - width + 1, frame.width(), width)},
                 {"left", QRect(frame.left(), frame.top(), width, frame.height())},
                 {"right", QRect(frame.right() - width + 1, frame.top(), width, frame.height())}};
    QStringList black;
    for (const auto& side : sides) {
        const QImage picture = kivo_testing::grabScreen(side.band);
        const QRgb dominant = kivo_testing::colours(picture, picture.rect()).dominant;
        if (clearBlack(dominant))
            black << QString::fromLatin1(side.name);
    }
    return black;
}

// A plain window of one colour under the windows a test shows.
void showBackdrop(QWidget* backdrop, const QColor& colour, const QRect& place) {
    backdrop->setWindowFlag(Qt::FramelessWindowHint);
    backdrop->setAutoFillBackground(true);
    QPalette palette = backdrop->palette();
    palette.setColor(QPalette::Window, colour);
    backdrop->setPalette(palette);
    backdrop->setGeometry(place);
    backdrop->show();
    ASSERT_TRUE(waitUntil([&] { return backdrop->isVisible(); }, kDeadlineMs));
}

using sorvel::inroom::ui::TCanvasToolBar;

// The board's tool bar at `at` in `area`, shown, with its model.
void showCanvasToolBar(QWidget* area, const QPoint& at, TCanvasToolBar** bar,
                       TCanvasToolBarViewModel** model) {
    *bar = new TCanvasToolBar(area);
    (*bar)->setWindowFlags(Qt::Widget);
    *model = new TCanvasToolBarViewModel(*bar);
    (*bar)->attachViewMode(*model);
    (*bar)->move(at);
    area->show();
    (*bar)->show();
    ASSERT_TRUE(waitUntil([&] { return (*bar)->isVisible(); }, kDeadlineMs));
}

class UnblendedWindowsTest : public sorvel_test::CompositingFixture {
  protected:
    void SetUp() override {
        CompositingFixture::SetUp();
        if (setUpStopped())
            return;
        controller = startAppService()->settings();
        controller->initialize();
    }

    // Shows `window` and expects no black side once it is drawn.
    void expectNoBlackFrame(QWidget* window, const QString& name) {
        ASSERT_TRUE(waitUntil([window] { return window->isVisible(); }, kDeadlineMs)) << name.toStdString();
        QStringList black;
        EXPECT_TRUE(waitUntil(
            [&] {
                black = blackSides(window, 8);
                return black.isEmpty();
            },
            kDeadlineMs))
            << name.toStdString() << ": black at " << black.join(',').toStdString();
        sorvel_test::keepShot(kivo_testing::grabScreen(window->frameGeometry()),
                              QStringLiteral("unblended_%1.png").arg(name));
    }

    KivoSettingsController* controller = nullptr;
};

TEST_F(UnblendedWindowsTest, SettingsHotKeysAndAConfirmationHaveNoBlackFrame) {
    controller->showMainView(true);
    KivoWindow* settings = controller->mainView();
    ASSERT_NO_FATAL_FAILURE(expectNoBlackFrame(settings, "settings"));
    EXPECT_EQ(settings->centralWidget()->layout()->contentsMargins(), QMargins());

    controller->showHotKeyWindow();
    ASSERT_NE(controller->hotKeyWindow(), nullptr);
    ASSERT_NO_FATAL_FAILURE(expectNoBlackFrame(controller->hotKeyWindow(), "hotkeys"));
    controller->hotKeyWindow()->close();

    TMessageDialog::ButtonInfo cancel;
    cancel.text = QStringLiteral("Cancel");
    TMessageDialog::ButtonInfo confirm;
    confirm.id = 1;
    confirm.text = QStringLiteral("Confirm");
    TMessageDialog dialog(QStringLiteral("Kick out"), QStringLiteral("Kick out this device?"),
                          {cancel, confirm});
    dialog.adjustSize();
    dialog.move(200, 200);
    dialog.show();
    ASSERT_NO_FATAL_FAILURE(expectNoBlackFrame(&dialog, "confirmation"));
    dialog.hide();

    // A compositing manager that starts while the window is shown gives the
    // shadow's margin back, and takes it again when it stops.
    ASSERT_TRUE(compositor.start());
    EXPECT_TRUE(waitUntil(
        [&] { return settings->centralWidget()->layout()->contentsMargins().left() > 0; }, kDeadlineMs));
    EXPECT_TRUE(settings->testAttribute(Qt::WA_TranslucentBackground));
    ASSERT_TRUE(compositor.stop());
    EXPECT_TRUE(waitUntil(
        [&] { return settings->centralWidget()->layout()->contentsMargins() == QMargins(); }, kDeadlineMs));
    ASSERT_NO_FATAL_FAILURE(expectNoBlackFrame(settings, "settings_after"));
    controller->closeMainView();
}

// The settings window's white body is the one of its shadowed size, in the
// same place, with and without a compositing manager and as one starts and
// stops while it shows: unblended it no longer grows over the window it was
// opened from.
TEST_F(UnblendedWindowsTest, TheSettingsBodyKeepsItsSizeAndPlaceWithoutAShadow) {
    controller->showMainView(true);
    KivoWindow* settings = controller->mainView();
    ASSERT_TRUE(waitUntil([&] { return settings->isVisible(); }, kDeadlineMs));
    const QWidget* body = settings->findChild<QWidget*>("settings_content");
    ASSERT_NE(body, nullptr);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint shadowedAt(screen.x() + screen.width() / 2 - 251,
                            qRound(screen.y() + screen.height() / 2.0) - 205);
    const QRect expected(shadowedAt + QPoint(16, 16), QSize(502 - 32, 409 - 32));
    const auto bodyBox = [&] { return QRect(body->mapToGlobal(QPoint()), body->size()); };
    EXPECT_TRUE(waitUntil([&] { return bodyBox() == expected; }, kDeadlineMs))
        << "unblended at " << bodyBox().x() << "," << bodyBox().y() << " " << bodyBox().width()
        << "x" << bodyBox().height();
    EXPECT_EQ(settings->size(), expected.size());

    ASSERT_TRUE(compositor.start());
    EXPECT_TRUE(waitUntil(
        [&] { return settings->centralWidget()->layout()->contentsMargins().left() > 0; }, kDeadlineMs));
    EXPECT_TRUE(waitUntil([&] { return bodyBox() == expected; }, kDeadlineMs))
        << "blended at " << bodyBox().x() << "," << bodyBox().y() << " " << bodyBox().width()
        << "x" << bodyBox().height();
    EXPECT_EQ(settings->size(), QSize(502, 409));
    ASSERT_TRUE(compositor.stop());
    EXPECT_TRUE(waitUntil([&] { return settings->size() == expected.size(); }, kDeadlineMs));
    EXPECT_TRUE(waitUntil([&] { return bodyBox() == expected; }, kDeadlineMs));
    controller->closeMainView();
}

// White windows over a white page: unblended, no shadow parts them from it,
// so their edge does. The middle of each side's outer line is grey.
TEST_F(UnblendedWindowsTest, TheSettingsAndHotKeyWindowsShowTheirEdgeOverAWhitePage) {
    QWidget page;
    ASSERT_NO_FATAL_FAILURE(
        showBackdrop(&page, Qt::white, QGuiApplication::primaryScreen()->geometry()));
    const auto greySides = [](const QWidget* window) {
        const QRect frame = window->frameGeometry();
        const QPoint middles[] = {{frame.center().x(), frame.top()},
                                  {frame.center().x(), frame.bottom()},
                                  {frame.left(), frame.center().y()},
                                  {frame.right(), frame.center().y()}};
        int grey = 0;
        for (const QPoint& at : middles) {
            const int level = qGray(kivo_testing::grabScreen(QRect(at, QSize(1, 1))).pixel(0, 0));
            grey += level > 150 && level < 240;
        }
        return grey;
    };
    controller->showMainView(false);
    KivoWindow* settings = controller->mainView();
    ASSERT_TRUE(waitUntil([&] { return settings->isVisible(); }, kDeadlineMs));
    EXPECT_TRUE(waitUntil([&] { return greySides(settings) == 4; }, kDeadlineMs))
        << "grey sides: " << greySides(settings);
    sorvel_test::keepShot(kivo_testing::grabScreen(settings->frameGeometry().adjusted(-20, -20, 20, 20)),
                          QStringLiteral("unblended_settings_over_white.png"));

    controller->showHotKeyWindow();
    QWidget* hotKeys = controller->hotKeyWindow();
    ASSERT_NE(hotKeys, nullptr);
    ASSERT_TRUE(waitUntil([&] { return hotKeys->isVisible(); }, kDeadlineMs));
    EXPECT_TRUE(waitUntil([&] { return greySides(hotKeys) == 4; }, kDeadlineMs))
        << "grey sides: " << greySides(hotKeys);
    hotKeys->close();
    controller->closeMainView();
}

// The pen panel's clear places beside its body (where its pointer goes)
// would show as bars of the window's colour: unblended, it is its body.
TEST_F(UnblendedWindowsTest, ThePenPanelHasNoBarsAtItsSides) {
    QWidget area;
    area.setGeometry(100, 50, 1000, 700);
    TCanvasToolBarViewModel* model = nullptr;
    TCanvasToolBar* bar = nullptr;
    ASSERT_NO_FATAL_FAILURE(showCanvasToolBar(&area, QPoint(500, 200), &bar, &model));
    model->getToolbarModel()->action("path")->trigger();
    QWidget* panel = bar->findChild<QWidget*>("options_container");
    QWidget* body = bar->findChild<QWidget*>("widget_option");
    ASSERT_TRUE(panel && body);
    ASSERT_TRUE(waitUntil([&] { return panel->isVisible(); }, kDeadlineMs));
    EXPECT_EQ(panel->width(), body->width());
    // The panel's outer columns show the body's colour, once it is drawn.
    const QRect frame = panel->frameGeometry();
    QRgb inside = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
            const QImage picture = kivo_testing::grabScreen(frame.adjusted(20, 4, -20, -4));
            inside = kivo_testing::colours(picture, picture.rect()).dominant;
            return !clearBlack(inside);
        },
        kDeadlineMs))
        << std::hex << inside;
    for (const QRect& column : {QRect(frame.left(), frame.top() + 20, 3, frame.height() - 40),
                                QRect(frame.right() - 2, frame.top() + 20, 3, frame.height() - 40)}) {
        const QImage picture = kivo_testing::grabScreen(column);
        EXPECT_EQ(kivo_testing::colours(picture, picture.rect()).dominant, inside)
            << "column at x " << column.x();
    }
    sorvel_test::keepShot(kivo_testing::grabScreen(frame.adjusted(-20, -20, 20, 20)),
                          QStringLiteral("unblended_pen_panel.png"));
}

// The board's pop-ups (pen, shape and text options, the more column) over
// a board of their own dark ground. Unblended each is its body alone:
// square, with no light specks at its corners, and edged all round so it
// stands out from the board. Blended it keeps that edge, round its rounded
// body, with its pointer beside it.
TEST_F(UnblendedWindowsTest, TheBoardsPopUpsAreSquareAndEdgedOverTheBoard) {
    const QColor board(43, 45, 51);
    const QColor edge(0x3a, 0x3d, 0x45);
    const QColor ground(0x2a, 0x2c, 0x31);
    QWidget area;
    ASSERT_NO_FATAL_FAILURE(showBackdrop(&area, board, QRect(100, 50, 1000, 700)));
    TCanvasToolBarViewModel* model = nullptr;
    TCanvasToolBar* bar = nullptr;
    ASSERT_NO_FATAL_FAILURE(showCanvasToolBar(&area, QPoint(700, 150), &bar, &model));
    const auto shown = [](const QPoint& at) {
        return QColor(kivo_testing::grabScreen(QRect(at, QSize(1, 1))).pixel(0, 0)).name().toStdString();
    };
    const auto dominant = [](const QRect& band) {
        const QImage picture = kivo_testing::grabScreen(band);
        return QColor(kivo_testing::colours(picture, picture.rect()).dominant).name().toStdString();
    };
    const struct {
        const char* tool;
        const char* popup;
        const char* body;
    } popups[] = {{"path", "options_container", "widget_option"},
                  {"shape", "options_container", "widget_option"},
                  {"text", "options_container", "widget_option"},
                  {"more", "more_container", "control_widget"}};
    for (const bool blended : {false, true}) {
        if (blended) {
            ASSERT_TRUE(compositor.start());
        }
        for (const auto& kind : popups) {
            const std::string name = std::string(kind.tool) + (blended ? " blended" : " unblended");
            QWidget* popup = bar->findChild<QWidget*>(kind.popup);
            QWidget* body = popup ? popup->findChild<QWidget*>(kind.body) : nullptr;
            ASSERT_TRUE(popup && body) << name;
            model->getToolbarModel()->action(kind.tool)->trigger();
            ASSERT_TRUE(waitUntil([&] { return popup->isVisible(); }, kDeadlineMs)) << name;
            const QRect frame(body->mapToGlobal(QPoint(0, 0)), body->size());
            const QRect inside = frame.adjusted(2, 2, -2, -2);
            const QRect top(frame.left() + 8, frame.top(), frame.width() - 16, 1);
            const QRect bottom(frame.left() + 8, frame.bottom(), frame.width() - 16, 1);
            const QRect left(frame.left(), frame.top() + 8, 1, frame.height() - 16);
            const QRect right(frame.right(), frame.top() + 8, 1, frame.height() - 16);
            const QList<QPoint> corners = {frame.topLeft(), frame.topRight(), frame.bottomLeft(),
                                           frame.bottomRight()};
            // Once it is drawn whole: its ground inside, then its outline.
            ASSERT_TRUE(waitUntil([&] { return dominant(inside) == ground.name().toStdString(); }, kDeadlineMs))
                << name << ": " << dominant(inside);
            const std::string outline = edge.name().toStdString();
            waitUntil([&] { return dominant(top) == outline && dominant(bottom) == outline; }, kDeadlineMs);
            for (const QRect& side : {top, bottom, left, right})
                EXPECT_EQ(dominant(side), outline) << name << ": side at " << side.x() << "," << side.y();
            if (blended) {
                EXPECT_EQ(popup->width(), body->width() + 2 * 6) << name << ": room for the pointer";
            } else {
                EXPECT_EQ(popup->width(), body->width()) << name;
                for (const QPoint& corner : corners)
                    EXPECT_EQ(shown(corner), outline) << name << ": corner at " << corner.x() << "," << corner.y();
                EXPECT_EQ(shown(frame.topLeft() - QPoint(1, 1)), board.name().toStdString()) << name;
            }
            sorvel_test::keepShot(kivo_testing::grabScreen(frame.adjusted(-20, -20, 20, 20)),
                                  QStringLiteral("board_popup_%1_%2.png")
                                      .arg(QString::fromLatin1(kind.tool), blended ? "blended" : "unblended"));
            popup->hide();
            ASSERT_TRUE(waitUntil([&] { return !popup->isVisible(); }, kDeadlineMs)) << name;
        }
    }
}

// The screen-share picker keeps no shadow margin unblended (it would be a
// black frame round its list); with a compositing manager it has it again.
TEST_F(UnblendedWindowsTest, TheScreenSharePickerHasNoBlackFrame) {
    auto* picker = new KivoShareThumbnailNSWindow(nullptr, 2);
    picker->move(150, 100);
    picker->show();
    ASSERT_NO_FATAL_FAILURE(expectNoBlackFrame(picker, "share_picker"));
    const QSize content = picker->size();
    EXPECT_EQ(content, QSize(720, 504));

    ASSERT_TRUE(compositor.start());
    EXPECT_TRUE(waitUntil([&] { return picker->width() > content.width(); }, kDeadlineMs));
    EXPECT_EQ(picker->width() - content.width(), picker->height() - content.height());
    sorvel_test::keepShot(kivo_testing::grabScreen(picker->frameGeometry()),
                          QStringLiteral("blended_share_picker.png"));
    ASSERT_TRUE(compositor.stop());
    EXPECT_TRUE(waitUntil([&] { return picker->size() == content; }, kDeadlineMs));
    ASSERT_NO_FATAL_FAILURE(expectNoBlackFrame(picker, "share_picker_after"));
    picker->close();
}

// The share's 3-2-1 count-down is a dark circle: unblended, its corners
// show the window under it, not a light square round the circle.
TEST_F(UnblendedWindowsTest, TheCountDownIsACircleWithoutSquareCorners) {
    using sorvel::inroom::ui::TCountDownWindow;
    const QColor under(40, 160, 80);
    QWidget backdrop;
    ASSERT_NO_FATAL_FAILURE(showBackdrop(&backdrop, under, QRect(100, 100, 500, 500)));

    auto* countDown = new TCountDownWindow(3);
    countDown->move(200, 200);
    countDown->show();
    ASSERT_TRUE(waitUntil([&] { return countDown->isVisible(); }, kDeadlineMs));
    const QRect frame = countDown->frameGeometry();
    const auto dominant = [](const QRect& area) {
        const QImage picture = kivo_testing::grabScreen(area);
        return kivo_testing::colours(picture, picture.rect()).dominant;
    };
    // Once both are drawn: the backdrop beside the circle, the dark circle
    // with its light digit.
    const QRect beside(frame.right() + 10, frame.top(), 20, 20);
    const QRect digit(frame.center() - QPoint(60, 60), QSize(120, 120));
    EXPECT_TRUE(waitUntil(
        [&] {
            const QImage picture = kivo_testing::grabScreen(digit);
            const kivo_testing::Colours inside = kivo_testing::colours(picture, picture.rect());
            return QColor(dominant(beside)) == under && qGray(inside.dominant) < 60 &&
                   inside.contrast > 150;
        },
        kDeadlineMs))
        << std::hex << dominant(digit);
    for (const QPoint& corner : {frame.topLeft(), frame.topRight() - QPoint(19, 0),
                                 frame.bottomLeft() - QPoint(0, 19), frame.bottomRight() - QPoint(19, 19)}) {
        EXPECT_EQ(QColor(dominant(QRect(corner, QSize(20, 20)))).name().toStdString(), under.name().toStdString())
            << "corner at " << corner.x() << "," << corner.y();
    }
    sorvel_test::keepShot(kivo_testing::grabScreen(frame.adjusted(-20, -20, 20, 20)),
                          QStringLiteral("unblended_count_down.png"));

    // Blended again, the circle's own clear corners show the backdrop.
    ASSERT_TRUE(compositor.start());
    EXPECT_TRUE(waitUntil([&] { return countDown->mask().isEmpty(); }, kDeadlineMs));
    countDown->close();
}

// The member list's control pop-up ("more") over a light window: its
// corners show its own dark body, with and without a compositing manager,
// never light pixels round a rounded body.
TEST_F(UnblendedWindowsTest, TheMemberControlPopUpHasNoLightCorners) {
    QWidget list;
    list.setObjectName(QStringLiteral("member_list"));
    sorvel_style::applyThemeSheet(&list, QStringLiteral("meeting_member_list"));
    list.setWindowFlag(Qt::FramelessWindowHint);
    list.setAutoFillBackground(true);
    QPalette palette = list.palette();
    palette.setColor(QPalette::Window, QColor(240, 240, 240));
    list.setPalette(palette);
    list.setGeometry(100, 100, 500, 400);
    list.show();
    ASSERT_TRUE(waitUntil([&] { return list.isVisible(); }, kDeadlineMs));
    auto* popup = new KivoMemberListPopupWidget(&list);
    popup->fitToCaptions();
    popup->move(200, 200);
    for (const bool blended : {false, true}) {
        if (blended) {
            ASSERT_TRUE(compositor.start());
        }
        popup->show();
        ASSERT_TRUE(waitUntil([&] { return popup->isVisible(); }, kDeadlineMs));
        const QRect frame = popup->frameGeometry();
        const QRect middle(frame.center() - QPoint(10, 10), QSize(20, 20));
        const QList<QPoint> corners = {frame.topLeft(), frame.topRight(), frame.bottomLeft(),
                                       frame.bottomRight()};
        const auto cornerGray = [](const QPoint& corner) {
            return qGray(kivo_testing::grabScreen(QRect(corner, QSize(1, 1))).pixel(0, 0));
        };
        // Once it is drawn at its final size (a loaded X server may show
        // the resize late): its middle dark, and then its corners.
        QRgb seen = 0;
        ASSERT_TRUE(waitUntil(
            [&] {
                const QImage picture = kivo_testing::grabScreen(middle);
                seen = kivo_testing::colours(picture, picture.rect()).dominant;
                return qGray(seen) < 80;
            },
            kDeadlineMs))
            << "blended " << blended << ", the middle shows " << qPrintable(QColor(seen).name())
            << ", the pop-up now at " << popup->frameGeometry().x() << ","
            << popup->frameGeometry().y() << " " << popup->width() << "x" << popup->height()
            << " (was " << frame.width() << "x" << frame.height() << "), visible "
            << popup->isVisible() << ", translucent "
            << popup->testAttribute(Qt::WA_TranslucentBackground) << ", compositing "
            << kivo_translucency::compositingActive(popup);
        waitUntil(
            [&] {
                return std::all_of(corners.begin(), corners.end(),
                                   [&](const QPoint& corner) { return cornerGray(corner) < 80; });
            },
            kDeadlineMs);
        for (const QPoint& corner : corners) {
            EXPECT_LT(cornerGray(corner), 80)
                << "blended " << blended << ", corner at " << corner.x() << "," << corner.y();
        }
        sorvel_test::keepShot(kivo_testing::grabScreen(frame.adjusted(-20, -20, 20, 20)),
                              QStringLiteral("unblended_member_popup_%1.png").arg(blended));
        popup->hide();
    }
}

// The rounded dialogs (end, invitation, settings) and a dark menu over a
// green window: the pixels outside their rounded outline show the green,
// without a compositing manager (their shape cuts them) and with one (they
// are clear), never a square of their own body's colour.
TEST_F(UnblendedWindowsTest, RoundedDialogsAndMenusShowWhatLiesUnderTheirCorners) {
    const QColor under(40, 160, 80);
    QWidget backdrop;
    ASSERT_NO_FATAL_FAILURE(showBackdrop(&backdrop, under, QRect(50, 50, 1100, 900)));

    TMessageDialog::ButtonInfo cancel;
    cancel.text = QStringLiteral("Cancel");
    TMessageDialog endDialog(QStringLiteral("End"), QStringLiteral("End the class for all?"),
                             {cancel});
    KivoRoomInviteWindow invite(nullptr,
                                {{QStringLiteral("conference_subject"), QStringLiteral("Review")},
                                 {QStringLiteral("host_name"), QStringLiteral("Teacher")},
                                 {QStringLiteral("self_name"), QStringLiteral("Teacher")},
                                 {QStringLiteral("conference_id"), QStringLiteral("123456789")}},
                                0);
    invite.setAttribute(Qt::WA_DeleteOnClose, false);
    KivoMenu menu;
    for (const char* entry : {"Gallery", "Speaker", "Sync my layout"})
        menu.addAction(QString::fromLatin1(entry));
    const auto showAt = [](QWidget* window, const QPoint& at) {
        window->adjustSize();
        window->move(at);
        window->show();
        window->raise();
    };
    const auto cornersShow = [&](QWidget* window, const QString& name) {
        const QRect frame = window->frameGeometry();
        const QList<QPoint> corners = {frame.topLeft(), frame.topRight(), frame.bottomLeft(),
                                       frame.bottomRight()};
        const auto shown = [](const QPoint& at) {
            return QColor(kivo_testing::grabScreen(QRect(at, QSize(1, 1))).pixel(0, 0));
        };
        // Once it is drawn: its middle is its own, then each corner pixel
        // is the green under it.
        EXPECT_TRUE(waitUntil([&] { return shown(frame.center()) != under; }, kDeadlineMs))
            << name.toStdString();
        waitUntil(
            [&] {
                return std::all_of(corners.begin(), corners.end(),
                                   [&](const QPoint& corner) { return shown(corner) == under; });
            },
            kDeadlineMs);
        for (const QPoint& corner : corners)
            EXPECT_EQ(shown(corner).name().toStdString(), under.name().toStdString())
                << name.toStdString() << ": corner at " << corner.x() << "," << corner.y();
        sorvel_test::keepShot(kivo_testing::grabScreen(frame.adjusted(-10, -10, 10, 10)),
                              QStringLiteral("rounded_%1.png").arg(name));
    };
    for (const bool blended : {false, true}) {
        if (blended) {
            ASSERT_TRUE(compositor.start());
        }
        const QString state = blended ? QStringLiteral("blended") : QStringLiteral("unblended");
        showAt(&endDialog, QPoint(100, 100));
        cornersShow(&endDialog, "end_dialog_" + state);
        endDialog.hide();
        showAt(&invite, QPoint(100, 100));
        cornersShow(&invite, "invite_" + state);
        invite.hide();
        controller->showMainView(true);
        controller->mainView()->move(100, 100);
        cornersShow(controller->mainView(), "settings_" + state);
        KivoIndicatorWrapper::DialogParam param;
        param.style = QStringLiteral("dialog_common");
        param.showImmediately = false;
        QDialog* question = KivoIndicatorWrapper::showDialog(
            controller->mainView(), QStringLiteral("Restart now?"), {"Cancel", "Restart"}, nullptr,
            param);
        // Beside its owner, over the green.
        showAt(question, QPoint(700, 150));
        cornersShow(question, "question_" + state);
        question->close();
        controller->closeMainView();
        menu.popup(QPoint(600, 300));
        ASSERT_TRUE(waitUntil([&] { return menu.isVisible(); }, kDeadlineMs));
        cornersShow(&menu, "menu_" + state);
        menu.hide();
    }
}

}  // namespace
