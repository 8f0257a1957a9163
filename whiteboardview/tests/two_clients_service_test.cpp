// Two clients of one room through the loopback relay: client A is this
// process (the library's engine and manager, a whiteboard view shown
// offscreen, the mouse on its canvas), the other the peer program at 640
// wide. What A makes, draws, undoes and scrolls reaches the peer as the
// engine's records; what the peer erases and draws reaches A's canvas; a
// late joiner gets the items.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsItem>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/kivo_whiteboard_view_engine.h"
#include "manager/kivo_whiteboard_create_config.h"
#include "manager/kivo_whiteboard_manager.h"
#include "model/whiteboard/canvas/kivo_canvas_item.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas_p.h"
#include "platform/strata_engine/kivo_strata_engine.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "support/recording_docs_api.h"
#include "settings/kivo_whiteboard_settings.h"
#include "testing/media_relay.h"
#include "testing/peer_process.h"
#include "testing/qt_wait.h"
#include "testing/stroke_pixels.h"
#include "testing/temp_directory.h"
#include "view/courseware/kivo_courseware_base_ui_data.h"
#include "view/courseware/standard/kivo_standard_course_view.h"
#include "view/kivo_whiteboard_view.h"
#include "view/whiteboard/kivo_whiteboard_canvas_view.h"

using namespace KIVOWHITEBOARDVIEW;
using kivo::testing::MediaRelay;
using kivo::testing::PeerProcess;
using kivo_testing::waitUntil;

namespace {

constexpr char kRoom[] = "r1";
constexpr int kPeerWaitMs = 30000;

int g_roomState = 0;

void onRoomState(const char*, kivo_room_state state, int, const char*, void*) {
    g_roomState = static_cast<int>(state);
}

std::string lastArgs(const char* function) {
    char buffer[4096] = {};
    kivo_strata_fake_call_args(function, 0, buffer, sizeof buffer);
    return buffer;
}

std::string num(quint64 value) {
    return std::to_string(value);
}

// What follows "ok <command> " in a peer's reply, "" when it was refused.
std::string replyValue(const std::string& reply, const std::string& command) {
    const std::string head = "ok " + command + " ";
    return reply.rfind(head, 0) == 0 ? reply.substr(head.size()) : std::string();
}

class WhiteboardTwoClients : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(relay.running()) << relay.error();
        kivo_strata_fake_reset();
        kivo_strata_fake_set_relay(relay.address().c_str());
        ASSERT_EQ(kivo_strata_engine_init(1234, "a-signature", true, KIVO_SCENARIO_COMMUNICATION),
                  0);
        kivo_register_room_state_update_callback(&onRoomState, nullptr);
        kivo_user user{};
        std::snprintf(user.user_id, sizeof user.user_id, "%s", "a");
        std::snprintf(user.user_name, sizeof user.user_name, "%s", "a-name");
        ASSERT_EQ(kivo_strata_login_room(kRoom, user, nullptr), 0);
        ASSERT_TRUE(waitUntil([] { return g_roomState == 2; })) << "A joined no room";

