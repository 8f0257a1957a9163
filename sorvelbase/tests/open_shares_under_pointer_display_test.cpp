// The lists of open shares on a virtual X display under a window manager,
// the top bar's drop-down and the bottom bar's menu list, met with the
// pointer as a person meets them: the hover bar lies under the row the
// pointer is on, across the whole row, goes along with the pointer to the
// next row and off the rows with it; a title the row shortens reads whole
// in its tool tip, in English and in Chinese.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QScreen>
#include <QToolTip>
#include <QWindow>

#include "common/widgets/style_property.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_core_service.h"
#include "entry/installed_neighbours.h"
#include "entry/library_neighbours.h"
#include "old_controllers/room_controller/kivo_room_controller_manager.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_controller.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_list.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_menu_delegate.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_view.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "support/english_wordings.h"
#include "support/kept_shots.h"
#include "support/open_shares_world.h"
#include "testing/qt_wait.h"
#include "testing/x_desktop.h"

using namespace sorvel_test;

namespace {

using kivo_testing::waitUntil;
using Controller = KivoCurrentSharingModuleController;

constexpr int kDeadlineMs = 20000;
constexpr int kRow = KivoCurrentSharingModuleList::kRowHeight;

// The hover bar's blue, as the row paints it over the list's dark panel.
bool isHoverBlue(const QColor& pixel) {
    return pixel.blue() > 200 && pixel.red() < 60 && pixel.green() > 100 && pixel.green() < 160;
}

class OpenSharesUnderPointerTest : public ::testing::Test, public OpenSharesWorld {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
        KivoWordings::translate();
        me->setShareEnabled(true);
        room.entrance->attended = true;
        installed_neighbours::install(&neighbours);
        KivoRoomControllerManager::installFactory();
        KivoCoreService::instance()->initRoomService();
        shares.shares = {share("1", kShareContentWhiteboard, "Board", 30),
                         share("2", kShareContentFile, kLongTitle, 20),
                         share("3", kShareContentFile, "b.pdf", 10)};
        makeCurrent(shares.shares[0]);
        controller = static_cast<Controller*>(
            neighbours.currentSharingModuleController(true)->asObject());
        bar = std::make_unique<QWidget>();
        bar->setObjectName("bar");
        bar->setStyleSheet("QWidget#bar { background: #1f2022; }");
        auto* row = new QHBoxLayout(bar.get());
        row->setContentsMargins(8, 0, 8, 0);
        row->addWidget(controller->mainView(true));
        controller->mainView(false)->show();
        bar->setGeometry(200, 150, 400, 32);
        bar->show();
        ASSERT_TRUE(waitUntil([&] { return bar->windowHandle()->isExposed(); }, kDeadlineMs));
    }
    void TearDown() override {
        m_menu.reset();
        if (bar) {
            bar->layout()->removeWidget(controller->mainView(false));
            controller->mainView(false)->setParent(nullptr);
        }
        bar.reset();
        kivo_testing::drainEvents();
        KivoCoreService::instance()->uninitRoomService();
        installed_neighbours::uninstall(&neighbours);
    }

    KivoCurrentSharingModuleView* view() const { return controller->view(); }
    KivoCurrentSharingModuleList* list() const { return m_menu ? m_menuList : view()->list(); }
    QWidget* popup() const { return m_menu ? m_menu.get() : view()->dropDown(); }
    void openDropDown() {
        view()->findChild<KivoToolButton*>("btn_drop_list")->click();
        ASSERT_TRUE(waitUntil(
            [&] { return view()->dropDown()->isVisible() && list()->isVisible(); }, kDeadlineMs));
    }
    // The bottom bar's menu list as its menu builds it, over the same rows,
    // popped up under the header.
    void openMenuList() {
        m_menu = std::make_unique<QWidget>(nullptr, Qt::Popup | Qt::FramelessWindowHint);
        sorvel_style::applyThemeSheet(m_menu.get(), QStringLiteral("current_sharing_module_list"));
        auto* column = new QVBoxLayout(m_menu.get());
        column->setContentsMargins(0, 0, 0, 12);
        m_menuList = new KivoCurrentSharingModuleList(m_menu.get());
        m_menuList->setFixedWidth(220);
        auto* rows = new KivoCurrentSharingModuleMenuDelegate(m_menuList);
        rows->setViewModel(controller->currentSharingListModel());
        m_menuList->setItemDelegate(rows);
        m_menuList->setModel(controller->currentSharingListModel());
        m_menuList->setColumnWidth(0, 220);
        m_menuList->setFixedHeight(3 * kRow + 6);
        column->addWidget(m_menuList);
        m_menu->move(bar->mapToGlobal(QPoint(0, bar->height() + 2)));
        m_menu->show();
        ASSERT_TRUE(waitUntil([&] { return m_menuList->isVisible(); }, kDeadlineMs));
    }
    void open(bool menu) {
        if (menu)
            openMenuList();
        else
            openDropDown();
    }
    void close() {
        if (m_menu)
            m_menu.reset();
        else
            view()->findChild<KivoToolButton*>("btn_drop_list")->click();
        kivo_testing::drainEvents();
    }
    // A point of `row` on the screen, `dx` right of its middle.
    QPoint onRow(int row, int dx = 0) const {
        QWidget* rows = list()->viewport();
        return rows->mapToGlobal(QPoint(rows->width() / 2 + dx, row * kRow + kRow / 2));
    }
    // The rows that show the hover bar in the drop-down's picture, each
    // followed by "whole" or by the first column of the row it leaves bare:
    // read on the row's top line, where no title is drawn.
    QStringList hoverBars() const {
        const QImage picture = popup()->grab().toImage();
        QWidget* rows = list()->viewport();
        const QPoint origin = rows->mapTo(popup(), QPoint(0, 0));
        QStringList seen;
        for (int row = 0; row < list()->model()->rowCount(); ++row) {
            const int y = origin.y() + row * kRow + 2;
            int blue = 0;
            int bare = -1;
            for (int x = 0; x < rows->width(); ++x) {
                if (isHoverBlue(picture.pixelColor(origin.x() + x, y)))
                    ++blue;
                else if (bare < 0)
                    bare = x;
            }
            if (blue > 0)
                seen << QStringLiteral("%1 %2").arg(row).arg(bare < 0 ? QStringLiteral("whole")
                                                                      : QString::number(bare));
        }
        return seen;
    }

