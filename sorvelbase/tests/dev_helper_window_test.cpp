// The developers' links window: rows and tabs from a test configuration,
// none from the shipped one, a click opening the link.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QLabel>
#include <QTemporaryFile>
#include <QUrl>

#include "support/mouse_clicks.h"
#include "ui/in_room/dev_helper/t_dev_helper_window.h"

using sorvel::inroom::ui::TDevHelperLinkItem;
using sorvel::inroom::ui::TDevHelperWindow;

namespace {

// QDesktopServices finds the slot by name through the meta-object, hence Q_OBJECT here and the
// .moc include at the end.
class UrlSpy : public QObject {
    Q_OBJECT
  public slots:
    void open(const QUrl& url) { opened << url; }

  public:
    QList<QUrl> opened;
};

// Counts row items at any depth below the tab's page; tab must be a valid index, since the page
// pointer is used unchecked.
int rows(TDevHelperWindow& window, int tab) {
    return window.widget(tab)->findChildren<TDevHelperLinkItem*>().size();
}

TEST(DevHelperWindowTest, ShippedConfigurationHasTabsWithoutRows) {
    TDevHelperWindow window;
    EXPECT_EQ(window.size(), QSize(800, 500));
    ASSERT_EQ(window.count(), 4);
    for (int tab = 0; tab < 4; ++tab)
        EXPECT_EQ(rows(window, tab), 0) << tab;
}

TEST(DevHelperWindowTest, RowsComeFromTheConfigurationAndOpenTheirLinks) {
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    // Four common links should give two rows: the entry with an empty name and the one whose link
    // is a number are dropped. No list here feeds tab 1, so it stays at 0.
    file.write(R"({"build_server_title": "Builds",
      "common_links": [{"name": "Rules", "link": "https://docs.example.test/rules"},
                       {"name": "Review", "link": "https://docs.example.test/review"},
                       {"name": "", "link": "https://nameless.example.test"},
                       {"name": "Broken", "link": 7}],
      "build_jobs": [{"name": "Nightly", "link": "https://ci.example.test/nightly"}]})");
    // Pushes the buffered text to disk, since the window gets only the file name and reads through
    // its own handle.
    file.flush();
    // The path is static, so it is set before the window is built and replaced straight after,
    // keeping the temporary file out of later tests.
    TDevHelperWindow::setConfigurationPath(file.fileName());
    TDevHelperWindow window;
    TDevHelperWindow::setConfigurationPath(QString());
    EXPECT_EQ(window.tabText(2), "Builds");
    EXPECT_EQ(rows(window, 0), 2);
    EXPECT_EQ(rows(window, 1), 0);
    EXPECT_EQ(rows(window, 2), 1);

    UrlSpy spy;
    // Sends https links to the spy instead of a browser.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &spy, "open");
    window.show();
    QList<QLabel*> labels = window.widget(0)->findChildren<QLabel*>();
    QLabel* link = nullptr;
    // The label's text is the link itself; picking the second row shows that a click opens its own
    // link, not just the first.
    for (QLabel* label : labels) {
        if (label->text() == "https://docs.example.test/review")
            link = label;
    }
    ASSERT_NE(link, nullptr);
    sorvel_test::leftClick(link);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(spy.opened.size(), 1);
    EXPECT_EQ(spy.opened.at(0), QUrl("https://docs.example.test/review"));
}

}  // namespace

#include "dev_helper_window_test.moc"
