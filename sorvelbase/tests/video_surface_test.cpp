/*
 * Checks the overlay of a video tile: its name badge, hover buttons, statistics strip, microphone
 * wave and menu. A test builds a surface over the doubles of a fake room, feeds it through its
 * setters and reads the result from child widgets, mostly found by object name. Member roles,
 * layout mode and room type live in the shared doubles, so they are set before the surface is
 * asked to show or refresh anything. Time comes from a number in the fixture and stands still
 * until a test moves it. Places and widths are measured after a geometry update, and where layouts
 * are involved after pending events have run.
 */
#include <gtest/gtest.h>


#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QWidgetAction>

#include "common/widgets/caption_fit.h"
#include "common/widgets/room_bars.h"
#include "common/wordings/kivo_wordings.h"
#include "old_controllers/video_player/surface/kivo_video_source_player_surface.h"
#include "old_controllers/video_player/video_room_lookups.h"
#include "platform/widget_toolkit/kivo_draw_mic_wave_helper.h"
#include "platform/widget_toolkit/kivo_menu.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "support/english_wordings.h"
#include "support/kept_shots.h"
#include "support/log_capture.h"
#include "support/video_tile_doubles.h"
#include "testing/qt_wait.h"
#include "testing/text_fit.h"

namespace {

using Surface = KivoVideoSourcePlayerSurface;
using sorvel_test::VideoTileWorld;

// The wordings are global and some tests load real languages, so the fixture sets these short
// markers before each test. Expected captions are built from them: name, blank, suffix, as in "Ann
// (host, I)".
void setTexts() {
    KivoWordings::m_I = "I";
    KivoWordings::m_role_host_placeholder = "host";
    // The captions the member list shows after a name.
    KivoWordings::m_name_suffix_self = "(I)";
    KivoWordings::m_name_suffix_host = "(host)";
    KivoWordings::m_name_suffix_self_host = "(host, I)";
    KivoWordings::m_name_suffix_admin = "(admin)";
    KivoWordings::m_member_list_name_suffix_assist_host = "(assistant)";
    // The menu's texts name the tile's member.
    KivoWordings::m_surface_menu_only_see_him_p = "see %1";
    KivoWordings::m_surface_menu_cancle_only_see_him_p = "stop seeing %1";
    KivoWordings::m_surface_menu_set_as_speaker_p = "set %1 speaking";
    KivoWordings::m_surface_menu_select_as_speaker_p = "speaker: %1";
    // The "give" and "take" texts differ, so a test can read from an item which state the surface
    // took the member to be in.
    KivoWordings::m_surface_menu_give_permission_p = "give %1 share";
    KivoWordings::m_surface_menu_forbid_permission_p = "take %1 share";
    KivoWordings::m_give_pen_authorization = "give pen";
    KivoWordings::m_recycle_pen_authorization = "take pen";
    KivoWordings::m_invite_to_stage_leave = "off stage";
}

class VideoSurfaceTest : public ::testing::Test {
  protected:
    // The texts come first, because a surface builds its captions from them. The clock reads `now`
    // through this fixture, so time passes only when a test adds to it.
    VideoSurfaceTest() {
        setTexts();
        video_room::setClockForTests([this] { return now; });
        self = world.members->addMember("self", true, true, true);
        self->setRole(kMemberRoleAttendee);
    }
    // The lambda holds a pointer to this fixture. Left in place, it would read a destroyed object
    // the next time a surface asks for the time.
    ~VideoSurfaceTest() override { video_room::setClockForTests(nullptr); }

    // Relies on the name being the first label found inside the badge. The role has a label of its
    // own, which the tests find as "user_role".
    QLabel* nameLabel(Surface& surface) {
        return surface.findChild<QFrame*>("user_displayer")->findChild<QLabel*>();
    }
    // The button carries one of two object names, so both are tried; null means that neither
    // exists.
    QToolButton* waveButton(Surface& surface) {
        auto* button = surface.findChild<QToolButton*>("normal_mic_wave_button");
        return button ? button : surface.findChild<QToolButton*>("mic_wave_button");
    }
    // Replaces the whole list with members m0, m1 and so on. The number matters to the menus: in
    // layout 1 a single source leaves nothing to offer, two are enough.
    void addSources(int count) {
        QList<QSharedPointer<KivoVideoSourceModel>> list;
        for (int i = 0; i < count; ++i)
            list << world.sourceFor(QStringLiteral("m%1").arg(i));
        world.sources->sources = list;
    }
    // A tile of `size` in `window` that shows a video frame and `name`'s
    // badge, laid out.
    Surface* videoTile(QWidget& window, Surface::SurfaceMode mode, QSize size, const char* id,
                       const char* name, bool isSelf, bool host) {
        // The surface is made without a parent and then put into the window, which owns it from
        // there on. The returned pointer is therefore valid only as long as `window` lives.
        window.resize(size);
        auto* surface = new Surface(mode, nullptr);
        surface->setParent(&window);
        surface->setGeometry(QRect(QPoint(), size));
        window.show();
        // Painting is switched on first, which moves the badge from the middle to the corner.
        // Name, frame rectangle and geometry update follow, since the badge's place depends on
        // them, and the drained events let the layouts settle before a test measures.
        surface->videoFrameRenderring(true);
        surface->setUserInfo(id, name, isSelf, host, false);
        surface->updateVideoFrameRect(QRectF(QPointF(0, 0), size));
        surface->updateUserInfoViewGeometry();
        kivo_testing::drainEvents();
        return surface;
    }
    // Sends only the press, without a release, straight to the widget; the point (2, 2) is in the
    // widget's own coordinates.
    void press(QWidget* widget) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }

    VideoTileWorld world;
    TMemberModelSharedPointer self;
    // The fake time in milliseconds. Tests add to it and never set it back.
    qint64 now = 1000000;
};

