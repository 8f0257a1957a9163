// The statistics page's figures, the stream table model and its frame, and
// the table fed by the controller from the stream service's quality maps.
#include <gtest/gtest.h>

#include <cmath>

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>

#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "old_controllers/settings/kivo_settings_container.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/settings/kivo_settings_model_p.h"
#include "old_controllers/settings/kivo_settings_statistics_page.h"
#include "old_controllers/settings/kivo_stream_info_delegate.h"
#include "old_controllers/settings/kivo_stream_info_model.h"
#include "platform/widget_toolkit/kivo_float_scroll_bar.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "support/app_services_fixture.h"
#include "support/english_wordings.h"
#include "support/kept_shots.h"
#include "support/service_doubles.h"
#include "testing/qt_wait.h"
#include "testing/text_fit.h"

namespace {

using Page = KivoSettingsStatisticsPage;

// A built page with its texts set, but not yet told how much memory the machine has. value() and
// bar() read the widgets themselves, so the tests check what is shown.
class SettingsStatisticsPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        page.setupUi();
        page.retranslateUi();
    }
    QString value(Page::Figure figure) const { return page.figureValue(figure)->text(); }
    int bar(Page::Figure figure) const { return page.figureBar(figure)->value(); }

    sorvel_test::EnglishWordings english;
    Page page{nullptr};
};

TEST_F(SettingsStatisticsPageTest, WithoutTheMachinesMemoryBothMemoryFiguresAreZero) {
    // The arguments are the process's and the machine's processor load in percent, then the memory
    // each uses. The machine's total comes from updateDeviceInfo(), which has not been called
    // here, so there is nothing to divide by and both shares must read zero.
    page.updateDeviceDynamicInfo(10, 20, 512, 8192);
    EXPECT_EQ(value(Page::kProcessCpu), "10.0%");
    EXPECT_EQ(value(Page::kMachineCpu), "20.0%");
    EXPECT_EQ(value(Page::kProcessMemory), "0.0%");
    EXPECT_EQ(value(Page::kMachineMemory), "0.0%");
}

TEST_F(SettingsStatisticsPageTest, FiguresAreSharesOfTheMachineWithBars) {
    const QString cpu = QStringLiteral("Generic Eight-Core Processor Model 9000 @ 3.60GHz");
    // The second argument is the machine's whole memory, the 16384 that the memory figures below
    // are divided by.
    page.updateDeviceInfo(cpu, 16384);
    QLabel* model = page.cpuModelLabel();
    EXPECT_EQ(page.memorySizeLabel()->text(), "16GB");
    // The label holds a shortened text and the tooltip the whole one.
    EXPECT_EQ(model->toolTip(), cpu);
    EXPECT_NE(model->text(), cpu);
    // The name is cut at its end with an ellipsis character (one character, not three dots), and
    // the cut text including it has to fit in 100 pixels.
    EXPECT_TRUE(model->text().endsWith(QChar(0x2026))) << model->text().toStdString();
    EXPECT_LE(QFontMetrics(model->font()).horizontalAdvance(model->text()), 100);

    // The memory shares are 512 / 16384 = 3.125 %, shown as 3.1%, and 8192 / 16384 = 50 %.
    page.updateDeviceDynamicInfo(12.34, 56.78, 512, 8192);
    const struct {
        Page::Figure figure;
        const char* text;
        int bar;
    } shown[] = {{Page::kProcessCpu, "12.3%", 12},
                 {Page::kMachineCpu, "56.8%", 56},
                 {Page::kProcessMemory, "3.1%", 3},
                 {Page::kMachineMemory, "50.0%", 50}};
    for (const auto& s : shown) {
        EXPECT_EQ(value(s.figure), s.text) << s.figure;
        EXPECT_EQ(bar(s.figure), s.bar) << s.figure;
    }
    // Out of the bar's range: the text says it, the bar keeps its value.
    page.updateDeviceDynamicInfo(150, -5, 40000, 8192);
    EXPECT_EQ(value(Page::kProcessCpu), "150.0%");
    // A QProgressBar ignores a value outside its range, so the bars stay at the earlier 12 and 56
    // although the texts change.
    EXPECT_EQ(bar(Page::kProcessCpu), 12);
    EXPECT_EQ(value(Page::kMachineCpu), "-5.0%");
    EXPECT_EQ(bar(Page::kMachineCpu), 56);
    // 40000 of 16384 is about 244 %, so this bar too keeps its last value, 3.
    EXPECT_EQ(bar(Page::kProcessMemory), 3);
    // Neither 1e300 nor NaN fits in an int, and C++ leaves such a conversion undefined, so the
    // page has to deal with them before it sets a bar.
    page.updateDeviceDynamicInfo(1e300, std::nan(""), 0, 0);
    EXPECT_EQ(bar(Page::kProcessCpu), 12);
    EXPECT_EQ(bar(Page::kMachineCpu), 56);
    // Zero is an ordinary value within the range: the bar moves from 3 to 0 and does not hold on
    // as the two above it do.
    EXPECT_EQ(bar(Page::kProcessMemory), 0);
}

