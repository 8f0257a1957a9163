// The search bar (when it asks for a search and when it clears), the tip
// icon's tip window, and the window's show request.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

#include "platform/widget_toolkit/kivo_search_widget.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_tip_icon.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_window.h"

namespace {

// sendEvent delivers straight to the target before returning, so no focus or event loop is needed.
// It does not take ownership, which is why both events can live on the stack.
void press(QWidget* target, int key, const QString& text = QString()) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &up);
}

// Letters map to their key by distance from A: 'b' becomes Key_A + 1, which is Key_B. Everything
// else is sent as a space key, so this suits only texts of ASCII letters and spaces. The line edit
// inserts the event's text, not its key.
void type(QWidget* target, const QString& text) {
    for (const QChar c : text)
        press(target, c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : Qt::Key_Space, QString(c));
}

TEST(SearchWidgetTest, ReturnWithABlankFreeTextRequestsItAndEmptyingTheFieldClears) {
    KivoSearchWidget search(Theme::Icon::kMemberSearch, "member_search_close");
    search.setPlaceholderText("Search members");
    EXPECT_EQ(search.lineEdit()->placeholderText(), "Search members");
    EXPECT_EQ(search.clearButton()->objectName(), "member_search_close");
    EXPECT_FALSE(search.iconLabel()->pixmap(Qt::ReturnByValue).isNull());
    QSignalSpy requests(&search, &KivoSearchWidget::request);
    QSignalSpy clears(&search, &KivoSearchWidget::clear);
    QLineEdit* edit = search.lineEdit();

    struct Case {
        QString typed;
        QString requested;  // empty: no request
    };
    // Outer blanks are trimmed from the request while inner ones stay: " bo " asks for "bo", but
    // "ann lee" keeps its space.
    const Case cases[] = {{"", ""}, {"   ", ""}, {" bo ", "bo"}, {"ann lee", "ann lee"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Each case starts from an empty field. Emptying it by code must not count as clearing,
        // which the check after the loop confirms for all the cases together.
        search.setText(QString());
        requests.clear();
        type(edit, c.typed);
        // The button follows the raw text, not the trimmed one: three blanks show it although they
        // request nothing. isHidden() is asked because the search bar itself is never shown, so
        // isVisible() would be false in either case.
        EXPECT_EQ(search.clearButton()->isHidden(), c.typed.isEmpty());
        press(edit, Qt::Key_Return);
        // Stops the test on a wrong count, since the next check reads the first recorded signal.
        ASSERT_EQ(requests.count(), c.requested.isEmpty() ? 0 : 1);
        if (!c.requested.isEmpty()) {
            EXPECT_EQ(requests.at(0).at(0).toString(), c.requested);
        }
    }
    EXPECT_EQ(clears.count(), 0) << "texts set by code signal nothing";

    // The clear button empties the field once; erasing the last letter too.
    search.clearButton()->click();
    EXPECT_EQ(clears.count(), 1);
    EXPECT_TRUE(search.text().isEmpty());
    EXPECT_TRUE(search.clearButton()->isHidden());
    // Clearing a field that is already empty emits nothing more.
    search.clearSearch();
    EXPECT_EQ(clears.count(), 1);
    type(edit, "ab");
    press(edit, Qt::Key_Backspace);
    // One letter is still left, so only the next Backspace empties the field and signals.
    EXPECT_EQ(clears.count(), 1);
    press(edit, Qt::Key_Backspace);
    EXPECT_EQ(clears.count(), 2);
    EXPECT_TRUE(search.clearButton()->isHidden());
    requests.clear();
    press(edit, Qt::Key_Enter);
    EXPECT_EQ(requests.count(), 0);
}

TEST(TipIconTest, HoveringShowsThePlainTipOnItsAlignedSideAndLeavingHidesIt) {
    QWidget window;
    // Lets the window count as shown, with visible children, without appearing on the screen.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.setGeometry(300, 300, 200, 200);
    struct Case {
        Qt::Alignment alignment;
        // Where the tip lies relative to the icon.
        bool below;
        bool above;
        bool right;
        bool left;
    };
    const Case cases[] = {{Qt::AlignBottom, true, false, false, false},
                          {Qt::AlignTop, false, true, false, false},
                          {Qt::AlignRight, false, false, true, false},
                          {Qt::AlignLeft, false, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        // The text carries markup on purpose: the tip has to show the tags as written instead of
        // making the word bold.
        KivoTipIcon icon("<b>Locked</b> rooms admit nobody new", c.alignment, &window);
        icon.setIconName(Theme::Icon::kTipInfoCircle);
        icon.setTipTextWidth(120);
        icon.setFixedSize(16, 16);
        icon.move(90, 90);
        window.show();
        // From the second round on the window is already visible, and a child added to a visible
        // parent stays hidden until it is shown itself.
        icon.show();
        EXPECT_FALSE(icon.pixmap(Qt::ReturnByValue).isNull());
        // The tip is made on the first hover, not with the icon.
        EXPECT_EQ(icon.tipView(), nullptr);

        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(&icon, &enter);
        QLabel* tip = icon.tipView();
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(tip->isVisible());
        EXPECT_EQ(tip->text(), "<b>Locked</b> rooms admit nobody new");
        EXPECT_EQ(tip->textFormat(), Qt::PlainText);
        EXPECT_EQ(tip->width(), 120);
        EXPECT_GE(tip->height(), 2 * QFontMetrics(tip->font()).height()) << "wrapped to the tip width";
        // Tip geometry is in screen coordinates, so the icon's corner has to be mapped before the
        // two are compared.
        const QRect at(icon.mapToGlobal(QPoint()), icon.size());
        EXPECT_EQ(tip->geometry().top() > at.bottom(), c.below);
        EXPECT_EQ(tip->geometry().bottom() < at.top(), c.above);
        // QRect::right() is the last column inside: a 16 wide icon from x = 390 has right() 405.
        // The tip must then start at 407 or later, leaving at least one column free.
        EXPECT_EQ(tip->geometry().left() > at.right() + 1, c.right);
        EXPECT_EQ(tip->geometry().right() < at.left() - 1, c.left);
        if (c.below || c.above) {
            // One pixel of slack covers the integer rounding of the two centres.
            EXPECT_LE(qAbs(tip->geometry().center().x() - at.center().x()), 1) << "centred on the icon";
        }

        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&icon, &leave);
        EXPECT_FALSE(tip->isVisible());
        // A tip never outlives its icon's showing.
        QCoreApplication::sendEvent(&icon, &enter);
        // The pointer from the first hover is used again, so the label has to be kept and reused
        // between hovers, not made anew.
        EXPECT_TRUE(tip->isVisible());
        icon.hide();
        EXPECT_FALSE(tip->isVisible());
    }
    // Without a text there is nothing to show.
    KivoTipIcon empty(QString(), Qt::AlignBottom, &window);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&empty, &enter);
    EXPECT_EQ(empty.tipView(), nullptr);
}

TEST(KivoWindowTest, EveryShowOfAHiddenWindowIsAShowRequest) {
    KivoWindow window("request_window");
    window.setAttribute(Qt::WA_DontShowOnScreen);
    QSignalSpy requests(&window, &KivoWindow::showRequest);
    window.show();
    EXPECT_EQ(requests.count(), 1);
    // Showing a visible window changes nothing, so only a hide in between makes the next show
    // count.
    window.show();
    EXPECT_EQ(requests.count(), 1);
    window.hide();
    EXPECT_EQ(requests.count(), 1);
    window.show();
    EXPECT_EQ(requests.count(), 2);
}

}  // namespace