TEST_F(VideoSurfaceTest, NameCarriesTheRoleSuffixAndElidesOnlyTheName) {
    Surface surface(Surface::kSeatStyle, nullptr);
    surface.resize(320, 180);
    // The three flags are self, host and administrator. Self and host together have one combined
    // suffix, not two in a row.
    surface.setUserInfo("self", "Ann", true, true, false);
    EXPECT_EQ(nameLabel(surface)->text(), "Ann (host, I)");
    // With the host and administrator flags both set, the host suffix wins.
    surface.setUserInfo("r1", "Bob", false, true, true);
    EXPECT_EQ(nameLabel(surface)->text(), "Bob (host)");
    surface.setUserInfo("r1", "Bob", false, false, true);
    EXPECT_EQ(nameLabel(surface)->text(), "Bob (admin)");
    auto assistant = world.members->addMember("as", true, true);
    // There is no flag for an assistant, so the surface has to find this role in the member list
    // by the ID "as".
    assistant->setRole(kMemberRoleAssistantHost);
    surface.setUserInfo("as", "Cy", false, false, false);
    EXPECT_EQ(nameLabel(surface)->text(), "Cy (assistant)");
    surface.setUserInfo("self", "Ann", true, false, false);
    EXPECT_EQ(nameLabel(surface)->text(), "Ann (I)");
    surface.setUserInfo("r2", "Dee", false, false, false);
    EXPECT_EQ(nameLabel(surface)->text(), "Dee");

    // Shortened only to fit the tile, on one line: the whole caption where
    // it fits beside the microphone, else the name shortened at its end
    // beside its role, whole.
    const QString longName(80, QChar('W'));
    struct Case {
        const char* what;
        Surface::SurfaceMode mode;
        QSize size;
        bool bottomRight;
        QString name;
        bool self;
        QString caption;  // "W…" + the role for the long name shortened
    };
    const Case cases[] = {
        {"a wide badge", Surface::kSeatStyle, {240, 135}, true, "Teacher Lastname", true,
         "Teacher Lastname (host, I)"},
        {"a long name", Surface::kSeatStyle, {320, 180}, false, longName, false, "W… (host)"},
        {"a large tile", Surface::kPureVideoStyle, {640, 480}, false, longName, false,
         "W… (host)"},
        {"a large badge", Surface::kPureVideoStyle, {640, 480}, true, longName, false,
         "W… (host)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface sized(c.mode, nullptr);
        sized.resize(c.size);
        sized.show();
        sized.videoFrameRenderring(c.bottomRight);
        sized.setUserInfo(c.self ? "self" : "r1", c.name, c.self, true, false);
        sized.updateVideoFrameRect(QRectF(QPointF(0, 0), c.size));
        sized.updateUserInfoViewGeometry();
        QLabel* label = nameLabel(sized);
        auto* role = sized.findChild<QLabel*>("user_role");
        ASSERT_NE(role, nullptr);
        // The caption may stand in one label or be split over two, so the visible text of both is
        // joined before it is compared.
        const QString shown = label->text() + (role->isVisibleTo(&sized) ? role->text() : "");
        // The expected "W… (host)" is a pattern, since the number of letters that fit depends on
        // the font. mid(1) gives "… (host)", the required end of the shown text; mid(2) gives "
        // (host)", which behind the full name makes the tool tip.
        if (c.caption.startsWith(QStringLiteral("W…"))) {
            EXPECT_TRUE(shown.startsWith("WW")) << shown.toStdString();
            EXPECT_TRUE(shown.endsWith(c.caption.mid(1))) << shown.toStdString();
            EXPECT_EQ(label->toolTip(), c.name + c.caption.mid(2));
        } else {
            EXPECT_EQ(shown, c.caption);
            // A caption shown whole has no tool tip; the tip is there for what was cut.
            EXPECT_TRUE(label->toolTip().isEmpty());
        }
        // The badge lies whole inside its tile, its captions whole.
        QWidget* badge = sized.findChild<QFrame*>("user_displayer");
        EXPECT_TRUE(sized.rect().contains(QRect(badge->mapTo(&sized, QPoint()), badge->size())));
        // Qt lays widgets out on posted events, so without this the text check could measure old
        // geometry.
        kivo_testing::drainEvents();
        const QStringList faults = text_fit::faults(badge, c.what);
        EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    }
    EXPECT_TRUE(nameLabel(surface)->toolTip().isEmpty());

    // A sheet's padding widens the label by as much: the name stays whole.
    Surface padded(Surface::kPureVideoStyle, nullptr);
    padded.setStyleSheet(QStringLiteral("QLabel { padding: 0px 3px; }"));
    padded.resize(640, 480);
    padded.show();
    padded.setUserInfo("r1", "Bob", false, false, false);
    // Three pixels of padding on either side make the six that are added here.
    EXPECT_GE(nameLabel(padded)->width(),
              QFontMetrics(nameLabel(padded)->font()).horizontalAdvance("Bob") + 6);
    kivo_testing::drainEvents();
    const QStringList faults = text_fit::faults(&padded, "padded name");
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();

    // A tile too low for a second line keeps the role beside the name: in
    // its size where a smaller one leaves the name no longer, else in the
    // smaller size, between the name and the microphone. (A child of a
    // window, as the tile makes it: a top-level one is taller.)
    QWidget lowWindow;
    lowWindow.resize(240, 30);
    auto* lowSurface = new Surface(Surface::kSeatStyle, nullptr);
    lowSurface->setParent(&lowWindow);
    lowSurface->setGeometry(0, 0, 240, 30);
    lowWindow.show();
    Surface& low = *lowSurface;
    low.setUserInfo("r1", longName, false, true, false);
    QLabel* lowName = nameLabel(low);
    auto* lowRole = low.findChild<QLabel*>("user_role");
    EXPECT_TRUE(lowName->text().startsWith("WW")) << lowName->text().toStdString();
    // The font decides which form appears: the role in its own label behind a cut name, or both in
    // the name's label. Either is right as long as the role is whole.
    if (lowRole->isVisibleTo(&low)) {
        EXPECT_TRUE(lowName->text().endsWith(QChar(0x2026))) << lowName->text().toStdString();
        EXPECT_EQ(lowRole->text(), " (host)");
    } else {
        EXPECT_TRUE(lowName->text().endsWith(QStringLiteral("… (host)")))
            << lowName->text().toStdString();
    }
    // Two hundred narrow letters settle the choice: with an "i" even a few pixels saved on the
    // role let another letter in, so the role must take its smaller size.
    const QString narrowName(200, QChar('i'));
    low.setUserInfo("r1", narrowName, false, true, false);
    low.updateUserInfoViewGeometry();
    EXPECT_TRUE(lowName->text().startsWith("ii")) << lowName->text().toStdString();
    EXPECT_TRUE(lowName->text().endsWith(QChar(0x2026))) << lowName->text().toStdString();
    EXPECT_EQ(lowRole->text(), " (host)");
    EXPECT_TRUE(lowRole->isVisibleTo(&low));
    kivo_testing::drainEvents();
    // QFontInfo tells the size really in use, which can differ from the one a font was asked for.
    EXPECT_LT(QFontInfo(lowRole->font()).pixelSize(), QFontInfo(lowName->font()).pixelSize());
    // From left to right the order is name, role, microphone, and neither of the last two may
    // begin before the last column of its neighbour.
    EXPECT_GE(lowRole->x(), lowName->geometry().right());
    EXPECT_GE(waveButton(low)->x(), lowRole->geometry().right());
    const QStringList lowFaults = text_fit::faults(low.findChild<QFrame*>("user_displayer"), "low");
    EXPECT_TRUE(lowFaults.isEmpty()) << lowFaults.join('\n').toStdString();

    // The badge of a painted frame fits its own room at once: its margins
    // and its inset leave the name less room than a centred one.
    Surface badge(Surface::kSeatStyle, nullptr);
    // The name is set once before the label is measured and again after the resize, so that it is
    // fitted to the new width.
    badge.setUserInfo("r1", "Teacher Lastname", false, false, false);
    // Room for the whole name and 26 pixels more: enough for the centred badge, but not for the
    // one in the corner with its margins and inset.
    badge.resize(caption_fit::labelWidth(nameLabel(badge), "Teacher Lastname") + 26, 90);
    badge.setUserInfo("r1", "Teacher Lastname", false, false, false);
    EXPECT_EQ(nameLabel(badge)->text(), "Teacher Lastname");
    // The switch to a painted frame shortens the name by itself, with no new user info and no
    // geometry call in between.
    badge.videoFrameRenderring(true);
    EXPECT_TRUE(nameLabel(badge)->text().endsWith(QChar(0x2026))) << nameLabel(badge)->text().toStdString();
    EXPECT_TRUE(badge.findChild<QFrame*>("user_displayer")->property("bottom_right").toBool());
}

// Full screen lays the room's bars over the tiles: a name, in the corner or
// centred, stands clear of them, its inset kept; without bars it is where
// it was.
// The microphone keeps a gap from the caption's last glyph, the role's
// bracket as a bare name's last letter, in every language and tile size.
TEST_F(VideoSurfaceTest, TheMicrophoneStandsApartFromTheCaptionInEveryLanguage) {
    struct Tile {
        Surface::SurfaceMode mode;
        QSize size;
    };
    for (const char* language : {"en", "zh_CN", "zh_TW", "ja", "ko"}) {
        const sorvel_test::LanguageWordings words(language);
        ASSERT_TRUE(words.loaded()) << language;
        // The second tile is only 30 pixels high, which forces the role beside the name; on the
        // others it may stand on a line of its own.
        for (const Tile& tile :
             {Tile{Surface::kSeatStyle, {640, 360}}, Tile{Surface::kSeatStyle, {240, 30}},
              Tile{Surface::kPureVideoStyle, {640, 480}}}) {
            for (const bool host : {true, false}) {
                SCOPED_TRACE(std::string(language) + " " + std::to_string(tile.size.width()) + "x" +
                             std::to_string(tile.size.height()) + (host ? " host" : ""));
                // A window for each round, so the tile it owns goes with it and the next one is
                // built with the texts of its own language.
                QWidget window;
                Surface* surface = videoTile(window, tile.mode, tile.size, "r1", "Tom", false, host);
                QLabel* name = nameLabel(*surface);
                auto* role = surface->findChild<QLabel*>("user_role");
                // The role counts as beside the name only if its top lies above the name's bottom.
                // Then it is the last thing before the microphone; under the name, the name itself
                // is.
                const bool roleBeside = role->isVisibleTo(surface) &&
                                        role->geometry().top() < name->geometry().bottom();
                const QLabel* last = roleBeside ? role : name;
                // right() is the last column inside the label, so right() + 1 is the first one
                // after it. With a label that ends at column 97 the microphone may start at 100 at
                // the earliest.
                EXPECT_GE(waveButton(*surface)->x() - (last->geometry().right() + 1), 2)
                    << last->text().toStdString();
                // Just one tile per language meets this condition, the host's at 640 x 360, so no
                // picture overwrites another under the same file name.
                if (host && tile.mode == Surface::kSeatStyle && tile.size.height() > 30)
                    sorvel_test::keepShot(
                        surface->findChild<QFrame*>("user_displayer")->grab().toImage(),
                        QStringLiteral("name_badge_%1.png").arg(language));
            }
        }
    }
}

// A strip tile of the 1280 px room window: a short name stays whole beside
// its role, the role's brackets narrowed rather than the name cut.
TEST_F(VideoSurfaceTest, AShortNameStaysWholeBesideItsRoleOnAStripTile) {
    for (const char* language : {"en", "zh_CN", "zh_TW", "ja", "ko"}) {
        SCOPED_TRACE(language);
        const sorvel_test::LanguageWordings words(language);
        ASSERT_TRUE(words.loaded());
        QWidget window;
        // Self and host at once give the tile the combined suffix, which leaves the name less room
        // than the host suffix alone would with the fixture's own texts.
        Surface* surface =
            videoTile(window, Surface::kSeatStyle, QSize(140, 79), "self", "Teacher", true, true);
        // Only the beginning is compared, because the same label may hold the role behind the
        // name.
        EXPECT_TRUE(nameLabel(*surface)->text().startsWith("Teacher"))
            << nameLabel(*surface)->text().toStdString();
        sorvel_test::keepShot(surface->findChild<QFrame*>("user_displayer")->grab().toImage(),
                              QStringLiteral("strip_badge_1280_%1.png").arg(language));
    }
}

// The strip above a share at the room window's smallest size and at 1280
// px: in every language the badge is one line on its dark plate, the name
// shortened at its end, never wrapped under its role nor left plateless.
TEST_F(VideoSurfaceTest, AStripTilesBadgeIsOneLineOnItsPlateInEveryLanguage) {
    struct Member {
        const char* id;
        const char* name;
        bool self;
        bool host;
    };
    for (const char* language : {"en", "zh_CN", "zh_TW", "ja", "ko"}) {
        const sorvel_test::LanguageWordings words(language);
        ASSERT_TRUE(words.loaded()) << language;
        for (const QSize tile : {QSize(80, 45), QSize(115, 65)}) {
            // One member with the combined suffix, one without a suffix and one with a short name
            // beside the host suffix, so both long and short captions meet each tile size.
            for (const Member& m : {Member{"self", "Teacher", true, true},
                                    Member{"r1", "Emma Watson", false, false},
                                    Member{"r2", "Stu", false, true}}) {
                SCOPED_TRACE(std::string(language) + " " + std::to_string(tile.width()) + " " +
                             m.name);
                QWidget window;
                Surface* surface =
                    videoTile(window, Surface::kSeatStyle, tile, m.id, m.name, m.self, m.host);
                auto* frame = surface->findChild<QFrame*>("user_displayer");
                QLabel* name = nameLabel(*surface);
                auto* role = surface->findChild<QLabel*>("user_role");
                EXPECT_EQ(frame->graphicsEffect(), nullptr) << "the plate stays";
                // The fixed height is what shows a single line: a role wrapped under the name
                // would need a taller badge.
                EXPECT_EQ(frame->height(), 22);
                EXPECT_TRUE(surface->rect().contains(
                    QRect(frame->mapTo(surface, QPoint()), frame->size())));
                // Only the first letter is demanded, because on a tile 80 pixels wide the name may
                // have to be cut down that far.
                EXPECT_TRUE(name->text().startsWith(QString::fromUtf8(m.name).left(1)))
                    << name->text().toStdString();
                if (role->isVisibleTo(surface)) {
                    EXPECT_EQ(role->geometry().center().y(), name->geometry().center().y())
                        << "the role beside the name, never under it";
                    // On one line the role must also start no earlier than the name's last column,
                    // or the two would be drawn over each other.
                    EXPECT_GE(role->x(), name->geometry().right());
                }
                const QStringList faults = text_fit::faults(frame, language);
                EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
                // One picture per language, from the narrower tile and the member with the
                // combined suffix, so that the file names do not clash.
                if (m.self && tile.width() == 80)
                    sorvel_test::keepShot(frame->grab().toImage(),
                                          QStringLiteral("strip_badge_%1.png").arg(language));
            }
        }
    }
}

TEST_F(VideoSurfaceTest, TheNameStandsClearOfTheRoomsBarsOverTheTile) {
    for (const bool corner : {true, false}) {
        SCOPED_TRACE(corner);
        QWidget window;
        window.resize(640, 360);
        // A child of the window, as the tile makes it.
        auto* surface = new Surface(Surface::kSeatStyle, nullptr);
        surface->setParent(&window);
        surface->setGeometry(0, 0, 640, 360);
        QWidget top(&window);
        QWidget bottom(&window);
        top.setGeometry(0, 0, 640, 32);
        // The bar starts at row 300 and reaches past the window's lower edge at 360, so row 299 is
        // the last one free for a name.
        bottom.setGeometry(0, 300, 640, 64);
        // To the surface these are plain widgets until they are marked; the mark is what makes it
        // keep the name away from them.
        room_bars::mark(&top);
        room_bars::mark(&bottom);
        window.show();
        surface->videoFrameRenderring(corner);
        surface->setUserInfo("r1", "Bob", false, false, false);
        // A frame as tall as the tile: its name would lie in the bar.
        surface->updateVideoFrameRect(corner ? QRectF(0, 0, 640, 360) : QRectF(0, 150, 640, 420));
        // Placed as the tile places it on each paint, once laid out.
        kivo_testing::drainEvents();
        surface->updateUserInfoViewGeometry();
        QWidget* badge = surface->findChild<QFrame*>("user_displayer");
        const QRect placed(badge->mapTo(&window, QPoint()), badge->size());
        // In the corner the badge keeps its inset of 4 above the bar and ends at row 295; centred,
        // it may touch the bar and ends at row 299. The centred frame has its middle at 150 + 210
        // = 360, so without the bar the name would lie lower.
        EXPECT_EQ(placed.bottom(), 299 - (corner ? 4 : 0));
        // A hidden bar takes no room although it keeps its mark, so the next geometry update lets
        // the name down again.
        bottom.hide();
        surface->updateUserInfoViewGeometry();
        EXPECT_GT(QRect(badge->mapTo(&window, QPoint()), badge->size()).bottom(), 299);
    }
}

TEST_F(VideoSurfaceTest, SecondLineLiftsTheNameAndAnEmptyOneRecentresIt) {
    for (auto mode : {Surface::kSeatStyle, Surface::kPureVideoStyle}) {
        // How far a second line lifts the name: 9 pixels on a seat tile, 20 on a large overlay.
        const int lift = mode == Surface::kSeatStyle ? 9 : 20;
        Surface surface(mode, nullptr);
        surface.resize(640, 360);
        surface.show();
        surface.setUserInfo("r1", "Bob", false, false, false);
        surface.updateVideoFrameRect(QRectF(0, 0, 640, 360));
        // The label sits two levels below the container whose position is compared, because that
        // container is what moves.
        auto* info = nameLabel(surface)->parentWidget()->parentWidget();
        surface.updateUserInfoViewGeometry();
        // Taken after a geometry update, so that the later positions are measured against a
        // settled one.
        const int centred = info->y();
        surface.setUserSubInfo("away for a moment");
        // The microphone gives way to the second line and comes back once that line is emptied.
        EXPECT_FALSE(waveButton(surface)->isVisibleTo(&surface));
        EXPECT_TRUE(
            surface.findChild<QWidget*>("m_userSubDisplayViewContainer")->isVisibleTo(&surface));
        // Here the lift is expected from setUserSubInfo() alone, before any further geometry call.
        EXPECT_EQ(info->y(), centred - lift);
        surface.setUserSubInfo("");
        surface.updateUserInfoViewGeometry();
        EXPECT_EQ(info->y(), centred);
        EXPECT_TRUE(waveButton(surface)->isVisibleTo(&surface));
    }
}

TEST_F(VideoSurfaceTest, MaskFollowsTheOverlaysSize) {
    Surface surface(Surface::kSeatStyle, nullptr);
    surface.resize(200, 100);
    surface.show();
    // The second size is set after show(), so the mask has to follow a resize and cannot just keep
    // the size it was created with.
    surface.resize(400, 300);
    EXPECT_EQ(surface.findChild<QFrame*>("scene_mask")->geometry(), QRect(0, 0, 400, 300));
}

TEST_F(VideoSurfaceTest, ThreeQuickPressesOnTheNameShowTheStatistics) {
    Surface surface(Surface::kPureVideoStyle, nullptr);
    surface.resize(400, 300);
    auto* strip = surface.findChild<QFrame*>("stat_view");
    QLabel* label = nameLabel(surface);
    press(label);
    // Each press may come up to 599 ms after the one before it. The third lands 1198 ms after the
    // first, so the gap between neighbours counts, not the time for all three.
    now += 599;
    press(label);
    now += 599;
    EXPECT_TRUE(strip->isHidden());
    press(label);
    EXPECT_FALSE(strip->isHidden());
    // Shown where a resize puts it: the next resize does not move it.
    const QRect shown = strip->geometry();
    // The strip is 24 pixels high and starts 34 above the lower edge, here at row 266, which
    // leaves 10 pixels free beneath it.
    EXPECT_EQ(shown, QRect(0, 300 - 34, 400, 24));
    // Qt holds resize events back from a widget that has not been shown, so this test sends them
    // by hand.
    QResizeEvent sameSize(surface.size(), surface.size());
    QCoreApplication::sendEvent(&surface, &sameSize);
    EXPECT_EQ(strip->geometry(), shown);
    surface.resize(500, 200);
    QResizeEvent larger(surface.size(), QSize(400, 300));
    QCoreApplication::sendEvent(&surface, &larger);
    EXPECT_EQ(strip->geometry(), QRect(0, 200 - 34, 500, 24));

    strip->hide();
    press(label);
    now += 600;  // a pause restarts the count
    press(label);
    press(label);
    press(label);
    // The press that ends the pause is not counted itself. It sets the count back, the next two
    // make one and two, and only the press after them shows the strip.
    EXPECT_TRUE(strip->isHidden());
    press(label);
    EXPECT_FALSE(strip->isHidden());

    surface.updateStat(2, "rtt 80");
    EXPECT_EQ(strip->property("quality").toInt(), 2);
    EXPECT_EQ(strip->findChild<QLabel*>()->text(), "rtt 80");
    // The text belongs in the label inside the strip, so no label may hang directly on the
    // surface.
    EXPECT_EQ(surface.findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly), nullptr);
    strip->hide();
    surface.updateStat(0, "rtt 10");
    EXPECT_EQ(strip->property("quality").toInt(), 2);  // hidden: no re-polish
}

