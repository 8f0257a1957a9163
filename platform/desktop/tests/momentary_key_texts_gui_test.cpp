// Keys typed the way input tools type what the keyboard lacks, on a real X
// server: a spare key code bound to a character for one press through
// XTEST, then put back or bound to the next, all while the main thread is
// busy (the test itself holds it). Each press reaches the focused input
// with the character it had when it was made; ordinary keys are left as
// the toolkit reads them. The tool presses a bound key only once the
// client's watcher has read the binding: a reading that comes after the
// binding is gone is a race no client can win, whatever the load.
#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QString>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "platform/desktop/key_map_watcher.h"
#include "platform/desktop/momentary_key_texts.h"
#include "testing/qt_wait.h"

namespace {

constexpr int kDeadlineMs = 20000;
// How long a binding stays after its press: a few milliseconds, as an input
// tool keeps it (xdotool typing at a brisk pace holds it 15 ms).
constexpr auto kBindingHeld = std::chrono::milliseconds(10);

// The client's watcher, which the tool paces its typing by.
KeyMapWatcher* clientWatcher = nullptr;

// An input tool's own X connection.
class InputTool {
  public:
    InputTool() : m_connection(xcb_connect(nullptr, nullptr)) {
        m_symbols = xcb_key_symbols_alloc(m_connection);
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        auto* reply = xcb_get_keyboard_mapping_reply(
            m_connection,
            xcb_get_keyboard_mapping(m_connection, setup->min_keycode,
                                     setup->max_keycode - setup->min_keycode + 1),
            nullptr);
        const int perKey = reply->keysyms_per_keycode;
        m_perKey = static_cast<uint8_t>(perKey);
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply);
        // The highest code bound to nothing, as input tools pick theirs.
        for (int code = setup->max_keycode; code >= setup->min_keycode && m_spare == 0; --code) {
            bool empty = true;
            for (int level = 0; level < perKey; ++level)
                empty = empty && symbols[(code - setup->min_keycode) * perKey + level] == 0;
            if (empty)
                m_spare = static_cast<xcb_keycode_t>(code);
        }
        std::free(reply);
    }
    ~InputTool() {
        bind(0);
        xcb_key_symbols_free(m_symbols);
        xcb_disconnect(m_connection);
    }

    bool usable() const { return m_spare != 0; }

    // `text` on the spare code, one binding a character; `putBack` unbinds
    // it after each press, else the next binding replaces it.
    void typeBound(const QString& text, bool putBack) {
        for (const uint ch : text.toUcs4()) {
            bind(ch < 0x100 ? ch : 0x01000000 + ch);
            press(m_spare);
            // As long as input tools keep a binding.
            std::this_thread::sleep_for(kBindingHeld);
            if (putBack)
                bind(0);
        }
    }

    // `text` on the keys the keyboard has (lower-case Latin letters).
    void typeOnKeyboard(const QString& text) {
        for (const QChar ch : text)
            press(keycodeOf(ch.unicode()));
    }

    // The spare code bound to `plain` and `shifted`, pressed without and
    // with Shift held, then put back.
    void typeBothLevels(xcb_keysym_t plain, xcb_keysym_t shifted) {
        bind(plain, shifted);
        press(m_spare);
        const xcb_keycode_t shift = keycodeOf(0xffe1);  // Shift_L
        fake(XCB_KEY_PRESS, shift);
        press(m_spare);
        fake(XCB_KEY_RELEASE, shift);
        std::this_thread::sleep_for(kBindingHeld);
        bind(0);
    }

