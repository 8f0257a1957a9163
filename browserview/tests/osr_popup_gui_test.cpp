// A select list of a real page opened through the off-screen view: it comes
// as popup frames at the element, keys pick an option, new view pixels are
// followed by one repaint of the popup, and closing it repaints the view.
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QTest>
#include <vector>

#include "support/osr_fixture.h"

using namespace browserview_testing;
using kivo_testing::spinFor;
using kivo_testing::waitUntil;

namespace {

class OsrPopupTest : public OsrViewFixture {};

TEST_F(OsrPopupTest, SelectListOpensAsPopupFramesAndKeysPickTheNextOption) {
    makeView(QSize(640, 480));
    ASSERT_TRUE(load(QUrl("qrc:///select.html")));
    KivoQCefOsrHandler* handler = osrHandlerOf(view.get());
    KivoQCefBrowser* browser = browserOf(view.get());
    QWidget* surface = view->viewport();

    click(surface, QPoint(60, 112));  // the select element: (10, 100) to (160, 124)
    ASSERT_TRUE(waitUntil([&] { return !frames->popups.empty(); }, kPageTimeoutMs));
    const QRect target = frames->popups.back().rects.first();
    EXPECT_NEAR(target.left(), 10, 4);
    EXPECT_GE(target.top(), 110);
    EXPECT_LE(target.top(), 130);
    EXPECT_GE(target.width(), 140);
    EXPECT_EQ(target.size(), frames->popups.back().image.size());
    EXPECT_EQ(handler->popupRect().x, target.x());

    // Still popup, still page: then one view frame brings exactly one popup repaint.
    spinFor(500);
    const size_t popups = frames->popups.size();
    std::vector<uint32_t> white(640 * 480, 0xffffffff);
    handler->OnPaint(browser, KivoQCefRenderHandler::PET_VIEW, {KivoQCefRect(0, 0, 640, 480)},
                     white.data(), 640, 480);
    spinFor(500);
    EXPECT_EQ(frames->popups.size(), popups + 1);

    frames->clear();
    QTest::keyClick(surface, Qt::Key_Down);
    QTest::keyClick(surface, Qt::Key_Return);
    EXPECT_TRUE(waitForScript(view.get(), "document.getElementById('choice').value === 'two'"));
    // Closing the list repaints the whole view under it.
    EXPECT_TRUE(waitUntil([&] { return handler->popupRect().width == 0; }, 10000));
    EXPECT_TRUE(waitForFrame([](const Frame& f) { return f.whole(); }));
}

TEST_F(OsrPopupTest, DialogsThePageOpensStayOnScreen) {
    makeView(QSize(640, 480));
    ASSERT_TRUE(load(QUrl("qrc:///select.html")));
    click(view->viewport(), QPoint(330, 115));  // the colour field
    QColorDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* d = qobject_cast<QColorDialog*>(w); d && d->isVisible())
                    dialog = d;
            }
            return dialog != nullptr;
        },
        kPageTimeoutMs));
    EXPECT_FALSE(dialog->testAttribute(Qt::WA_DontShowOnScreen));
    EXPECT_EQ(osrHandlerOf(view.get())->popupRect().width, 0);
    dialog->reject();
}

}  // namespace
