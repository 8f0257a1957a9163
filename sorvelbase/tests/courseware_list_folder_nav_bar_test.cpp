// The cloud-disk list's folder bar and format panel on real widgets
// offscreen: top level and root ids, going up and down, the shortening of
// long paths within the shared width, what the buttons ask for, and the
// panel hiding itself.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_folder_nav_bar.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_format_tipper.h"

namespace {

using sorvel::inroom::ui::TCoursewareListFolderNavBar;
using sorvel::inroom::ui::TCoursewareListFormatTipper;
using Bar = TCoursewareListFolderNavBar;

// Gives the texts as displayed, which may be shortened or "...", and not the full names of the
// folders.
QStringList texts(const Bar& bar) {
    QStringList out;
    for (KivoToolButton* button : bar.pathButtons())
        out << button->text();
    return out;
}

// The share of the width that the top-level title takes before any path button: its text measured
// in the button's own font, plus a fixed 12. A longer title therefore leaves less room for the
// path.
int base(const Bar& bar) {
    auto* top = bar.findChild<QPushButton*>("folder_nav_bar_top_level_btn");
    return top->fontMetrics().horizontalAdvance(top->text()) + 12;
}

// Adds the real button widths to that share; the tests hold the sum against kPathWidth. The back
// button is not part of it.
int usedWidth(const Bar& bar) {
    int total = base(bar);
    for (KivoToolButton* button : bar.pathButtons())
        total += button->width();
    return total;
}

class FolderNavBar : public ::testing::Test {
  protected:
    // Set before each test because the title's width counts in the shared limit, and because it is
    // the name sent when the top level is asked for.
    void SetUp() override { bar.setTopLevelTitle(QStringLiteral("My drive")); }
    Bar bar;
};

TEST_F(FolderNavBar, TopLevelAndRootIdsShowTheTitleOnly) {
    EXPECT_TRUE(bar.isTopLevelShown());
    EXPECT_EQ(bar.findChild<QPushButton*>("folder_nav_bar_top_level_btn")->text(), "My drive");
    for (const char* id : {"", "personal_root", "folder_root"}) {
        // Goes down first so that each id has something to clear; otherwise the second and third
        // id would find the bar at the top level already and prove nothing.
        bar.goTo("a", "A");
        ASSERT_FALSE(bar.isTopLevelShown());
        bar.goTo(QString::fromLatin1(id), "ignored");
        EXPECT_TRUE(bar.isTopLevelShown()) << id;
        EXPECT_TRUE(bar.pathButtons().isEmpty()) << id;
        EXPECT_TRUE(bar.path().isEmpty()) << id;
    }
    EXPECT_EQ(bar.indexOf("a"), -1);
}

TEST_F(FolderNavBar, GoingDownThenBackUpKeepsTheWayThere) {
    // Listens from before the first move, so the zero count further down shows that goTo() itself
    // does not ask for a folder. Otherwise a page that answers the signal with goTo() would set
    // off another request.
    QSignalSpy asks(&bar, &Bar::goToFolder);
    bar.goTo("a", "A");
    bar.goTo("b", "B");
    bar.goTo("c", "C");
    EXPECT_EQ(texts(bar), QStringList({"A", "B", "C"}));
    EXPECT_EQ(bar.indexOf("c"), 2);
    // The id b is already on the path, so the bar cuts back to it instead of adding a fourth step:
    // A, B, C becomes A, B. The button keeps the name it was first given, and "renamed" is not
    // shown.
    bar.goTo("b", "renamed");
    EXPECT_EQ(texts(bar), QStringList({"A", "B"}));
    // Counts the actual child widgets, so 2 means C's button has left the bar and not just the
    // list that pathButtons() returns.
    EXPECT_EQ(bar.findChildren<KivoToolButton*>("folder_nav_bar_path_btn").size(), 2);
    EXPECT_EQ(asks.count(), 0);

    // With A, B shown the back button asks for the step before the last, which is a.
    bar.findChild<KivoToolButton*>("folder_nav_bar_back_btn")->click();
    ASSERT_EQ(asks.count(), 1);
    EXPECT_EQ(asks[0][0].toString(), "a");
    EXPECT_EQ(asks[0][1].toString(), "A");
    // Asking changes nothing: the page moves the bar once the folder opened.
    EXPECT_EQ(texts(bar), QStringList({"A", "B"}));
    // The last button stands for the folder already open and still asks for it, with its own id.
    bar.pathButtons().last()->click();
    EXPECT_EQ(asks[1][0].toString(), "b");
    bar.findChild<QPushButton*>("folder_nav_bar_top_level_btn")->click();
    EXPECT_EQ(asks[2][0].toString(), QString());
    EXPECT_EQ(asks[2][1].toString(), "My drive");

    // Cutting back to a leaves a single step, so going back from here means the top level: an
    // empty id together with the title.
    bar.goTo("a", "A");
    bar.findChild<KivoToolButton*>("folder_nav_bar_back_btn")->click();
    EXPECT_EQ(asks[3][0].toString(), QString());
    EXPECT_EQ(asks[3][1].toString(), "My drive");
}

TEST_F(FolderNavBar, OneLongNameIsElidedInTheMiddleWithinTheWidth) {
    const QString name = QStringLiteral("A very long folder name that cannot fit the bar at all");
    bar.goTo("x", name);
    ASSERT_EQ(bar.pathButtons().size(), 1);
    KivoToolButton* button = bar.pathButtons().first();
    // A button is as wide as btnWidth() says for the text it shows, so shortening the text is what
    // brings the path within the limit.
    EXPECT_EQ(button->width(), bar.btnWidth(button->text()));
    EXPECT_NE(button->text(), name);
    EXPECT_TRUE(button->text().startsWith("A very")) << button->text().toStdString();
    EXPECT_TRUE(button->text().endsWith("at all")) << button->text().toStdString();
    EXPECT_LE(usedWidth(bar), Bar::kPathWidth);
    // The lower bound guards against cutting too much: less than 40 may be left unused.
    EXPECT_GT(usedWidth(bar), Bar::kPathWidth - 40);
}

TEST_F(FolderNavBar, LongPathsShowDotsFirstAndDropTheOldest) {
    QSignalSpy asks(&bar, &Bar::goToFolder);
    const QString longName = QStringLiteral("Quarterly reports archive");
    // Each name ends in its id, so the four differ only in the last character and are equally hard
    // to fit.
    for (const char* id : {"1", "2", "3", "4"})
        bar.goTo(QString::fromLatin1(id), longName + id);
    const QStringList shown = texts(bar);
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown.first(), "...");
    EXPECT_TRUE(shown.last().startsWith(longName.left(5)));
    EXPECT_LE(usedWidth(bar), Bar::kPathWidth);
    // Dropping buttons does not shorten the path: all four steps stay stored, so going up still
    // knows the folders that have no button.
    EXPECT_EQ(bar.path().size(), 4);
    bar.pathButtons().first()->click();
    ASSERT_EQ(asks.count(), 1);
    // The dots lead to the oldest folder, id 1, and the name sent with it is the dots themselves.
    // In the test with two wide names the dots send the full name, so a receiver can rely on the
    // id but not on this text.
    EXPECT_EQ(asks[0][0].toString(), "1");
    EXPECT_EQ(asks[0][1].toString(), "...");

