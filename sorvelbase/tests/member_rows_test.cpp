// The member rows as painted on a real table offscreen, read back from
// grabbed pixels: where each status mark lands in both room kinds, which
// rows show which marks, the large list's tip row and info switch, the
// meeting room's waiting badge, and the sound wave over the microphone.
// The theme's row marks are replaced by solid squares of their own colour
// so that each mark can be found.
#include <gtest/gtest.h>

#include <map>

#include <QFont>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QTableView>

#include "common/context/context_engine.h"
#include "common/models/member_model.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_core_service.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "support/english_wordings.h"
#include "support/in_room_fixture.h"
#include "support/video_tile_doubles.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_delegate.h"
#include "ui/in_room/member_list/large/kivo_large_member_list_model.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_delegate.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_model.h"

namespace {

using Members = QVector<QSharedPointer<TMemberModel>>;

// The marks are measured from the row's last pixel, 380 - 1 = 379, so a mark at right - 34 starts
// at x = 345.
constexpr int kRowWidth = 380;
constexpr int kRowHeight = 40;

// Each mark's test colour.
const std::map<QString, QRgb> kMarks = {
    {Theme::Icon::kMemberListPermissionOn, qRgb(250, 0, 0)},
    {Theme::Icon::kMemberListPermissionOff, qRgb(120, 0, 0)},
    {Theme::Icon::kMemberListMicOn, qRgb(0, 250, 0)},
    {Theme::Icon::kMemberListMicOff, qRgb(0, 120, 0)},
    {Theme::Icon::kMemberListCameraOn, qRgb(250, 250, 0)},
    {Theme::Icon::kMemberListCameraOff, qRgb(120, 120, 0)},
    {Theme::Icon::kMemberOnStage, qRgb(250, 0, 250)},
    {Theme::Icon::kLargeMute, qRgb(0, 250, 250)},
    {Theme::Icon::kMemberListSetSpeakerMute, qRgb(120, 0, 120)},
};

// Mark name → left edge, for the marks found in one row of the image.
std::map<QString, int> marksIn(const QImage& image, int row) {
    // Finds marks by exact colour along a single scan line, so a mark drawn at another height is
    // reported as absent. Marks sharing one colour could not be told apart.
    std::map<QString, int> found;
    const int y = row * kRowHeight + 12 + 8;  // the middle of the marks' line
    for (const auto& [name, colour] : kMarks) {
        int left = -1;
        int right = -1;
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != colour)
                continue;
            // Keeps the first and last matching x. A mark painted twice in a row would stretch
            // this span, and the width check below would fail.
            if (left < 0)
                left = x;
            right = x;
        }
        if (left < 0)
            continue;
        // Stored before the size checks, which do not stop the test, so a misshapen mark is still
        // reported with its position.
        found[name] = left;
        // A whole 16 px mark, from 12 px below the row's top.
        EXPECT_EQ(right - left, 15) << name.toStdString();
        // Samples one pixel in from the left edge: row offsets 12 and 27 must be inside the mark
        // and 11 above it, which makes it start at 12 and reach at least 16 px down.
        EXPECT_EQ(image.pixel(left + 1, row * kRowHeight + 12), colour) << name.toStdString();
        EXPECT_NE(image.pixel(left + 1, row * kRowHeight + 11), colour) << name.toStdString();
        EXPECT_EQ(image.pixel(left + 1, row * kRowHeight + 27), colour) << name.toStdString();
    }
    return found;
}

// Pixels in `area` whose colour is close to `colour`.
int pixelsNear(const QImage& image, const QRect& area, QColor colour, int tolerance = 40) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The comparison yields 0 or 1, which is added to the count. The three channel
            // differences are summed first: against black with tolerance 200, a grey of 60 gives
            // 180 and counts, while 70 gives 210 and does not.
            count += qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) +
                         qAbs(c.blue() - colour.blue()) <=
                     tolerance;
        }
    }
    return count;
}

