// The settings pages' log lines: each page's end, once, at notice level, and
// the about page's refusal of a link that is not a web link, at error level
// with its scheme.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "old_controllers/settings/kivo_settings_about_page.h"
#include "old_controllers/settings/kivo_settings_env_page.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_pages.h"
#include "support/log_capture.h"

namespace {

using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

// Builds each page through its factory, destroys it on its own and counts what the log received
// meanwhile. The key names the row in a failure message, since the same checks run for each row.
TEST(SettingsPageLinesTest, EachPageLogsItsEndOnce) {
    const QHash<QString, KivoSettingsContainer::PageFactory> pages = builtInPages();
    const struct {
        QString key;
        const char* line;
    } cases[] = {{kSettingsItemKeyCamera, "[destruct] camera page"},
                 {kSettingsItemKeyAudio, "[destruct] microphone page"},
                 {kSettingsItemKeyVideoQuality, "[destruct] video quality page"},
                 {kSettingsItemKeyNetwork, "[destruct] network quality page"},
                 {kSettingsItemKeyStatistics, "[destruct] network statistics page"},
                 {kSettingsItemSecurity, "[destruct] security page"},
                 {kSettingsItemKeyRecord, "[destruct] record page"},
                 {kSettingsItemKeyAccessibility, "[destruct] accessibility page"},
                 {kSettingsItemKeyWatermark, "[destruct] watermark page"},
                 {kSettingsItemKeyAbout, "[destruct] about page"},
                 {kSettingsItemFeedBack, "[destruct] feedback page"}};
    // Equal sizes, together with the lookup of each key below, leave no built-in page untested: a
    // page added to the table fails here until it has its own row.
    ASSERT_EQ(pages.size(), int(std::size(cases)));
    for (const auto& c : cases) {
        ASSERT_TRUE(pages.contains(c.key)) << c.key.toStdString();
        // The factory gets no parent, so the unique_ptr is the page's only owner and reset()
        // destroys it.
        std::unique_ptr<KivoSettingsPage> page(pages.value(c.key)(nullptr));
        page->setupUi();
        // Capturing starts after setupUi(), so lines logged while the page is built are not
        // counted, only those of its destruction.
        LogCapture capture;
        page.reset();
        EXPECT_EQ(capture.count(LogChannel::kNotice, c.line), 1) << c.key.toStdString();
        EXPECT_TRUE(capture.lines(LogChannel::kError).empty()) << c.key.toStdString();
    }
    // The environment page is made directly, not from the table. The capture comes first and the
    // inner block ends the page's life while it still listens.
    LogCapture capture;
    { KivoSettingsEnvPage env(nullptr); }
    EXPECT_EQ(capture.count(LogChannel::kNotice, "[destruct] testing environment page"), 1);
}

TEST(SettingsPageLinesTest, ALinkThatIsNotForTheWebIsRefusedWithItsScheme) {
    KivoSettingsAboutPage page(nullptr);
    const struct {
        const char* link;
        bool opened;
        const char* scheme;
    } cases[] = {{"", false, nullptr},
                 {"javascript:alert(1)", false, "javascript"},
                 {"FILE:///etc/passwd", false, "file"},
                 {"http://[bad", false, ""}};
    for (const auto& c : cases) {
        // A new capture for each link keeps one row's error line out of the next row's count.
        LogCapture capture;
        EXPECT_EQ(page.openWebLink(QString::fromLatin1(c.link)), c.opened) << c.link;
        const std::string line = c.scheme == nullptr
                                     ? std::string()
                                     : std::string("not a web link, ignored: scheme ") + c.scheme;
        EXPECT_EQ(capture.lines(LogChannel::kError).size(), c.scheme == nullptr ? 0u : 1u) << c.link;
        if (c.scheme != nullptr) {
            EXPECT_EQ(capture.count(LogChannel::kError, line), 1) << c.link;
        }
    }
}

}  // namespace