TEST_F(SettingsStatisticsPageTest, MemoryIsShownToTheNearestThousandMegabytes) {
    // The divisor is 1000 and the result is rounded: 1499 gives 1 and 1500 gives 2, where a
    // division by 1024 would give 1 for both. 16384 / 1000 = 16.384 still reads 16GB.
    for (const auto& c : {std::make_pair(16384, "16GB"), std::make_pair(1499, "1GB"),
                          std::make_pair(1500, "2GB"), std::make_pair(0, "0GB")}) {
        page.updateDeviceInfo(QStringLiteral("cpu"), c.first);
        EXPECT_EQ(page.memorySizeLabel()->text(), c.second) << c.first;
    }
}

TEST(SettingsStatisticsPageAloneTest, ALanguagePassKeepsTheFiguresAndTheProgramName) {
    Page page(nullptr);
    page.retranslateUi();  // before setupUi: the title only
    EXPECT_EQ(page.title(), KivoWordings::m_statistics);
    // Set while there are no labels yet, so the page has to remember the name until setupUi() and
    // retranslateUi() put it in them.
    page.setAppName(QStringLiteral("Halla"));
    page.setupUi();
    page.retranslateUi();
    page.updateDeviceInfo(QStringLiteral("Generic Eight-Core Processor Model 9000"), 8000);
    // A name set once the labels are filled does not reach them: the checks at the end still find
    // the first one, even after another language pass.
    page.setAppName(QStringLiteral("Other"));
    {
        // The wordings hold for this block, so the comparison with the translated text has to be
        // made inside it.
        sorvel_test::LanguageWordings chinese("zh_CN");
        page.retranslateUi();
        EXPECT_EQ(page.figureName(Page::kMachineCpu)->text(), KivoWordings::m_conference_all);
        // The language pass must not wipe what updateDeviceInfo() wrote: 8000 still reads 8GB, and
        // the processor's name is still whole in the tooltip.
        EXPECT_EQ(page.memorySizeLabel()->text(), "8GB");
        EXPECT_EQ(page.cpuModelLabel()->toolTip(), "Generic Eight-Core Processor Model 9000");
    }
    // No retranslateUi() follows the block, so the labels read here are as the Chinese pass left
    // them.
    EXPECT_EQ(page.figureName(Page::kProcessCpu)->text(), "Halla");
    EXPECT_EQ(page.figureName(Page::kProcessMemory)->text(), "Halla");
}

