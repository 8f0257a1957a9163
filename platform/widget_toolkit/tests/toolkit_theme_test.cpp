// The theme, themed tool buttons, notices and window helpers.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionToolButton>
#include <QTemporaryDir>

#include "platform/widget_toolkit/kivo_indicator_wrapper.h"
#include "platform/widget_toolkit/kivo_swipe_gesture_recognizer.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_widget.h"
#include "platform/widget_toolkit/kivo_window_shadow_effect.h"
#include "testing/captured_qt_messages.h"
#include "testing/qt_wait.h"

namespace {

// One flat colour, so that a single sampled pixel tells which picture came back.
QPixmap filled(const QColor& color, QSize size = QSize(8, 8)) {
    QPixmap pixmap(size);
    pixmap.fill(color);
    return pixmap;
}

// Qt reads a sheet only when it polishes a widget that takes it, and then
// drops the whole sheet at the first fault with one warning.
int parseWarnings(const QString& sheet) {
    // The capture has to exist before the polishing below, since that is when the warning is
    // issued.
    const kivo_testing::CapturedQtMessages messages;
    QWidget holder;
    holder.setStyleSheet(sheet);
    // The holder needs children for the sheet to be applied to; it owns both and deletes them with
    // itself.
    new QLabel(QStringLiteral("text"), &holder);
    new KivoToolButton(QStringLiteral("tool"), &holder);
    // Nothing is shown here, and a widget is otherwise polished when it is first shown, so the
    // holder and its children are polished by hand.
    holder.ensurePolished();
    for (QWidget* child : holder.findChildren<QWidget*>())
        child->ensurePolished();
    return messages.count("Could not parse");
}

TEST(ToolkitThemeTest, EverySheetOfTheThemeParsesAndIsKeyedByItsName) {
    // Proves the detector first: a sheet with an unclosed brace must give one warning, or the
    // zeros expected below would mean nothing.
    ASSERT_EQ(parseWarnings("QLabel { color: #fff; "), 1);
    KivoThemer* theme = KivoThemer::instance();
    const QFileInfoList files =
        QDir(QStringLiteral(":/kivo_theme"), QStringLiteral("*.qss")).entryInfoList(QDir::Files);
    // An empty listing would let the loop pass without checking a single sheet.
    EXPECT_GE(files.size(), 4);
    for (const QFileInfo& file : files) {
        QString sheet;
        // The key is the file name without its last suffix, so a sheet stored as name.qss is asked
        // for as "name".
        ASSERT_TRUE(theme->queryStyleSheet(file.completeBaseName(), sheet))
            << file.fileName().toStdString();
        EXPECT_FALSE(sheet.trimmed().isEmpty()) << file.fileName().toStdString();
        EXPECT_EQ(parseWarnings(sheet), 0) << file.fileName().toStdString();
    }
}

TEST(ToolkitThemeTest, BuiltInEntriesAndRuntimeChanges) {
    KivoThemer* theme = KivoThemer::instance();
    // The marker text shows whether a query wrote to its output: a hit replaces it, a miss must
    // leave it as it was.
    QString sheet = "untouched";
    EXPECT_TRUE(theme->queryStyleSheet("common", sheet));
    EXPECT_TRUE(sheet.contains("room_share_window_container"));
    sheet = "untouched";
    EXPECT_FALSE(theme->queryStyleSheet("nothing", sheet));
    EXPECT_EQ(sheet, "untouched");

    const KivoIconTable* signal = theme->queryIconTable(Theme::IconTable::kSignal);
    ASSERT_NE(signal, nullptr);
    for (const char* name : {Theme::Icon::kSignalBest, Theme::Icon::kSignalGood,
                             Theme::Icon::kSignalAverage, Theme::Icon::kSignalBad})
        EXPECT_FALSE(signal->truncateIcon(name).isNull()) << name;
    const QPixmap sprite = theme->truncateIcon(Theme::Icon::kLoadingAnimationSprite);
    EXPECT_GE(sprite.width(), 768);
    EXPECT_GE(sprite.height(), 864);

    // The theme is one instance shared by the whole process, so what this test adds under its own
    // names it also removes.
    theme->setStyleSheet("extra", "QWidget {}");
    EXPECT_TRUE(theme->queryStyleSheet("extra", sheet));
    theme->removeStyleSheet("extra");
    EXPECT_FALSE(theme->queryStyleSheet("extra", sheet));
    KivoIconTable table;
    table.setIcon("a", filled(Qt::red));
    theme->setIconTable("t", table);
    ASSERT_NE(theme->queryIconTable("t"), nullptr);
    // Comparing a pixel shows that the table handed back holds the picture that was put in, not
    // merely an entry of that name.
    EXPECT_EQ(theme->queryIconTable("t")->truncateIcon("a").toImage().pixelColor(0, 0),
              QColor(Qt::red));
    theme->removeIconTable("t");
    EXPECT_EQ(theme->queryIconTable("t"), nullptr);
    // Taking out a table added at run time must not disturb a built-in one.
    EXPECT_NE(theme->queryIconTable(Theme::IconTable::kSignal), nullptr);

    for (const char* name : {Theme::Icon::kSeatingVideoTeacherDefault, Theme::Icon::kCameraError})
        EXPECT_FALSE(theme->truncateIcon(name).isNull()) << name;
    theme->savePixmap("drawn", filled(Qt::green));
    EXPECT_EQ(theme->truncateIcon("drawn").toImage().pixelColor(0, 0), QColor(Qt::green));
    // Saving under a name already in use replaces the picture, so the next query has to answer
    // yellow and not the earlier green.
    theme->savePixmap("drawn", filled(Qt::yellow));
    EXPECT_EQ(theme->truncateIcon("drawn").toImage().pixelColor(0, 0), QColor(Qt::yellow));
    theme->removeIcon("drawn");
    // An unknown or removed name is answered with a null pixmap, which callers can test for.
    EXPECT_TRUE(theme->truncateIcon("drawn").isNull());
}

// A table's SVG file is drawn when its icon is first asked for, in a copy
// of the table too; of a file and a picture given one name, the later holds.
TEST(ToolkitThemeTest, AnSvgIconIsDrawnWhenAskedAndTheLaterEntryOfANameHolds) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Returns the full path; the file is closed as the lambda returns, so the text is complete
    // before a table reads it.
    auto write = [&](const QString& name, const QByteArray& text) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    };
    const QString red = write("red.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" "
                                         "height=\"8\"><rect width=\"8\" height=\"8\" "
                                         "fill=\"#ff0000\"/></svg>");
    const QString broken = write("broken.svg", "no picture");
    KivoIconTable table;
    // The last argument is the device pixel ratio: an 8 x 8 drawing at 2.0 becomes 16 x 16 real
    // pixels.
    table.setSvgIcon("file", red, 2.0);
    table.setSvgIcon("broken", broken, 1.0);
    EXPECT_TRUE(table.contains("file"));
    // The entry exists although its file holds no picture, because setting it does not draw it;
    // the failure appears as a null pixmap when the icon is asked for.
    EXPECT_TRUE(table.contains("broken"));
    // Copied before the first drawing, so the copy holds an entry that is still undrawn and has to
    // produce the picture from the file itself.
    const KivoIconTable copy = table;
    const QPixmap drawn = table.truncateIcon("file");
    EXPECT_EQ(drawn.size(), QSize(16, 16));
    EXPECT_EQ(drawn.devicePixelRatio(), 2.0);
    // The image is addressed in real pixels, so (8, 8) is the middle of the 16 x 16 picture.
    EXPECT_EQ(drawn.toImage().pixelColor(8, 8), QColor(Qt::red));
    // Drawn once: later asks get the same picture.
    EXPECT_EQ(table.truncateIcon("file").cacheKey(), drawn.cacheKey());
    EXPECT_EQ(copy.truncateIcon("file", QIcon::Disabled).size(), QSize(16, 16));
    EXPECT_FALSE(copy.icon("file").isNull());
    EXPECT_TRUE(table.truncateIcon("broken").isNull());
    EXPECT_TRUE(table.icon("broken").isNull());

    // The two names try both orders: file then picture must give green, picture then file must
    // give red.
    table.setSvgIcon("later picture", red, 1.0);
    table.setIcon("later picture", filled(Qt::green));
    EXPECT_EQ(table.truncateIcon("later picture").toImage().pixelColor(0, 0), QColor(Qt::green));
    table.setIcon("later file", filled(Qt::green));
    table.setSvgIcon("later file", red, 1.0);
    EXPECT_EQ(table.truncateIcon("later file").toImage().pixelColor(0, 0), QColor(Qt::red));
}

