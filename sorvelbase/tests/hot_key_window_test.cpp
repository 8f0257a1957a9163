// The hot-key window and its key labels on real widgets, and the room
// shortcuts the settings controller binds while the user is in a room.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QToolButton>

#include "common/context/application_context.h"
#include "common/context/context_engine.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_app_misc_service.h"
#include "old_controllers/settings/kivo_hot_key_label.h"
#include "old_controllers/settings/kivo_hot_key_window.h"
#include "old_controllers/settings/kivo_room_shortcuts.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "platform/widget_toolkit/kivo_owned_dialog.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "support/app_services_fixture.h"
#include "support/english_wordings.h"
#include "support/kept_shots.h"
#include "support/room_shortcuts_world.h"
#include "testing/qt_wait.h"
#include "testing/text_fit.h"
#include "ui/in_room/cloud_disk/t_courseware_move_to_page.h"

namespace {

using kivo_testing::waitUntil;

// One label is reused for the whole table, so each setKey() must both resize the label and replace
// what the previous key left. "Command+Delete" contains a word that alone gives 50, yet has to
// come out at 90, while lower-case "ctrl+x" matches no word and falls to the 22 px that a single
// letter such as "F" gets.
TEST(HotKeyLabelTest, WidthsByKeyName) {
    const struct {
        const char* key;
        int width;
    } cases[] = {
        {"Ctrl+2", 50},    {"Delete", 50},  {"Esc", 34},     {"F", 22},
        {"Page down", 78}, {"Page up", 60}, {"Home", 48},    {"End", 34},
        {"Fn+Up", 52},     {"Fn+Down", 68}, {"Fn+Left", 68}, {"Fn+Right", 68},
        {"Tab", 34},       {"Enter", 48},   {"Space", 48},   {"Command+Z", 90},
        // "Command" wins over the other words; the tests are case-sensitive.
        {"Command+Delete", 90}, {"ctrl+x", 22}, {"Ctrl+Delete", 50},
    };
    KivoHotKeyLabel label;
    for (const auto& c : cases) {
        label.setKey(c.key);
        EXPECT_EQ(label.size(), QSize(c.width, 22)) << c.key;
        // No events run between setKey() and this count, so the previous key's QLabel must already
        // be out of the child tree here; one that was merely waiting for deletion would make the
        // count 2.
        const QList<QLabel*> texts = label.findChildren<QLabel*>();
        ASSERT_EQ(texts.size(), 1) << "the earlier key's text goes: " << c.key;
        EXPECT_EQ(texts[0]->text(), c.key);
        EXPECT_EQ(texts[0]->alignment(), Qt::AlignCenter);
    }
}

// Pairs descriptions with keys purely by where they stand on screen, so the tests do not depend on
// how the window nests its layouts.
class HotKeyWindowTest : public ::testing::Test {
  protected:
    // A description left of a key, on its row and near enough to be its own.
    static bool describes(const QRect& text, const QRect& key) {
        // QRect's bottom is its last pixel row: a 22 px key at y 50 spans 50 to 71, so the text's
        // centre must lie in 51 to 70. The 240 px limit still lets a description reach the third
        // key of its row, but keeps it from claiming keys of a column further right.
        return text.right() < key.left() && text.center().y() > key.top() &&
               text.center().y() < key.bottom() && key.left() - text.right() < 240;
    }
    // The description label of the row that holds `key`'s label, by key.
    static QMap<QString, QStringList> rowsByKey(QWidget* window) {
        // The map is indexed by the key's text, so a key shown in several rows, such as Ctrl+Z or
        // the up arrow, gathers the descriptions of all of them. Only keys that occur once give a
        // single description.
        QMap<QString, QStringList> rows;
        for (KivoHotKeyLabel* key : window->findChildren<KivoHotKeyLabel*>()) {
            // pos() would be relative to whatever parent holds the label; mapTo() brings keys and
            // texts with different parents into the window's coordinates, where they can be
            // compared.
            const QRect keyRect(key->mapTo(window, QPoint()), key->size());
            for (QLabel* text : window->findChildren<QLabel*>()) {
                // A key's caption is itself a QLabel. Without this skip the caption of "Page up"
                // would count as a description of the arrow key to its right.
                if (text->parent() == key || qobject_cast<KivoHotKeyLabel*>(text->parentWidget()) ||
                    text->text().isEmpty() || text->objectName() == "title_label")
                    continue;
                if (describes(QRect(text->mapTo(window, QPoint()), text->size()), keyRect))
                    rows[key->key()] << text->text();
            }
        }
        return rows;
    }
};

// The wordings object is declared before the window and so is destroyed after it; keep that order
// when copying this set-up.
TEST_F(HotKeyWindowTest, LayoutKeysAndColons) {
    sorvel_test::LanguageWordings wordings("en");
    KivoHotKeyWindow window(nullptr, 2);
    window.show();
    // Positions are read only once the window is exposed, because before that the layouts need not
    // have placed the children.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.size(), QSize(740, 483));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.isDragable());

    // The guide has 36 rows; 34 hold one key and the two paging rows hold three each, which makes
    // 34 + 6 = 40. A row added to the window changes this number and the table in the next test.
    const QList<KivoHotKeyLabel*> keys = window.findChildren<KivoHotKeyLabel*>();
    EXPECT_EQ(keys.size(), 40);
    for (KivoHotKeyLabel* key : keys) {
        EXPECT_EQ(key->height(), 22) << key->key().toStdString();
        EXPECT_EQ(key->frameShape(), QFrame::Box);
    }
    // Paging's first rows: three keys 4 px apart, the last one at the
    // column's right edge like the single keys below it.
    auto find = [&](const QString& name) -> KivoHotKeyLabel* {
        // Returns the first match in child order, so it is meant for key names that occur once in
        // the window; an unknown name gives null.
        for (KivoHotKeyLabel* key : keys)
            if (key->key() == name)
                return key;
        return nullptr;
    };
    KivoHotKeyLabel* pageUp = find("Page up");
    KivoHotKeyLabel* home = find("Home");
    KivoHotKeyLabel* tab = find("Tab");
    ASSERT_TRUE(pageUp && home && tab);
    // Keys of other columns can share this row's y, so the row is also cut off 200 px right of
    // where "Home" starts.
    const QList<KivoHotKeyLabel*> firstRow = [&] {
        QList<KivoHotKeyLabel*> row;
        for (KivoHotKeyLabel* key : keys)
            if (key->mapTo(&window, QPoint()).y() == pageUp->mapTo(&window, QPoint()).y() &&
                key->mapTo(&window, QPoint()).x() < home->mapTo(&window, QPoint()).x() + 200)
                row << key;
        // findChildren() returns the labels in child order, which says nothing about their place
        // on screen; the indexes below need them from left to right.
        std::sort(row.begin(), row.end(), [&](auto* a, auto* b) {
            return a->mapTo(&window, QPoint()).x() < b->mapTo(&window, QPoint()).x();
        });
        return row;
    }();
    ASSERT_EQ(firstRow.size(), 3);
    EXPECT_EQ(firstRow[0]->key(), "Page up");
    EXPECT_EQ(firstRow[1]->key(), KivoWordings::m_text_up);
    // The gap runs from the end of one key to the start of the next: if "Page up", 60 px wide,
    // starts at x 100, it ends at 160 and the next key must start at 164.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(firstRow[i + 1]->mapTo(&window, QPoint()).x() -
                      (firstRow[i]->mapTo(&window, QPoint()).x() + firstRow[i]->width()),
                  4);
    // Keys in a column are aligned by their right ends, not their starts. "Home" is 48 px wide and
    // "Tab" 34, so "Tab" has to start 14 px further right for the two sums to agree.
    const int rightEdge = home->mapTo(&window, QPoint()).x() + home->width();
    EXPECT_EQ(firstRow[2]->mapTo(&window, QPoint()).x() + firstRow[2]->width(), rightEdge);
    EXPECT_EQ(tab->mapTo(&window, QPoint()).x() + tab->width(), rightEdge);