TEST(SettingsStreamInfoModelTest, TheTitleRowComesFirstAndTheDashRowStandsForNoStreams) {
    sorvel_test::EnglishWordings english;
    KivoStreamInfoModel model(nullptr);
    // A new model has no rows at all. The title row and the dash row come with the first clear()
    // or updateData().
    EXPECT_EQ(model.rowCount(), 0);
    model.clear();
    const QStringList titles{KivoWordings::m_name,       KivoWordings::m_channel_name,
                             KivoWordings::m_resolution_sel, KivoWordings::m_frame_rate,
                             KivoWordings::m_code_rate,  KivoWordings::m_packet_loss_rate,
                             KivoWordings::m_col_delay};
    // Reads a whole row through data(), as a view would, so that rows can be compared as lists.
    auto row = [&model](int r) {
        QStringList texts;
        for (int c = 0; c < model.columnCount(); ++c)
            texts << model.data(model.index(r, c)).toString();
        return texts;
    };
    const QStringList dashes{"-", "-", "-", "-", "-", "-", "-"};
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(row(0), titles);
    EXPECT_EQ(row(1), dashes);

    // Made after clear(), so the count of 2 further down stands for the two updateData() calls
    // alone.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    const QStringList a{"Local", "Audio Sent", "-", "50.0", "32.0", "0.0", "35"};
    const QStringList b{"Ann", "Video Received", "720P", "15.0", "512.0", "1.0", "40"};
    // The streams keep the order they are given in and follow the title row, so stream n is found
    // at row n + 1.
    model.updateData({a, b});
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(row(0), titles);
    EXPECT_EQ(row(1), a);
    EXPECT_EQ(row(2), b);
    // An empty list gives the same two rows as clear(): the titles, and dashes in place of the
    // streams.
    model.updateData({});
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(row(1), dashes);
    EXPECT_EQ(resets.count(), 2) << "one reset per update";

    for (int r = 0; r < model.rowCount(); ++r) {
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(model.data(model.index(r, c), Qt::TextAlignmentRole).toInt(), 132);
    }
    // A larger model lends indexes that the tested one could not make. It has 7 columns and 2 rows
    // at this point, so column 7 and row 2 are the first ones outside and row 5 lies well beyond.
    const QStandardItemModel wider(8, 8);
    EXPECT_FALSE(model.data(wider.index(0, 7)).isValid());
    EXPECT_FALSE(model.data(wider.index(5, 0)).isValid());
    EXPECT_FALSE(model.data(wider.index(2, 0)).isValid()) << "one past the last row";
    EXPECT_EQ(model.data(model.index(1, 2), Qt::ToolTipRole), model.data(model.index(1, 2)))
        << "the whole text on hover";
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::EditRole).isValid());
    // A row with one text where seven are expected: the cells after it must read as empty text and
    // not reach past the end of the list.
    model.updateData({{"short"}});
    EXPECT_EQ(model.data(model.index(1, 6)).toString(), QString()) << "a short row reads empty";

    int total = 0;
    for (int c = 0; c < 7; ++c)
        total += model.columnWidth(c);
    // The columns' own widths add up to 310, and a column outside 0 to 6 counts as 0 wide at
    // either end.
    EXPECT_EQ(total, 310);
    EXPECT_EQ(model.columnWidth(7), 0);
    EXPECT_EQ(model.columnWidth(-1), 0);
}

TEST_F(SettingsStatisticsPageTest, TheColumnsTakeTheirTextsWidthsAndTheTableClosesItsFrame) {
    Page unbuilt(nullptr);
    KivoStreamInfoModel model(nullptr);
    // The page has no table yet, so the call must do nothing and not fail on it.
    unbuilt.attachTableModel(&model);  // nothing before setupUi

    // Filled before it is attached, so the columns have to be fitted on attaching too and not just
    // when the model reports a change.
    model.updateData({{"A", "B", "C", "D", "E", "F", "G"}});
    page.attachTableModel(&model);
    QTableView* table = page.streamTable();
    ASSERT_EQ(table->model(), &model);
    ASSERT_NE(qobject_cast<KivoStreamInfoDelegate*>(table->itemDelegate()), nullptr);
    // As wide as the page's content column, in the window's page area.
    page.setAttribute(Qt::WA_DontShowOnScreen);
    // The size is set before show(), and the pending events are then drained, because the widths
    // measured below are right only once the layout has run.
    page.resize(360, 400);
    page.show();
    kivo_testing::drainEvents();
    // 360 less margins of 10 and 14 leaves 336 for the table.
    EXPECT_EQ(table->size(), QSize(360 - 10 - 14, 182));
    // The columns share the viewport, which can be narrower than the table, so sums are compared
    // with this width. It holds while the page is 360 wide.
    const int inside = table->viewport()->width();
    auto widths = [table] {
        int total = 0;
        for (int c = 0; c < 7; ++c)
            total += table->columnWidth(c);
        return total;
    };
    EXPECT_LE(widths(), inside);
    // Rounding seven widths down loses less than a pixel each, so the columns may fall at most 6
    // short of the room they share.
    EXPECT_GT(widths(), inside - 7) << "the table's room is shared out";

    // A figure wider than the others widens its column, taking room from
    // them; the widths follow each update.
    model.updateData({{"A", "B", "1920x1080", "D", "E", "F", "G"}});
    // Columns 2 and 3 are compared because the new text went into the first of them, while the
    // other still holds a single letter.
    EXPECT_GT(table->columnWidth(2), table->columnWidth(3));
    EXPECT_LE(widths(), inside);
    // Texts too long for the whole table share it alike, whole on hover.
    const QString huge(200, QLatin1Char('x'));
    // When no column can have what it asks for, each gets about a seventh. With a viewport of 336
    // that is 48, and the check allows one pixel less for rounding.
    model.updateData({{huge, huge, huge, huge, huge, huge, huge}});
    EXPECT_LE(widths(), inside);
    EXPECT_GE(table->columnWidth(6), inside / 7 - 1);
    EXPECT_EQ(model.data(model.index(1, 6), Qt::ToolTipRole).toString(), huge);

    // A narrower page narrows the columns with it.
    page.resize(300, 400);
    // The resize reaches the table through the event loop. The viewport's width is read again
    // below, as the value taken at 360 no longer applies.
    kivo_testing::drainEvents();
    EXPECT_LE(widths(), table->viewport()->width());
    EXPECT_GT(widths(), table->viewport()->width() - 7);
    // Back to the full width before the picture is taken: at 300 the table would be 300 - 24 = 276
    // wide, and the pixel at x = 290 would lie outside it.
    page.resize(360, 400);
    kivo_testing::drainEvents();

    // The title row's top edge and the first column's left edge in the frame colour.
    const QImage picture = table->viewport()->grab().toImage();
    const QRgb frame = KivoStreamInfoDelegate::kFrameColor.rgb();
    const int second = table->rowViewportPosition(1);
    // Points spread over the top edge, so a gap in the line at one of several columns would show.
    for (int x : {5, 60, 150, 290})
        EXPECT_EQ(picture.pixel(x, 0), frame) << "top at " << x;
    // One point beside the title row and one beside the first stream, as the left edge has to run
    // on from row to row.
    for (int y : {5, second + 5})
        EXPECT_EQ(picture.pixel(0, y), frame) << "left at " << y;
    EXPECT_NE(picture.pixel(60, second + 5), frame) << "no frame inside";
}