    // Short names all fit.
    bar.goToTopLevel();
    // The call before this loop emptied the path; without it these three would be added after the
    // four long names and would not fit.
    for (const char* id : {"a", "b", "c"})
        bar.goTo(QString::fromLatin1(id), QString::fromLatin1(id));
    EXPECT_EQ(texts(bar), QStringList({"a", "b", "c"}));
}

TEST_F(FolderNavBar, TwoTooWideNamesDotTheFirstAndShortenTheLast) {
    QSignalSpy asks(&bar, &Bar::goToFolder);
    const QString first = QStringLiteral("The first folder with a long name");
    const QString second = QStringLiteral("The second folder with an even longer name");
    bar.goTo("1", first);
    bar.goTo("2", second);
    ASSERT_EQ(texts(bar).size(), 2);
    EXPECT_EQ(texts(bar).first(), "...");
    // The first name gives way completely, down to the width of the dots, and the last one gets
    // the remaining room, where it is cut only as far as needed.
    EXPECT_EQ(bar.pathButtons().first()->width(), bar.btnWidth("..."));
    KivoToolButton* last = bar.pathButtons().last();
    EXPECT_LE(usedWidth(bar), Bar::kPathWidth);
    EXPECT_NE(last->text(), second);
    EXPECT_TRUE(last->text().startsWith("The s")) << last->text().toStdString();
    // Both were visible from the start: the dots still ask with the full name.
    bar.pathButtons().first()->click();
    EXPECT_EQ(asks[0][1].toString(), first);
}

