// Menus and dialogs that ask for a translucent background, drawn on a real X
// server (scripts/xvfb-test gives the program a display of its own, with no
// window manager): once with no compositing manager, once with xcompmgr.
// Without one a rounded menu or dialog is cut to its corners.
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "platform/screen_capture/src/x11_image_reader.h"
#include "platform/widget_toolkit/kivo_menu.h"
#include "platform/widget_toolkit/kivo_tip_dialog.h"
#include "platform/widget_toolkit/kivo_translucency.h"
#include "testing/compositing_manager.h"
#include "testing/qt_wait.h"
#include "testing/screen_colours.h"

namespace {

using kivo_testing::waitUntil;

// What the screen shows in `area`: its most common colour and how far the
// farthest pixel is from it in lightness.
kivo_testing::Colours look(const QRect& area) {
    return kivo_testing::colours(kivo_testing::grabScreen(area), QRect(QPoint(0, 0), area.size()));
}

// The black of a clear pixel that nothing blended; the darkest panel of the
// theme (the room's menus) is well above it.
bool clearBlack(QRgb colour) {
    return qGray(colour) < 30;
}

// Items are drawn when their text stands out from the window's own
// background, which is never the black of an unblended window.
bool itemsDrawn(const QRect& area) {
    const kivo_testing::Colours picture = look(area);
    return !clearBlack(picture.dominant) && picture.contrast > 100;
}

// The screen as the X server holds it, through a connection of the test's
// own. A picture put together from each window's own contents (xwd -root)
// shows a shaped window's cut corners black where the screen shows what is
// beneath.
class XScreen {
  public:
    XScreen() : m_connection(xcb_connect(nullptr, nullptr)), m_reader(m_connection, false) {}
    ~XScreen() { xcb_disconnect(m_connection); }
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    // Paints the desktop (the root window's background) in `colour`.
    void paintDesktop(QRgb colour) {
        const uint32_t pixel = colour & 0xffffffu;
        xcb_change_window_attributes(m_connection, root(), XCB_CW_BACK_PIXEL, &pixel);
        xcb_clear_area(m_connection, 0, root(), 0, 0, 0, 0);
        std::free(
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    // Black where the server gives nothing.
    QRgb pixel(const QPoint& at) {
        const uint8_t* bytes = m_reader.Read(root(), at.x(), at.y(), 1, 1);
        return bytes != nullptr ? qRgb(bytes[2], bytes[1], bytes[0]) : qRgb(0, 0, 0);
    }

    // The depth of the window's native visual: 32 with an alpha channel.
    int depthOf(WId window) {
        xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(
            m_connection, xcb_get_geometry(m_connection, static_cast<xcb_window_t>(window)),
            nullptr);
        const int depth = geometry != nullptr ? geometry->depth : 0;
        std::free(geometry);
        return depth;
    }

  private:
    xcb_window_t root() const {
        return xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }

    xcb_connection_t* m_connection;
    kivo::capture::X11ImageReader m_reader;
};

// A desktop colour no window of the theme is drawn in.
constexpr QRgb kDesktop = 0xff3a6ea5u;

// The window's four corner pixels, each with one well inside its rounding.
struct Corner {
    QPoint at;
    QPoint inside;
};

QList<Corner> cornersOf(const QRect& window) {
    constexpr int kInside = 12;
    return {{window.topLeft(), window.topLeft() + QPoint(kInside, kInside)},
            {window.topRight(), window.topRight() + QPoint(-kInside, kInside)},
            {window.bottomLeft(), window.bottomLeft() + QPoint(kInside, -kInside)},
            {window.bottomRight(), window.bottomRight() + QPoint(-kInside, -kInside)}};
}

// Where the window is cut to its rounded corners, the X server shows the
// desktop at each corner and the window just inside it.
bool cutToItsCorners(XScreen& screen, const QRect& window) {
    for (const Corner& corner : cornersOf(window)) {
        if (screen.pixel(corner.at) != kDesktop || screen.pixel(corner.inside) == kDesktop)
            return false;
    }
    return true;
}

// One kind of window that asks for translucency, shown over the empty root.
struct Shown {
    std::unique_ptr<QWidget> window;
};

Shown showMenu() {
    auto* menu = new KivoMenu;
    for (const char* text : {"Camera", "Microphone", "Settings"})
        menu->addAction(QString::fromLatin1(text));
    menu->popup(QPoint(100, 100));
    return Shown{std::unique_ptr<QWidget>(menu)};
}

// A drop-down of the tool bar: a menu holding a widget of its own.
Shown showDropDown() {
    auto* menu = new KivoMenu;
    auto* content = new QWidget;
    content->setFixedSize(220, 90);
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(new QLabel(QStringLiteral("Microphone"), content));
    layout->addWidget(new QPushButton(QStringLiteral("Settings"), content));
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(content);
    menu->addAction(action);
    menu->popup(QPoint(100, 100));
    return Shown{std::unique_ptr<QWidget>(menu)};
}

// A confirmation with rounded corners that sets the attribute itself, as
// windows of the room do; the application-wide fallback looks after it.
Shown showDialog() {
    kivo_translucency::installFallback();
    auto* dialog = new QDialog(nullptr, Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_TranslucentBackground);
    auto* panel = new QWidget(dialog);
    panel->setObjectName(QStringLiteral("confirm_panel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    dialog->setStyleSheet(QStringLiteral("#confirm_panel { background: #ffffff; border-radius: 8px; }"
                                         "QLabel { color: #1f2329; font-size: 16px; }"));
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(new QLabel(QStringLiteral("End the class for everyone?"), panel));
    layout->addWidget(new QPushButton(QStringLiteral("End"), panel));
    auto* frame = new QVBoxLayout(dialog);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(panel);
    dialog->setFixedSize(300, 120);
    dialog->move(100, 100);
    dialog->show();
    return Shown{std::unique_ptr<QWidget>(dialog)};
}

// A question of the room: the toolkit's rounded dialog.
Shown showTipDialog() {
    auto* dialog = new KivoTipDialog(QStringLiteral("dialog_room"));
    dialog->setHeadText(QStringLiteral("Stop recording"));
    dialog->setText(QStringLiteral("Stop recording now?"));
    dialog->setButtonList({QStringLiteral("Cancel"), QStringLiteral("Stop")});
    dialog->init({});
    dialog->show();
    return Shown{std::unique_ptr<QWidget>(dialog)};
}

struct Kind {
    const char* name;
    std::function<Shown()> show;
    bool shaped;  // cut to its rounded corners where it is not blended
};

const Kind kKinds[] = {{"menu", showMenu, true},
                       {"drop-down", showDropDown, true},
                       {"dialog", showDialog, false},
                       {"tip dialog", showTipDialog, true}};

class TranslucentPopupsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server";
        m_screen = std::make_unique<XScreen>();
        m_screen->paintDesktop(kDesktop);
    }