// A stream service whose quality maps the test fills.
class QualityStreamService : public sorvel_test::FakeStreamService {
    Q_OBJECT
  public:
    // The maps are returned by value from fields the test can write, so a change to them takes
    // effect the next time the controller asks.
    TStreamQualityHash publishStreamQualityHash() override { return published; }
    TStreamQualityHash playStreamQualityHash() override { return played; }
    TStreamQualityHash published;
    TStreamQualityHash played;
};

// Opens the window on the statistics page with a stream service the test controls. The helper
// reopenWithStreams() replaces page, so a test must not hold on to a page or table from before
// that call.
class SettingsStatisticsWindowTest : public sorvel_test::AppServicesFixture {
  protected:
    void SetUp() override {
        AppServicesFixture::SetUp();
        // The double that the base class registered is swapped for this fixture's before the
        // application service starts, so the service finds the new one from the beginning.
        services.removeInterface("Sorvel.ITStreamService");
        services.addInterface("Sorvel.ITStreamService", &qualities);
        controller = startAppService()->settings();
        controller->initialize();
        // The page's figures about the machine come while a room service is up, so it is started
        // before the window is shown.
        KivoCoreService::instance()->initRoomService();
        // Called for its effect and not for its result: it comes before the page is chosen in the
        // container, and the page is chosen before the window is shown.
        controller->mainView();
        controller->pageContainer()->setCurrentPage(kSettingsItemKeyStatistics);
        controller->showMainView(true);
        page = controller->pageContainer()->pageAs<Page>(kSettingsItemKeyStatistics);
    }
    void TearDown() override {
        // Undone from the outside in: the window first, then the room service it draws on, then
        // the services of the base class.
        controller->closeMainView();
        KivoCoreService::instance()->uninitRoomService();
        AppServicesFixture::TearDown();
    }
    // The window opened again in the language set, on the statistics page
    // with the streams' figures of the moment; null without the page.
    QTableView* reopenWithStreams() {
        // Taking the old window down first makes the next one be built with the wordings now in
        // force.
        controller->uninitialize();
        controller->mainView();
        controller->pageContainer()->setCurrentPage(kSettingsItemKeyStatistics);
        controller->showMainView(true);
        page = controller->pageContainer()->pageAs<Page>(kSettingsItemKeyStatistics);
        // A helper that returns a pointer cannot use a fatal ASSERT, so it answers null and leaves
        // the callers to assert on it.
        if (page == nullptr)
            return nullptr;
        // Asked for explicitly, so the table holds the streams now in the maps and the test does
        // not have to wait for a later update.
        controller->updateStreamInfos();
        QTableView* table = page->streamTable();
        if (!kivo_testing::waitUntil([table] { return table->isVisible(); }))
            return nullptr;
        // Lets the pending layout and resize events run, so the caller measures columns that have
        // taken their final widths.
        kivo_testing::drainEvents();
        return table;
    }
    // Registered by address, so it has to stay alive as long as the services may ask for it. As a
    // member it lives until after TearDown().
    QualityStreamService qualities;
    KivoSettingsController* controller = nullptr;
    Page* page = nullptr;
};