    // Colons only where the table puts them.
    const QString colon = KivoWordings::m_symbol_colon;
    // Comparing whole lists also catches a stray label: a second text close enough to a key would
    // make its list two entries long and fail, just as a missing one would.
    const QMap<QString, QStringList> rows = rowsByKey(&window);
    EXPECT_EQ(rows.value("Page up"), QStringList{KivoWordings::m_previous_page + colon});
    EXPECT_EQ(rows.value("Home"), QStringList{KivoWordings::m_first_page});
    EXPECT_EQ(rows.value("End"), QStringList{KivoWordings::m_last_page});
    EXPECT_EQ(rows.value("Tab"), QStringList{KivoWordings::m_switch_files});
    EXPECT_EQ(rows.value("Enter"), QStringList{KivoWordings::m_selected_file});
    EXPECT_EQ(rows.value("Ctrl+C"), QStringList{KivoWordings::m_copy + colon});
    EXPECT_EQ(rows.value("Ctrl+."), QStringList{KivoWordings::m_open_or_close_microphone + colon});
    EXPECT_EQ(rows.value("Esc"), QStringList{KivoWordings::m_exit_screen_share_or_room + colon});
    // The widths are checked again inside the window, where a layout could stretch or squeeze a
    // label that is right when it stands alone.
    EXPECT_EQ(find("Ctrl+2")->width(), 50);
    EXPECT_EQ(find("Page down")->width(), 78);
}