    static constexpr const char* kLongTitle =
        "Quarterly report of the east region with every branch office and its figures.pptx";
    KivoLibraryNeighbours neighbours;
    Controller* controller = nullptr;
    std::unique_ptr<QWidget> bar;
    std::unique_ptr<QWidget> m_menu;
    KivoCurrentSharingModuleList* m_menuList = nullptr;
    kivo_testing::XDesktop desktop;
};

TEST_F(OpenSharesUnderPointerTest, TheHoverBarCoversTheRowUnderThePointerAndFollowsIt) {
    for (const bool menu : {false, true}) {
        const char* name = menu ? "menu" : "drop_down";
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(open(menu));
        for (const int row : {0, 1, 2, 0}) {
            SCOPED_TRACE(row);
            desktop.moveTo(onRow(row));
            const QStringList wanted{QStringLiteral("%1 whole").arg(row)};
            QStringList seen;
            EXPECT_TRUE(waitUntil([&] { return (seen = hoverBars()) == wanted; }, kDeadlineMs))
                << seen.join(", ").toStdString();
            sorvel_test::keepShot(QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                                  QStringLiteral("open_shares_%1_hover_row_%2.png").arg(name).arg(row));
        }
        // Off the rows, onto the pop-up's own margin below them.
        desktop.moveTo(list()->mapToGlobal(QPoint(list()->width() / 2, list()->height() + 4)));
        QStringList seen;
        EXPECT_TRUE(waitUntil([&] { return (seen = hoverBars()).isEmpty(); }, kDeadlineMs))
            << seen.join(", ").toStdString();
        close();
    }
}

TEST_F(OpenSharesUnderPointerTest, AShortenedTitleReadsWholeInItsToolTip) {
    for (const bool menu : {false, true}) {
        for (const char* language : {"en", "zh_CN"}) {
            SCOPED_TRACE(testing::Message() << (menu ? "menu " : "drop-down ") << language);
            const LanguageWordings texts(language);
            ASSERT_TRUE(texts.loaded());
            controller->currentSharingListModel()->refresh();
            ASSERT_NO_FATAL_FAILURE(open(menu));
            const int longRow = controller->currentSharingListModel()->rowOfSharingModule("2");
            ASSERT_GE(longRow, 0);
            desktop.moveTo(onRow(longRow));
            // A tip comes up where the pointer moves and rests, as a person's does.
            desktop.moveTo(onRow(longRow, 4));
            EXPECT_TRUE(waitUntil(
                [&] {
                    return QToolTip::isVisible() && QToolTip::text() == QLatin1String(kLongTitle);
                },
                kDeadlineMs))
                << "tip " << QToolTip::isVisible() << " " << QToolTip::text().toStdString();
            sorvel_test::keepShot(
                QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                QStringLiteral("open_shares_%1_tool_tip_%2.png")
                    .arg(menu ? "menu" : "drop_down", language));
            // A title the row shows whole has no tip.
            const int shortRow = controller->currentSharingListModel()->rowOfSharingModule("3");
            desktop.moveTo(onRow(shortRow));
            desktop.moveTo(onRow(shortRow, 4));
            EXPECT_TRUE(waitUntil([&] { return !QToolTip::isVisible(); }, kDeadlineMs))
                << QToolTip::text().toStdString();
            close();
            QToolTip::hideText();
        }
    }
}

}  // namespace
