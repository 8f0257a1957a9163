// What a notice over the room window keeps clear of, read on real widgets
// offscreen: the tiles' name badges as far as their parents show them, only
// the badges the window itself shows, the tiles beside a share, a tile
// counting whole although its opaque video covers every pixel of it, and
// the open panels over the room.
#include <gtest/gtest.h>

#include <QWidget>

#include "common/widgets/room_bars.h"
#include "managers/global/ui/tooltip/notice_obstacles.h"
#include "platform/desktop/screen_info.h"
#include "platform/widget_toolkit/kivo_title_bar.h"
#include "testing/qt_wait.h"
#include "ui/global/t_main_window.h"

using sorvel::global::mgr::roomNoticeObstacles;
using sorvel::global::ui::TMainWindow;

namespace {

QWidget* named(QWidget* parent, const char* name, const QRect& place) {
    auto* widget = new QWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(place);
    widget->show();
    return widget;
}

// A tile whose video child covers it whole, as a playing tile's does.
QWidget* coveredTile(QWidget* parent, const QRect& place) {
    QWidget* tile = named(parent, "video_cell", place);
    auto* video = new QWidget(tile);
    video->setAttribute(Qt::WA_OpaquePaintEvent);
    video->setAutoFillBackground(true);
    video->setGeometry(tile->rect());
    video->show();
    return tile;
}

// The obstacles that are not the window's three bars, in its coordinates.
QVector<kivo_notice_placement::Obstacle> beyondTheBars(const TMainWindow& window) {
    QVector<kivo_notice_placement::Obstacle> found = roomNoticeObstacles(&window);
    QVector<kivo_notice_placement::Obstacle> beyond;
    for (const auto& obstacle : found) {
        bool bar = false;
        const QWidget* bars[] = {window.titleBar(), window.topContainer(),
                                 window.bottomContainer()};
        for (const QWidget* widget : bars)
            bar = bar || obstacle.area == QRect(widget->mapTo(&window, QPoint()), widget->size());
        if (!bar)
            beyond.append(obstacle);
    }
    return beyond;
}

QStringList texts(const QVector<kivo_notice_placement::Obstacle>& obstacles) {
    QStringList out;
    for (const auto& obstacle : obstacles) {
        const QRect& r = obstacle.area;
        out << QStringLiteral("%1,%2 %3x%4 +%5")
                   .arg(r.x())
                   .arg(r.y())
                   .arg(r.width())
                   .arg(r.height())
                   .arg(obstacle.clearance);
    }
    return out;
}

TEST(NoticeObstaclesTest, BadgesAsTheirParentsShowThemAndTilesBesideAShareWhole) {
    ScreenDescription screen;
    screen.name = QStringLiteral("test");
    screen.geometry = screen.availableGeometry = QRect(0, 0, 1920, 1080);
    screen.primary = true;
    ScreenInfo::setBackend(std::make_unique<TestScreenBackend>(QList<ScreenDescription>{screen}));
    {
        TMainWindow window;
        window.move(0, 0);
        auto* page = new QWidget;
        window.addMainContentView(page);
        window.switchMainContentView(page);
        window.show();
        kivo_testing::drainEvents();
        const QPoint origin = page->mapTo(&window, QPoint());

        named(page, "user_displayer", QRect(10, 10, 100, 20));
        named(page, "user_displayer", QRect(10, 40, 100, 20))->hide();
        // A strip 300 px wide holding a badge that reaches past its end.
        QWidget* strip = named(page, "strip", QRect(0, 200, 300, 50));
        named(strip, "user_displayer", QRect(250, 10, 100, 20));
        // A badge in a window of its own lies over some other place.
        QWidget* other = named(page, "user_displayer", QRect(10, 70, 100, 20));
        other->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        other->show();
        coveredTile(page, QRect(400, 0, 160, 90));
        // A sharing area not shown shares nothing.
        named(page, "share_container", QRect(0, 300, 600, 300))->hide();
        kivo_testing::drainEvents();

        const QString badge = QStringLiteral("+%1").arg(kivo_notice_placement::kClearance);
        const auto at = [&](int x, int y, int w, int h, const QString& clearance) {
            return QStringLiteral("%1,%2 %3x%4 %5")
                .arg(origin.x() + x)
                .arg(origin.y() + y)
                .arg(w)
                .arg(h)
                .arg(clearance);
        };
        EXPECT_EQ(texts(beyondTheBars(window)),
                  QStringList({at(10, 10, 100, 20, badge), at(250, 210, 50, 20, badge)}))
            << "no tile counts while nothing is shared";

        named(page, "share_container", QRect(0, 300, 600, 300));
        kivo_testing::drainEvents();
        EXPECT_EQ(texts(beyondTheBars(window)),
                  QStringList({at(10, 10, 100, 20, badge), at(250, 210, 50, 20, badge),
                               at(400, 0, 160, 90, QStringLiteral("+0"))}));
        delete other;

        // An open panel over the room (the member list, the cloud disk)
        // counts while it shows: a notice under it would be cut.
        auto* panel = new QWidget(&window);
        panel->resize(300, 400);
        room_bars::putPanel(panel, QRect(500, 60, 300, 400));
        panel->show();
        kivo_testing::drainEvents();
        const QString open = QStringLiteral("500,60 300x400 ") + badge;
        EXPECT_TRUE(texts(beyondTheBars(window)).contains(open))
            << texts(beyondTheBars(window)).join(" ; ").toStdString();
        panel->hide();
        EXPECT_FALSE(texts(beyondTheBars(window)).contains(open));
    }
    ScreenInfo::setBackend(nullptr);
}

}  // namespace