// Each row of the guide, column by column from the top: its description
// and the keys beside it, left to right.
TEST_F(HotKeyWindowTest, EachDescriptionStandsBesideItsKeys) {
    sorvel_test::LanguageWordings wordings("en");
    KivoHotKeyWindow window(nullptr, 2);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Every position below goes through this helper, so sorting and pairing use the same window
    // coordinates.
    const auto at = [&](const QWidget* widget) { return QRect(widget->mapTo(&window, QPoint()), widget->size()); };
    QList<KivoHotKeyLabel*> keys = window.findChildren<KivoHotKeyLabel*>();
    // Sorting by x alone is enough, because the keys are later filtered by row; what remains for
    // one description is already in left-to-right order.
    std::sort(keys.begin(), keys.end(), [&](auto* a, auto* b) { return at(a).x() < at(b).x(); });
    QList<QLabel*> texts;
    for (QLabel* text : window.findChildren<QLabel*>())
        if (!qobject_cast<KivoHotKeyLabel*>(text->parentWidget()) && !text->text().isEmpty() &&
            text->objectName() != "title_label")
            texts << text;
    // Sorting by x first yields whole columns, each from top to bottom. This relies on the
    // descriptions of a column sharing exactly the same left edge: one that stood a pixel further
    // right would be listed after the rest of its column.
    std::sort(texts.begin(), texts.end(), [&](auto* a, auto* b) {
        return std::make_pair(at(a).x(), at(a).y()) < std::make_pair(at(b).x(), at(b).y());
    });
    QList<QPair<QString, QStringList>> shown;
    // Goes from description to keys, the reverse of rowsByKey(), so rows that share a key stay
    // apart: Ctrl+Z is listed once with m_revoke_2 and once with m_revoke_1.
    for (QLabel* text : texts) {
        QStringList beside;
        for (KivoHotKeyLabel* key : keys)
            if (describes(at(text), at(key)))
                beside << key->key();
        shown << qMakePair(text->text(), beside);
    }
    const QString c = KivoWordings::m_symbol_colon;
    const QString up = KivoWordings::m_text_up, down = KivoWordings::m_text_down;
    const QString left = KivoWordings::m_text_left, right = KivoWordings::m_text_right;
    const struct {
        QString description;
        QStringList keys;
    } cases[] = {
        {KivoWordings::m_previous_page + c, {"Page up", up, left}},
        {KivoWordings::m_next_page + c, {"Page down", down, right}},
        {KivoWordings::m_first_page, {"Home"}},
        {KivoWordings::m_last_page, {"End"}},
        {KivoWordings::m_switch_files, {"Tab"}},
        {KivoWordings::m_pre_file, {up}},
        {KivoWordings::m_next_file, {down}},
        {KivoWordings::m_selected_file, {"Enter"}},
        {KivoWordings::m_copy + c, {"Ctrl+C"}},
        {KivoWordings::m_paste + c, {"Ctrl+V"}},
        {KivoWordings::m_cut + c, {"Ctrl+X"}},
        {KivoWordings::m_revoke_2 + c, {"Ctrl+Z"}},
        {KivoWordings::m_delete + c, {"Delete"}},
        {KivoWordings::m_file + c, {"F"}},
        {KivoWordings::m_drawing_board + c, {"B"}},
        {KivoWordings::m_marker + c, {"M"}},
        {KivoWordings::m_toolbar_member + c, {"P"}},
        {KivoWordings::m_screen_share + c, {"Ctrl+2"}},
        {KivoWordings::m_audio_share + c, {"Ctrl+1"}},
        {KivoWordings::m_open_or_close_microphone + c, {"Ctrl+."}},
        {KivoWordings::m_open_or_close_camera + c, {"Ctrl+,"}},
        {KivoWordings::m_setting + c, {"Q"}},
        {KivoWordings::m_pointer + c, {"Ctrl+A"}},
        {KivoWordings::m_brush + c, {"Ctrl+P"}},
        {KivoWordings::m_text + c, {"Ctrl+T"}},
        {KivoWordings::m_rectangle + c, {"Ctrl+U"}},
        {KivoWordings::m_ellipse + c, {"Ctrl+I"}},
        {KivoWordings::m_eraser + c, {"Ctrl+E"}},
        {KivoWordings::m_revoke_1 + c, {"Ctrl+Z"}},
        {KivoWordings::m_volume_up + c, {up}},
        {KivoWordings::m_volume_down + c, {down}},
        {KivoWordings::m_forward_for_15_seconds + c, {right}},
        {KivoWordings::m_back_for_15_seconds + c, {left}},
        {KivoWordings::m_pause_or_play + c, {"Space"}},
        {KivoWordings::m_shortcut_info + c, {"Ctrl+M"}},
        {KivoWordings::m_exit_screen_share_or_room + c, {"Esc"}},
    };
    // The table's order is part of the check, since the lists are compared index by index: moving
    // a row in the window means moving it here too.
    QList<QPair<QString, QStringList>> expected;
    for (const auto& row : cases)
        expected << qMakePair(row.description, row.keys);
    // This has to stop the test on a mismatch, because the loop indexes both lists by the length
    // of the first.
    ASSERT_EQ(shown.size(), expected.size());
    for (int i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].first.toStdString(), expected[i].first.toStdString()) << i;
        EXPECT_EQ(shown[i].second.join(' ').toStdString(), expected[i].second.join(' ').toStdString())
            << expected[i].first.toStdString();
    }
}

