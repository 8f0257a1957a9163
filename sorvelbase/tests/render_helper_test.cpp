#include <gtest/gtest.h>

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTimeLine>
#include <QWindow>

#include "common/widgets/kivo_hover_table_view.h"
#include "common/widgets/kivo_logo_spinner.h"
#include "common/widgets/kivo_render_helper.h"
#include "common/widgets/kivo_signal_button.h"
#include "interfaces/widgets/ikivo_video_source_player.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "support/log_capture.h"
#include "testing/qt_wait.h"

namespace {

using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

// Counts its paints.
class PaintCounter : public QWidget {
    Q_OBJECT
  public:
    using QWidget::QWidget;
    int paints = 0;

  protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// A tile that counts how often the tick asks whether its picture changed.
class AskedTile : public PaintCounter, public IKivoVideoSourcePlayer {
    Q_OBJECT
    Q_INTERFACES(IKivoVideoSourcePlayer)
  public:
    using PaintCounter::PaintCounter;
    QWidget* asWidget() override { return this; }
    void enableRadius(bool) override {}
    void setFitMode(FitMode) override {}
    void attach(const QSharedPointer<KivoVideoSourceModel>&) override {}
    void dettach() override {}
    QWidget* surface() const override { return nullptr; }
    QSharedPointer<KivoVideoSourceModel> attachedSource() const override { return {}; }
    bool pictureChanged() const override {
        ++asked;
        return true;
    }
    mutable int asked = 0;
};

class RenderHelperTest : public ::testing::Test {
  protected:
    static PaintCounter* shown(PaintCounter* widget, bool renderEnabled = true) {
        widget->setProperty("render_enable", renderEnabled);
        widget->resize(40, 40);
        widget->show();
        kivo_testing::drainEvents();
        widget->paints = 0;
        return widget;
    }
};

TEST_F(RenderHelperTest, FrameRatesAndTimerIntervals) {
    KivoRenderHelper helper(nullptr);
    EXPECT_EQ(helper.parent(), nullptr);
    const struct {
        int requested;
        int fps;
    } rates[] = {{10, 15}, {11, 11}, {30, 30}, {31, 15}, {0, 15}, {-5, 15}};
    for (const auto& rate : rates) {
        helper.setFPS(rate.requested);
        EXPECT_EQ(helper.fps(), rate.fps) << rate.requested;
    }
    EXPECT_FALSE(helper.isRunning());

    helper.setFPS(11);
    QObject plain;
    helper.addWidget(&plain);  // neither widget nor scene: only starts the timer
    EXPECT_TRUE(helper.isRunning());
    EXPECT_EQ(helper.interval(), 90);
    helper.setFPS(30);
    EXPECT_EQ(helper.interval(), 33);
    KivoRenderHelper fresh(nullptr);
    QWidget widget;
    fresh.addWidget(&widget);
    EXPECT_EQ(fresh.interval(), 83);
}

TEST_F(RenderHelperTest, RegistersOnceAndStopsWhenNothingIsLeft) {
    LogCapture capture;
    KivoRenderHelper helper(nullptr);
    auto* widget = new QWidget;
    helper.addWidget(widget);
    helper.addWidget(widget);
    helper.addWidget(nullptr);
    EXPECT_EQ(helper.widgetCount(), 1);
    EXPECT_EQ(capture.count(LogChannel::kNotice, "add widget:"), 1);
    delete widget;
    helper.renderTimeout();
    EXPECT_EQ(helper.widgetCount(), 0);
    EXPECT_FALSE(helper.isRunning());
    QGraphicsScene scene;
    helper.addWidget(&scene);
    helper.addWidget(&scene);
    EXPECT_EQ(helper.sceneCount(), 1);
    EXPECT_TRUE(helper.isRunning());
}

TEST_F(RenderHelperTest, ATickRepaintsTheRightWidgets) {
    KivoRenderHelper helper(nullptr);
    QPointer<PaintCounter> gone = shown(new PaintCounter);
    PaintCounter* after = shown(new PaintCounter);
    PaintCounter* disabled = shown(new PaintCounter, false);
    PaintCounter* hidden = shown(new PaintCounter);
    hidden->hide();
    PaintCounter cell;
    shown(&cell);
    auto* tile = new PaintCounter(&cell);
    tile->setProperty("render_enable", true);
    tile->show();
    kivo_testing::drainEvents();
    tile->paints = 0;
    for (QWidget* widget : {static_cast<QWidget*>(gone.data()), static_cast<QWidget*>(after),
                            static_cast<QWidget*>(disabled), static_cast<QWidget*>(hidden),
                            static_cast<QWidget*>(tile)})
        helper.addWidget(widget);

    delete gone;  // between two ticks
    helper.renderTimeout();
    EXPECT_EQ(helper.widgetCount(), 4);
    // Deferred: nothing is painted within the tick, also in a cell.
    EXPECT_EQ(tile->paints, 0);
    EXPECT_EQ(after->paints, 0);
    kivo_testing::drainEvents();
    EXPECT_EQ(tile->paints, 1);
    EXPECT_EQ(after->paints, 1);
    EXPECT_EQ(disabled->paints, 0);
    EXPECT_EQ(hidden->paints, 0);
    delete after;
    delete disabled;
    delete hidden;
}

// Qt would paint nothing of these tiles: the tick does not even ask them.
TEST_F(RenderHelperTest, CoveredOrClippedTilesAreLeftAlone) {
    KivoRenderHelper helper(nullptr);
    QWidget page;
    page.resize(200, 100);
    auto* open = new AskedTile(&page);
    auto* covered = new AskedTile(&page);
    auto* clipped = new AskedTile(&page);
    auto* halfCovered = new AskedTile(&page);
    for (AskedTile* tile : {open, covered, clipped, halfCovered}) {
        tile->setProperty("render_enable", true);
        tile->resize(40, 40);
    }
    covered->move(50, 0);
    clipped->move(300, 0);  // outside the page
    halfCovered->move(100, 0);
    auto* cover = new QWidget(&page);  // opaque, above both
    cover->setAutoFillBackground(true);
    cover->setGeometry(50, 0, 70, 40);
    cover->raise();
    page.show();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return page.windowHandle()->isExposed(); }));
    kivo_testing::drainEvents();
    for (AskedTile* tile : {open, covered, clipped, halfCovered}) {
        tile->paints = 0;
        helper.addWidget(tile);
    }
    helper.renderTimeout();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return open->paints == 1; }));
    kivo_testing::drainEvents();
    EXPECT_EQ(open->asked, 1);
    EXPECT_EQ(halfCovered->asked, 1);
    EXPECT_EQ(halfCovered->paints, 1);
    EXPECT_EQ(covered->asked, 0);
    EXPECT_EQ(clipped->asked, 0);
    // Uncovered, it is repainted again.
    cover->hide();
    kivo_testing::drainEvents();
    covered->paints = 0;
    helper.renderTimeout();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return covered->paints == 1; }));
    EXPECT_EQ(covered->asked, 1);
}

