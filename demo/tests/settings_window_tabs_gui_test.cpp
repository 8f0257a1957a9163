// The settings window's frame on real widgets: the close button, the tabs
// of the left bar and the pages they show, the hidden access-environment tab.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>

#include "widgets/kivo_slider_button.h"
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

}  // namespace