TEST_F(SettingsStatisticsWindowTest, TheTableShowsPublishedStreamsFirst) {
    sorvel_test::EnglishWordings english;
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(controller->pageContainer()->currentPage(), kSettingsItemKeyStatistics);
    auto* model = qobject_cast<KivoStreamInfoModel*>(page->streamTable()->model());
    ASSERT_NE(model, nullptr);
    // The view must show the settings model's own object, since that is the one
    // updateStreamInfos() fills.
    EXPECT_EQ(model, controller->model()->findChild<KivoSettingsModelPrivate*>()->streamInfoModel());
    EXPECT_EQ(model->rowCount(), 2) << "the title and the dash row";
    EXPECT_FALSE(page->memorySizeLabel()->text().isEmpty()) << "the machine's figures came in a room";

    members.addMember("me", true, true, true);
    members.addMember("ann", true, false);
    TStreamQuality quality;
    quality.width = 1280;
    quality.height = 720;
    // Chosen so that rounding shows: with one decimal, 14.96 reads 15.0.
    quality.videoFps = 14.96;
    // The stream's name carries the user's id between its other parts, and that is how a row finds
    // its member. The played stream is inserted before the published ones, though its row has to
    // come after them.
    qualities.played.insert("mac_main_ann_room", quality);
    qualities.published.insert("mac_main_me_room", quality);
    // A name without a user's part belongs to no member and must not give a row; the row count
    // below would be higher if it did.
    qualities.published.insert("mac_main", quality);
    controller->updateStreamInfos();
    // The title row, sound and picture for the published stream, and one row for the played one
    // make 4. The member ann was added with false as the third argument; in the language test,
    // with true there, the same kind of stream gives two rows.
    ASSERT_EQ(model->rowCount(), 4);
    auto cell = [model](int r, int c) { return model->data(model->index(r, c)).toString(); };
    EXPECT_EQ(cell(1, 0), KivoWordings::m_local);
    EXPECT_EQ(cell(1, 1), KivoWordings::m_audio_sending);
    EXPECT_EQ(cell(2, 1), KivoWordings::m_video_sending);
    // The resolution is named by the picture's height: 1280 by 720 gives 720P.
    EXPECT_EQ(cell(2, 2), "720P");
    EXPECT_EQ(cell(3, 0), members.getMemberWithUserID("ann")->name());
    EXPECT_EQ(cell(3, 3), "15.0");

    // With both maps empty the rows of the streams must go and the dash row come back, so nothing
    // of an earlier update stays on show.
    qualities.published.clear();
    qualities.played.clear();
    controller->updateStreamInfos();
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(cell(1, 0), "-");
}

// A stream's figures with as many digits as a class shows.
TStreamQuality wideFigures() {
    // Shared by the tests that check widths. Figures such as 1105.3 and a 1080-line picture take
    // up more room than the short values used elsewhere, so columns that hold these are tried near
    // their limit.
    TStreamQuality quality;
    quality.width = 1920;
    quality.height = 1080;
    quality.videoFps = 29.97;
    quality.videoKbps = 1105.3;
    quality.audioFps = 50;
    quality.audioKbps = 32;
    quality.rtt = 138;
    quality.packetLostRate = 12.5;
    return quality;
}

