// Qt input events as runtime input records (on a platform without the
// Control/Meta exchange) and the editing commands of key events.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "input/web_event_factory.h"

namespace {

struct KeyCase {
    const char* what;
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    int windowsCode;
    int modifierFlags;
    char16_t character;
    char16_t unmodified;
};

TEST(WebEventFactoryTest, KeyEventsMapByKeyCap) {
    const KeyCase cases[] = {
        {"shift 1", QEvent::KeyPress, Qt::Key_Exclam, Qt::ShiftModifier, "!", 49, 2, u'!', 0},
        {"main 5", QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5", 53, 0, u'5', 0},
        {"keypad 5", QEvent::KeyPress, Qt::Key_5, Qt::KeypadModifier, "5", 101, 512, u'5', 0},
        {"return", QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r", 13, 0, 13, 13},
        {"letter a", QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a", 65, 0, u'a', 0},
        {"f5", QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier, "", 116, 0, 0, 0},
        {"meta key", QEvent::KeyPress, Qt::Key_Meta, Qt::MetaModifier, "", 91, 128, 0, 0},
        {"control key", QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, "", 17, 4, 0, 0},
        {"brace", QEvent::KeyPress, Qt::Key_BraceLeft, Qt::ShiftModifier, "{", 219, 2, u'{', 0},
        {"unknown", QEvent::KeyPress, Qt::Key_Launch0, Qt::NoModifier, "", 0, 0, 0, 0},
        {"release", QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, "", 16, 2, 0, 0},
    };
    for (const KeyCase& c : cases) {
        QKeyEvent event(c.type, c.key, c.modifiers, QString::fromUtf8(c.text));
        const KivoQCefKeyEvent record = WebEventFactory::toWebKeyboardEvent(&event);
        EXPECT_EQ(record.type, c.type == QEvent::KeyPress ? KEYEVENT_RAWKEYDOWN : KEYEVENT_KEYUP)
            << c.what;
        EXPECT_EQ(record.windows_key_code, c.windowsCode) << c.what;
        EXPECT_EQ(record.modifiers, c.modifierFlags) << c.what;
        EXPECT_EQ(record.character, c.character) << c.what;
        EXPECT_EQ(record.unmodified_character, c.unmodified) << c.what;
        EXPECT_EQ(record.native_key_code, 0) << c.what;
    }
}

TEST(WebEventFactoryTest, MouseRecordsCarryPositionAndHeldButtons) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10.6, 20.4), Qt::LeftButton,
                      Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier);
    const KivoQCefMouseEvent p = WebEventFactory::toWebMouseEvent(&press);
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(p.y, 20);
    EXPECT_EQ(p.modifiers, 2u | 16u | 64u);

    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    EXPECT_EQ(WebEventFactory::toWebMouseEvent(&twice).modifiers, 0u);

    QWheelEvent wheel(QPointF(5.5, 6.4), QPointF(5.5, 6.4), QPoint(), QPoint(0, 120),
                      Qt::MiddleButton, Qt::AltModifier, Qt::NoScrollPhase, false);
    const KivoQCefMouseEvent w = WebEventFactory::toWebWheelEvent(&wheel);
    EXPECT_EQ(w.x, 6);
    EXPECT_EQ(w.y, 6);
    EXPECT_EQ(w.modifiers, 8u | 32u);
}

TEST(WebEventFactoryTest, EditCommandsFromStandardKeys) {
    std::string command = "unchanged";
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, "q");
    EXPECT_FALSE(WebEventFactory::getEditCommand(&plain, &command));
    EXPECT_EQ(command, "unchanged");

    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(WebEventFactory::getEditCommand(&copy, &command));
    EXPECT_EQ(command, "Copy");

    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(WebEventFactory::getEditCommand(&selectAll, &command));
    EXPECT_EQ(command, "SelectAll");

    for (Qt::KeyboardModifiers m :
         {Qt::KeyboardModifiers(Qt::MetaModifier), Qt::MetaModifier | Qt::ShiftModifier}) {
        QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, m);
        command.clear();
        ASSERT_TRUE(WebEventFactory::getEditCommand(&erase, &command));
        EXPECT_EQ(command, "DeleteToBeginningOfLine");
    }
}

}  // namespace
