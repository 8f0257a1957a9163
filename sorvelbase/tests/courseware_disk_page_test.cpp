// The cloud-disk window's tab page, tab bar and tab button on real widgets
// offscreen. Disk views are plain toolkit windows here: the list pages the
// list manager puts into them are not the page's business.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QPointer>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QStyle>

#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "support/english_wordings.h"
#include "support/mouse_clicks.h"
#include "testing/qt_wait.h"
#include "ui/in_room/cloud_disk/t_courseware_disk_page.h"
#include "ui/in_room/cloud_disk/t_courseware_disk_tab_bar.h"
#include "ui/in_room/cloud_disk/t_courseware_disk_tab_button.h"

namespace {

using sorvel::inroom::ui::TCoursewareDiskPage;
using sorvel::inroom::ui::TCoursewareDiskTabBar;
using sorvel::inroom::ui::TCoursewareDiskTabButton;

QStackedLayout* stackOf(TCoursewareDiskPage& page) {
    return qobject_cast<QStackedLayout*>(page.layout());
}

// The bar's live buttons in layout order, with their tab's text.
QList<TCoursewareDiskTabButton*> buttonsOf(TCoursewareDiskTabBar& bar) {
    QList<TCoursewareDiskTabButton*> buttons;
    for (int i = 0; i < bar.layout()->count(); ++i)
        if (auto* button = qobject_cast<TCoursewareDiskTabButton*>(bar.layout()->itemAt(i)->widget()))
            buttons << button;
    return buttons;
}

QStringList textsOf(TCoursewareDiskTabBar& bar) {
    QStringList texts;
    for (auto* button : buttonsOf(bar))
        texts << button->text();
    return texts;
}

int textWidth(QWidget* button, const QString& text) {
    return button->fontMetrics().horizontalAdvance(text);
}

TEST(CoursewareDiskPageTest, AViewIsAttachedOnceAndDetachedBackWithoutParent) {
    TCoursewareDiskPage page(nullptr);
    EXPECT_EQ(page.attachTabView(nullptr), -1);
    auto* first = new KivoWindow("first");
    auto* second = new KivoWindow("second");
    EXPECT_EQ(page.attachTabView(first), 0);
    EXPECT_EQ(page.attachTabView(first), -1);
    EXPECT_EQ(page.attachTabView(second), 1);
    EXPECT_EQ(stackOf(page)->count(), 2);
    EXPECT_EQ(first->parent(), &page);
    EXPECT_EQ(page.tabView(1), second);
    EXPECT_EQ(page.tabView(2), nullptr);
    EXPECT_EQ(page.tabView(-1), nullptr);
    EXPECT_EQ(stackOf(page)->currentIndex(), 0) << "the first view shows";
    page.resize(540, 460);
    page.show();
    kivo_testing::drainEvents();
    EXPECT_EQ(first->geometry(), page.rect()) << "a view fills the page";
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible()) << "one view at a time";

    KivoWindow stranger("stranger");
    EXPECT_FALSE(page.detachTabView(nullptr));
    EXPECT_FALSE(page.detachTabView(&stranger));
    EXPECT_EQ(stackOf(page)->count(), 2);

    ASSERT_TRUE(page.detachTabView(first));
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(stackOf(page)->count(), 1);
    EXPECT_FALSE(page.detachTabView(first));
    EXPECT_EQ(page.tabView(0), second);
    EXPECT_EQ(page.attachTabView(first), 1) << "again, at the end";
    ASSERT_TRUE(page.detachTabView(first));
    delete first;  // no longer the page's: nothing of it is touched
    EXPECT_EQ(stackOf(page)->count(), 1);
    EXPECT_EQ(page.tabView(0), second);
}

TEST(CoursewareDiskPageTest, ADestroyedViewLeavesThePageAndTheBoundsFollowTheViewsLeft) {
    TCoursewareDiskPage page(nullptr);
    auto* first = new KivoWindow("first");
    QPointer<KivoWindow> second = new KivoWindow("second");
    page.attachTabView(first);
    page.attachTabView(second);
    page.onTabChanged(1);
    EXPECT_EQ(stackOf(page)->currentWidget(), second);
    page.onTabChanged(-1);
    page.onTabChanged(2);
    EXPECT_EQ(stackOf(page)->currentWidget(), second) << "outside the views: unchanged";
    page.onTabChanged(0);
    EXPECT_EQ(stackOf(page)->currentWidget(), first) << "back to the first tab";
    page.onTabChanged(1);

    delete first;
    EXPECT_EQ(page.tabView(0), second);
    page.onTabChanged(1);
    EXPECT_EQ(stackOf(page)->currentWidget(), second) << "one view left: index 1 is outside";
    auto* third = new KivoWindow("third");
    EXPECT_EQ(page.attachTabView(third), 1);
    page.onTabChanged(1);
    EXPECT_EQ(stackOf(page)->currentWidget(), third);

    // A widget in the stack that is no toolkit window is no tab view.
    stackOf(page)->addWidget(new QWidget);
    EXPECT_EQ(page.tabView(2), nullptr);
    page.onTabChanged(2);
    EXPECT_EQ(stackOf(page)->currentWidget(), third) << "only attached views are shown";
}

