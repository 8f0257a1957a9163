// The editable tool button on real widgets offscreen: the field it turns
// into, and how an entry ends (Return, leaving the field, Escape) with or
// without the validator's consent.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>

#include "platform/widget_toolkit/kivo_editable_tool_button.h"

namespace {

enum class End { kReturn, kFocusOut, kEscape };

void finish(QLineEdit* edit, End end) {
    if (end == End::kReturn) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &press);
    } else if (end == End::kFocusOut) {
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(edit, &out);
    } else {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(edit, &press);
    }
}

TEST(EditableToolButtonTest, AClickOpensTheFieldOverTheButtonWithItsTextSelected) {
    KivoEditableToolButton button("page");
    QAction action(QStringLiteral("3"));
    button.attachAction(&action);
    button.resize(60, 24);
    button.show();
    QApplication::setActiveWindow(&button);
    EXPECT_FALSE(button.isEditing());
    EXPECT_FALSE(button.lineEdit()->isVisible());

    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&button, &release);
    ASSERT_TRUE(button.isEditing());
    EXPECT_TRUE(button.lineEdit()->hasFocus()) << "typing goes straight into the field";
    EXPECT_EQ(button.lineEdit()->geometry(), button.rect());
    EXPECT_EQ(button.lineEdit()->text(), "3");
    EXPECT_EQ(button.lineEdit()->selectedText(), "3");
}

TEST(EditableToolButtonTest, AnEntryTheValidatorAcceptsBecomesTheActionsText) {
    struct Case {
        const char* typed;
        End end;
        bool committed;
        bool stillEditing;
    };
    const Case cases[] = {
        {"12", End::kReturn, true, false},
        {"12", End::kFocusOut, true, false},
        {"12", End::kEscape, false, false},
        {"120", End::kReturn, false, true},  // above the range: the field stays for a fix
        {"120", End::kFocusOut, false, false},
        {"", End::kFocusOut, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.typed << "\" end " << int(c.end));
        KivoEditableToolButton button("page");
        button.setValidator(new QIntValidator(1, 99));
        QAction action(QStringLiteral("3"));
        button.attachAction(&action);
        QSignalSpy triggered(&action, &QAction::triggered);
        QSignalSpy committed(&button, &KivoEditableToolButton::entryCommitted);
        button.resize(60, 24);
        button.show();
        button.startEditing();
        button.lineEdit()->setText(QString::fromLatin1(c.typed));
        finish(button.lineEdit(), c.end);
        EXPECT_EQ(button.isEditing(), c.stillEditing);
        EXPECT_EQ(action.text(), c.committed ? QStringLiteral("12") : QStringLiteral("3"));
        EXPECT_EQ(triggered.count(), c.committed ? 1 : 0);
        EXPECT_EQ(committed.count(), c.committed ? 1 : 0);
    }

    // Escape ends the entry only: the dialog around the button stays.
    QDialog dialog;
    KivoEditableToolButton inDialog("page", &dialog);
    dialog.show();
    inDialog.startEditing();
    finish(inDialog.lineEdit(), End::kEscape);
    EXPECT_FALSE(inDialog.isEditing());
    EXPECT_TRUE(dialog.isVisible());

    // Without an action the entry becomes the button's own text.
    KivoEditableToolButton bare("bare");
    bare.show();
    bare.startEditing();
    bare.lineEdit()->setText(QStringLiteral("7"));
    finish(bare.lineEdit(), End::kReturn);
    EXPECT_EQ(bare.text(), "7");
}

}  // namespace