// Every description and key whole in every language of the text table.
TEST_F(HotKeyWindowTest, EveryTextIsWholeInEveryLanguage) {
    // Each pass builds its own wordings and window, and the window goes before its wordings at the
    // end of the pass, so no text of one language carries over to the next.
    for (const char* language : {"en", "zh_CN", "zh_TW", "ja", "ko"}) {
        sorvel_test::LanguageWordings wordings(language);
        KivoHotKeyWindow window(nullptr, 2);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        sorvel_test::keepShot(window.grab().toImage(), QStringLiteral("hotkey_window_%1.png").arg(language));
        // All faults of a language are reported together, and the expectation does not stop the
        // loop, so one run shows every text that is cut off in any of the five languages.
        const QStringList faults = text_fit::faults(&window, language);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    }
}

using RoomShortcutsTest = sorvel_test::RoomShortcutsWorld;

// A text field of its own kind: it takes typed text through the input
// method but claims no key before the shortcuts see it.
class TypingWidget : public QWidget {
  public:
    // The input method attribute is the only sign that this widget takes text. It is no QLineEdit,
    // so code that looks for particular editor classes would miss it.
    explicit TypingWidget(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_InputMethodEnabled);
        setFocusPolicy(Qt::StrongFocus);
    }
    QString typed;

  protected:
    // A letter arrives here only if the shortcuts let the press go by, so the collected text shows
    // which keys were left to the widget.
    void keyPressEvent(QKeyEvent* event) override { typed += event->text(); }
};