TEST_F(VideoSurfaceTest, NetworkTipShowsOnBadQualityAndItsClickAsksForTheToast) {
    Surface surface(Surface::kSeatStyle, nullptr);
    surface.resize(320, 180);
    QSignalSpy toast(&surface, &Surface::networkQualityToastRequest);
    // True stands for good quality, and then the tip is not even created. The first false builds
    // it, which is why the pointer is looked up only after that call.
    surface.showNetwordQulityTip(true);
    EXPECT_EQ(surface.findChild<QWidget*>("tip_network_quality"), nullptr);
    surface.showNetwordQulityTip(false);
    auto* tip = surface.findChild<QWidget*>("tip_network_quality");
    ASSERT_NE(tip, nullptr);
    // isHidden() asks about the tip itself. isVisible() would be false in any case, because the
    // surface around it is not shown in this test.
    EXPECT_FALSE(tip->isHidden());
    tip->findChild<QToolButton*>("btn_network_quality")->click();
    // One click does two things: it takes the tip away and sends the request for the toast, once.
    EXPECT_TRUE(tip->isHidden());
    EXPECT_EQ(toast.count(), 1);
}

TEST_F(VideoSurfaceTest, WaveFollowsTheLevelAndHoldsTheLastOneForHalfASecond) {
    Surface surface(Surface::kPureVideoStyle, nullptr);
    surface.resize(640, 480);
    QAction mute;
    mute.setCheckable(true);
    QToolButton* wave = waveButton(surface);
    surface.setMicAction(&mute);
    // grab() forces a paint on the spot, so the number of bars belongs to the level and time set
    // just before.
    auto bars = [&] {
        wave->grab();
        return surface.waveDrawer()->lastBarCount();
    };
    const int drawsBefore = surface.waveDrawer()->drawCount();
    wave->grab();
    EXPECT_EQ(surface.waveDrawer()->drawCount(), drawsBefore);  // no level yet
    surface.setSoundLevel(30, false);
    wave->grab();
    // Two things are needed before the wave is drawn: a sound level and a checked microphone
    // action. The draw count shows that neither is enough alone.
    EXPECT_EQ(surface.waveDrawer()->drawCount(), drawsBefore);  // unchecked
    mute.setChecked(true);
    struct Case {
        int level;
        int bars;
    };
    // The results fit level * 12 / 50, rounded up and held at 12: level 10 gives 2.4 and so 3
    // bars, 49 gives 11.76 and so 12. Level 10 has to stay last, because the hold checked below
    // expects its 3 bars.
    for (const Case& c : {Case{1, 1}, Case{49, 12}, Case{50, 12}, Case{500, 12}, Case{10, 3}}) {
        surface.setSoundLevel(c.level, false);
        EXPECT_EQ(bars(), c.bars) << c.level;
        EXPECT_TRUE(wave->property("highlight").toBool());
    }
    surface.setSoundLevel(0, false);
    // Silence does not clear the wave at once. At 499 ms the 3 bars of level 10 are still drawn,
    // at 500 ms they are gone, and the highlight goes with them.
    now += 499;
    EXPECT_EQ(bars(), 3);
    EXPECT_TRUE(wave->property("highlight").toBool());
    now += 1;
    EXPECT_EQ(bars(), 0);
    EXPECT_FALSE(wave->property("highlight").toBool());
    EXPECT_EQ(surface.waveDrawer()->lastRect(), QRectF(9, 2, 6, 13));
}