// In each language every title of the stream table and every channel and
// figure of its rows is drawn whole, no word split over two lines, and the
// figures' titles carry their units; only a name too long for the room the
// others leave is shortened, whole on hover.
TEST_F(SettingsStatisticsWindowTest, EveryTitleAndFigureIsWholeInEachLanguage) {
    members.addMember("me", true, true, true);
    // The name is the one text allowed to be shortened, so it is made long enough to compete with
    // the figures for room.
    members.addMember("ann", true, true)->setName(QStringLiteral("Annabelle Featherstonehaugh"));
    const TStreamQuality quality = wideFigures();
    qualities.published.insert("mac_main_me_room", quality);
    qualities.played.insert("mac_main_ann_room", quality);
    // Misfits are gathered over all the languages and reported together at the end, so one run
    // shows each of them.
    QStringList faults;
    for (const char* language : {"en", "zh_CN", "zh_TW", "ja", "ko"}) {
        sorvel_test::LanguageWordings wordings(language);
        // Fetched anew for each language, as the window of the round before is gone.
        QTableView* table = reopenWithStreams();
        ASSERT_NE(table, nullptr) << language;
        const QAbstractItemModel* model = table->model();
        // Five rows: the titles, then two for the published stream and two for the played one.
        ASSERT_EQ(model->rowCount(), 5) << "the titles, and sound and picture both ways";
        // The figures' titles say their units.
        const QStringList units{"fps", "kbps", "%", "ms"};
        // Columns 3 to 6 go with units 0 to 3, so column 5 has to contain the percent sign. Letter
        // case is ignored, as a language may write Kbps or FPS.
        for (int column = 3; column < 7; ++column)
            EXPECT_TRUE(model->index(0, column).data().toString().contains(
                units.at(column - 3), Qt::CaseInsensitive))
                << language << ": " << model->index(0, column).data().toString().toStdString();
        int widths = 0;
        for (int column = 0; column < model->columnCount(); ++column)
            widths += table->columnWidth(column);
        // Columns wider together than the viewport would push the last ones out of sight even if
        // each text fitted its own cell.
        EXPECT_LE(widths, table->viewport()->width()) << language;
        for (int row = 0; row < model->rowCount(); ++row) {
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                // Empty when the cell's text is drawn whole; otherwise it says what is wrong and
                // goes into the list of faults.
                const QString misfit = text_fit::cellMisfit(table, index);
                // Row 0 is left out, so the title of the name column gets no exemption and must
                // fit like the others.
                const bool name = row > 0 && column == 0;
                // A shortened name passes as long as its tooltip holds the same text as the cell;
                // any other misfit is a fault.
                if (!misfit.isEmpty() &&
                    (!name || index.data(Qt::ToolTipRole) != index.data()))
                    faults << QStringLiteral("%1: '%2' %3")
                                  .arg(language, index.data().toString(), misfit);
            }
        }
        if (QStringList({"en", "ja", "zh_CN"}).contains(language))
            sorvel_test::keepShot(controller->mainView()->grab().toImage(),
                                  QStringLiteral("settings_stream_table_%1.png").arg(language));
        // Closed at the end of each round, before other wordings are set and the window is built
        // again.
        controller->closeMainView();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The part of a cell the window shows: its rectangle cut by each widget it
// lies in and by the floating scroll bars drawn over its right side.
QRect seenPart(const QTableView* table, const QModelIndex& index) {
    const QWidget* top = table->window();
    // visualRect() is in the viewport's coordinates. The cell is moved into the window's, so that
    // it can be compared with widgets at any depth.
    const QRect cell = table->visualRect(index);
    QRect seen(table->viewport()->mapTo(top, cell.topLeft()), cell.size());
    // Goes up from the viewport and stops before the window itself, cutting the cell by each
    // widget on the way. A cell that reaches past a narrower parent loses the part beyond it.
    for (const QWidget* widget = table->viewport(); widget != top; widget = widget->parentWidget())
        seen &= QRect(widget->mapTo(top, QPoint(0, 0)), widget->size());
    // The bars float over the content and take no room from it, so the cutting above does not
    // notice them. All bars in the window are looked at, as another area's bar can also lie over
    // the table.
    for (const KivoFloatScrollBar* bar : top->findChildren<KivoFloatScrollBar*>()) {
        const QRect over(bar->mapTo(top, QPoint(0, 0)), bar->size());
        // A cell from x = 300 to 340 under a bar that starts at 334 is seen up to 333. A bar that
        // begins at or before the cell's left edge is passed over, since cutting there would leave
        // no width.
        if (bar->isVisible() && over.intersects(seen) && over.left() > seen.left())
            seen.setRight(over.left() - 1);
    }
    return seen;
}

// More streams than the table's height holds: its scroll bar shows, and
// still every title of the table is seen whole, in each language.
TEST_F(SettingsStatisticsWindowTest, EveryTitleIsSeenWholeBesideTheTablesScrollBar) {
    members.addMember("me", true, true, true);
    const TStreamQuality quality = wideFigures();
    qualities.published.insert("mac_main_me_room", quality);
    // Four played streams with sound and picture give 8 rows. With 2 for the published stream and
    // the title row that makes 11, more than the table can show at once.
    for (const QString id : {"ann", "bob", "cy", "dee"}) {
        members.addMember(id, true, true);
        qualities.played.insert("mac_main_" + id + "_room", quality);
    }
    // A name longer than its column: the table takes all its width.
    members.getMemberWithUserID("bob")->setName(QStringLiteral("王小明同学名字很长很长的学生ABC"));
    QStringList faults;
    for (const char* language : {"en", "zh_CN", "zh_TW", "ja", "ko"}) {
        sorvel_test::LanguageWordings wordings(language);
        QTableView* table = reopenWithStreams();
        ASSERT_NE(table, nullptr) << language;
        const QAbstractItemModel* model = table->model();
        // The test means something only if the rows overflow, so this is made sure of first. The
        // title row's height stands for that of the others.
        ASSERT_GT(model->rowCount() * table->rowHeight(0), table->viewport()->height()) << language;
        // Looked for below the table, so this is the table's own bar and not one that belongs to
        // the page around it.
        const auto* bar = table->findChild<KivoFloatScrollBar*>();
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->isVisible()) << language;
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex title = model->index(0, column);
            const int width = table->visualRect(title).width();
            const QRect seen = seenPart(table, title);
            // A difference means that part of the title lies under the bar or outside a parent.
            // Widths alone are compared, and the fault names both, so the size of the gap can be
            // read from the message.
            if (seen.width() != width)
                faults << QStringLiteral("%1: '%2' %3 of %4 px seen")
                              .arg(language, title.data().toString())
                              .arg(seen.width())
                              .arg(width);
        }
        if (QStringList({"en", "zh_CN"}).contains(language))
            sorvel_test::keepShot(
                controller->mainView()->grab().toImage(),
                QStringLiteral("settings_stream_table_scrolled_%1.png").arg(language));
        controller->closeMainView();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

TEST_F(SettingsStatisticsWindowTest, Pictures) {
    for (const char* language : {"en", "zh_CN"}) {
        sorvel_test::LanguageWordings wordings(language);
        // Rebuilt for each language, after which the page has to be fetched again, because the
        // earlier pointer belongs to the old window.
        controller->uninitialize();
        controller->mainView();
        controller->pageContainer()->setCurrentPage(kSettingsItemKeyStatistics);
        controller->showMainView(true);
        page = controller->pageContainer()->pageAs<Page>(kSettingsItemKeyStatistics);
        ASSERT_NE(page, nullptr);
        members.addMember("me", true, true, true);
        members.addMember("ann", true, true);
        TStreamQuality quality;
        quality.width = 1280;
        quality.height = 720;
        quality.videoFps = 15;
        quality.videoKbps = 612.5;
        quality.audioFps = 50;
        quality.audioKbps = 32;
        quality.rtt = 38;
        quality.packetLostRate = 1;
        // The same key is used in both rounds; inserting it again replaces the entry, so the
        // second picture shows as many streams as the first.
        qualities.published.insert("mac_main_me_room", quality);
        qualities.played.insert("mac_main_ann_room", quality);
        // Fixed figures are written over those of the machine the test runs on, so that the
        // pictures do not differ from one machine to another.
        page->updateDeviceInfo(QStringLiteral("Generic Eight-Core Processor Model 9000"), 16384);
        page->updateDeviceDynamicInfo(12.34, 56.78, 512, 8192);
        // Called last, so the picture is taken with the table already filled from the maps.
        controller->updateStreamInfos();
        sorvel_test::keepShot(controller->mainView()->grab().toImage(),
                              QStringLiteral("settings_statistics_%1.png").arg(language));
        controller->closeMainView();
    }
}

}  // namespace

#include "settings_statistics_page_test.moc"