// A source whose engine level the test sets.
class LevelSource : public KivoVideoSourceModel {
  public:
    // The level is a plain field, so a test can change it between two paints without any signal.
    float currentSoundLevel() const override { return level; }
    float level = 0;
};

// Chat is switched on here, so a mute mark in the large list appears only for members whose test
// turned chat off.
QSharedPointer<TMemberModel> makeMember(const QString& id, TMemberRole role = kMemberRoleAttendee) {
    auto member = QSharedPointer<TMemberModel>::create();
    member->setId(id);
    member->setName("Member " + id);
    member->setRole(role);
    member->setChatEnabled(true);
    return member;
}

// Supplies the room service, a sources manager registered in the meeting context, and an offscreen
// table. Tests create their own model and delegate and pass both to setUpTable before calling
// shot().
class MemberRowsTest : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite. The squares go into the shared themer and stay
    // there, so later tests in the same process see them too.
    static void SetUpTestSuite() {
        for (const auto& [name, colour] : kMarks) {
            QPixmap square(16, 16);
            square.fill(QColor(colour));
            KivoThemer::instance()->setIcon(name, square);
        }
    }
    void SetUp() override {
        // The notice and the badge are measured from the wordings, so without them the test body
        // must not run.
        ASSERT_TRUE(wordings.loaded());
        KivoCoreService::instance()->initRoomService();
        TContextEngine::context(TContextEngine::kContextTypeInMeeting)
            ->addInterface("Sorvel.ITVideoSourcesMgr", &sources);
    }
    void TearDown() override {
        // Undoes SetUp in reverse order. The manager is a member of this fixture, so it has to
        // leave the context before the fixture is destroyed. The wave test has already removed it
        // by this point, so a second removal has to be harmless.
        TContextEngine::context(TContextEngine::kContextTypeInMeeting)->removeInterface("Sorvel.ITVideoSourcesMgr");
        KivoCoreService::instance()->uninitRoomService();
    }

    // A table as the panels set it up: one 380 px column of 40 px rows.
    void setUpTable(QAbstractItemModel* model, QStyledItemDelegate* delegate) {
        table.setModel(model);
        table.setItemDelegate(delegate);
        table.horizontalHeader()->hide();
        table.verticalHeader()->hide();
        // Fixed sections keep the rows at exactly 40 px, on which all the row arithmetic relies.
        table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        table.verticalHeader()->setDefaultSectionSize(kRowHeight);
        table.setShowGrid(false);
        table.setFrameShape(QFrame::NoFrame);
        // A scroll bar would take space from the viewport and shift the marks, which are placed
        // from the right edge.
        table.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table.setColumnWidth(0, kRowWidth);
        // Makes the table tall enough for all rows, so nothing is scrolled out of the grabbed
        // image. The model must already hold its members when this runs.
        table.resize(kRowWidth, kRowHeight * model->rowCount());
        // Lets show() lay out and polish the table without a window appearing on the screen.
        table.setAttribute(Qt::WA_DontShowOnScreen);
        table.show();
    }
    // Converting to RGB32 gives each pixel full alpha, so it can be compared directly with the
    // opaque qRgb values.
    QImage shot() { return table.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The id has to equal the member's id for the row to find its source. The list and the caller
    // share the object, so raising its level later affects the next paint.
    QSharedPointer<LevelSource> sourceFor(const QString& id, float level) {
        auto source = QSharedPointer<LevelSource>::create();
        source->init(id, id, QString());
        source->level = level;
        sources.sources.append(source);
        return source;
    }

    sorvel_test::EnglishWordings wordings;
    sorvel_test::InRoomFixture world;
    sorvel_test::FakeVideoSourcesMgr sources;
    // Declared last, so it is destroyed first, while the sources and the wordings still exist.
    QTableView table;
};