TEST_F(RoomShortcutsTest, KeysInAnotherWindowReachTheRoomUntilItIsLeft) {
    // The shortcuts object exists only between login and logout; the same getter is null again at
    // the end of the test.
    EXPECT_EQ(controller->roomShortcuts(), nullptr);
    controller->onRoomLogin();
    ASSERT_NE(controller->roomShortcuts(), nullptr);
    QWidget other;
    auto* button = new QPushButton("x", &other);
    ASSERT_NO_FATAL_FAILURE(activate(&other));
    button->setFocus();

    QTest::keyClick(&other, Qt::Key_Period, Qt::ControlModifier);
    EXPECT_EQ(av.calls, QStringList{"microphone:1"});
    // The chord asks for the opposite of the member's present state. The first press found the
    // microphone off and asked for 1; with the state set on here, the same chord asks for 0.
    members.member->setMicrophoneEnabled(true);
    QTest::keyClick(&other, Qt::Key_Period, Qt::ControlModifier);
    QTest::keyClick(&other, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(av.calls, QStringList({"microphone:1", "microphone:0", "camera:1"}));
    QTest::keyClick(&other, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(share.starts, 1);
    QTest::keyClick(button, Qt::Key_P);
    EXPECT_EQ(journal, QStringList{"bottom:clicked:member"});

    QTest::keyClick(&other, Qt::Key_M, Qt::ControlModifier);
    // The window is waited for rather than expected at once, so the test holds whether it opens
    // within the key press or from the event loop.
    ASSERT_TRUE(waitUntil([&] { return controller->hotKeyWindow() != nullptr; }));
    EXPECT_TRUE(qobject_cast<KivoHotKeyWindow*>(controller->hotKeyWindow()));
    // The opened window may have taken the activation, so it is removed and the other window
    // activated again before the next keys are sent.
    delete controller->hotKeyWindow();
    ASSERT_NO_FATAL_FAILURE(activate(&other));

    controller->onRoomLogout();
    EXPECT_EQ(controller->roomShortcuts(), nullptr);
    // The same two chords as before, now after logout: the three media calls and the one journal
    // entry collected so far must not grow.
    QTest::keyClick(&other, Qt::Key_Period, Qt::ControlModifier);
    QTest::keyClick(button, Qt::Key_P);
    EXPECT_EQ(av.calls.size(), 3);
    EXPECT_EQ(journal.size(), 1);
}

// B and F pick the whiteboard and the cloud disk of the share menu on the
// toolbar the room shows; with no toolbar shown they pick nothing.
TEST_F(RoomShortcutsTest, BAndFPickTheShareMenusWhiteboardAndCloudDisk) {
    controller->onRoomLogin();
    QWidget other;
    ASSERT_NO_FATAL_FAILURE(activate(&other));
    QTest::keyClick(&other, Qt::Key_B);
    EXPECT_TRUE(journal.isEmpty());
    QWidget toolbar;
    toolbar.show();
    bottom.sharingToolbar = &toolbar;
    // Showing the toolbar opens a second top-level window, which can take the activation; the keys
    // are meant to come from the other one.
    ASSERT_NO_FATAL_FAILURE(activate(&other));
    QTest::keyClick(&other, Qt::Key_B);
    QTest::keyClick(&other, Qt::Key_F);
    EXPECT_EQ(journal, QStringList({"bottom:picked:1:room_share__canvas",
                                    "bottom:picked:1:room_share__coursewares_disk"}));
    // The toolbar is a local and ends with this test, while the fixture's object lives on, so its
    // pointer is cleared first.
    bottom.sharingToolbar = nullptr;
}

// An open dialog keeps the keyboard: a dialog window of the room window (as
// the invitation is) and the folder chooser shown over another window's
// content; the room's keys act again once each is closed, the chooser by
// Escape.
TEST_F(RoomShortcutsTest, TheRoomsKeysStandAsideWhileADialogHasTheKeyboard) {
    controller->onRoomLogin();
    QWidget room;
    room.resize(600, 400);
    ASSERT_NO_FATAL_FAILURE(activate(&room));

    QWidget invitation;
    auto* copy = new QPushButton("copy", &invitation);
    kivo_owned_dialog::own(&invitation, &room);
    kivo_owned_dialog::showCentred(&invitation);
    ASSERT_NO_FATAL_FAILURE(activate(&invitation));
    // A push button does not consume letters, so if P has no effect here it is the open dialog
    // that held it back, not the focused widget.
    copy->setFocus();
    QTest::keyClick(copy, Qt::Key_P);
    QTest::keyClick(copy, Qt::Key_Period, Qt::ControlModifier);
    EXPECT_TRUE(journal.isEmpty()) << "the invitation let P through";
    EXPECT_TRUE(av.calls.isEmpty()) << "the invitation let Ctrl+. through";
    // The invitation has to be closed before the second half, or it could be what holds the keys
    // there instead of the chooser.
    invitation.hide();

    QWidget disk;
    disk.resize(540, 490);
    auto* list = new QPushButton("list", &disk);
    auto* mask = new QWidget(&disk);
    mask->resize(disk.size());
    auto* chooser = new sorvel::inroom::ui::TCoursewareMoveToPage(mask);
    chooser->setFixedSize(340, 294);
    // A child that was never hidden explicitly appears together with its parent. The hide keeps
    // the chooser out of sight until popup(), even though its mask is shown first.
    chooser->hide();
    ASSERT_NO_FATAL_FAILURE(activate(&disk));
    list->setFocus();
    mask->show();
    chooser->popup();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P);
    EXPECT_TRUE(journal.isEmpty()) << "the folder chooser let P through";
    // Focus moved back to the window behind, the open chooser still holds the keys.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_P);
    EXPECT_TRUE(journal.isEmpty()) << "the folder chooser let P through from the list";
    // Escape goes to the list behind, not to the chooser, and must still cancel it and take the
    // mask away as well.
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_FALSE(chooser->isVisible()) << "Escape did not cancel the folder chooser";
    EXPECT_FALSE(mask->isVisible());

    // The single entry also shows that the presses held back earlier were dropped, not kept and
    // played once the dialogs had closed.
    QTest::keyClick(list, Qt::Key_P);
    EXPECT_EQ(journal, QStringList{"bottom:clicked:member"});
}

// Ctrl+M opens the window centred on the window it was pressed in, not at
// the screen's corner.
TEST_F(RoomShortcutsTest, TheHotKeyWindowOpensCentredOnItsOpener) {
    // A window smaller than the test's screen, so that where it goes shows.
    controller->setHotKeyWindowFactory([](QObject*) {
        auto* window = new QWidget;
        window->resize(200, 120);
        return window;
    });
    controller->onRoomLogin();
    QWidget room;
    // The room's centre is near (239, 349). A 200 x 120 window centred on it starts near (140,
    // 290); left in the screen's corner, its centre would be near (99, 59), some 430 px away by
    // the measure below, far beyond the limit of 6.
    room.setGeometry(40, 200, 400, 300);
    auto* button = new QPushButton("x", &room);
    ASSERT_NO_FATAL_FAILURE(activate(&room));
    button->setFocus();
    QTest::keyClick(button, Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return controller->hotKeyWindow() != nullptr; }));
    QWidget* window = controller->hotKeyWindow();
    EXPECT_TRUE(window->isVisible());
    // Within the window frames' few pixels.
    EXPECT_LE((window->frameGeometry().center() - room.frameGeometry().center()).manhattanLength(), 6)
        << window->frameGeometry().center().x() << "," << window->frameGeometry().center().y();
    delete window;
}