// Which buttons a large overlay shows, by surface mode, layout mode and tile.
TEST_F(VideoSurfaceTest, LayoutRulesChooseTheButtonsOfLargeOverlays) {
    // With this right an attendee's own tile below shows the microphone button, while its camera
    // button stays hidden.
    world.grant({ITAuthorityMgr::kAuthorityOpenSelfMicrophone});
    addSources(2);
    auto other = world.members->addMember("other", true, true);
    auto ghost = world.members->addMember("ghost", true, true);
    // A virtual member has no buttons at all in layout 1, even for a host, but all three in layout
    // 2.
    ghost->setIsVirtual(true);
    struct Case {
        Surface::SurfaceMode mode;
        int layout;
        const char* tile;
        // Cast to TMemberRole below: 1 is the host and 2 an attendee.
        int selfRole;
        bool camera, mic, more;
    };
    // Buttons start hidden (actions without "add_to_menu"); "unchanged" rows
    // keep them so.
    const Case cases[] = {
        {Surface::kPureVideoStyle, 1, "self", 2, false, true, true},
        {Surface::kPureVideoStyle, 1, "other", 1, true, true, true},
        {Surface::kPureVideoStyle, 1, "other", 2, false, false, true},
        {Surface::kPureVideoStyle, 1, "ghost", 1, false, false, false},
        {Surface::kPureVideoStyle, 2, "ghost", 1, true, true, true},
        {Surface::kPureVideoStyle, 2, "self", 2, false, true, true},
        {Surface::kPureVideoStyle, 3, "other", 1, false, false, true},
        {Surface::kPureVideoStyle, 4, "other", 1, false, false, false},
        {Surface::kPureVideoStyle, 5, "other", 1, false, false, true},
        {Surface::kScreenShareStyle, 1, "other", 1, false, false, false},
    };
    // The rows share one set of doubles, so each sets both the role and the layout again and then
    // takes a new surface, whose buttons start hidden.
    for (const Case& c : cases) {
        self->setRole(static_cast<TMemberRole>(c.selfRole));
        world.layout->mode = static_cast<KivoGateway::Room::LayoutMode>(c.layout);
        Surface surface(c.mode, nullptr);
        QAction camera, mute;
        surface.setCameraAction(&camera);
        surface.setMicAction(&mute);
        surface.setUserInfo(c.tile, c.tile, QString(c.tile) == "self", false, false);
        // Created right before refresh(), so that lines logged while the surface was being built
        // are not counted.
        sorvel_test::LogCapture log;
        surface.refresh();
        const std::string name =
            std::to_string(c.mode) + "/" + std::to_string(c.layout) + "/" + c.tile;
        // The screen-share style keeps its buttons as they are and only says so.
        EXPECT_EQ(log.countAnywhere("screenShareMode not update") > 0,
                  c.mode == Surface::kScreenShareStyle)
            << name;
        EXPECT_EQ(!surface.cameraButton()->isHidden(), c.camera) << name;
        EXPECT_EQ(!surface.micButton()->isHidden(), c.mic) << name;
        // The more button is taken as the third tool button found, so this index depends on the
        // order in which the surface creates its buttons.
        auto* more = surface.findChildren<QToolButton*>().at(2);
        EXPECT_EQ(!more->isHidden(), c.more) << name;
    }
}