TEST(CoursewareDiskPageTest, AViewStillAttachedDiesWithThePage) {
    QPointer<KivoWindow> view = new KivoWindow("view");
    {
        TCoursewareDiskPage page(nullptr);
        page.attachTabView(view);
    }
    EXPECT_TRUE(view.isNull());
}

class CoursewareDiskTabBarTest : public ::testing::Test {
  protected:
    TCoursewareDiskTabBar bar{nullptr};
    QSignalSpy checked{&bar, &TCoursewareDiskTabBar::tabChecked};

    QList<int> checkedIds() const {
        QList<int> ids;
        for (const QList<QVariant>& call : checked)
            ids << call.at(0).toInt();
        return ids;
    }
};

TEST_F(CoursewareDiskTabBarTest, TheFirstTabIsCheckedAtOnceLaterOnesAreNot) {
    EXPECT_EQ(bar.checkedTab(), -1);
    ASSERT_TRUE(bar.addTab("Mine", 0));
    EXPECT_EQ(checkedIds(), QList<int>{0});
    ASSERT_TRUE(bar.addTab("Company", 1));
    EXPECT_EQ(checkedIds(), QList<int>{0});
    EXPECT_EQ(bar.checkedTab(), 0);
    EXPECT_EQ(textsOf(bar), (QStringList{"Mine", "Company"}));
    EXPECT_TRUE(buttonsOf(bar).at(0)->isChecked());
    EXPECT_FALSE(buttonsOf(bar).at(1)->isChecked());

    EXPECT_TRUE(bar.addTab("Company", 1)) << "the same tab again";
    EXPECT_FALSE(bar.addTab("Other", 1));
    EXPECT_EQ(textsOf(bar), (QStringList{"Mine", "Company"})) << "nothing added or renamed";
    EXPECT_EQ(checkedIds(), QList<int>{0});
}

TEST_F(CoursewareDiskTabBarTest, CheckingByIdOrByClickEmitsTheIdEvenForTheCheckedTab) {
    bar.addTab("Mine", 0);
    bar.addTab("Company", 7);
    checked.clear();
    bar.setTabChecked(7);
    EXPECT_EQ(bar.checkedTab(), 7);
    bar.setTabChecked(7);
    EXPECT_EQ(bar.checkedTab(), 7) << "triggering the checked tab keeps it checked";
    bar.setTabChecked(3);
    EXPECT_EQ(checkedIds(), (QList<int>{7, 7})) << "an unknown ID sends nothing";

    sorvel_test::leftClick(buttonsOf(bar).at(0));
    EXPECT_EQ(bar.checkedTab(), 0);
    EXPECT_TRUE(buttonsOf(bar).at(0)->isChecked());
    EXPECT_FALSE(buttonsOf(bar).at(1)->isChecked());
    EXPECT_EQ(checkedIds(), (QList<int>{7, 7, 0}));
}

TEST_F(CoursewareDiskTabBarTest, RemovingATabChecksTheFirstLeftAndItsButtonGoesLater) {
    bar.addTab("A", 0);
    bar.addTab("B", 1);
    bar.addTab("C", 2);
    bar.setTabChecked(2);
    checked.clear();
    EXPECT_FALSE(bar.removeTab(9));
    EXPECT_TRUE(checked.isEmpty());

    QPointer<TCoursewareDiskTabButton> b = buttonsOf(bar).at(1);
    ASSERT_TRUE(bar.removeTab(1));
    EXPECT_EQ(checkedIds(), QList<int>{0}) << "the first left, though the removed one was not checked";
    EXPECT_EQ(bar.checkedTab(), 0);
    EXPECT_EQ(textsOf(bar), (QStringList{"A", "C"}));
    EXPECT_FALSE(b.isNull()) << "until the event loop";
    kivo_testing::drainEvents();
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(bar.findChildren<TCoursewareDiskTabButton*>().size(), 2);

    bar.removeTab(0);
    checked.clear();
    ASSERT_TRUE(bar.removeTab(2));
    EXPECT_TRUE(checked.isEmpty()) << "removing the only tab checks nothing";
    EXPECT_EQ(bar.checkedTab(), -1);
    EXPECT_TRUE(bar.addTab("Again", 5));
    EXPECT_EQ(checkedIds(), QList<int>{5}) << "the bar is empty again: the new tab is checked";
}