// Covers six kinds of member in one image: marks fill slots 24 px apart from the right, and a
// missing mark leaves no gap.
TEST_F(MemberRowsTest, LargeClassMarksFollowRoleStageAndChatAtTheirPlaces) {
    const int right = kRowWidth - 1;
    // An attendee who is off stage and may chat shows no marks at all.
    auto plain = makeMember("plain");
    auto staged = makeMember("staged");
    staged->largeAttributesForWrite().setOnStageStatus(kOnStageStatusOn);
    staged->setChatEnabled(false);
    staged->setShareEnabled(true);
    staged->setMicrophoneEnabled(true);
    // The mute mark takes the first slot, right - 34, because this off-stage attendee has no
    // device marks to its right.
    auto banned = makeMember("banned");
    banned->setChatEnabled(false);
    // A host shows the device marks, but neither the stage mark nor the mute mark, even though the
    // stage status is on and chat is off.
    auto host = makeMember("host", kMemberRoleHost);
    host->largeAttributesForWrite().setOnStageStatus(kOnStageStatusOn);
    host->setChatEnabled(false);
    host->setCameraEnabled(true);
    // The current member gets a stage mark but no mute mark despite disabled chat, unlike the
    // staged attendee above.
    auto self = makeMember("self");
    self->setIsCurrentMember(true);
    self->setChatEnabled(false);
    self->largeAttributesForWrite().setOnStageStatus(kOnStageStatusOn);
    // A host who is off stage still has the three device marks, so they do not depend on the stage
    // alone.
    auto offHost = makeMember("off_host", kMemberRoleHost);

    KivoLargeMemberListModel model;
    // With true the model adds the tip row below the members, giving seven rows for six members.
    // The wave test passes false and paints one row.
    model.updateMemberList({plain, staged, banned, host, self, offHost}, true);
    // The table is the parent and deletes the delegate; setItemDelegate does not take ownership.
    auto* delegate = new KivoLargeMemberListDelegate(&table);
    setUpTable(&model, delegate);
    // A table font unlike the notice's, so that the notice shows its own.
    QFont large = table.font();
    large.setPixelSize(22);
    table.setFont(large);
    const QImage image = shot();

    using M = std::map<QString, int>;
    namespace I = Theme::Icon;
    const M expected[] = {
        {},
        {{I::kMemberListPermissionOn, right - 34}, {I::kMemberListMicOn, right - 58},
         {I::kMemberListCameraOff, right - 82}, {I::kMemberOnStage, right - 106}, {I::kLargeMute, right - 130}},
        {{I::kLargeMute, right - 34}},
        {{I::kMemberListPermissionOff, right - 34}, {I::kMemberListMicOff, right - 58},
         {I::kMemberListCameraOn, right - 82}},
        {{I::kMemberListPermissionOff, right - 34}, {I::kMemberListMicOff, right - 58},
         {I::kMemberListCameraOff, right - 82}, {I::kMemberOnStage, right - 106}},
        {{I::kMemberListPermissionOff, right - 34}, {I::kMemberListMicOff, right - 58},
         {I::kMemberListCameraOff, right - 82}},
        {},  // the tip row
    };
    // Row 6 is the tip row, which must carry no marks either.
    for (int row = 0; row < 7; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(marksIn(image, row), expected[row]);
    }
    // Every member row shows its text on the left; the tip row its notice
    // in the middle, between two lines.
    const QColor tipText("#85878b");
    const QColor tipLine("#383b3d");
    EXPECT_GT(pixelsNear(image, QRect(0, 0, 150, kRowHeight), Qt::black, 200), 20);
    const QRect tipRow(0, 6 * kRowHeight, kRowWidth, kRowHeight);
    EXPECT_GT(pixelsNear(image, tipRow, tipText), 20);
    // Built from the application's default font and not the table's 22 px one, so the width
    // matches a notice that sets its own size.
    QFont font;
    font.setPixelSize(12);
    const int w = QFontMetrics(font).horizontalAdvance(KivoWordings::m_large_room_not_support_show_more_member);
    // The 120 is two 50 px lines plus two 10 px gaps. With a notice 200 px wide, x0 is 30: the
    // first line starts at 30, the text at 90 and the second line at 300, leaving 30 px at the
    // right as well.
    const int x0 = (kRowWidth - w - 120) / 2;
    const int cy = 6 * kRowHeight + 20;
    // Two 50 px lines, each 10 px from the notice: every pixel of them and
    // none beside them.
    const auto lineRuns = [&](int from, int to) {
        // Collects the x where the line colour begins and the last x where it holds, in turn. One
        // unbroken line gives exactly two values, a gap or a stray pixel gives more, and a run
        // still going at the end leaves an odd count.
        QVector<int> ends;
        bool inLine = false;
        for (int x = from; x <= to; ++x) {
            const bool on = image.pixel(x, cy) == QColor(tipLine).rgb();
            if (on != inLine)
                ends << (on ? x : x - 1);
            inLine = on;
        }
        return ends;
    };
    const int second = x0 + 60 + w + 10;
    // Both end points are painted, so the run goes from x0 to x0 + 50 inclusive.
    EXPECT_EQ(lineRuns(0, x0 + 59), (QVector<int>{x0, x0 + 50}));
    EXPECT_EQ(lineRuns(second - 9, kRowWidth - 1), (QVector<int>{second, second + 50}));
    // Two pixels above the centre the colour must be gone, which keeps the line thin.
    EXPECT_NE(image.pixel(x0 + 25, cy - 2), QColor(tipLine).rgb());
    // The notice keeps to its place between the lines, in its 12 px font.
    EXPECT_EQ(pixelsNear(image, QRect(0, 6 * kRowHeight, x0 + 58, kRowHeight), tipText, 20), 0);
    EXPECT_EQ(pixelsNear(image, QRect(x0 + 62 + w, 6 * kRowHeight, kRowWidth, kRowHeight), tipText, 20), 0);
    // Start values for a search of the highest and lowest text row. If nothing matched they would
    // pass both limits below, so the earlier pixel count is what shows that the notice is there.
    int textTop = kRowHeight;
    int textBottom = -1;
    for (int y = 0; y < kRowHeight; ++y) {
        if (pixelsNear(image, QRect(0, 6 * kRowHeight + y, kRowWidth, 1), tipText, 60) > 0) {
            textTop = std::min(textTop, y);
            textBottom = y;
        }
    }
    EXPECT_LE(textBottom - textTop + 1, 13) << "glyphs of a 12 px font";
    EXPECT_GE(textTop, 12);

    // With member info off only the texts remain, the tip row unchanged.
    delegate->enableDisplayUserInfo(false);
    // Painted by the same delegate after the switch, so the comparison with the first image
    // isolates what the switch changes.
    const QImage textOnly = shot();
    for (int row = 0; row < 6; ++row)
        EXPECT_TRUE(marksIn(textOnly, row).empty()) << row;
    EXPECT_EQ(textOnly.copy(tipRow), image.copy(tipRow));
    EXPECT_EQ(textOnly.copy(0, 0, 150, 6 * kRowHeight), image.copy(0, 0, 150, 6 * kRowHeight));
}