TEST_F(VideoSurfaceTest, SeatStyleHoverCentresTheVisibleButtons) {
    addSources(2);
    // The member's camera is off, so his name stands in the middle of the tile, where the buttons
    // appear on hover.
    auto other = world.members->addMember("other", false, true);
    struct Case {
        int layout;
        int selfRole;
        int visible;
    };
    // Layout 2: an attendee sees only more; a host all three. Layout 1: a
    // host sees camera and microphone (the member is no attendee).
    other->setRole(kMemberRoleAssistantHost);
    for (const Case& c : {Case{2, 2, 1}, Case{1, 1, 2}, Case{2, 1, 3}}) {
        self->setRole(static_cast<TMemberRole>(c.selfRole));
        world.layout->mode = static_cast<KivoGateway::Room::LayoutMode>(c.layout);
        Surface surface(Surface::kSeatStyle, nullptr);
        surface.resize(400, 200);
        surface.show();
        surface.setUserInfo("other", "Other", false, false, false);
        surface.setSoundLevel(0, false);  // the tile's first paint
        QEvent enter(QEvent::Enter);
        // After the hover event comes another setSoundLevel(), the call the tile makes on its
        // paints, and the row is checked only after that. The same goes for the leave event below.
        QApplication::sendEvent(&surface, &enter);
        surface.setSoundLevel(0, false);
        auto* row = surface.cameraButton()->parentWidget();
        EXPECT_TRUE(row->isVisibleTo(&surface));
        surface.updateOperationViewGeometry();
        const int n = c.visible;
        // A button takes 28 pixels, neighbours stand 4 apart and the margins add 16, so one, two
        // or three buttons need 44, 76 or 108. With three, (400 - 108) / 2 = 146 pixels stay free
        // on the right and the row must end at 254; its own width is subtracted from there.
        EXPECT_EQ(row->x(), 400 - row->width() - (400 - (28 * n + 4 * (n - 1) + 16)) / 2) << n;
        EXPECT_EQ(row->y(), (200 - row->height()) / 2);
        EXPECT_FALSE(surface.findChild<QFrame*>("scene_mask")->isHidden());
        // The member's camera is off: no name while the row shows.
        EXPECT_TRUE(nameLabel(surface)->isHidden());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&surface, &leave);
        surface.setSoundLevel(0, false);
        EXPECT_FALSE(row->isVisibleTo(&surface));
        // With the pointer gone the name and the microphone take back the place the buttons had.
        EXPECT_FALSE(nameLabel(surface)->isHidden());
        EXPECT_FALSE(waveButton(surface)->isHidden());
    }
}