    // Shows each kind and expects its items on the screen; with a
    // compositing manager its window stays translucent, without one opaque.
    void expectEveryKindDrawn(bool blended) {
        for (const Kind& kind : kKinds) {
            Shown shown = kind.show();
            QWidget* window = shown.window.get();
            ASSERT_TRUE(waitUntil([window] { return window->isVisible(); }, 10000)) << kind.name;
            const QRect area = window->geometry().adjusted(8, 8, -8, -8);
            EXPECT_TRUE(waitUntil([area] { return itemsDrawn(area); }, 10000))
                << kind.name << (blended ? " with" : " without") << " a compositing manager: "
                << std::hex << look(area).dominant << " contrast " << std::dec
                << look(area).contrast;
            // The rounded corners: the screen beneath, blended through the
            // window's alpha channel, where it is blended; where it is not,
            // the desktop round a rounded window cut to its corners, and
            // never the black of a clear pixel.
            const QRgb corner = look(QRect(window->geometry().topLeft(), QSize(2, 2))).dominant;
            const bool cut = !window->mask().isEmpty() && !window->mask().contains(QPoint(0, 0));
            EXPECT_EQ(cut, !blended && kind.shaped) << kind.name;
            if (blended) {
                EXPECT_NE(corner, look(area).dominant) << kind.name;
                EXPECT_EQ(m_screen->depthOf(window->winId()), 32) << kind.name;
            } else if (cut) {
                EXPECT_TRUE(
                    waitUntil([&] { return cutToItsCorners(*m_screen, window->geometry()); },
                              kivo_testing::kPhaseDeadlineMs))
                    << kind.name;
            } else {
                EXPECT_FALSE(clearBlack(corner)) << kind.name << " " << std::hex << corner;
            }
            EXPECT_EQ(window->testAttribute(Qt::WA_TranslucentBackground), blended) << kind.name;
            EXPECT_TRUE(kivo_translucency::asksTranslucentBackground(window)) << kind.name;
            window->hide();
        }
    }

    std::unique_ptr<XScreen> m_screen;
};

TEST_F(TranslucentPopupsTest, ItemsShowWithAndWithoutACompositingManager) {
    if (!kivo_testing::CompositingManager::installed())
        GTEST_SKIP() << "xcompmgr is not installed (scripts/deps)";
    kivo_testing::CompositingManager compositor;
    ASSERT_TRUE(compositor.stop()) << "a compositing manager runs on the test's display";
    expectEveryKindDrawn(false);
    ASSERT_TRUE(compositor.start());
    expectEveryKindDrawn(true);
    // A window made while none ran turns translucent once one does, and back.
    Shown shown = showMenu();
    ASSERT_TRUE(waitUntil([&] { return shown.window->isVisible(); }, 10000));
    EXPECT_TRUE(shown.window->testAttribute(Qt::WA_TranslucentBackground));
    shown.window->hide();
    ASSERT_TRUE(compositor.stop());
    shown.window->show();
    EXPECT_FALSE(shown.window->testAttribute(Qt::WA_TranslucentBackground));
    const QRect area = shown.window->geometry().adjusted(8, 8, -8, -8);
    EXPECT_TRUE(waitUntil([area] { return itemsDrawn(area); }, 10000));
    EXPECT_TRUE(waitUntil([&] { return cutToItsCorners(*m_screen, shown.window->geometry()); },
                          kivo_testing::kPhaseDeadlineMs));
}

TEST(TranslucencyTest, OffTheXServerTranslucencyIsHonoured) {
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        GTEST_SKIP() << "for the other platforms";
    QWidget window;
    kivo_translucency::requestTranslucentBackground(&window);
    window.show();
    EXPECT_TRUE(kivo_translucency::compositingActive(&window));
    EXPECT_TRUE(window.testAttribute(Qt::WA_TranslucentBackground));
}

}  // namespace
