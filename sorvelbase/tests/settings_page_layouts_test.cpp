// Each settings page as the settings window shows it, in English and
// Chinese: every part's place and size, fonts, alignments, names, texts and
// states, compared with a reviewed record (settings_layouts/*.txt). Figures
// that come from the machine are fixed first so the record holds anywhere.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QStackedWidget>
#include <QTextEdit>

#include "core_service/kivo_app_misc_service.h"
#include "old_controllers/settings/kivo_settings_about_page.h"
#include "old_controllers/settings/kivo_settings_accessibility_page.h"
#include "old_controllers/settings/kivo_settings_container.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_settings_env_page.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_record_page.h"
#include "old_controllers/settings/kivo_settings_statistics_page.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "support/app_services_fixture.h"
#include "support/english_wordings.h"
#include "support/kept_shots.h"
#include "support/widget_walk.h"
#include "testing/qt_wait.h"

namespace {

void fixMachineValues(QWidget* page) {
    if (auto* record = qobject_cast<KivoSettingsRecordPage*>(page))
        record->setSavePath(QStringLiteral("/home/user/Recordings"));
    auto* statistics = qobject_cast<KivoSettingsStatisticsPage*>(page);
    if (statistics == nullptr)
        return;
    statistics->updateDeviceInfo(QStringLiteral("Test Processor 8 cores"), 16384);
    statistics->updateDeviceDynamicInfo(12.5, 40, 1024, 8192);
}

// The walk of `page` as shown, and of the states that show more of it.
void recordPage(sorvel_test::WidgetWalk& walk, const QString& title, KivoSettingsPage* page) {
    kivo_testing::drainEvents();
    walk.addLayout(title, page);
    // The screen mode rows show where there are two screens or more.
    if (auto* accessibility = qobject_cast<KivoAccessibilityPage*>(page)) {
        accessibility->enableMultiScreen(true);
        kivo_testing::drainEvents();
        walk.addLayout(title + QStringLiteral(", two screens"), page);
        accessibility->enableMultiScreen(false);
    }
    // A long question shows the field's scroll bar.
    if (auto* question = page->findChild<QTextEdit*>(QStringLiteral("question_textedit"))) {
        question->setPlainText(QString(200, QLatin1Char('w')));
        kivo_testing::drainEvents();
        walk.addLayout(title + QStringLiteral(", a long question"), page);
    }
}

class SettingsPageLayoutsTest : public sorvel_test::AppServicesFixture {
  protected:
    void SetUp() override {
        AppServicesFixture::SetUp();
        controller = startAppService()->settings();
        controller->initialize();
    }
    // The walk of every page in `language` matches its record.
    void checkPages(const char* language);

    KivoSettingsController* controller = nullptr;
};

void SettingsPageLayoutsTest::checkPages(const char* name) {
    const QString language = QString::fromLatin1(name);
    sorvel_test::LanguageWordings wordings(name);
    // The statistics page names the process by the application's name, which
    // the fixture makes each case's own.
    const QString caseName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Kivo Classroom"));
    controller->uninitialize();
    controller->mainView();
    controller->showMainView(true);
    KivoSettingsContainer* container = controller->pageContainer();
    container->enablePage(kSettingsItemKeyStatistics, true);
    sorvel_test::WidgetWalk walk;
    QListWidget* rows = container->pageList();
    for (int row = 0; row < rows->count(); ++row) {
        if (rows->item(row)->isHidden())
            continue;
        rows->setCurrentRow(row);
        auto* page = qobject_cast<KivoSettingsPage*>(container->pageStack()->currentWidget());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(kivo_testing::waitUntil([page] { return page->isVisible(); }));
        fixMachineValues(page);
        recordPage(walk, rows->item(row)->text(), page);
        sorvel_test::keepShot(controller->mainView()->grab().toImage(),
                              QStringLiteral("settings_layout_%1_%2.png").arg(language).arg(row));
    }
    const QSize pageArea = container->pageStack()->size();
    const QString sheet = controller->mainView()->styleSheet();
    controller->closeMainView();

    // The pages this configuration leaves out of the window, each in a
    // container of their own with the window's style.
    KivoSettingsContainer others(nullptr);
    others.setStyleSheet(sheet);
    others.resize(container->size());
    for (const QString& key : {kSettingsItemKeyNetwork, kSettingsItemSecurity, kSettingsItemKeyWatermark,
                               kSettingsItemKeyAbout, kSettingsItemFeedBack}) {
        KivoSettingsPage* page = others.addPage(key);
        ASSERT_NE(page, nullptr) << key.toStdString();
        if (auto* about = qobject_cast<KivoSettingsAboutPage*>(page))
            about->setVersionAndCopyright("1.2.3.4", "Copyright (c) Kivo", QString());
        others.setCurrentPage(key);
        others.show();
        ASSERT_TRUE(kivo_testing::waitUntil([page] { return page->isVisible(); }));
        recordPage(walk, key, page);
        sorvel_test::keepShot(others.grab().toImage(), QStringLiteral("settings_layout_%1_%2.png").arg(language, key));
    }

    // The developers' environment page, on its own at the page area's size.
    KivoSettingsEnvPage env(nullptr);
    env.setPresetHosts({"https://test.main", "https://test.feedback", "http://10.0.0.2", "https://alpha.main",
                        "https://alpha.docs"});
    env.setupUi();
    env.resize(pageArea);
    env.show();
    ASSERT_TRUE(kivo_testing::waitUntil([&env] { return env.isVisible(); }));
    walk.addLayout(QStringLiteral("environment"), &env);
    sorvel_test::keepShot(env.grab().toImage(), QStringLiteral("settings_layout_%1_env.png").arg(language));

    QCoreApplication::setApplicationName(caseName);
    EXPECT_TRUE(walk.matches(QStringLiteral(":/settings_layouts/%1.txt").arg(language)));
}

TEST_F(SettingsPageLayoutsTest, EachPageIsSetOutAsReviewedInEnglish) {
    checkPages("en");
}

TEST_F(SettingsPageLayoutsTest, EachPageIsSetOutAsReviewedInChinese) {
    checkPages("zh_CN");
}

}  // namespace