// The hover's buttons take the place of a name shown in the tile's middle:
// the tile then names its member, role and all, in its tool tip, until the
// pointer leaves. A name the hover leaves in view keeps its own tip (only
// where it is shortened) and the tile has none.
TEST_F(VideoSurfaceTest, AHoverThatTakesTheNamesPlaceLeavesTheWholeCaptionInTheTilesToolTip) {
    addSources(2);
    self->setRole(kMemberRoleHost);
    world.layout->mode = static_cast<KivoGateway::Room::LayoutMode>(2);
    auto other = world.members->addMember("other", false, true);
    other->setRole(kMemberRoleAttendee);
    // trimmed() drops the blank that the last repeat leaves, so the tool tips can be compared with
    // the exact name.
    const QString longName = QString("Wolkenstein-Oberhausen ").repeated(4).trimmed();
    struct Case {
        const char* what;
        QString name;
        bool host;
        bool bottomRight;  // the camera's picture: the name at its corner
        QString tileTip;   // while hovered
        QString nameTip;
    };
    const Case cases[] = {
        {"camera off", "Other", false, false, "Other", ""},
        {"camera off, a host", "Other", true, false, "Other (host)", ""},
        {"camera off, a long name", longName, false, false, longName, longName},
        {"camera on", "Other", false, true, "", ""},
        {"camera on, a long name", longName, true, true, "", longName + " (host)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface surface(Surface::kSeatStyle, nullptr);
        surface.resize(240, 135);
        surface.show();
        surface.setUserInfo("other", c.name, false, c.host, false);
        // The member's camera and the painted frame follow the same flag, so the member list and
        // the surface agree on whether there is a picture.
        world.members->setCamera(other, c.bottomRight);
        surface.videoFrameRenderring(c.bottomRight);
        surface.setSoundLevel(0, false);  // the tile's first paint
        // The rest of the row means something only if the name is where the row says, so a
        // mismatch ends the test here.
        ASSERT_EQ(surface.isUserInfoDisplayOnBottomRight(), c.bottomRight);
        EXPECT_EQ(surface.toolTip(), "") << "no hover yet";
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&surface, &enter);
        surface.setSoundLevel(0, false);
        ASSERT_TRUE(surface.cameraButton()->parentWidget()->isVisibleTo(&surface));
        EXPECT_EQ(surface.toolTip(), c.tileTip);
        // The label keeps its own tip even while it is hidden: the long name has one with the
        // camera off as well, beside the tile's.
        EXPECT_EQ(nameLabel(surface)->toolTip(), c.nameTip);
        const bool nameInView = nameLabel(surface)->isVisibleTo(&surface);
        // The two exclude each other: either the name can be seen or the tile's tip gives it, so
        // the member can be told in each row.
        EXPECT_EQ(nameInView, c.tileTip.isEmpty()) << "a tile tip only for a name out of view";
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&surface, &leave);
        surface.setSoundLevel(0, false);
        EXPECT_EQ(surface.toolTip(), "");
    }
}

// A large class's student finds a more button on his own tile only while on
// stage, where its menu offers leaving.
TEST_F(VideoSurfaceTest, OwnSeatOfALargeClassStudentOffersMoreOnlyOnStage) {
    addSources(2);
    world.setRoom(5, "class");
    world.layout->mode = static_cast<KivoGateway::Room::LayoutMode>(3);
    for (bool onStage : {false, true}) {
        // The stage state is set on the member before the surface exists, so the surface meets it
        // with the first user info it gets.
        self->largeAttributesForWrite().setOnStageStatus(onStage ? kOnStageStatusOn
                                                                 : kOnStageStatusOff);
        Surface surface(Surface::kSeatStyle, nullptr);
        surface.resize(400, 200);
        surface.show();
        surface.setUserInfo("self", "Self", false, false, false);
        surface.setSoundLevel(0, false);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&surface, &enter);
        surface.setSoundLevel(0, false);
        auto* more = surface.findChildren<QToolButton*>().at(2);
        // Role, layout and room type are the same in both rounds, so the stage alone decides about
        // the button.
        EXPECT_EQ(more->isVisibleTo(&surface), onStage) << onStage;
    }
}

TEST_F(VideoSurfaceTest, ButtonClicksSwitchOwnDevicesOrAskForTheMembersChange) {
    // Camera on and microphone off, so the two requests for this member below must carry opposite
    // values.
    auto other = world.members->addMember("other", true, false);
    Surface surface(Surface::kPureVideoStyle, nullptr);
    self->setRole(kMemberRoleHost);
    surface.setUserInfo("self", "Me", true, true, false);
    // As host the click on the own microphone goes through and the one on the camera does nothing;
    // as assistant host neither does anything. Four clicks thus leave the single entry
    // "microphone:0", with a zero because the microphone was on.
    surface.onMicrophoneButtonClicked();
    surface.onCameraButtonClicked();
    self->setRole(kMemberRoleAssistantHost);
    surface.onCameraButtonClicked();
    surface.onMicrophoneButtonClicked();
    EXPECT_EQ(world.selfAV->calls, QStringList{"microphone:0"});
    self->setRole(kMemberRoleAttendee);
    // For an attendee the click on the own camera does go through, and asks for off because the
    // camera was on.
    surface.onCameraButtonClicked();
    EXPECT_EQ(world.selfAV->calls, (QStringList{"microphone:0", "camera:0"}));

    surface.setUserInfo("other", "Other", false, false, false);
    // On another member's tile the clicks do not touch the own devices. Each sends the member list
    // a request for the opposite of that member's present state.
    surface.onMicrophoneButtonClicked();
    surface.onCameraButtonClicked();
    // Ends the test if an entry is missing, since the lines below index into the list.
    ASSERT_EQ(world.members->updates.size(), 2);
    EXPECT_EQ(world.members->updates[0].userId, "other");
    EXPECT_EQ(
        world.members->updates[0].attribute,
        ITMemberListService::MemberAttribute(ITMemberListService::kAttributeMicrophoneEnabled));
    EXPECT_EQ(world.members->updates[0].value, QVariant(true));
    EXPECT_EQ(world.members->updates[1].attribute,
              ITMemberListService::MemberAttribute(ITMemberListService::kAttributeCameraEnabled));
    EXPECT_EQ(world.members->updates[1].value, QVariant(false));
}