TEST_F(RenderHelperTest, HoverTableViewFollowsThePointer) {
    QStandardItemModel model(3, 2);
    KivoHoverTableView view;
    view.setModel(&model);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.resize(300, 200);
    view.show();
    QSignalSpy hovered(&view, &KivoHoverTableView::signalHoverItemChanged);
    const QRect cell = view.visualRect(model.index(1, 1));
    QMouseEvent move(QEvent::MouseMove, cell.center(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &move);
    QMouseEvent again(QEvent::MouseMove, cell.center() + QPoint(1, 0), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &again);
    ASSERT_EQ(hovered.count(), 1);
    EXPECT_EQ(hovered.at(0).at(0).toInt(), 1);
    EXPECT_EQ(hovered.at(0).at(1).toInt(), 1);
    EXPECT_TRUE(view.selectionModel()->isRowSelected(1, QModelIndex()));

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
    ASSERT_EQ(hovered.count(), 2);
    EXPECT_EQ(hovered.at(1).at(0).toInt(), -1);
    EXPECT_FALSE(view.selectionModel()->hasSelection());

    view.setSelectionBehavior(QAbstractItemView::SelectItems);
    view.update(2, 0);
    EXPECT_EQ(view.selectionModel()->selectedIndexes(), QModelIndexList{model.index(2, 0)});
    view.update(-1, -1);
    EXPECT_FALSE(view.selectionModel()->hasSelection());
}

TEST_F(RenderHelperTest, SpinnerShowsTheCellOfEachFrame) {
    // One colour per 96-pixel cell of an 8 x 9 sheet.
    QPixmap sprite(768, 864);
    QPainter painter(&sprite);
    auto colourOf = [](int column, int row) { return QColor(column * 30, row * 25, 200); };
    for (int column = 0; column < 8; ++column) {
        for (int row = 0; row < 9; ++row)
            painter.fillRect(column * 96, row * 96, 96, 96, colourOf(column, row));
    }
    painter.end();
    KivoThemer* theme = KivoThemer::instance();
    const QPixmap builtIn = theme->truncateIcon(Theme::Icon::kLoadingAnimationSprite);
    theme->setIcon(Theme::Icon::kLoadingAnimationSprite, sprite);
    KivoLogoSpinner spinner;
    theme->setIcon(Theme::Icon::kLoadingAnimationSprite, builtIn);
    EXPECT_EQ(spinner.size(), QSize(48, 48));
    EXPECT_EQ(spinner.timeLine()->duration(), 600);
    EXPECT_EQ(spinner.timeLine()->endFrame(), 36);
    EXPECT_EQ(spinner.timeLine()->loopCount(), 0);
    const struct {
        int frame;
        int column;
        int row;
    } frames[] = {{0, 0, 0}, {5, 1, 5}, {9, 1, 0}, {36, 7, 0}, {13, 2, 4}};
    for (const auto& f : frames) {
        spinner.onFrameChanged(f.frame);
        EXPECT_EQ(spinner.grab().toImage().pixelColor(24, 24), colourOf(f.column, f.row))
            << f.frame;
    }
    spinner.start();
    EXPECT_TRUE(spinner.isVisible());
    EXPECT_EQ(spinner.timeLine()->state(), QTimeLine::Running);
    spinner.stop();
    EXPECT_FALSE(spinner.isVisible());
    EXPECT_EQ(spinner.timeLine()->state(), QTimeLine::NotRunning);
}

TEST_F(RenderHelperTest, SignalButtonShowsTheQualityIcon) {
    KivoIconTable table;
    const QColor colours[] = {Qt::green, Qt::cyan, Qt::yellow, Qt::red};
    const char* names[] = {Theme::Icon::kSignalBest, Theme::Icon::kSignalGood,
                           Theme::Icon::kSignalAverage, Theme::Icon::kSignalBad};
    for (int i = 0; i < 4; ++i) {
        QPixmap icon(8, 8);
        icon.fill(colours[i]);
        table.setIcon(names[i], icon);
    }
    KivoThemer* theme = KivoThemer::instance();
    const KivoIconTable builtIn = *theme->queryIconTable(Theme::IconTable::kSignal);
    theme->setIconTable(Theme::IconTable::kSignal, table);

    KivoSignalButton button;
    EXPECT_EQ(button.objectName(), "signal_button");
    const struct {
        int quality;
        int icon;
    } qualities[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {7, 3}, {-1, 3}};
    for (const auto& q : qualities) {
        button.onQualityChanged(q.quality);
        EXPECT_EQ(button.quality(), q.quality);
        EXPECT_EQ(button.normalPixmap().toImage().pixelColor(0, 0), colours[q.icon]) << q.quality;
        EXPECT_EQ(button.selectedPixmap().toImage(), button.normalPixmap().toImage());
    }
    button.setIconName(Theme::Icon::kGeneralClose);
    EXPECT_EQ(button.normalPixmap().toImage().pixelColor(0, 0), colours[3]);
    button.resize(20, 20);
    EXPECT_EQ(button.grab().toImage().pixelColor(10, 10), colours[3]);

    theme->removeIconTable(Theme::IconTable::kSignal);
    button.onQualityChanged(0);
    EXPECT_EQ(button.quality(), -1);
    theme->setIconTable(Theme::IconTable::kSignal, builtIn);
}

}  // namespace

#include "render_helper_test.moc"