// What the keys of other programs reach: an action only where one is bound.
TEST_F(RoomShortcutsTest, ATriggerActsOnlyForABoundAction) {
    KivoRoomShortcuts shortcuts(nullptr);
    int runs = 0;
    shortcuts.bind("Ctrl+9", [&runs] { ++runs; });
    // A null action counts as no binding: trigger() must report false instead of trying to call
    // it.
    shortcuts.bind("Ctrl+8", nullptr);
    EXPECT_TRUE(shortcuts.trigger("Ctrl+9"));
    EXPECT_FALSE(shortcuts.trigger("Ctrl+8")) << "bound to nothing";
    EXPECT_FALSE(shortcuts.trigger("Ctrl+7"));
    // trigger() runs the action before it returns, so the count can be read without waiting, and
    // the two refused triggers have added nothing.
    EXPECT_EQ(runs, 1);
}

TEST_F(RoomShortcutsTest, LettersTypedIntoTextAreLeftToIt) {
    controller->onRoomLogin();
    QWidget other;
    auto* edit = new QLineEdit(&other);
    auto* button = new QPushButton("x", &other);
    ASSERT_NO_FATAL_FAILURE(activate(&other));
    edit->setFocus();
    // Focus can change a little after setFocus(), and the shortcuts decide by the focused widget,
    // so the keys are sent only once the focus has arrived.
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == edit; }));
    QTest::keyClick(edit, Qt::Key_P);
    QTest::keyClick(edit, Qt::Key_Q);
    EXPECT_EQ(edit->text(), "pq");
    EXPECT_TRUE(journal.isEmpty());
    // Keys with Ctrl still act while text is typed.
    QTest::keyClick(edit, Qt::Key_Period, Qt::ControlModifier);
    EXPECT_EQ(av.calls, QStringList{"microphone:1"});

    auto* typing = new TypingWidget(&other);
    typing->show();
    typing->setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == typing; }));
    QTest::keyClick(typing, Qt::Key_P);
    QTest::keyClick(typing, Qt::Key_Q);
    EXPECT_EQ(typing->typed, "pq");
    EXPECT_TRUE(journal.isEmpty());
    // Q would have opened the settings view, so its staying hidden shows that Q, like P, went to
    // the text alone.
    EXPECT_FALSE(controller->mainView()->isVisible());

    // The counterpart of the checks above: the same letters act as soon as a plain button has the
    // focus, so their earlier silence came from the text widgets and not from missing bindings.
    button->setFocus();
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == button; }));
    QTest::keyClick(button, Qt::Key_P);
    EXPECT_EQ(journal, QStringList{"bottom:clicked:member"});
    QTest::keyClick(button, Qt::Key_Q);
    EXPECT_TRUE(controller->mainView()->isVisible());
    controller->closeMainView();
}