TEST(ToolkitThemeTest, ToolButtonTakesThemeIconsAndDrawHooks) {
    // The icon goes into the shared theme under a test name, which the button then looks up; the
    // last line of the test takes it out again.
    KivoThemer::instance()->setIcon("test_icon", filled(Qt::blue));
    KivoToolButton button("button");
    EXPECT_FALSE(button.isIconVaild());
    button.setIconName("test_icon");
    EXPECT_TRUE(button.isIconVaild());
    EXPECT_EQ(button.normalPixmap().toImage().pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_FALSE(button.icon().isNull());

    int drawn = 0;
    // The hook paints over the whole button and counts its calls through a reference to the local
    // counter.
    button.buttonStyle()->registerDrawFunc(
        [&](const QStyleOptionToolButton* option, QPainter* painter, QWidget*) {
            ++drawn;
            painter->fillRect(option->rect, Qt::green);
            return true;
        });
    button.resize(20, 20);
    // Grabbing renders the button into a pixmap without showing it, which is what makes the hook
    // run.
    const QImage image = button.grab().toImage();
    // A lower bound, as the number of paints one grab causes is not part of what is tested.
    EXPECT_GE(drawn, 1);
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::green));
    QStyleOptionToolButton option;
    option.rect = QRect(0, 0, 20, 20);
    option.iconSize = QSize(8, 8);
    // The icon is centred in the option's rectangle: (20 - 8) / 2 = 6 on both axes.
    EXPECT_EQ(button.iconGeometry(option), QRect(6, 6, 8, 8));
    KivoThemer::instance()->removeIcon("test_icon");
}