        // The library's own start: module, browser, then the documents,
        // whose init the recording library answers.
        engine = KivoWhiteboardViewEngine::instance();
        engine->setLogFolder(QString::fromStdString(logs.path()));
        int initResult = -1;
        QObject::connect(engine, &KivoWhiteboardViewEngine::initFinished, engine,
                         [&initResult](KivoWhiteboardError error) { initResult = error; });
        KivoWhiteboardViewEngine::InitConfigWithToken config;
        config.token = QStringLiteral("docs-token");
        config.dataFolder = QString::fromStdString(logs.path()) + "/data";
        config.cacheFolder = QString::fromStdString(logs.path()) + "/cache";
        engine->initWithToken(config, qobject_cast<QApplication*>(QCoreApplication::instance()));
        ASSERT_TRUE(waitUntil([&] {
            return docs.calls().filter(QStringLiteral("init_with_token")).size() == 1;
        })) << docs.calls().join(", ").toStdString();
        docs.fireInit(docs.lastSeq(), 0);
        ASSERT_TRUE(waitUntil([&] { return initResult != -1; }));
        ASSERT_EQ(initResult, 0);
        manager = engine->whiteboardMananger();
    }

    void TearDown() override {
        view.reset();
        if (engine) {
            QObject::disconnect(engine, &KivoWhiteboardViewEngine::initFinished, engine, nullptr);
            engine->unInit();
        }
        kivo_register_room_state_update_callback(nullptr, nullptr);
        kivo_testing::drainQueued();
        kivo_strata_fake_reset();
    }

    std::unique_ptr<PeerProcess> joinPeer(const std::string& userId) {
        auto peer = std::make_unique<PeerProcess>(
            "engine", std::vector<std::string>{"KIVO_STRATA_RELAY=" + relay.address()});
        EXPECT_TRUE(peer->running()) << peer->error();
        EXPECT_EQ(peer->Command("init 1234 peer-signature"), "ok init 0");
        EXPECT_EQ(peer->Command("login " + std::string(kRoom) + " " + userId + " " + userId),
                  "ok login 0");
        EXPECT_EQ(peer->WaitEvent("event room_state r1 ", kPeerWaitMs), "event room_state r1 2 0 -");
        const std::string seq = replyValue(peer->Command("wb_init"), "wb_init");
        EXPECT_EQ(peer->WaitEvent("event wb_init ", kPeerWaitMs), "event wb_init " + seq + " 0");
        return peer;
    }

    // The peer's next line with the prefix while A's event loop runs: A's
    // answers reach its tables on the main thread only.
    static std::string peerEvent(PeerProcess* peer, const std::string& prefix) {
        std::string line;
        waitUntil([&] { return !(line = peer->WaitEvent(prefix, 20)).empty(); }, kPeerWaitMs);
        return line;
    }

    quint64 createWhiteboard() {
        quint64 id = 0;
        int error = -1;
        KivoSeq seq = 0;
        const QMetaObject::Connection done = QObject::connect(
            manager, &KivoWhiteboardManager::createWhiteboardFinished,
            [&](KivoSeq answered, KivoWhiteboardError code, qulonglong made) {
                if (answered == seq) {
                    error = code;
                    id = made;
                }
            });
        KivoWhiteboardCreateConfig config(WhiteboardModeNormal);
        config.setWhiteboardRawData({QStringLiteral("pages"), 6400, 720, 5});
        seq = manager->createWhiteboard(config);
        EXPECT_TRUE(waitUntil([&] { return error != -1; }));
        QObject::disconnect(done);
        EXPECT_EQ(error, 0);
        return id;
    }

    // A's view of the whiteboard, its canvas 1280 wide.
    void showView(quint64 id) {
        view = std::make_unique<KivoWhiteboardView>();
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->resize(1280, 720);
        view->setWhiteboardId(id);
        view->setCanvasEnabled(true);
        KivoWhiteboardSettings::global()->setToolType(KivoWhiteboardSettings::kToolPen);
        view->show();
        QApplication::setActiveWindow(view.get());
        kivo_testing::drainEvents();
        auto* standard = view->findChild<KivoStandardCourseView*>();
        ASSERT_NE(standard, nullptr);
        canvasView = standard->uiData()->canvasView;
        ASSERT_NE(canvasView, nullptr);
        canvas = qobject_cast<KivoWhiteboardCanvas*>(canvasView->scene());
        ASSERT_NE(canvas, nullptr);
    }

    QList<quint64> itemIds() const { return canvas->d_func()->items.keys(); }

    // QTest moves the mouse without its buttons; a drag needs them.
    void dragTo(QPoint pos) {
        QWidget* target = canvasView->viewport();
        QMouseEvent move(QEvent::MouseMove, pos, target->mapToGlobal(pos), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    }

    MediaRelay relay;
    kivo::testing::TempDirectory logs{"wb_two_clients"};
    kivo_whiteboard_testing::RecordingDocsApi docs;
    KivoWhiteboardViewEngine* engine = nullptr;
    KivoWhiteboardManager* manager = nullptr;
    std::unique_ptr<KivoWhiteboardView> view;
    KivoWhiteboardCanvasView* canvasView = nullptr;
    KivoWhiteboardCanvas* canvas = nullptr;
};