// The key presses a widget receives.
class PressesSeen : public QObject {
  public:
    QList<int> keys;

  protected:
    // Returning false lets each event go on to the widget. The filter sits on the target itself,
    // so the list holds the presses that were not consumed on the way to it.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            keys << static_cast<QKeyEvent*>(event)->key();
        return false;
    }
};

// A key pressed at once after the click that activates a window reaches the
// program before the activation, when no window is active: the room's keys
// still act on their press, a text field still keeps its letters, and an
// auto-repeat or an unbound key goes on to the widget.
TEST_F(RoomShortcutsTest, KeysPressedBeforeAnyWindowIsActiveStillAct) {
    controller->onRoomLogin();
    QWidget room(nullptr, Qt::ToolTip);  // shown, never activated
    auto* edit = new QLineEdit(&room);
    auto* button = new QPushButton("x", &room);
    room.show();
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    PressesSeen seen;
    button->installEventFilter(&seen);

    // Press and release are sent apart to show that the action runs on the press; a keyClick()
    // could not tell the two.
    QTest::keyPress(button, Qt::Key_P);
    EXPECT_EQ(journal, QStringList{"bottom:clicked:member"});
    QTest::keyRelease(button, Qt::Key_P);
    QTest::keyClick(edit, Qt::Key_P);
    EXPECT_EQ(edit->text(), "p");
    // The last argument marks the event as an auto-repeat. It is built by hand because keyClick()
    // sends only first presses, and flagged as spontaneous so that it looks like one from the
    // window system.
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, "p", true);
    QSpontaneKeyEvent::setSpontaneous(&repeated);
    qApp->notify(button, &repeated);
    QTest::keyClick(button, Qt::Key_9, Qt::ControlModifier);
    EXPECT_EQ(journal.size(), 1) << "only the press, not its release, the text field's or the repeat";
    // The first P is absent because the room's shortcut consumed it; the P listed is the repeat.
    // keyClick() with a modifier presses Control before the 9, which accounts for the other two
    // entries.
    EXPECT_EQ(seen.keys, QList<int>({Qt::Key_P, Qt::Key_Control, Qt::Key_9}));
    QTest::keyClick(button, Qt::Key_Period, Qt::ControlModifier);
    EXPECT_EQ(av.calls, QStringList{"microphone:1"});

    controller->onRoomLogout();
    QTest::keyClick(button, Qt::Key_P);
    EXPECT_EQ(journal.size(), 1);
}

// No room is entered here: the controller can show the window on its own, and it holds at most one
// at a time.
TEST_F(HotKeyWindowTest, TheControllersWindowGoesWhenClosedAndIsMadeAnew) {
    sorvel_test::LanguageWordings wordings("en");
    KivoSettingsController controller(nullptr);
    controller.showHotKeyWindow();
    // QPointer turns null when the window is destroyed, which is how the wait below notices that
    // closing deletes the window and does not just hide it.
    QPointer<QWidget> first = controller.hotKeyWindow();
    ASSERT_TRUE(qobject_cast<KivoHotKeyWindow*>(first));
    EXPECT_TRUE(first->isVisible());
    controller.showHotKeyWindow();
    EXPECT_EQ(controller.hotKeyWindow(), first) << "raised, not made again";
    static_cast<KivoHotKeyWindow*>(first.data())->closeButton()->click();
    ASSERT_TRUE(waitUntil([&] { return first.isNull(); }));
    EXPECT_EQ(controller.hotKeyWindow(), nullptr);
    controller.showHotKeyWindow();
    ASSERT_NE(controller.hotKeyWindow(), nullptr);
    EXPECT_TRUE(controller.hotKeyWindow()->isVisible());
}