TEST_F(VideoSurfaceTest, NullAndDestroyedActionsDetachTheButtons) {
    Surface surface(Surface::kPureVideoStyle, nullptr);
    QAction mute;
    mute.setProperty("add_to_menu", true);
    surface.setMicAction(&mute);
    EXPECT_FALSE(surface.micButton()->isHidden());
    surface.setMicAction(nullptr);
    EXPECT_EQ(surface.micButton()->attachedAction(), nullptr);
    // Taking the action away detaches the button but leaves it as visible as it was.
    EXPECT_FALSE(surface.micButton()->isHidden());

    auto* camera = new QAction;
    camera->setProperty("add_to_menu", true);
    surface.setCameraAction(camera);
    EXPECT_FALSE(surface.cameraButton()->isHidden());
    // A changed dynamic property does not make QAction emit changed(), so the surface learns of it
    // only through the new text set next.
    camera->setProperty("add_to_menu", false);
    camera->setText("changed");  // changed(): follows "add_to_menu"
    EXPECT_TRUE(surface.cameraButton()->isHidden());
    // The button has to let go of its action when that is destroyed, or the next use would reach a
    // deleted object.
    delete camera;
    EXPECT_EQ(surface.cameraButton()->attachedAction(), nullptr);
    surface.setCameraAction(nullptr);
    // Setting null once more after that must neither fail nor bring the hidden button back.
    EXPECT_TRUE(surface.cameraButton()->isHidden());

    // A replaced microphone action no longer steers the button.
    QAction first, second;
    first.setProperty("add_to_menu", true);
    second.setProperty("add_to_menu", true);
    surface.setMicAction(&first);
    surface.setMicAction(&second);
    // The first action is still alive and still signals, so the button stays visible only if the
    // surface stopped listening to it.
    first.setProperty("add_to_menu", false);
    first.setText("changed");
    EXPECT_FALSE(surface.micButton()->isHidden());
    second.setProperty("add_to_menu", false);
    second.setText("changed");
    EXPECT_TRUE(surface.micButton()->isHidden());

    // Large overlays keep their row under the top of a fitted frame.
    surface.setFitMode(Surface::kFitModeAspectFit);
    surface.updateVideoFrameRect(QRectF(-2.25, 57.75, 644.5, 364.5));
    surface.updateOperationViewGeometry();
    // The frame begins outside the tile on the left, at -2.25, yet the row stays at column 0.
    // Downwards it follows the frame, whose top at 57.75 puts the row at 65.
    EXPECT_EQ(surface.micButton()->parentWidget()->pos(), QPoint(0, 65));

    QAction forbidden;
    forbidden.setProperty("add_to_menu", true);
    forbidden.setProperty("isSelf", true);
    // On an own action `allow_use` has the last word: set to false, it hides the button although
    // `add_to_menu` asks for it.
    forbidden.setProperty("allow_use", false);
    surface.setCameraAction(&forbidden);
    EXPECT_TRUE(surface.cameraButton()->isHidden());
}

TEST_F(VideoSurfaceTest, MenuItemsFollowLayoutModeStyleAndSourceCount) {
    self->setRole(kMemberRoleHost);
    // A null menu counts as an empty list, so a comparison reports missing items without touching
    // the pointer.
    auto texts = [](KivoMenu* menu) {
        QStringList list;
        if (!menu)
            return list;
        for (QAction* action : menu->actions())
            list << action->text();
        return list;
    };
    addSources(1);
    world.layout->mode = static_cast<KivoGateway::Room::LayoutMode>(1);
    Surface seat(Surface::kSeatStyle, nullptr);
    seat.setUserInfo("m0", "M0", false, false, false);
    seat.onMoreMenuRequest(false);
    EXPECT_EQ(seat.moreMenu(), nullptr);  // one source: nothing to offer

    // Two sources are enough to watch one only.
    addSources(2);
    seat.onMoreMenuRequest(false);
    EXPECT_EQ(texts(seat.moreMenu()), QStringList{"see M0"});
    // With this member already watched alone, the item turns into its opposite and carries a check
    // mark.
    world.layout->seeHimOnly = "m0";
    seat.onMoreMenuRequest(false);
    ASSERT_EQ(texts(seat.moreMenu()), QStringList{"stop seeing M0"});
    EXPECT_TRUE(seat.moreMenu()->actions().at(0)->isCheckable());
    EXPECT_TRUE(seat.moreMenu()->actions().at(0)->isChecked());
    QSignalSpy seeHim(&seat, &Surface::seeHimRequest);
    // The item is checkable, so trigger() takes the mark off first. The request carries the new
    // state, and false asks to stop.
    seat.moreMenu()->actions().at(0)->trigger();
    ASSERT_EQ(seeHim.count(), 1);
    EXPECT_FALSE(seeHim.at(0).at(0).toBool());

    world.layout->mode = static_cast<KivoGateway::Room::LayoutMode>(2);
    // A QPointer turns null when its object is deleted. The events are drained before the check
    // because the old menu may go only once the event loop runs.
    QPointer<KivoMenu> first = seat.moreMenu();
    seat.onMoreMenuRequest(false);
    kivo_testing::drainEvents();
    EXPECT_TRUE(first.isNull());  // the second click replaced it
    // Layout 2 puts the item for the speaker ahead of the one from layout 1.
    EXPECT_EQ(texts(seat.moreMenu()), (QStringList{"set M0 speaking", "stop seeing M0"}));
    QSignalSpy speech(&seat, &Surface::setSpeechRequest);
    seat.moreMenu()->actions().at(0)->trigger();
    EXPECT_EQ(speech.count(), 1);
    EXPECT_EQ(speech.at(0).at(0).toString(), "m0");

    // Same layout, other style: a large overlay offers a choice of speakers where the seat tile
    // offers to make its own member the speaker.
    Surface large(Surface::kPureVideoStyle, nullptr);
    large.setUserInfo("m0", "M0", false, false, false);
    large.onMoreMenuRequest(false);
    // No speaker yet: the title without a name.
    EXPECT_EQ(texts(large.moreMenu()), (QStringList{"speaker:", "stop seeing M0"}));

    world.layout->mode = static_cast<KivoGateway::Room::LayoutMode>(5);
    large.onMoreMenuRequest(false);
    // This surface had a menu a moment ago. Without items for layout 5 the request must drop that
    // one too, not merely refrain from building another.
    EXPECT_EQ(large.moreMenu(), nullptr);
}