TEST(ToolkitThemeTest, TextNoticeGoesAwayByItself) {
    // A short time keeps the wait below brief. The setting is static, so the end of the test sets
    // it again rather than leave 50 to later notices.
    KivoIndicatorWrapper::setTextHUDDuration(50);
    QWidget target;
    target.resize(200, 100);
    EXPECT_EQ(KivoIndicatorWrapper::showTextHUD(nullptr, "x", QPoint(), false), nullptr);
    // The notice deletes itself, so it is held by a guarded pointer that turns null at that
    // moment; a plain pointer would dangle.
    QPointer<QLabel> label =
        KivoIndicatorWrapper::showTextHUD(&target, "<b>done</b>", QPoint(0, 35), false);
    ASSERT_FALSE(label.isNull());
    EXPECT_EQ(label->text(), "<b>done</b>");
    // Plain text means that markup in a message is shown as typed and not interpreted.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    // The point is an offset from the target's centre: a height of 100 has its centre at 49, so
    // the label's is at 84.
    EXPECT_EQ(label->geometry().center().y(), target.rect().center().y() + 35);
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return label.isNull(); }));
    KivoIndicatorWrapper::setTextHUDDuration(-1);
}

TEST(ToolkitThemeTest, ProgressHudStaysUntilHiddenAndIsReplacedNotStacked) {
    QWidget target;
    target.resize(300, 200);
    EXPECT_EQ(KivoIndicatorWrapper::showProgressHUD(nullptr, "x", ""), nullptr);
    QPointer<QLabel> first = KivoIndicatorWrapper::showProgressHUD(&target, "Loading", "");
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->text(), "Loading");
    EXPECT_EQ(first->geometry().center(), target.rect().center());
    // A second call on the same target rewrites the existing label. The detail goes on a line of
    // its own, and an empty one, as in the first call, adds no line break.
    QLabel* second = KivoIndicatorWrapper::showProgressHUD(&target, "Saving", "2 of 3");
    EXPECT_EQ(second, first.data());
    EXPECT_EQ(second->text(), "Saving\n2 of 3");
    KivoIndicatorWrapper::hideHUD(&target);
    // Checked without running the event loop, so hiding must delete the label at once and not
    // later.
    EXPECT_TRUE(first.isNull());
    // Hiding where no notice is left, or on no target, must do nothing.
    KivoIndicatorWrapper::hideHUD(&target);
    KivoIndicatorWrapper::hideHUD(nullptr);
}

TEST(ToolkitThemeTest, WidgetHelpers) {
    QWidget parent;
    parent.resize(400, 300);
    auto* child = new KivoWidget(&parent);
    child->resize(100, 50);
    child->keepInBoundingCenter(true);
    parent.show();
    child->show();
    // With whole numbers the centre of 400 x 300 is (199, 149), which a 100 x 50 child has when it
    // stands at (150, 125).
    EXPECT_EQ(child->geometry().center(), parent.rect().center());
    child->setDeleteOnClose(true);
    EXPECT_TRUE(child->testAttribute(Qt::WA_DeleteOnClose));

    // The radius is held between 0 and 32, and the flag halves it: 100 becomes 32, -4 becomes 0,
    // and 16 with the flag becomes 8.
    EXPECT_EQ(KivoWindowShadowEffect::toLimitedBlurRadius(16, false), 16);
    EXPECT_EQ(KivoWindowShadowEffect::toLimitedBlurRadius(100, false), 32);
    EXPECT_EQ(KivoWindowShadowEffect::toLimitedBlurRadius(-4, false), 0);
    EXPECT_EQ(KivoWindowShadowEffect::toLimitedBlurRadius(16, true), 8);
    QWidget window;
    // The constructor installs the effect on the window, and a widget owns its graphics effect, so
    // nothing here deletes it.
    auto* shadow = new KivoWindowShadowEffect(&window, 16, false, false);
    EXPECT_EQ(window.graphicsEffect(), shadow);

    KivoSwipeGestureRecognizer recognizer;
    QGesture* gesture = recognizer.create(&window);
    // Without an event there is nothing to judge, and the recognizer must ignore the call instead
    // of reading through the null pointer.
    EXPECT_EQ(recognizer.recognize(gesture, &window, nullptr), QGestureRecognizer::Ignore);
}

}  // namespace
