// What a task bar or a window list shows for each of the demo's windows:
// the name the window manager reads off the X server (_NET_WM_NAME), each
// window's own, in the language the demo speaks.
#include <gtest/gtest.h>

#include <memory>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "resources/demo_resources.h"
#include "support/qt_print.h"
#include "testing/qt_wait.h"
#include "testing/x_desktop.h"
#include "windows/kivo_login_dialog.h"
#include "windows/kivo_meeting_list.h"
#include "windows/kivo_setting_widget.h"

namespace {


struct Names {
    const char* language;
    const char* join;
    const char* classList;
    const char* settings;
};

void PrintTo(const Names& names, std::ostream* out) {
    *out << names.language;
}

class WindowNamesTest : public ::testing::TestWithParam<Names> {
  protected:
    static void SetUpTestSuite() {
        static QTemporaryDir folder;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    }
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
        ASSERT_TRUE(kivo_halla_demo::installDemoTranslation(GetParam().language));
    }

    // The name the window manager reads once the shown window has its own.
    QString shownName(QWidget* window) {
        window->show();
        QString name;
        kivo_testing::waitUntil([&] {
            name = desktop.windowManagerName(window->winId());
            return window->isVisible() && !name.isEmpty() &&
                   name != QCoreApplication::applicationName();
        });
        return name;
    }

    kivo_testing::XDesktop desktop;
};

TEST_P(WindowNamesTest, EachWindowNamesItselfAsItsTitleBarDoes) {
    KivoLoginDialog join;
    EXPECT_EQ(shownName(&join), QString::fromUtf8(GetParam().join));

    KivoArrangeMeetingWidget classList(QStringLiteral("Ann"), nullptr);
    EXPECT_EQ(shownName(&classList), QString::fromUtf8(GetParam().classList));

    KivoSettingWidget settings;
    EXPECT_EQ(shownName(&settings), QString::fromUtf8(GetParam().settings));
}

INSTANTIATE_TEST_SUITE_P(Languages,
                         WindowNamesTest,
                         ::testing::Values(Names{"zh_CN", "加入课堂", "课堂列表", "设置"},
                                           Names{"en", "Quick Join", "Class List", "Settings"}));

}  // namespace