// Unlike the large list, each row here shows the three device marks whatever the member's role or
// stage.
TEST_F(MemberRowsTest, MeetingRowsMarkEveryMemberAndBadgeTheWaitingOnes) {
    const int right = kRowWidth - 1;
    auto muted = makeMember("muted");
    // The speaker mute mark sits in the fourth slot, and only this row may have it.
    muted->setIsSpeakerMute(true);
    muted->setCameraEnabled(true);
    auto waiting = makeMember("waiting", kMemberRoleAssistantHost);
    // Waiting adds a badge beside the name; the marks on the right stay those of any other row.
    waiting->meetingAttributesForWrite().setIsWait(true);
    waiting->setShareEnabled(true);
    auto self = makeMember("self", kMemberRoleHost);
    self->setIsCurrentMember(true);
    self->setMicrophoneEnabled(true);

    KivoMemberListModel model;
    model.updateMemberList({muted, waiting, self});
    setUpTable(&model, new KivoMemberListDelegate(&table));
    const QImage image = shot();

    using M = std::map<QString, int>;
    namespace I = Theme::Icon;
    const M expected[] = {
        {{I::kMemberListPermissionOff, right - 34}, {I::kMemberListMicOff, right - 58},
         {I::kMemberListCameraOn, right - 82}, {I::kMemberListSetSpeakerMute, right - 106}},
        {{I::kMemberListPermissionOn, right - 34}, {I::kMemberListMicOff, right - 58},
         {I::kMemberListCameraOff, right - 82}},
        {{I::kMemberListPermissionOff, right - 34}, {I::kMemberListMicOn, right - 58},
         {I::kMemberListCameraOff, right - 82}},
    };
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(marksIn(image, row), expected[row]);
    }

    // Each row's text in the view's style on the left.
    for (int row = 0; row < 3; ++row)
        EXPECT_GT(pixelsNear(image, QRect(0, row * kRowHeight, 100, kRowHeight), Qt::black, 200), 20) << row;

    // The badge sits behind the display text: left + its width + 28, 13 px down.
    const QRgb badge = QColor("#1f2022").rgb();
    // Starts empty and grows to the bounding box of every pixel in the badge's colour. It searches
    // the whole image, so a badge on another row would enlarge the box and fail the checks.
    QRect found;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == badge)
                found |= QRect(x, y, 1, 1);
        }
    }
    QFont nameFont;
    nameFont.setPixelSize(14);
    QFont badgeFont;
    badgeFont.setPixelSize(10);
    // Read from the model, because the badge follows the displayed text, which need not be the
    // bare name.
    const QString text = model.index(1, 0).data().toString();
    const int n = QFontMetrics(nameFont).horizontalAdvance(text);
    const int t = QFontMetrics(badgeFont).horizontalAdvance(KivoWordings::m_waiting_text);
    // The badge starts 28 px after the end of the name text and is 6 px wider than its own text.
    // Row 1 begins at y = 40, so its top is at 53 and its last line at 66.
    EXPECT_EQ(found.left(), n + 28);
    EXPECT_EQ(found.top(), kRowHeight + 13);
    EXPECT_EQ(found.width(), t + 6);
    EXPECT_EQ(found.height(), 14);
    EXPECT_GT(pixelsNear(image, found, QColor("#b3b6ba"), 60), 5) << "the badge's text";
}