TEST_F(WhiteboardTwoClients, WhiteboardStrokesErasingUndoAndScrollTravelBothWays) {
    auto peer = joinPeer("b");

    // A's whiteboard reaches the peer as added, the only one it lists.
    const quint64 id = createWhiteboard();
    ASSERT_NE(id, 0u);
    const std::string board = num(id);
    ASSERT_EQ(peerEvent(peer.get(), "event wb_added "), "event wb_added " + board + " pages 6400 720");
    const std::string list = replyValue(peer->Command("wb_list"), "wb_list");
    ASSERT_EQ(peerEvent(peer.get(), "event wb_list "), "event wb_list " + list + " 0 " + board);

    // The peer's page is 640 wide: its five pages 3200, half of A's.
    ASSERT_EQ(peer->Command("wb_size " + board + " 3200 360"), "ok wb_size 0");
    showView(id);
    EXPECT_EQ(lastArgs("kivo_whiteboard_set_size"), "[" + board + ",6400,720]")
        << "five 1280-wide pages";
    ASSERT_EQ(canvasView->viewport()->width(), 1280);

    // Press, three moves, release on A's canvas: the peer's item has A's
    // graphic ID, half its points and A as operator.
    QWidget* viewport = canvasView->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(100, 60));
    dragTo(QPoint(120, 70));
    dragTo(QPoint(140, 80));
    dragTo(QPoint(160, 90));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(160, 90));
    ASSERT_EQ(itemIds().size(), 1);
    const quint64 drawn = itemIds().first();
    EXPECT_EQ(drawn >> 40, 1u) << "A is the room's first client";
    // The press adds a dot beside its point.
    const std::string halved = " a 50,30 51,31 60,35 70,40 80,45";
    ASSERT_NE(peerEvent(peer.get(), "event wb_path " + board + " " + num(drawn) + halved), "");

    // The peer erases it: A's goes. A undoes: both hold it under a new ID.
    ASSERT_EQ(peer->Command("wb_erase " + board + " " + num(drawn)), "ok wb_erase 0");
    ASSERT_TRUE(waitUntil([&] { return itemIds().isEmpty(); })) << "the erased item stays";
    view->undo();
    ASSERT_TRUE(waitUntil([&] { return itemIds().size() == 1; }));
    const quint64 restored = itemIds().first();
    EXPECT_NE(restored, drawn);
    EXPECT_EQ(restored >> 40, 1u);
    ASSERT_NE(peerEvent(peer.get(), "event wb_path " + board + " " + num(restored) + halved), "");

    // A scrolls to 0.4 (its third page): the peer is told.
    view->scroll({0.4, 0.0});
    ASSERT_EQ(peerEvent(peer.get(), "event wb_scrolled "),
              "event wb_scrolled " + board + " 0.400 0.000 1");

    // The peer draws on that page: A's canvas shows the stroke where it
    // maps, in the peer's colour, at twice its points.
    const std::string peerDrawn =
        replyValue(peer->Command("wb_draw " + board + " 1310,40 1400,120 1500,60"), "wb_draw");
    ASSERT_FALSE(peerDrawn.empty());
    const quint64 peerItem = std::stoull(peerDrawn);
    EXPECT_EQ(peerItem >> 40, 2u);
    ASSERT_TRUE(waitUntil([&] {
        KivoCanvasItem* item = canvas->d_func()->items.value(peerItem);
        return item && item->graphicsItem()->sceneBoundingRect().contains(QPointF(2900, 150));
    })) << "the peer's stroke is not on A's canvas at twice its points";
    kivo_testing::drainEvents();
    QVector<QPoint> path;
    for (const QPointF& scene : {QPointF(2620, 80), QPointF(2800, 240), QPointF(3000, 120)})
        path.append(canvasView->mapFromScene(scene));
    const QImage picture = viewport->grab().toImage();
    // Both draw in the default colour; A's own stroke is on its first page,
    // out of view.
    const QRgb peerColour = 0xFFF54326u;
    EXPECT_TRUE(kivo_testing::samplesWithoutColour(picture, path, peerColour).isEmpty())
        << "the peer's colour is missing along its path";
    const QVector<QPoint> clear{QPoint(640, 650), QPoint(1200, 650)};
    EXPECT_EQ(kivo_testing::samplesWithoutColour(picture, clear, peerColour).size(),
              kivo_testing::samplesAlong(clear).size())
        << "the stroke's colour where nothing was drawn";

    // A late joiner gets the items as they are now.
    auto late = joinPeer("c");
    const std::string lateList = replyValue(late->Command("wb_list"), "wb_list");
    ASSERT_EQ(late->WaitEvent("event wb_list ", kPeerWaitMs),
              "event wb_list " + lateList + " 0 " + board);
    ASSERT_EQ(late->Command("wb_size " + board + " 3200 360"), "ok wb_size 0");
    ASSERT_EQ(late->Command("wb_load " + board), "ok wb_load 0");
    EXPECT_NE(late->WaitEvent("event wb_path " + board + " " + num(restored) + halved, kPeerWaitMs),
              "");
    EXPECT_NE(late->WaitEvent("event wb_path " + board + " " + peerDrawn + " b 1310,40 1400,120 1500,60",
                              kPeerWaitMs),
              "");
    EXPECT_EQ(late->CountEvents("event wb_path " + board + " " + num(drawn) + " "), 0)
        << "the erased item came back";
}

}  // namespace