TEST(CoursewareListFormatTipper, ListsTheRulesAndHidesWhenLeft) {
    QTranslator table;
    ASSERT_TRUE(table.load(QStringLiteral(":/_sorvel_base_internal/locale/class/sorvel_en")));
    // The order matters: translate() fills the shared wordings from the translator installed at
    // that moment, and the panel is built from the wordings afterwards.
    QCoreApplication::installTranslator(&table);
    KivoWordings::translate();
    QWidget parent;
    parent.resize(400, 400);
    // Created before the parent is shown, so it becomes visible together with it; a child added
    // later would need its own show(). The parent deletes it.
    auto* tip = new TCoursewareListFormatTipper(&parent);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    EXPECT_EQ(tip->objectName(), "format_tip");
    EXPECT_EQ(tip->size(), QSize(280, 320));
    QStringList shown;
    // The checks below pick labels by position: the first lists the formats and the second names
    // the size limit.
    for (QLabel* label : tip->findChildren<QLabel*>("text"))
        shown << label->text();
    ASSERT_EQ(shown.size(), 4);
    EXPECT_TRUE(shown[0].endsWith("bmp"));
    for (const QString& text : shown)
        EXPECT_FALSE(text.contains("%1")) << text.toStdString();
    EXPECT_TRUE(shown[1].contains("20MB"));
    tip->setMaxFileSize(100);
    // Looks the label up again because the list above holds copies of the texts from before the
    // limit changed.
    EXPECT_TRUE(tip->findChildren<QLabel*>("text")[1]->text().contains("100MB"));
    EXPECT_EQ(tip->findChildren<QLabel*>("line").size(), 4);

    EXPECT_TRUE(tip->isVisible());
    // Sent directly, so no real pointer has to move, and handled before sendEvent() returns, so
    // the visibility can be checked on the next line.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tip, &leave);
    EXPECT_FALSE(tip->isVisible());
    QCoreApplication::removeTranslator(&table);
}

}  // namespace

namespace {

// Both languages: no key or unfilled placeholder on the bar or the panel;
// with KIVO_SHOT_DIR set the pictures are saved there to be looked at.
TEST(CoursewareListTopBarLook, ChineseAndEnglish) {
    // Each pass builds its window anew after translating, so no text of the first language can
    // remain in the second picture.
    for (const char* language : {"en", "zh_CN"}) {
        QTranslator table;
        ASSERT_TRUE(table.load(QStringLiteral(":/_sorvel_base_internal/locale/class/sorvel_") +
                               QLatin1String(language)));
        QCoreApplication::installTranslator(&table);
        KivoWordings::translate();
        QWidget window;
        window.setStyleSheet(QStringLiteral("background-color: #1f2123;"));
        window.resize(340, 380);
        auto* bar = new Bar(&window);
        bar->setGeometry(0, 0, 340, 40);
        bar->setTopLevelTitle(KivoWordings::m_file_my_cloud_disk);
        bar->goTo("1", KivoWordings::m_file_folder_create_prefix);
        bar->goTo("2", QStringLiteral("Quarterly reports of the year"));
        auto* tip = new TCoursewareListFormatTipper(&window);
        tip->move(20, 50);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        for (QLabel* label : window.findChildren<QLabel*>()) {
            EXPECT_FALSE(label->text().contains("%1")) << label->text().toStdString();
            // An underscore is taken as the mark of a wording key that found no text, so names
            // used in this test must not contain one.
            EXPECT_FALSE(label->text().contains("_")) << label->text().toStdString();
        }
        for (KivoToolButton* button : bar->pathButtons())
            EXPECT_FALSE(button->text().contains("_")) << button->text().toStdString();
        EXPECT_LE(usedWidth(*bar), Bar::kPathWidth);
        // grab() renders the widget itself and not the screen, so it also works offscreen. For
        // "en" the file would be courseware_top_en.png; without the variable nothing is written.
        const QImage shot = window.grab().toImage();
        const QByteArray dir = qgetenv("KIVO_SHOT_DIR");
        if (!dir.isEmpty())
            shot.save(QString::fromLocal8Bit(dir) + "/courseware_top_" + language + ".png");
        QCoreApplication::removeTranslator(&table);
    }
    // Both translators are gone by now, so this refills the shared wordings without them;
    // otherwise later tests in the same process would see the Chinese texts.
    KivoWordings::translate();
}

}  // namespace