TEST_F(CoursewareDiskTabBarTest, TabsAreSizedByTheirTextOrByACommonWidth) {
    bar.setTextHMargin(12);
    bar.addTab("My cloud drive", 0);
    bar.addTab("Enterprise", 1);
    auto buttons = buttonsOf(bar);
    const int first = textWidth(buttons[0], "My cloud drive") + 24;
    EXPECT_EQ(buttons[0]->minimumWidth(), first);
    EXPECT_EQ(buttons[0]->maximumWidth(), first);
    EXPECT_EQ(buttons[0]->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(buttons[0]->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);

    bar.setTabWidth(90);
    for (auto* button : buttons) {
        EXPECT_EQ(button->minimumWidth(), 90);
        EXPECT_EQ(button->maximumWidth(), 90);
    }
    bar.addTab("Linked", 2);
    buttons = buttonsOf(bar);
    EXPECT_EQ(buttons[2]->maximumWidth(), textWidth(buttons[2], "Linked") + 24) << "a later tab by its text";
    bar.setTextHMargin(12);
    EXPECT_EQ(buttons[0]->maximumWidth(), 90) << "the same margin changes nothing";

    bar.setTabWidth(0);
    for (auto* button : buttons) {
        EXPECT_EQ(button->minimumWidth(), 0);
        EXPECT_EQ(button->maximumWidth(), 167000);
    }
    bar.setTextHMargin(4);
    for (auto* button : buttons)
        EXPECT_EQ(button->maximumWidth(), textWidth(button, button->text()) + 8) << button->text().toStdString();

    TCoursewareDiskTabBar fresh(nullptr);
    fresh.addTab("Mine", 0);
    auto* only = buttonsOf(fresh).at(0);
    const int fitted = only->maximumWidth();
    EXPECT_EQ(fitted, textWidth(only, "Mine"));
    fresh.setTabWidth(0);
    EXPECT_EQ(only->maximumWidth(), fitted) << "0 is the stored width already";
}

// A sheet that reaches the tabs later gives them another font: a tab sized
// by its text takes the new width, so its caption is not cut.
TEST_F(CoursewareDiskTabBarTest, ANewFontSizesATextSizedTabAgain) {
    bar.setTextHMargin(12);
    bar.addTab("Enterprise cloud drive", 0);
    bar.show();
    auto* button = buttonsOf(bar).at(0);
    const int before = button->maximumWidth();
    bar.setStyleSheet("sorvel--inroom--ui--TCoursewareDiskTabButton { font-size: 30px; }");
    kivo_testing::drainEvents();
    EXPECT_GT(button->maximumWidth(), before);
    EXPECT_EQ(button->maximumWidth(), textWidth(button, "Enterprise cloud drive") + 24);

    bar.setTabWidth(90);
    bar.setStyleSheet("sorvel--inroom--ui--TCoursewareDiskTabButton { font-size: 10px; }");
    kivo_testing::drainEvents();
    EXPECT_EQ(button->maximumWidth(), 90) << "a common width stays";
}

TEST_F(CoursewareDiskTabBarTest, TheTabsSitCentredInTheBar) {
    bar.addTab("A tab", 0);
    bar.addTab("Another tab", 1);
    bar.resize(400, 30);
    bar.show();
    kivo_testing::drainEvents();
    const auto buttons = buttonsOf(bar);
    const int left = buttons.first()->geometry().left();
    const int right = 400 - 1 - buttons.last()->geometry().right();
    EXPECT_LE(qAbs(left - right), 1) << left << " " << right;
    EXPECT_EQ(buttons.first()->geometry().right() + 1, buttons.last()->geometry().left());
    EXPECT_EQ(buttons.first()->height(), 30);
}

// Tab buttons drawn on their own, with a known palette.
class CoursewareDiskTabButtonTest : public ::testing::Test {
  protected:
    CoursewareDiskTabButtonTest() {
        QPalette palette = button.palette();
        palette.setColor(QPalette::Text, Qt::red);
        palette.setColor(QPalette::ButtonText, Qt::white);
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x40, 0x40, 0x40));
        palette.setColor(QPalette::Button, Qt::black);
        palette.setColor(QPalette::Window, Qt::black);
        button.setPalette(palette);
        button.setStyleSheet("sorvel--inroom--ui--TCoursewareDiskTabButton { border: none; }");
        action.setCheckable(true);
        action.setText("Files");
        button.attachAction(&action, nullptr);
    }
    // The red pixels' bounding box: the bottom line.
    QRect line() {
        const QImage image = button.grab().toImage();
        QRect box;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                    box |= QRect(x, y, 1, 1);
            }
        return box;
    }
    int brightestText() {
        const QImage image = button.grab().toImage();
        int brightest = 0;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height() - 4; ++y)
                brightest = qMax(brightest, qGray(image.pixel(x, y)));
        return brightest;
    }

    QAction action;
    TCoursewareDiskTabButton button{nullptr};
};

