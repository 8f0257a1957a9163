// The settings window's frame on real widgets: the close button, the tabs
// of the left bar and the pages they show, the hidden access-environment
// tab, where its parts sit, the feedback and upload buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>

#include "settings/kivo_deployment_settings.h"
#include "support/kept_shots.h"
#include "testing/text_language.h"
#include "widgets/kivo_slider_button.h"
#include "windows/kivo_setting_feedback_view.h"
#include "windows/kivo_setting_mgr.h"
#include "windows/kivo_setting_names.h"
#include "windows/kivo_setting_widget.h"

namespace {

QList<QPushButton*> tabsOf(const KivoSettingWidget& window) {
    return window.findChildren<QPushButton*>(QStringLiteral("KivoSettingLeftTab"));
}

TEST(SettingsWindowTabsTest, TheCloseButtonHidesTheWindow) {
    KivoSettingWidget window;
    window.show();
    auto* close = window.findChild<QPushButton*>(QStringLiteral("globalSettingCloseBtn"));
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->isVisible());
    close->click();
    EXPECT_FALSE(window.isVisible());
    window.show();
    EXPECT_TRUE(window.isVisible()) << "hidden, not closed for good";
}

TEST(SettingsWindowTabsTest, EachTabShowsItsPageAndTheEnvironmentTabIsHidden) {
    KivoSettingWidget window;
    window.show();
    const QList<QPushButton*> tabs = tabsOf(window);
    ASSERT_EQ(tabs.size(), 3);
    EXPECT_FALSE(tabs[0]->isHidden());
    EXPECT_FALSE(tabs[1]->isHidden());
    EXPECT_TRUE(tabs[2]->isHidden());
    EXPECT_EQ(tabs[2]->text(), QStringLiteral("接入环境"));

    // The switch each page shows; the access-environment page shows its
    // radio buttons only when chosen.
    QWidget* const joinSwitch = window.getSliderBtn(kivo_setting_names::kJoinMuteMic);
    QWidget* const hideSwitch = window.getSliderBtn(kivo_setting_names::kHideTopBar);
    QWidget* const envButton =
        window.findChild<QRadioButton*>(kivo_setting_names::kLinkEnvDomesticBtn);
    ASSERT_TRUE(joinSwitch && hideSwitch && envButton);
    struct Case {
        int clicked;  // -1: as opened
        QWidget* shown;
    };
    const Case cases[] = {{-1, joinSwitch}, {1, hideSwitch}, {1, hideSwitch},
                          {0, joinSwitch},  {2, envButton},  {1, hideSwitch}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicked);
        if (c.clicked >= 0)
            tabs[c.clicked]->click();
        const int current = c.clicked >= 0 ? c.clicked : 0;
        for (int i = 0; i < tabs.size(); ++i)
            EXPECT_EQ(tabs[i]->isChecked(), i == current) << "tab " << i;
        EXPECT_EQ(window.pages()->currentIndex(), current);
        for (QWidget* content : {joinSwitch, hideSwitch, envButton})
            EXPECT_EQ(content->isVisible(), content == c.shown)
                << content->objectName().toStdString();
    }
}