  private:
    void bind(xcb_keysym_t symbol, xcb_keysym_t shifted = 0) {
        std::vector<xcb_keysym_t> symbols(m_perKey, 0);
        symbols[0] = symbol;
        if (m_perKey > 1)
            symbols[1] = shifted;
        xcb_change_keyboard_mapping(m_connection, 1, m_spare, m_perKey, symbols.data());
        sync();
        if (clientWatcher != nullptr)
            awaitReading(symbols[0], m_perKey > 1 ? symbols[1] : 0);
    }
    // The main thread stays busy: no events handled while waiting. A second
    // symbol left empty may come back filled (a letter's upper case).
    void awaitReading(xcb_keysym_t symbol, xcb_keysym_t shifted) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
        uint32_t read[2] = {0, 0};
        for (clientWatcher->lastRead(m_spare, read);
             read[0] != symbol || (shifted != 0 && read[1] != shifted);
             clientWatcher->lastRead(m_spare, read)) {
            if (std::chrono::steady_clock::now() >= deadline) {
                ADD_FAILURE() << "the client never read the binding of " << symbol;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    xcb_keycode_t keycodeOf(xcb_keysym_t symbol) {
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(m_symbols, symbol);
        const xcb_keycode_t code = codes != nullptr ? codes[0] : 0;
        std::free(codes);
        return code;
    }
    void fake(uint8_t type, xcb_keycode_t code) {
        xcb_test_fake_input(m_connection, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        sync();
    }
    void press(xcb_keycode_t code) {
        fake(XCB_KEY_PRESS, code);
        fake(XCB_KEY_RELEASE, code);
    }
    void sync() {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection),
                                            nullptr));
    }

    xcb_connection_t* m_connection;
    xcb_key_symbols_t* m_symbols = nullptr;
    xcb_keycode_t m_spare = 0;
    uint8_t m_perKey = 1;
};

struct Typing {
    const char* name;
    const char* bound;     // typed on the spare code
    bool putBack;          // unbound after each press
    const char* keyboard;  // then typed on the keyboard's own keys
};

void PrintTo(const Typing& typing, std::ostream* out) {
    *out << typing.name;
}

// A focused input of a window of its own, and an input tool.
class KeyTextsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QLatin1String("xcb")) << "needs an X display";
        if (clientWatcher == nullptr) {
            auto watcher = std::make_unique<KeyMapWatcher>();
            clientWatcher = watcher.get();
            MomentaryKeyTexts::installForApplication(std::move(watcher));
        }
        input.show();
        input.activateWindow();
        input.setFocus();
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return input.hasFocus() && input.isActiveWindow(); }, kDeadlineMs));
        ASSERT_TRUE(tool.usable()) << "no spare key code";
    }

    QLineEdit input;
    InputTool tool;
};

class MomentaryKeyTextsTest : public KeyTextsTest, public ::testing::WithParamInterface<Typing> {};

TEST_P(MomentaryKeyTextsTest, EachPressKeepsTheCharacterItHadWhenItWasMade) {
    // The main thread handles nothing while the tool types.
    const Typing typing = GetParam();
    const QString bound = QString::fromUtf8(typing.bound);
    const QString expected = bound + QString::fromUtf8(typing.keyboard);
    tool.typeBound(bound, typing.putBack);
    tool.typeOnKeyboard(QString::fromUtf8(typing.keyboard));

    EXPECT_TRUE(kivo_testing::waitUntil([&] { return input.text().size() >= expected.size(); },
                                        kDeadlineMs));
    EXPECT_EQ(input.text().toStdString(), expected.toStdString());
}

// A character typed with Shift on a key bound for the moment takes the
// key's shifted symbol, as the toolkit reads an ordinary key.
TEST_F(KeyTextsTest, AShiftedPressTakesTheKeysSecondSymbol) {
    tool.typeBothLevels(0xe4, 0xc4);  // adiaeresis, Adiaeresis
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return input.text().size() >= 2; }, kDeadlineMs));
    EXPECT_EQ(input.text().toStdString(), "\u00e4\u00c4");
}

INSTANTIATE_TEST_SUITE_P(
    Ways,
    MomentaryKeyTextsTest,
    ::testing::Values(Typing{"chinese_put_back", "大家好，同学们", true, ""},
                      Typing{"kana_rebound", "ひらがなとカタカナ", false, ""},
                      Typing{"mixed_then_latin", "老师好é", true, "from"}),
    [](const ::testing::TestParamInfo<Typing>& info) { return std::string(info.param.name); });

}  // namespace
