// A style given to a widget goes with the widget; an unknown name changes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QStyle>

#include "platform/widget_toolkit/kivo_owned_style.h"

namespace {

// Gives a style to a combo box and follows it with a QPointer, which turns null once the style is
// destroyed with its parent.
TEST(OwnedStyleTest, TheWidgetOwnsItsStyleAndAnUnknownNameKeepsTheApplicationsStyle) {
    QPointer<QStyle> given;
    {
        // The inner scope destroys the combo box before the pointer is checked.
        QComboBox combo;
        kivo_owned_style::give(&combo, QStringLiteral("Windows"));
        given = combo.style();
        ASSERT_FALSE(given.isNull());
        EXPECT_NE(given.data(), QApplication::style());
        EXPECT_EQ(given->objectName().toLower(), QStringLiteral("windows"));
        EXPECT_EQ(given->parent(), &combo);
    }
    EXPECT_TRUE(given.isNull()) << "the style outlived its widget";

    QComboBox plain;
    kivo_owned_style::give(&plain, QStringLiteral("no such style"));
    EXPECT_EQ(plain.style(), QApplication::style());
    // A null widget is accepted; returning without a crash is the whole check.
    kivo_owned_style::give(nullptr, QStringLiteral("Windows"));
}

}  // namespace