QRect globalRect(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// Widgets of one column, each wholly below the one before.
void expectStackedDownwards(const QList<QWidget*>& column) {
    for (int i = 1; i < column.size(); ++i) {
        EXPECT_GT(globalRect(column[i]).top(), globalRect(column[i - 1]).bottom())
            << column[i]->objectName().toStdString() << " under "
            << column[i - 1]->objectName().toStdString();
    }
}

// The parts of the window each in their own place: the title bar over the
// rest, the tabs column at the left of the pages, the switches of each page
// one under another across the page's width.
TEST(SettingsWindowTabsTest, ThePartsOfTheWindowSitApartInTheirPlaces) {
    KivoSettingWidget window;
    window.show();
    auto* top = window.findChild<QWidget*>(QStringLiteral("KivoSettingTopBar"));
    auto* left = window.findChild<QWidget*>(QStringLiteral("KivoSettingLeftBar"));
    auto* right = window.findChild<QWidget*>(QStringLiteral("right_container"));
    ASSERT_TRUE(top && left && right);
    const QRect inside = globalRect(&window);
    for (QWidget* part : {top, left, right})
        EXPECT_TRUE(inside.contains(globalRect(part))) << part->objectName().toStdString();
    EXPECT_GT(globalRect(left).top(), globalRect(top).bottom());
    EXPECT_GT(globalRect(right).top(), globalRect(top).bottom());
    EXPECT_GT(globalRect(right).left(), globalRect(left).right());

    // The title in the middle of the bar, the close button at its right end.
    auto* title = top->findChild<QPushButton*>(QStringLiteral("globalBlackFont"));
    auto* close = top->findChild<QPushButton*>(QStringLiteral("globalSettingCloseBtn"));
    ASSERT_TRUE(title && close);
    EXPECT_LE(std::abs(globalRect(title).center().x() - globalRect(top).center().x()),
              close->width() + 10);
    EXPECT_GT(globalRect(close).left(), globalRect(title).right());
    EXPECT_GT(globalRect(close).left(), globalRect(top).center().x());

    QList<QWidget*> leftColumn;
    for (QPushButton* tab : tabsOf(window))
        if (!tab->isHidden())
            leftColumn << tab;
    leftColumn << window.feedbackButton() << window.uploadLogButton()
               << window.findChild<QWidget*>(QStringLiteral("KivoSettingLeftTabVersion"));
    for (QWidget* item : leftColumn)
        EXPECT_TRUE(globalRect(left).contains(globalRect(item)))
            << item->objectName().toStdString();
    expectStackedDownwards(leftColumn);
    for (QWidget* button : {window.feedbackButton(), window.uploadLogButton()})
        EXPECT_LE(std::abs(globalRect(button).center().x() - globalRect(left).center().x()), 1)
            << "centred in the column";

    const QList<QPair<int, QList<const char*>>> pages = {
        {0,
         {kivo_setting_names::kJoinMuteMic, kivo_setting_names::kJoinCloseCamera,
          kivo_setting_names::kVideoMirror, kivo_setting_names::kVideoFit}},
        {1,
         {kivo_setting_names::kHideBottomBar, kivo_setting_names::kHideChatBox,
          kivo_setting_names::kHideMoreBtn}},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.first);
        tabsOf(window)[page.first]->click();
        QList<QWidget*> switches;
        for (const char* name : page.second)
            switches << window.getSliderBtn(name);
        for (QWidget* item : switches) {
            EXPECT_TRUE(item->isVisible()) << item->objectName().toStdString();
            EXPECT_TRUE(globalRect(right).contains(globalRect(item)))
                << item->objectName().toStdString();
            EXPECT_GT(item->width(), right->width() / 2) << "across the page";
        }
        expectStackedDownwards(switches);
        EXPECT_LT(globalRect(switches.first()).top() - globalRect(right).top(),
                  switches.first()->height())
            << "the switches start at the top of their page";
    }
}

// The buttons under the tabs are one column of one width, the widest
// caption's, whichever caption that is in the language.
TEST(SettingsWindowTabsTest, TheButtonsUnderTheTabsShareTheWidestCaptionsWidth) {
    for (const char* language : {"en", "zh_CN", "zh_TW", "ja", "ko"}) {
        SCOPED_TRACE(language);
        const kivo::testing::ScopedTextLanguage words(QString::fromLatin1(language));
        ASSERT_TRUE(words.loaded());
        KivoSettingWidget window;
        window.show();
        const QList<QPushButton*> column = {window.generalSettingsButton(), window.feedbackButton(),
                                            window.uploadLogButton()};
        int widest = 0;
        for (QPushButton* button : column)
            widest = std::max(widest, button->fontMetrics().horizontalAdvance(button->text()));
        for (QPushButton* button : column) {
            EXPECT_EQ(button->width(), column.first()->width()) << button->text().toStdString();
            EXPECT_GE(button->width(), widest) << button->text().toStdString();
        }
        sorvel_test::keepShot(window.grab().toImage(),
                              QStringLiteral("join_settings_%1.png").arg(language));
    }
}

// Chinese and Japanese set the full-width colon, tight on both sides; the
// feedback page is told the number alone, whatever the punctuation.
TEST(SettingsWindowTabsTest, TheVersionReadsInItsLanguagesPunctuation) {
    struct Case {
        const char* language;
        const char* shown;
    };
    for (const Case& c : {Case{"en", "Version: 2.3.4"}, Case{"zh_CN", "版本号：2.3.4"},
                          Case{"zh_TW", "版本：2.3.4"}, Case{"ja", "バージョン：2.3.4"},
                          Case{"ko", "버전: 2.3.4"}}) {
        SCOPED_TRACE(c.language);
        const kivo::testing::ScopedTextLanguage words(QString::fromLatin1(c.language));
        ASSERT_TRUE(words.loaded());
        KivoSettingWidget window;
        window.setVersion(QStringLiteral("2.3.4"));
        EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("KivoSettingLeftTabVersion"))->text(),
                  QString::fromUtf8(c.shown));
    }
}

class SettingsWindowButtonsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kivo_halla::KivoDeploymentSettings unreachable;
        unreachable.feedbackBase = QStringLiteral("http://127.0.0.1:1");
        kivo_halla::setDeploymentSettings(unreachable);
    }
    void TearDown() override {
        kivo_halla::setDeploymentSettings(kivo_halla::KivoDeploymentSettings());
    }
};