TEST_F(CoursewareDiskTabButtonTest, OnlyTheCheckedTabHasItsLineCentredOnTheBottomEdge) {
    button.resize(100, 30);
    EXPECT_TRUE(line().isNull()) << "unchecked: no line";
    action.setChecked(true);
    const QRect drawn = line();
    EXPECT_EQ(drawn.size(), QSize(42, 2));
    EXPECT_GE(drawn.bottom(), 27);
    EXPECT_LE(qAbs(drawn.center().x() - 50), 1);
    EXPECT_GT(brightestText(), 200) << "the text in the button text colour";

    button.setBottomLineWidth(60);
    button.setBottomLineSize(3);
    EXPECT_EQ(line().size(), QSize(60, 3));
    button.resize(30, 30);
    EXPECT_EQ(line().width(), 30) << "never wider than the button";
    button.resize(100, 1);
    EXPECT_EQ(line().height(), 1) << "never thicker than the button";
}

TEST_F(CoursewareDiskTabButtonTest, ADisabledTabDrawsItsTextDisabledAndNoLine) {
    button.resize(100, 30);
    action.setChecked(true);
    const int enabled = brightestText();
    action.setEnabled(false);
    EXPECT_TRUE(line().isNull()) << "a disabled tab is drawn in Disabled mode";
    EXPECT_LT(brightestText(), enabled - 100);
    EXPECT_GT(brightestText(), 0x30) << "still drawn";
}

// The window's tab line: personal, enterprise and linked views attached in
// that order, their stack indexes used as tab IDs, the bar's signal
// showing the view of the tab.
TEST(CoursewareDiskTabsLookTest, PersonalEnterpriseAndLinkedTabsShowTheirViews) {
    const QString shots = qEnvironmentVariable("KIVO_SHOT_DIR");
    for (const char* language : {"en", "zh_CN"}) {
        const sorvel_test::LanguageWordings texts(language);
        ASSERT_TRUE(texts.loaded());
        QWidget titleBar;
        titleBar.setObjectName("title_bar");
        titleBar.setStyleSheet("#title_bar { background-color: #2b2d33; }");
        titleBar.resize(490, 30);
        TCoursewareDiskPage page(nullptr);
        auto* bar = new TCoursewareDiskTabBar(&titleBar);
        bar->setAttribute(Qt::WA_TranslucentBackground);
        bar->setTextHMargin(12);
        const QStringList titles{KivoWordings::m_file_my_cloud_disk, KivoWordings::m_file_enterprise_cloud_disk,
                                 KivoWordings::m_file_linked_courseware};
        QList<KivoWindow*> views;
        for (const QString& title : titles) {
            views << new KivoWindow("courseware_mylist");
            EXPECT_TRUE(bar->addTab(title, page.attachTabView(views.last())));
        }
        bar->setTabChecked(0);
        QObject::connect(bar, &TCoursewareDiskTabBar::tabChecked, &page,
                         [&page](int id) { page.onTabChanged(id); });
        bar->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(440, 30), titleBar.rect()));
        titleBar.show();
        kivo_testing::drainEvents();

        EXPECT_EQ(textsOf(*bar), titles) << language;
        EXPECT_NE(titles[0], "file_my_cloud_disk");
        const auto buttons = buttonsOf(*bar);
        for (auto* button : buttons)
            EXPECT_GE(button->width(), textWidth(button, button->text()) + 24) << "captions fit";
        sorvel_test::leftClick(buttons[1]);
        EXPECT_EQ(stackOf(page)->currentWidget(), views[1]);
        sorvel_test::leftClick(buttons[2]);
        EXPECT_EQ(stackOf(page)->currentWidget(), views[2]);

        // The checked tab is underlined in the sheet's text colour, the
        // others not.
        const QImage shot = titleBar.grab().toImage();
        const auto underlined = [&](QWidget* button) {
            const QRect at(button->mapTo(&titleBar, QPoint(0, 0)), button->size());
            int light = 0;
            for (int x = at.left(); x <= at.right(); ++x)
                light += qGray(shot.pixel(x, at.bottom())) > 200;
            return light;
        };
        EXPECT_EQ(underlined(buttons[2]), 42) << language;
        EXPECT_EQ(underlined(buttons[0]), 0) << language;
        EXPECT_EQ(underlined(buttons[1]), 0) << language;
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            shot.save(shots + QStringLiteral("/courseware_disk_tabs_%1.png").arg(language));
        }
    }
}

}  // namespace