TEST_F(VideoSurfaceTest, SpeakerListPreselectsTheSpeakerAndEmitsOtherChoicesOnce) {
    world.layout->mode = static_cast<KivoGateway::Room::LayoutMode>(4);
    for (int rows : {6, 7}) {
        addSources(rows);
        world.layoutService->state.syncEnabled = true;
        // Takes back the 42 that the previous round left, before the sources are replaced.
        world.layoutService->state.speakerUserId = 0;
        for (int i = 0; i < rows; ++i)
            world.members->getMemberWithUserID(QStringLiteral("m%1").arg(i));
        // Synchronised layout: the speaker is the state's numeric ID.
        auto numeric = world.members->addMember("42", true, true);
        // Puts "42" third in the list, so the preselected row must be 2.
        world.sources->sources[2] = world.sourceFor("42");
        world.layoutService->state.speakerUserId = 42;
        // Names a different local speaker, who has to lose against the one in the synchronised
        // state.
        world.layout->localSpeaker = "m0";
        self->setRole(kMemberRoleHost);
        Surface surface(Surface::kPureVideoStyle, nullptr);
        surface.setUserInfo("m1", "M1", false, false, false);
        surface.onMoreMenuRequest(false);
        ASSERT_NE(surface.moreMenu(), nullptr);
        QMenu* submenu = surface.moreMenu()->actions().at(0)->menu();
        ASSERT_NE(submenu, nullptr);
        EXPECT_TRUE(submenu->isEnabled());
        EXPECT_EQ(submenu->title(), "speaker: " + numeric->name());
        // The choices are not menu actions of their own: a single QWidgetAction holds a widget
        // with the list view in it.
        auto* holder = qobject_cast<QWidgetAction*>(submenu->actions().at(0));
        ASSERT_NE(holder, nullptr);
        auto* view = holder->defaultWidget()->findChild<QListView*>("listveiw_namelist");
        ASSERT_NE(view, nullptr);
        // A row takes 28 pixels, so six rows need 168 and seven need 196: the list still grows
        // with the seventh.
        EXPECT_EQ(view->height(), rows == 6 ? 168 : 196);
        EXPECT_NE(view->findChild<QScrollBar*>("floatscrollbar_room"), nullptr);
        EXPECT_EQ(view->currentIndex().row(), 2);
        QSignalSpy speech(&surface, &Surface::setSpeechRequest);
        // The test emits the view's signal in place of a mouse click. Choosing the current speaker
        // asks for nothing; row 4, which holds "m4", makes one request.
        emit view->clicked(view->currentIndex());
        EXPECT_EQ(speech.count(), 0);
        emit view->clicked(view->model()->index(4, 0));
        ASSERT_EQ(speech.count(), 1);
        EXPECT_EQ(speech.at(0).at(0).toString(), "m4");

        // An attendee under the synchronised layout may not choose.
        self->setRole(kMemberRoleAttendee);
        surface.onMoreMenuRequest(false);
        ASSERT_NE(surface.moreMenu(), nullptr);
        // The pointer is fetched again, because a menu request replaces the menu and the old
        // submenu with it.
        submenu = surface.moreMenu()->actions().at(0)->menu();
        EXPECT_FALSE(submenu->isEnabled());
        // The entry stays in the menu for an attendee, but its submenu is disabled and not filled.
        EXPECT_TRUE(submenu->actions().isEmpty());
    }
}

TEST_F(VideoSurfaceTest, SideBySideMenuGivesPermissionPenAndOffStageByRights) {
    world.layout->mode = static_cast<KivoGateway::Room::LayoutMode>(3);
    world.setRoom(5, "class");
    world.largeRoomStatus->status = ITRoomStatusService::kRoomStatusInProgress;
    // Somebody else's tile: a member with both devices on who is on stage.
    auto member = world.members->addMember("stage", true, true, false, true);
    QAction permission;
    permission.setCheckable(true);
    // The mark says that the member may share now, so the menu must offer to take this away.
    permission.setChecked(true);
    auto texts = [](KivoMenu* menu) {
        QStringList list;
        for (QAction* action : menu ? menu->actions() : QList<QAction*>())
            list << action->text();
        return list;
    };
    Surface surface(Surface::kPureVideoStyle, nullptr);
    surface.setPermissionAction(&permission);
    surface.setUserInfo("stage", "Stage", false, false, false);
    self->setRole(kMemberRoleHost);
    surface.onMoreMenuRequest(false);
    EXPECT_EQ(texts(surface.moreMenu()),
              (QStringList{"take Stage share", "give pen", "off stage"}));
    QSignalSpy offStage(&surface, &Surface::offStageRequest);
    QSignalSpy permissionTriggered(&permission, &QAction::triggered);
    // Triggering the item also triggers the tile's own permission action, and a checkable action
    // flips its mark on that. This is why the next menu reads "give" where this one reads "take".
    surface.moreMenu()->actions().at(0)->trigger();
    surface.moreMenu()->actions().at(1)->trigger();
    surface.moreMenu()->actions().at(2)->trigger();
    EXPECT_EQ(permissionTriggered.count(), 1);
    // The member was not among the drawers, so the request is "stage:1", to let him draw.
    EXPECT_EQ(world.share->drawCalls, QStringList{"stage:1"});
    ASSERT_EQ(offStage.count(), 1);
    // The request carries the member's name as its second argument.
    EXPECT_EQ(offStage.at(0).at(1).toString(), "Stage");

    world.share->drawers << "stage";
    // Off the stage a member gets neither the pen item nor the one for leaving, even though he is
    // listed as a drawer just above.
    member->largeAttributesForWrite().setOnStageStatus(kOnStageStatusOff);
    surface.onMoreMenuRequest(false);
    EXPECT_EQ(texts(surface.moreMenu()), QStringList{"give Stage share"});

    // A student takes only himself off the stage, and only while on it.
    member->largeAttributesForWrite().setOnStageStatus(kOnStageStatusOn);
    self->setRole(kMemberRoleAttendee);
    surface.onMoreMenuRequest(false);
    EXPECT_EQ(surface.moreMenu(), nullptr) << "another member's tile";
    Surface own(Surface::kPureVideoStyle, nullptr);
    struct Case {
        TMemberRole role;
        bool onStage;
        QStringList items;
    };
    // Of the four rows just the attendee on stage gets an item. A host or administrator gets none
    // on his own tile, whether or not he is on stage by status.
    for (const Case& c : {Case{kMemberRoleAttendee, false, {}},
                          Case{kMemberRoleAttendee, true, {"off stage"}},
                          Case{kMemberRoleHost, true, {}}, Case{kMemberRoleAdmin, true, {}}}) {
        self->setRole(c.role);
        // Role and stage state change on the member before the user info is set, and the flags
        // passed with it are taken from the same role, so the two agree.
        self->largeAttributesForWrite().setOnStageStatus(c.onStage ? kOnStageStatusOn
                                                                   : kOnStageStatusOff);
        own.setUserInfo("self", "Self", true, c.role == kMemberRoleHost,
                        c.role == kMemberRoleAdmin);
        own.onMoreMenuRequest(false);
        EXPECT_EQ(texts(own.moreMenu()), c.items) << c.role << c.onStage;
    }
    self->largeAttributesForWrite().setOnStageStatus(kOnStageStatusOff);
    // A host tile in a meeting room: nothing at all.
    self->setRole(kMemberRoleHost);
    world.setRoom(1, "room");
    surface.setUserInfo("stage", "Stage", false, true, false);
    // The own member is the host again, so a lack of rights is not what leaves this menu empty.
    surface.onMoreMenuRequest(false);
    EXPECT_EQ(surface.moreMenu(), nullptr);
}

TEST_F(VideoSurfaceTest, MenuModelChecksRows) {
    KivoSurfaceMenuModel model;
    model.initData({{"a", "Ann"}, {"b", "Bob"}});
    // The strings give the model three rows while the user data covers two. Row 2 thus has a valid
    // index but no user behind it, and data() must answer with an invalid value instead of reading
    // past the end.
    model.setStringList({"Ann", "Bob", "extra"});
    EXPECT_EQ(model.data(model.index(1), Qt::DisplayRole).toString(), "Bob");
    EXPECT_EQ(model.data(model.index(0), KivoSurfaceMenuModel::kUserIdRole).toString(), "a");
    EXPECT_FALSE(model.data(model.index(2), Qt::DisplayRole).isValid());
    // A default index has row -1, so a check against the number of users alone would let it
    // through.
    EXPECT_FALSE(model.data(QModelIndex(), Qt::DisplayRole).isValid());
}

}  // namespace
