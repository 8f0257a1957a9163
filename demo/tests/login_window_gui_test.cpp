/*
 * Drives a real login dialog through its widgets and checks both what it reports and how it looks
 * on screen. Each test gets a dialog of its own, while the settings reached through
 * KivoSettings::instance() are shared, so tests that depend on the link environment set it first.
 * The later tests judge by pixels: they grab a widget into an image, look for dark marks or
 * compare whole pictures, and convert places to screen coordinates where two windows are involved.
 * Popups, focus and window activation arrive through the event loop, so those tests wait for the
 * state before they grab or measure.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "platform/widget_toolkit/kivo_name_fit.h"
#include "resources/demo_resources.h"
#include "sorvelbase/tests/support/kept_shots.h"
#include "settings/kivo_settings.h"
#include "fixtures/join_window_suite.h"
#include "testing/qt_wait.h"
#include "widgets/kivo_tip_item.h"
#include "windows/kivo_login_dialog.h"
#include "wordings/kivo_wordings.h"

namespace {

class LoginDialogTest : public ::testing::Test {
  protected:
    // Runs once, before the first dialog of the suite is constructed; the dialog member is built
    // anew for each test after it.
    static void SetUpTestSuite() { demo_test::prepareJoinWindowSuite(); }

    // Keeps the list's own order, so comparing the result checks the order of the roles as well as
    // their names.
    QStringList roles() const {
        QStringList list;
        for (int i = 0; i < dialog.roleList()->count(); ++i)
            list << dialog.roleList()->itemText(i);
        return list;
    }

    KivoLoginDialog dialog;
};

TEST_F(LoginDialogTest, TheRoomIdTakesUpTo20DigitsOnly) {
    const QValidator* validator = dialog.roomIdEdit()->validator();
    ASSERT_NE(validator, nullptr);
    struct Case {
        QString text;
        bool accepted;
    };
    // Twenty digits are the longest text accepted and 21 are refused. The empty text must be
    // refused too: a validator that calls it Intermediate passes, since just Acceptable counts as
    // accepted here.
    for (const Case& c : {Case{"12345678901234567890", true}, Case{"123456789012345678901", false},
                          Case{"12a", false}, Case{"", false}, Case{" 1", false}}) {
        // validate() takes the text and the position by non-const reference and may change them,
        // so it gets a copy and the case stays as written for the failure message.
        QString text = c.text;
        int position = 0;
        EXPECT_EQ(validator->validate(text, position) == QValidator::Acceptable, c.accepted)
            << c.text.toStdString();
    }
}

TEST_F(LoginDialogTest, TheQuickJoinRecordCarriesTrimmedTextsRoomTypeAndRole) {
    // The lambda runs directly within the signal, so a record is in the list by the time click()
    // returns.
    QList<KivoLoginDialog::SvQuickJoinRoomInfo> records;
    QObject::connect(&dialog, &KivoLoginDialog::quickJoinMeeting,
                     [&](const KivoLoginDialog::SvQuickJoinRoomInfo& info) { records << info; });
    // The button needs both a room id and a name, and a name of spaces counts as none: with "123"
    // and three spaces it stays disabled, with "  Ann  " it is enabled.
    EXPECT_FALSE(dialog.quickJoinButton()->isEnabled());
    dialog.roomIdEdit()->setText("123");
    dialog.nicknameEdit()->setText("   ");
    EXPECT_FALSE(dialog.quickJoinButton()->isEnabled());
    dialog.nicknameEdit()->setText("  Ann  ");
    ASSERT_TRUE(dialog.quickJoinButton()->isEnabled());

    // Row 0 of the room types offers three roles and row 1 drops the first of them, so the same
    // role stands at a different row in each list.
    EXPECT_EQ(roles(), (QStringList{"助教", "学生", "老师"}));
    dialog.roomTypeList()->setCurrentIndex(1);
    EXPECT_EQ(roles(), (QStringList{"学生", "老师"}));
    EXPECT_EQ(dialog.roleList()->currentIndex(), 0);
    dialog.quickJoinButton()->click();
    // Back to the small class, the student picked is still offered: kept.
    dialog.roomTypeList()->setCurrentIndex(0);
    EXPECT_EQ(dialog.roleList()->currentText(), "学生");
    // Row 2 exists just in the three-role list, so this pick also relies on the switch back to
    // room type row 0.
    dialog.roleList()->setCurrentIndex(2);
    dialog.quickJoinButton()->click();

    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].roomId, "123");
    EXPECT_EQ(records[0].userName, "Ann");
    // The record carries codes, not list rows: room type row 1 with role row 0 gives 5 and 2, and
    // room type row 0 with role row 2 gives 1 and 1.
    EXPECT_EQ(records[0].roomType, 5);
    EXPECT_EQ(records[0].role, 2);
    EXPECT_EQ(records[1].roomType, 1);
    EXPECT_EQ(records[1].role, 1);
}

TEST_F(LoginDialogTest, TheEnvironmentPickerShowsAndStoresTheChoice) {
    // The setting outlives a single dialog, so the test starts from a known value; the button's
    // text must follow it.
    KivoSettings::instance()->setLinkEnvType(KivoSettings::kLinkDomestic);
    EXPECT_EQ(dialog.linkEnvButton()->text(), "国内环境");
    dialog.show();
    dialog.linkEnvButton()->click();
    ASSERT_NE(dialog.linkEnvPage(), nullptr);
    EXPECT_EQ(dialog.linkEnvPage()->size(), QSize(152, 166));
    QListView* list = dialog.linkEnvList();
    EXPECT_EQ(list->currentIndex().row(), 0);
    // Emitting the view's own signal stands for a click on row 1 without needing the row's place
    // on screen.
    emit list->clicked(list->model()->index(1, 0));
    EXPECT_EQ(dialog.linkEnvButton()->text(), "海外环境");
    // Read through a separate QSettings object, so the choice is shown to have reached the store
    // and not just the button's text.
    EXPECT_EQ(QSettings("Kivo", "HallaDemo").value("HallaDemoLinkEnvType").toInt(), 1);
    emit list->clicked(QModelIndex());  // outside any row: nothing
    EXPECT_EQ(KivoSettings::instance()->linkEnvType(), KivoSettings::kLinkOverseas);
    // Changed through the settings rather than the picker: the button has to follow that way as
    // well. It also leaves the domestic environment set for whatever runs next.
    KivoSettings::instance()->setLinkEnvType(KivoSettings::kLinkDomestic);
    EXPECT_EQ(dialog.linkEnvButton()->text(), "国内环境");
}

// The class's end is told over this window, as the pre-meeting manager
// tells it (16 px down): the notice keeps off the environment picker in the
// top bar, the 「加入课堂」 heading, the fields and the buttons.
TEST_F(LoginDialogTest, TheClassEndedNoticeLeavesTheEnvironmentLabelClear) {
    KivoSettings::instance()->setLinkEnvType(KivoSettings::kLinkDomestic);
    dialog.resize(960, 640);
    dialog.show();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return dialog.linkEnvButton()->isVisible(); }));
    KivoTipItem::showTopTip(&dialog, kivo_halla_demo::KivoWordings::m_room_ended, 60000, 16);
    auto* notice = dialog.findChild<KivoTipItem*>(QStringLiteral("SvTipItem"));
    ASSERT_NE(notice, nullptr);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return notice->isVisible(); }));
    EXPECT_EQ(notice->tip(), "课程已结束");
    QPushButton* label = dialog.linkEnvButton();
    EXPECT_EQ(label->text(), "国内环境");
    // The notice is a window, so its geometry is in screen coordinates; the button's place is
    // mapped to the screen before the two are compared.
    const QRect labelRect(label->mapToGlobal(QPoint(0, 0)), label->size());
    EXPECT_FALSE(notice->geometry().intersects(labelRect))
        << "notice y " << notice->geometry().top() << ".." << notice->geometry().bottom()
        << ", label y " << labelRect.top() << ".." << labelRect.bottom();
    // A notice lying outside the dialog would overlap nothing and pass the other checks, so it
    // must also lie wholly within it.
    EXPECT_TRUE(dialog.geometry().contains(notice->geometry()));
    // Nor does it cover the heading, a field or a button.
    for (QWidget* widget : dialog.findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(widget) != nullptr ||
                             qobject_cast<QLineEdit*>(widget) != nullptr ||
                             qobject_cast<QComboBox*>(widget) != nullptr;
        // A hidden control takes up no room that the notice could cover.
        if (!control || !widget->isVisible())
            continue;
        const QRect place(widget->mapToGlobal(QPoint(0, 0)), widget->size());
        EXPECT_FALSE(notice->geometry().intersects(place)) << widget->objectName().toStdString();
    }
    // The notice is a window of its own: painted onto the dialog's picture.
    QImage picture = dialog.grab().toImage();
    QPainter painter(&picture);
    // Subtracting the dialog's screen origin gives the place within the picture: a notice at (500,
    // 216) over a dialog at (100, 200) is painted at (400, 16).
    painter.drawPixmap(notice->geometry().topLeft() - dialog.mapToGlobal(QPoint(0, 0)),
                       notice->grab());
    painter.end();
    sorvel_test::keepShot(picture, QStringLiteral("class_ended_notice_zh_CN.png"));
    notice->close();
}

// Which way the arrow in a drop-down's button (its right 30 px) points:
// "down" when its middle column sits below its ends, "up" when above.
QString arrowDirection(QComboBox* combo) {
    // Finds the leftmost and rightmost dark columns in the button, then compares the mean height
    // of the middle column with that of the two ends.
    const QImage image = combo->grab().toImage();
    const QRect button(image.width() - 30, 0, 30, image.height());
    const QRgb background = image.pixel(button.left() + 2, 2);
    // Starting values beyond either side: with no dark pixel found, right - left stays negative
    // and the answer is "none".
    int left = image.width(), right = -1;
    for (int y = button.top(); y <= button.bottom(); ++y) {
        for (int x = button.left(); x <= button.right(); ++x) {
            // Dark means more than 40 grey levels below the button's background: on a ground of
            // 255, a pixel under 215.
            if (qGray(image.pixel(x, y)) < qGray(background) - 40) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        }
    }
    if (right - left < 4)
        return QStringLiteral("none");
    // The mean height of the arrow's pixels in a column.
    const auto meanY = [&](int x) {
        int sum = 0, count = 0;
        for (int y = button.top(); y <= button.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) < qGray(background) - 40) {
                sum += y;
                ++count;
            }
        }
        // A column without dark pixels gives 0 instead of dividing by zero.
        return count > 0 ? double(sum) / count : 0.0;
    };
    const double middle = meanY((left + right) / 2);
    const double ends = (meanY(left) + meanY(right)) / 2;
    // Image rows count downwards, so the larger mean is the lower one: a middle at 20 with ends at
    // 16 is "down". Equal means read as "up".
    return middle > ends ? QStringLiteral("down") : QStringLiteral("up");
}

// A closed drop-down's arrow points down, to where its list opens; an open
// one's points back up.
TEST_F(LoginDialogTest, AClosedDropDownsArrowPointsDownAndAnOpenOnesUp) {
    // The application's style sheet is applied first, so the arrow is judged as that sheet styles
    // it.
    QFile sheet(QStringLiteral(":/resource/HallaDemo.qss"));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    dialog.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    dialog.show();
    sorvel_test::keepShot(dialog.grab().toImage(), QStringLiteral("join_window_lists.png"));
    for (QComboBox* combo : {dialog.roomTypeList(), dialog.roleList()}) {
        EXPECT_EQ(arrowDirection(combo).toStdString(), "down") << combo->currentText().toStdString();
        combo->showPopup();
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return combo->view()->isVisible(); }, 10000));
        EXPECT_EQ(arrowDirection(combo).toStdString(), "up") << combo->currentText().toStdString();
        combo->hidePopup();
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return !combo->view()->isVisible(); }, 10000));
        // Checked again after closing, so an arrow that turned up and stayed there fails.
        EXPECT_EQ(arrowDirection(combo).toStdString(), "down") << combo->currentText().toStdString();
    }
}

// The left edge of the first dark ink in `area` of `image` (the text), or -1.
int inkLeft(const QImage& image, const QRect& area) {
    // The ground is sampled just inside the area's own corner, so the same limit works on a
    // highlighted row. Columns are scanned from the left, which makes the first hit the leftmost
    // ink; the gap of 80 grey levels passes over faint edge pixels.
    const QRgb ground = image.pixel(area.left() + 1, area.top() + 1);
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (qGray(image.pixel(x, y)) < qGray(ground) - 80)
                return x;
        }
    }
    return -1;
}

// An open drop-down's items start where the closed field's text does, as
// the fields above them are left-aligned, the chosen item as the others.
TEST_F(LoginDialogTest, AnOpenDropDownsItemsStartWhereItsFieldsTextDoes) {
    QFile sheet(QStringLiteral(":/resource/HallaDemo.qss"));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    dialog.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    dialog.show();
    for (QComboBox* combo : {dialog.roomTypeList(), dialog.roleList()}) {
        SCOPED_TRACE(combo->currentText().toStdString());
        const QImage field = combo->grab().toImage();
        // Leaves out the 30 px of the arrow's button on the right and 4 px at the top and bottom,
        // so that the text is what gets measured.
        const int fieldText = inkLeft(field, QRect(0, 4, field.width() - 30, field.height() - 8));
        ASSERT_GE(fieldText, 0);
        // The field and its list are in different windows, so both text edges are compared as
        // screen positions.
        const int fieldX = combo->mapToGlobal(QPoint(fieldText, 0)).x();
        combo->showPopup();
        QWidget* viewport = combo->view()->viewport();
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return viewport->isVisible(); }, 10000));
        const QImage list = viewport->grab().toImage();
        sorvel_test::keepShot(combo->view()->window()->grab().toImage(),
                              QStringLiteral("join_window_list_%1.png").arg(combo->currentIndex()));
        // With a single row, only the chosen item would be measured and never an unchosen one.
        ASSERT_GE(combo->count(), 2);
        for (int row = 0; row < combo->count(); ++row) {
            const QRect item = combo->view()->visualRect(combo->model()->index(row, 0));
            // Trimmed at the top, right and bottom but not at the left, so x still counts from the
            // item's own edge.
            const int text = inkLeft(list, item.adjusted(0, 2, -2, -2));
            ASSERT_GE(text, 0) << "row " << row;
            EXPECT_NEAR(viewport->mapToGlobal(QPoint(text, 0)).x(), fieldX, 2)
                << combo->itemText(row).toStdString();
        }
        combo->hidePopup();
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return !viewport->isVisible(); }, 10000));
    }
}

// A long name typed into the field scrolls it while typed; once the keyboard
// leaves, the field shows the name from its first glyph, whole, shortened
// at its end with an ellipsis: as that shortened text shows on its own.
TEST_F(LoginDialogTest, ALongNameLeftShowsFromItsFirstGlyphShortenedAtItsEnd) {
    QFile sheet(QStringLiteral(":/resource/HallaDemo.qss"));
    ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
    dialog.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    dialog.show();
    dialog.activateWindow();
    // A field gets keyboard focus just in an active window; without this the focus waits below
    // could not succeed.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return dialog.isActiveWindow(); }, 10000));
    QLineEdit* field = dialog.nicknameEdit();
    for (const QString& name :
         {QStringLiteral("Wolfgang Amadeus Mozart the Longest Student of All"),
          QStringLiteral("王小明同學的名字非常非常長用來測試Overflow")}) {
        SCOPED_TRACE(name.toStdString());
        field->clear();
        QTest::mouseClick(field, Qt::LeftButton);
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return field->hasFocus(); }, 10000));
        // Typed one character a key, as a keyboard or an input method gives them.
        for (const QChar character : name)
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(character),
                                Qt::NoModifier);
        // Makes sure each key arrived, so that a lost character is not taken for a drawing fault
        // later.
        ASSERT_EQ(field->text(), name);
        // Clicking another field takes the focus away, which is the moment the name has to change
        // from scrolled to shortened.
        QTest::mouseClick(dialog.roomIdEdit(), Qt::LeftButton);
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return !field->hasFocus(); }, 10000));
        // Grabbed after the focus has gone; the expected picture is taken unfocused too, so
        // neither shows a cursor or a focus frame that the other lacks.
        const QImage left = field->grab().toImage();
        EXPECT_EQ(field->text(), name) << "the field keeps the whole name";

        // The same field showing the expected shortened text, which fits.
        const QString whole = field->text();
        // The width left for the text is the field's less 20 px, so a field 300 px wide fits the
        // name into 280. The pictures match just when this equals the room the field itself uses.
        const QString shortened =
            kivo_name_fit::fitted(field->fontMetrics(), name, QString(),
                                  field->width() - 16 - 2 * 2);
        // A name that fitted whole would make the comparison below prove nothing about shortening.
        ASSERT_TRUE(shortened.endsWith(kivo_name_fit::ellipsis()));
        field->setText(shortened);
        field->setCursorPosition(0);
        const QImage expected = field->grab().toImage();
        // Compares the images pixel by pixel, so a shift of one pixel or a different cut fails;
        // both pictures are kept in that case.
        EXPECT_TRUE(left == expected);
        if (left != expected) {
            sorvel_test::keepShot(left, QStringLiteral("join_window_long_name_left.png"));
            sorvel_test::keepShot(expected, QStringLiteral("join_window_long_name_expected.png"));
        }
        field->setText(whole);
    }
}

}  // namespace