TEST_F(MemberRowsTest, TheWaveLightsBarsByTheSourcesLevelOverTheMicrophone) {
    struct Case {
        float level;
        int bars;
    };
    // These values fit one bar per started step of 50 / 12, about 4.17, above a floor of 2, with
    // at most 12 bars. For example 6.16 is still within the first step, 6.17 is in the second, 27
    // gives 25 / 4.17 = 6, and 100 is capped.
    const Case cases[] = {{-5, 0}, {0, 0},     {2, 0},      {2.01f, 1},  {6.16f, 1},
                          {6.17f, 2}, {27, 6}, {47.8f, 11}, {47.84f, 12}, {100, 12}};
    // A host shows the microphone mark even off stage, so the wave has a place to be painted.
    auto member = makeMember("speaker", kMemberRoleHost);
    auto source = sourceFor("speaker", 0);
    KivoLargeMemberListModel model;
    model.updateMemberList({member}, false);
    auto* delegate = new KivoLargeMemberListDelegate(&table);
    setUpTable(&model, delegate);
    // The microphone mark's top left corner, (321, 12), from which the wave's rectangles are
    // offset.
    const QPointF mic(kRowWidth - 1 - 58, 12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        source->level = c.level;
        // Taken before the paint, since the counter only grows. It must rise even for 0 bars, so a
        // silent source still goes through the drawing call.
        const int draws = delegate->micWave().drawCount();
        const QImage image = shot();
        EXPECT_GT(delegate->micWave().drawCount(), draws);
        EXPECT_EQ(delegate->micWave().soundLevel(), c.bars);
        EXPECT_EQ(delegate->micWave().lastRect(), QRectF(mic.x() + 6.5, 14, 4, 7.5));
        // A pixel box slightly larger than the wave's rectangle, because its edges fall on
        // fractions of a pixel. Any blue inside means lit bars.
        const int lit = pixelsNear(image, QRect(mic.x() + 6, 13, 6, 10), QColor("#0a84fe"), 60);
        EXPECT_EQ(lit > 0, c.bars > 0) << lit;
    }

    // Each screen ratio has its own place; any other gets an empty rectangle.
    const std::pair<qreal, QRectF> places[] = {
        {1.25, {mic.x() + 6.4, 14, 4, 7.5}}, {1.5, {mic.x() + 6.3, 14.5, 4, 7.5}},
        {1.75, {mic.x() + 6.5, 14.3, 4, 7.5}}, {2.0, {mic.x() + 6, 14, 4, 7.5}}, {3.0, {}}, {1.1, {}}};
    for (const auto& [ratio, rect] : places) {
        // The ratio is copied into the function, which the delegate keeps beyond this loop step;
        // C++17 does not allow a structured binding to be captured by name.
        delegate->setScreenRatioSource([r = ratio] { return r; });
        const QImage image = shot();
        EXPECT_EQ(delegate->micWave().lastRect(), rect) << ratio;
        if (rect.isEmpty()) {
            // The source is still at level 100 from the last case, so the missing bars come from
            // the empty rectangle and not from silence.
            EXPECT_EQ(delegate->micWave().lastBarCount(), 0);
            EXPECT_EQ(pixelsNear(image, QRect(mic.x(), 12, 16, 16), QColor("#0a84fe"), 60), 0);
        }
    }

    // No source for the member, or no sources manager: no wave at all.
    delegate->setScreenRatioSource([] { return 1.0; });
    // Empties the manager's list while the local pointer keeps the source object alive: what
    // matters is what the manager can find.
    sources.sources.clear();
    int draws = delegate->micWave().drawCount();
    shot();
    EXPECT_EQ(delegate->micWave().drawCount(), draws);
    // A loud source is listed again, so the missing manager is the only reason left for the wave
    // not to be drawn.
    sourceFor("speaker", 100);
    TContextEngine::context(TContextEngine::kContextTypeInMeeting)->removeInterface("Sorvel.ITVideoSourcesMgr");
    draws = delegate->micWave().drawCount();
    const QImage alone = shot();
    EXPECT_EQ(delegate->micWave().drawCount(), draws);
    // The microphone mark itself must survive without a manager; only the wave depends on one.
    EXPECT_EQ(marksIn(alone, 0).count(Theme::Icon::kMemberListMicOff), 1u);
}

TEST_F(MemberRowsTest, ARowWithoutAModelPaintsOnlyTheStandardItem) {
    KivoLargeMemberListDelegate large;
    KivoMemberListDelegate meeting;
    QImage image(kRowWidth, kRowHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, kRowWidth, kRowHeight);
    // A default QModelIndex has a null model, so the delegates must not read member data through
    // it.
    large.paint(&painter, option, QModelIndex());
    meeting.paint(&painter, option, QModelIndex());
    painter.end();
    EXPECT_TRUE(marksIn(image, 0).empty());
    // Neither counter goes below zero, so a zero sum means that neither delegate drew a wave.
    EXPECT_EQ(large.micWave().drawCount() + meeting.micWave().drawCount(), 0);
    QPoint point;
    // The function returned for the speaker mute area must also cope with an invalid index, and
    // answers false.
    EXPECT_FALSE(large.speakerMuteFunc()(QModelIndex(), point));
}

}  // namespace