// The feedback button opens the page for the signed-in user; the upload
// button asks for an upload while uploads are allowed.
TEST_F(SettingsWindowButtonsTest, FeedbackOpensThePageForTheUserAndUploadAsksForAnUpload) {
    KivoSettingWidget window;
    window.show();
    int uploads = 0;
    QObject::connect(&window, &KivoSettingWidget::uploadLog, [&uploads] { ++uploads; });
    // An upload from the window itself, before any feedback page.
    window.uploadLogButton()->click();
    EXPECT_EQ(uploads, 1);
    window.setEnableUploadLog(false);
    EXPECT_FALSE(window.uploadLogButton()->isEnabled());
    window.uploadLogButton()->click();
    EXPECT_EQ(uploads, 1);
    window.setEnableUploadLog(true);
    EXPECT_TRUE(window.uploadLogButton()->isEnabled());

    window.setCurrentUserID(QStringLiteral("77"));
    window.setDeviceID(QStringLiteral("dev-1"));
    window.feedbackButton()->click();
    QPointer<KivoSettingFeedbackView> view = window.feedbackView();
    ASSERT_FALSE(view.isNull());
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(view->logFileName().endsWith("_77")) << view->logFileName().toStdString();

    // The page's upload waits for the end of the one running, not for
    // uploads to be switched off.
    QStringList requests;
    QObject::connect(&window, &KivoSettingWidget::uploadLogByFeedback,
                     [&requests](const QString& name) { requests << name; });
    view->uploadLog();
    window.setEnableUploadLog(false);
    view->uploadLog();
    EXPECT_EQ(requests.size(), 1);
    window.setEnableUploadLog(true);
    view->uploadLog();
    EXPECT_EQ(requests.size(), 2);
    delete view.data();
}

// What the rest of the demo tells the settings manager reaches its window.
TEST_F(SettingsWindowButtonsTest, TheManagerPassesEachSettingToItsWindow) {
    KivoSettingMgr* manager = KivoSettingMgr::instance();
    KivoSettingWidget* window = manager->getSettingWidget();
    manager->showSettingWidget();
    EXPECT_TRUE(window->isVisible());
    manager->setEnableUploadLog(false);
    EXPECT_FALSE(window->uploadLogButton()->isEnabled());
    manager->setEnableUploadLog(true);
    EXPECT_TRUE(window->uploadLogButton()->isEnabled());
    manager->setLinkEnvType(KivoSettings::kLinkOverseas);
    EXPECT_TRUE(
        window->findChild<QRadioButton*>(kivo_setting_names::kLinkEnvOverseasBtn)->isChecked());
    manager->setLinkEnvType(KivoSettings::kLinkDomestic);
    manager->setVersion(QStringLiteral("2.3.4"));
    EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("KivoSettingLeftTabVersion"))
                    ->text()
                    .endsWith("2.3.4"));
    manager->setCameraStatus(true);
    manager->setMicStatus(true);
    EXPECT_TRUE(manager->isJoinCloseCamera());
    EXPECT_TRUE(manager->isJoinMuteMic());
    manager->setCameraStatus(false);
    manager->setMicStatus(false);
    manager->setCurrentUserID(QStringLiteral("88"));
    window->onFeedbackClicked();
    QPointer<KivoSettingFeedbackView> view = window->feedbackView();
    ASSERT_FALSE(view.isNull());
    EXPECT_TRUE(view->logFileName().endsWith("_88")) << view->logFileName().toStdString();
    delete view.data();
    window->hide();
}

// Each join switch tells the window's owner when pressed.
// Opened from the login window or the class list, the window appears
// centred on it, not at the screen's corner.
TEST_F(SettingsWindowButtonsTest, TheWindowOpensCentredOnItsOpener) {
    KivoSettingMgr* manager = KivoSettingMgr::instance();
    KivoSettingWidget* window = manager->getSettingWidget();
    window->hide();
    QWidget opener;
    opener.setGeometry(20, 100, 560, 460);
    opener.show();
    auto* button = new QPushButton(QStringLiteral("x"), &opener);
    manager->showSettingWidget(button);
    ASSERT_TRUE(window->isVisible());
    // Within the window frames' few pixels.
    EXPECT_LE((window->frameGeometry().center() - opener.frameGeometry().center()).manhattanLength(), 6);
    // Shown already: it stays where the user has it.
    window->move(10, 10);
    manager->showSettingWidget(&opener);
    EXPECT_EQ(window->pos(), QPoint(10, 10));
    window->hide();
}

TEST(SettingsWindowTabsTest, EachJoinSwitchTellsWhenPressed) {
    KivoSettingWidget window;
    window.show();
    QList<bool> mic;
    QList<bool> camera;
    QObject::connect(&window, &KivoSettingWidget::micChanged, [&mic](bool on) { mic << on; });
    QObject::connect(&window, &KivoSettingWidget::cameraChanged,
                     [&camera](bool on) { camera << on; });
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(window.getSliderBtn(kivo_setting_names::kJoinCloseCamera), &press);
    EXPECT_EQ(camera, QList<bool>{true});
    EXPECT_TRUE(mic.isEmpty());
}

}  // namespace