// Each key's text stands centred in its frame, whatever the frame's width.
TEST_F(HotKeyWindowTest, EveryKeysTextStandsCentredInItsFrame) {
    sorvel_test::LanguageWordings wordings("en");
    KivoHotKeyWindow window(nullptr, 2);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A text label that fills its whole key passes the centring check whatever its alignment, so
    // the narrower ones are counted to make sure the check means something.
    int narrower = 0;
    for (KivoHotKeyLabel* key : window.findChildren<KivoHotKeyLabel*>()) {
        QLabel* text = key->findChild<QLabel*>();
        ASSERT_NE(text, nullptr) << key->key().toStdString();
        const QRect box = text->geometry();
        if (box.width() < key->width())
            ++narrower;
        // The right margin needs the -1 because QRect::right() is the last pixel inside. In a key
        // 50 px wide, a text 31 px wide at 9 ends at 39 and leaves 10 on the right; the 19 spare
        // pixels cannot be split evenly, hence the tolerance of 1.
        EXPECT_LE(std::abs(box.left() - (key->width() - 1 - box.right())), 1)
            << key->key().toStdString() << " at " << box.left() << " in " << key->width();
    }
    EXPECT_GT(narrower, 30) << "most texts leave room on both sides";
}

// The settings windows' frame as the hot-key window shows it: the title
// centred over the whole bar, the close button 10 px from its right edge,
// and a light shadow all round.
TEST_F(HotKeyWindowTest, TheTitleBarCentresTheTitleAndEndsWithTheCloseButton) {
    sorvel_test::LanguageWordings wordings("en");
    KivoHotKeyWindow window(nullptr, 2);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QLabel* title = window.findChild<QLabel*>("title_label");
    KivoToolButton* close = window.closeButton();
    ASSERT_TRUE(title && close);
    QWidget* bar = title->parentWidget();
    // geometry() is relative to the parent, so the numbers below can be set against the bar only
    // if the title and the button are both its direct children.
    ASSERT_EQ(close->parentWidget(), bar);
    EXPECT_EQ(bar->height(), 30);
    EXPECT_EQ(title->text(), KivoWordings::m_shortcut_info);
    EXPECT_EQ(title->alignment(), Qt::AlignCenter);
    const QRect text = title->geometry();
    EXPECT_LE(std::abs(text.left() - (bar->width() - 1 - text.right())), 1)
        << text.left() << " of " << bar->width();
    const QRect button = close->geometry();
    EXPECT_EQ(button.size(), QSize(18, 18));
    // In a bar 700 px wide, for example, the 18 px button would start at 672 and end at 689, which
    // leaves 700 - 1 - 689 = 10.
    EXPECT_EQ(bar->width() - 1 - button.right(), 10);
    EXPECT_EQ(button.top(), (bar->height() - 18) / 2);
    EXPECT_EQ(close->iconName(), QString::fromLatin1(Theme::Icon::kHomePopUpWindowClose));

    auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(window.graphicsEffect());
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->color(), QColor(0, 0, 0, 60));
    EXPECT_EQ(shadow->blurRadius(), 16);
    // With no offset the blur spreads evenly, which is what puts the shadow on all four sides.
    EXPECT_EQ(shadow->offset(), QPointF(0, 0));
}

}  // namespace

// M clicks the annotation button of the shared document's page bar as the
// room shows it; with the button hidden (no document offers it) nothing.
TEST_F(RoomShortcutsTest, MAnnotatesTheSharedDocument) {
    controller->onRoomLogin();
    QWidget room;
    auto* annotate = new QToolButton(&room);
    annotate->setObjectName("canvas_tool_button");
    // Being checkable, the button records each click by flipping its state, so no signal needs to
    // be watched.
    annotate->setCheckable(true);
    ASSERT_NO_FATAL_FAILURE(activate(&room));
    // Offered, hidden, then offered again: the state goes from off to on, stays on, and returns to
    // off. The last pass shows that a press while the button was hidden does not disable the key
    // for later.
    for (const bool offered : {true, false, true}) {
        SCOPED_TRACE(offered);
        annotate->setVisible(offered);
        const bool before = annotate->isChecked();
        QTest::keyClick(&room, Qt::Key_M);
        EXPECT_EQ(annotate->isChecked(), offered ? !before : before);
    }
}
