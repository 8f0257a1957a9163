// The whiteboard manager against the real whiteboard service over the
// engine stand-in's in-process room, and the document service over a
// recording document library: plain and spreadsheet creations, failures of
// one sheet, destructions, other members' whiteboards, the list and the ID
// queries with their time-out.
#include <gtest/gtest.h>

#include <QPair>
#include <QVector>

#include "manager/kivo_whiteboard_create_config.h"
#include "manager/kivo_whiteboard_manager.h"
#include "manager/kivo_whiteboard_manager_p.h"
#include "model/kivo_file_model.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"
#include "model/whiteboard/kivo_whiteboard.h"
#include "model/whiteboard/kivo_whiteboard_model.h"
#include "model/whiteboard/kivo_whiteboard_model_p.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "service/docs/kivo_docs_service.h"
#include "service/docs/kivo_next_seq.h"
#include "service/whiteboard/kivo_whiteboard_service.h"
#include "support/recording_docs_api.h"
#include "support/whiteboard_room.h"
#include "testing/qt_wait.h"

namespace {

using namespace KIVOWHITEBOARDVIEW;
using kivo_whiteboard_testing::RecordingDocsApi;
using kivo_whiteboard_testing::WhiteboardRoom;

constexpr int kCreateFailure = 1000123;

// One answer of either finished signal. The error is held as a plain int so that tests can compare
// it with literal codes, and so that -1 can mark an answer that never came.
struct Finished {
    KivoSeq seq;
    int error;
    quint64 id;
};

QVector<quint64> roomWhiteboards() {
    KivoWhiteboardId ids[16] = {};
    const int count = kivo_strata_fake_whiteboard_room_ids(WhiteboardRoom::kRoomId, ids, 16);
    return QVector<quint64>(ids, ids + qMin(count, 16));
}

// Runs a real manager against the started room and collects its answers in lists. A test issues a
// request, keeps the returned number, lets the event loop run through one of the waiting helpers
// and then looks the number up. The recorder and the room are declared before the manager, so they
// are destroyed after it.
class WhiteboardManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(room.start());
        // The document service's handlers are in the recorder's slots.
        InitParam param;
        param.logFolder = QStringLiteral("/tmp");
        ASSERT_TRUE(KivoDocsService::instance()->initialize(param));
        // The private half gives the tests the canvases, the query time-out and uninitialize().
        d = KivoWhiteboardManagerPrivate::get(&manager);
        // These connections name no receiver object, so each lambda runs directly inside the
        // emission. An empty list right after a request therefore shows that the signal was not
        // emitted within the call.
        QObject::connect(&manager, &KivoWhiteboardManager::createWhiteboardFinished,
                         [this](KivoSeq seq, KivoWhiteboardError error, qulonglong id) {
                             // Answers are appended, never overwritten, so that a duplicate signal
                             // shows up in the list's size.
                             created.append({seq, error, id});
                         });
        QObject::connect(&manager, &KivoWhiteboardManager::destroyWhiteboardFinished,
                         [this](KivoSeq seq, KivoWhiteboardError error, qulonglong id) {
                             destroyed.append({seq, error, id});
                         });
        QObject::connect(&manager, &KivoWhiteboardManager::querySyncIdFromWhiteboardIdFinished,
                         [this](KivoSeq seq, const QVector<QPair<quint64, QString>>& ids) {
                             syncAnswers.append(qMakePair(seq, ids));
                         });
        QObject::connect(&manager, &KivoWhiteboardManager::queryWhiteboadIdFromSyncIdFinished,
                         [this](KivoSeq seq, const QPair<quint64, QString>& id) {
                             idAnswers.append(qMakePair(seq, id));
                         });
    }
    void TearDown() override {
        // Goes in the reverse order of SetUp: the manager lets go first, then the document
        // service, then the room. The document service is reached through instance() and is not
        // owned by the fixture, so it has to be shut down explicitly before the next test
        // initializes it again.
        d->uninitialize();
        KivoDocsService::instance()->uninitialize();
        room.stop();
    }

    // Only issues the request and returns its number; the answer arrives later through the event
    // loop. The size 6400 by 720 and the five pages are what the plain creation test reads back
    // from the model and its canvas.
    KivoSeq createPlain(const QString& name = QStringLiteral("board")) {
        KivoWhiteboardCreateConfig config(WhiteboardModeNormal);
        config.setWhiteboardRawData({name, 6400, 720, 5});
        return manager.createWhiteboard(config);
    }
    // A finished creation of `seq`, waited for.
    Finished awaitCreated(KivoSeq seq) {
        // Searches by request number, so answers to other requests may arrive first. Without a
        // match it returns error -1, which no test takes for success, and number 0.
        const auto find = [this, seq] {
            for (const Finished& f : created) {
                if (f.seq == seq)
                    return f;
            }
            return Finished{0, -1, 0};
        };
        // The result of the wait is not checked here. After a time-out the second find() returns
        // the -1 record, and the caller's own check of the error fails.
        kivo_testing::waitUntil([&] { return find().seq == seq; });
        return find();
    }
    // A spreadsheet of three sheets: its load answered by the recorder.
    KivoSeq createSpreadsheet() {
        // A file creation carries just the file ID. The sheets become known with the load answer,
        // so the creation cannot proceed until fireLoad() below has run.
        KivoWhiteboardCreateConfig config(WhiteboardModeFile);
        config.setFileId(QStringLiteral("f-xls"));
        const KivoSeq seq = manager.createWhiteboard(config);
        // The load has to be requested inside createWhiteboard(), because docs.lastSeq() is read
        // right afterwards to address the answer to that request.
        EXPECT_TRUE(docs.calls().contains(QStringLiteral("load f-xls"))) << docs.calls().join(", ").toStdString();
        // S1 has one page of 1600 by 900, S2 has two of them and S3 has one of 800 by 450. The
        // uneven sheets let a test tell them apart: S2 must come out with 2 pages and a height of
        // 900 + 900 = 1800.
        const std::vector<RecordingDocsApi::SubFile> sheets = {
            {"S1", {{1600, 900, {}}}}, {"S2", {{1600, 900, {}}, {1600, 900, {}}}},
            {"S3", {{800, 450, {}}}}};
        docs.fireLoad(docs.lastSeq(), 0, 4, docs.text("book.xlsx"),
                      docs.subFiles(sheets), 3);
        return seq;
    }

    WhiteboardRoom room;
    RecordingDocsApi docs;
    KivoWhiteboardManager manager;
    // Null until SetUp has fetched it from the manager, which owns the object behind it.
    KivoWhiteboardManagerPrivate* d = nullptr;
    QVector<Finished> created;
    QVector<Finished> destroyed;
    // Both answer lists keep the request number beside the result, since several queries can be
    // open at once and may be answered in a different order.
    QVector<QPair<KivoSeq, QVector<QPair<quint64, QString>>>> syncAnswers;
    QVector<QPair<KivoSeq, QPair<quint64, QString>>> idAnswers;
};

TEST_F(WhiteboardManagerTest, APlainWhiteboardIsPublishedWithItsEngineIdAndInitialisedCanvas) {
    const KivoSeq seq = createPlain();
    EXPECT_TRUE(created.isEmpty()) << "answered inside the call";
    // Drawing the next number here and getting seq + 1 shows that the creation took its number
    // from the same counter, and that nothing else has drawn one since.
    EXPECT_EQ(getNextSeq(), seq + 1) << "request numbers come from the library's counter";
    const Finished f = awaitCreated(seq);
    ASSERT_EQ(f.error, 0);
    ASSERT_EQ(roomWhiteboards(), QVector<quint64>{f.id});

    KivoWhiteboardModel* model = manager.whiteboardModel(f.id);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->id(), f.id);
    EXPECT_EQ(model->name(), "board");
    EXPECT_EQ(model->mode(), WhiteboardModeNormal);
    EXPECT_EQ(model->fileModel(), nullptr);
    // A plain whiteboard has no sheet name, so the empty string finds its single entry.
    KivoWhiteboard* whiteboard = KivoWhiteboardModelPrivate::get(model)->getWhiteboard(QString());
    EXPECT_EQ(whiteboard->pageCount, 5);
    EXPECT_EQ(whiteboard->aspectWidth, 6400u);
    // Our own creation leaves the time at 0, whereas a whiteboard announced by another member gets
    // a nonzero one.
    EXPECT_EQ(whiteboard->createTime, 0u);
    KivoWhiteboardCanvas* canvas = d->getCanvas(f.id);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->id(), f.id);
    EXPECT_EQ(canvas->aspectRatio(), QSize(6400, 720));
    // An unknown ID gives a null model, not a default one, so callers have to check the pointer.
    EXPECT_EQ(manager.whiteboardModel(f.id + 1), nullptr);
}

TEST_F(WhiteboardManagerTest, ARefusedCreationAndAnUnknownModeAnswerWithoutAModel) {
    // The failure is armed for the next creation that reaches the engine, so it has to be set
    // before createPlain(). The unknown mode that follows ends with a different code, 3000001,
    // which keeps the two causes apart.
    kivo_strata_fake_whiteboard_fail_next(KIVO_STRATA_FAKE_WHITEBOARD_CREATE, kCreateFailure);
    const KivoSeq refused = createPlain();
    // The value 7 is cast in to reach the branch for a mode the manager does not handle. Even this
    // error is delivered later through the signal, so a caller can store the returned number
    // before the answer arrives.
    KivoWhiteboardCreateConfig odd(static_cast<WhiteboardMode>(7));
    const KivoSeq unknown = manager.createWhiteboard(odd);
    EXPECT_TRUE(created.isEmpty());
    const Finished a = awaitCreated(refused);
    EXPECT_EQ(a.error, 3040003);
    EXPECT_EQ(a.id, 0u);
    const Finished b = awaitCreated(unknown);
    EXPECT_EQ(b.error, 3000001);
    EXPECT_EQ(b.id, 0u);
    // Neither failure may leave a canvas behind, as an entry here would belong to a whiteboard
    // that was never published.
    EXPECT_TRUE(d->getAllCanvasList().isEmpty());
}

TEST_F(WhiteboardManagerTest, ASpreadsheetFinishesAfterItsThirdSheetAndIsDestroyedOnce) {
    const KivoSeq seq = createSpreadsheet();
    const Finished f = awaitCreated(seq);
    ASSERT_EQ(f.error, 0);
    const QVector<quint64> ids = roomWhiteboards();
    ASSERT_EQ(ids.size(), 3);
    // Three sheets mean three engine creations, yet the caller gets a single answer under the
    // single number it was given.
    ASSERT_EQ(created.size(), 1);
    KivoWhiteboardModel* model = manager.whiteboardModel(f.id);
    ASSERT_NE(model, nullptr);
    KivoWhiteboardModelPrivate* state = KivoWhiteboardModelPrivate::get(model);
    // A spreadsheet model has no ID of its own: it goes by the ID of its first sheet, S1. The same
    // ID is what destroyWhiteboard() and the queries below expect.
    EXPECT_EQ(f.id, state->getWhiteboard(QStringLiteral("S1"))->id);
    EXPECT_EQ(model->mode(), WhiteboardModeFile);
    EXPECT_EQ(model->name(), "book.xlsx");
    EXPECT_EQ(model->fileModel()->fileId(), "f-xls");
    EXPECT_EQ(state->getWhiteboard(QStringLiteral("S2"))->aspectHeight, 1800u);
    EXPECT_EQ(state->getWhiteboard(QStringLiteral("S2"))->pageCount, 2);
    QVector<quint64> sorted = state->whiteboardIds();
    // Sorted so that the comparison is about the set of IDs and not about the order in which the
    // sheets are held.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, ids);
    EXPECT_EQ(d->getAllCanvasList().size(), 3);

    const quint64 second = state->getWhiteboard(QStringLiteral("S2"))->id;
    // Three forms of the same query: a sheet name gives one pair, an empty name gives every sheet
    // of the model, and a name the model does not have gives an empty list instead of no answer.
    const KivoSeq one = manager.querySyncIdFromWhiteboardId(f.id, QStringLiteral("S2"));
    const KivoSeq all = manager.querySyncIdFromWhiteboardId(f.id, QString());
    const KivoSeq none = manager.querySyncIdFromWhiteboardId(f.id, QStringLiteral("S9"));
    const KivoSeq back = manager.queryWhiteboardIdFromSyncId(second);
    EXPECT_TRUE(syncAnswers.isEmpty()) << "answered inside the call";
    // The reverse query was asked last, so its answer serves as the marker: the three sync answers
    // are expected to be in by then, in the order they were asked.
    ASSERT_TRUE(kivo_testing::waitUntil([this] { return idAnswers.size() == 1; }));
    ASSERT_EQ(syncAnswers.size(), 3);
    EXPECT_EQ(syncAnswers[0].first, one);
    EXPECT_EQ(syncAnswers[0].second, (QVector<QPair<quint64, QString>>{{second, "S2"}}));
    EXPECT_EQ(syncAnswers[1].first, all);
    ASSERT_EQ(syncAnswers[1].second.size(), 3);
    EXPECT_EQ(syncAnswers[1].second[0], qMakePair(f.id, QStringLiteral("S1")));
    EXPECT_EQ(syncAnswers[2].first, none);
    EXPECT_TRUE(syncAnswers[2].second.isEmpty());
    EXPECT_EQ(idAnswers[0].first, back);
    // Asked with the ID of sheet S2, the answer names the model by f.id together with the sheet,
    // not the ID that was passed in.
    EXPECT_EQ(idAnswers[0].second, qMakePair(f.id, QStringLiteral("S2")));

    // Returning 0 means that no request was started. A single sheet cannot be destroyed on its
    // own; the model's ID removes all of them together.
    EXPECT_EQ(manager.destroyWhiteboard(second), 0u) << "a sheet is no model";
    const KivoSeq gone = manager.destroyWhiteboard(f.id);
    ASSERT_NE(gone, 0u);
    ASSERT_TRUE(kivo_testing::waitUntil([] { return roomWhiteboards().isEmpty(); }));
    ASSERT_TRUE(kivo_testing::waitUntil([this] { return !destroyed.isEmpty(); }));
    // Every sheet's answer has come back by the time the room is empty and
    // its queued signals are in.
    ASSERT_TRUE(kivo_testing::drainQueued());
    // Three engine whiteboards went away, but the destruction is reported once, under the model's
    // ID. The draining above matters, since a surplus signal could otherwise still be waiting in
    // the queue.
    ASSERT_EQ(destroyed.size(), 1);
    EXPECT_EQ(destroyed[0].seq, gone);
    EXPECT_EQ(destroyed[0].error, 0);
    EXPECT_EQ(destroyed[0].id, f.id);
    EXPECT_EQ(manager.whiteboardModel(f.id), nullptr);
}

TEST_F(WhiteboardManagerTest, TheSecondSheetFailingEndsTheCreationAndLeavesNoSheetBehind) {
    // Outcomes are consumed one per creation, so the 0 lets the first sheet through and the next
    // line fails the second. Nothing is armed for the third, which succeeds.
    kivo_strata_fake_whiteboard_fail_next(KIVO_STRATA_FAKE_WHITEBOARD_CREATE, 0);
    kivo_strata_fake_whiteboard_fail_next(KIVO_STRATA_FAKE_WHITEBOARD_CREATE, kCreateFailure);
    const KivoSeq seq = createSpreadsheet();
    const Finished f = awaitCreated(seq);
    EXPECT_EQ(f.error, 3040003);
    EXPECT_EQ(f.id, 0u);
    // The first sheet's whiteboard goes, and so does the third's, made
    // after the failure.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [] { return kivo_strata_fake_call_count("kivo_whiteboard_destroy") == 2; }));
    ASSERT_TRUE(kivo_testing::waitUntil([] { return roomWhiteboards().isEmpty(); }));
    ASSERT_TRUE(kivo_testing::drainQueued());
    // The later success of the third sheet must not produce a second answer for a request that has
    // already failed.
    EXPECT_EQ(created.size(), 1);
    EXPECT_TRUE(d->getAllCanvasList().isEmpty());
}

TEST_F(WhiteboardManagerTest, ARefusedDestructionIsReportedAndKeepsTheModel) {
    const Finished f = awaitCreated(createPlain());
    ASSERT_EQ(f.error, 0);
    // An ID without a model yields 0 and no signal, so the first entry in destroyed below belongs
    // to the refused request.
    EXPECT_EQ(manager.destroyWhiteboard(f.id + 100), 0u);
    kivo_strata_fake_whiteboard_fail_next(KIVO_STRATA_FAKE_WHITEBOARD_DESTROY, kCreateFailure);
    const KivoSeq seq = manager.destroyWhiteboard(f.id);
    ASSERT_TRUE(kivo_testing::waitUntil([this] { return !destroyed.isEmpty(); }));
    EXPECT_EQ(destroyed[0].seq, seq);
    EXPECT_EQ(destroyed[0].error, 3040004);
    EXPECT_EQ(destroyed[0].id, f.id);
    // The model may go only once the engine has agreed. After a refusal the whiteboard still
    // exists in the room, so dropping the model would leave it unreachable.
    EXPECT_NE(manager.whiteboardModel(f.id), nullptr);
    EXPECT_EQ(roomWhiteboards(), QVector<quint64>{f.id});
}

TEST_F(WhiteboardManagerTest, AQueryWaitsForItsModelAndExpiresEmpty) {
    // Another member's whiteboard, asked for before its addition reached
    // the manager: answered once it is published.
    const KivoWhiteboardId theirs =
        kivo_strata_fake_whiteboard_remote_create(WhiteboardRoom::kRoomId, "theirs", 16, 9, "{}");
    // No event loop has run since the remote creation, so the manager cannot have a model for this
    // ID yet and has to hold the query.
    const KivoSeq beforePublished = manager.querySyncIdFromWhiteboardId(theirs, QString());
    // Shortened so that the queries that can never be met expire quickly. The wait at the end of
    // the test reads the same field, so the two stay in step.
    d->idQueryTimeoutMs = 300;
    const KivoSeq seq = createPlain();
    // Asked before the creation is published: its ID is not known yet.
    const KivoSeq early = manager.querySyncIdFromWhiteboardId(0, QString());
    const Finished f = awaitCreated(seq);
    const KivoSeq waiting = manager.querySyncIdFromWhiteboardId(f.id, QString());
    // No whiteboard has this ID. The expired reverse query still answers, with ID 0 and an empty
    // string.
    const KivoSeq unknown = manager.queryWhiteboardIdFromSyncId(f.id + 50);
    // Answers in whatever order a loaded machine brings them.
    const auto syncAnswerOf = [this](KivoSeq s) {
        for (const auto& answer : syncAnswers) {
            if (answer.first == s)
                return answer.second;
        }
        // A request without an answer gives a made-up pair, not an empty list. Otherwise the check
        // of the expired query, which expects an empty list, would also pass if no answer had come
        // at all.
        return QVector<QPair<quint64, QString>>{{quint64(-1), "none"}};
    };
    // Four queries are open: three by whiteboard ID and one by sync ID. Two are met by a published
    // model and two run into the time-out.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return syncAnswers.size() == 3 && idAnswers.size() == 1; }));
    EXPECT_EQ(syncAnswerOf(beforePublished),
              (QVector<QPair<quint64, QString>>{{theirs, QString()}}));
    EXPECT_EQ(syncAnswerOf(waiting), (QVector<QPair<quint64, QString>>{{f.id, QString()}}));
    EXPECT_TRUE(syncAnswerOf(early).isEmpty());
    EXPECT_EQ(idAnswers[0].first, unknown);
    EXPECT_EQ(idAnswers[0].second, qMakePair(quint64(0), QString()));
    // Waits out a further full time-out, so that a timer left running for an already answered
    // query would show up as a fourth answer.
    ASSERT_TRUE(kivo_testing::waitPastDelay(d->idQueryTimeoutMs));
    EXPECT_EQ(syncAnswers.size(), 3) << "each query answers once";
    EXPECT_EQ(idAnswers.size(), 1);
}

TEST_F(WhiteboardManagerTest, AnotherMembersWhiteboardsComeAndGoAndTheListReplacesTheTable) {
    QVector<quint64> added;
    QVector<quint64> removed;
    // These signals concern other members only. The lists are checked again after a creation of
    // our own, which must not appear in them.
    QObject::connect(&manager, &KivoWhiteboardManager::whiteboardAddedFromRemote,
                     [&](qulonglong id) { added.append(id); });
    QObject::connect(&manager, &KivoWhiteboardManager::whiteboardRemovedFromRemote,
                     [&](qulonglong id) { removed.append(id); });
    const KivoWhiteboardId theirs = kivo_strata_fake_whiteboard_remote_create(
        WhiteboardRoom::kRoomId, "theirs", 1280, 720,
        "{\"room_id\":\"\",\"whiteboard_page_count\":3}");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !added.isEmpty(); }));
    EXPECT_EQ(added[0], theirs);
    KivoWhiteboardModel* model = manager.whiteboardModel(theirs);
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model->createTime(), 0u);
    // The page count is taken from the JSON text sent along with the whiteboard, where it is 3.
    EXPECT_EQ(KivoWhiteboardModelPrivate::get(model)->getWhiteboard(QString())->pageCount, 3);

    const Finished mine = awaitCreated(createPlain());
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(added.size(), 1) << "our own creation is no remote addition";

    ASSERT_EQ(kivo_strata_fake_whiteboard_remote_scroll(WhiteboardRoom::kRoomId, theirs, 0.0f,
                                                        0.25f, 2),
              0);
    // Step 2 differs from the initial step of 1, so its arrival shows that the remote scroll was
    // applied before the list is asked for.
    ASSERT_TRUE(kivo_testing::waitUntil([&] {
        return KivoWhiteboardModelPrivate::get(model)->getWhiteboard(QString())->step == 2;
    }));
    // A separate flag ends the wait, so an empty list fails at the size check below and not as a
    // time-out.
    bool listed = false;
    QVector<quint64> listIds;
    QObject::connect(&manager, &KivoWhiteboardManager::queryWhiteboardListFinished,
                     [&](KivoSeq, const QVector<quint64>& ids) {
                         listed = true;
                         listIds = ids;
                     });
    manager.queryWhiteboardList();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return listed; }));
    EXPECT_EQ(listIds.size(), 2);
    EXPECT_TRUE(listIds.contains(theirs) && listIds.contains(mine.id));
    // The pointer is compared, not just the contents: holders of a model must be able to keep it
    // across a list query. The scroll position of 0.25 checked next shows that its state was not
    // reset either.
    EXPECT_EQ(manager.whiteboardModel(theirs), model) << "a known whiteboard keeps its model";
    EXPECT_FLOAT_EQ(KivoWhiteboardModelPrivate::get(model)->getWhiteboard(QString())->vertical,
                    0.25f);

    ASSERT_EQ(kivo_strata_fake_whiteboard_remote_destroy(WhiteboardRoom::kRoomId, theirs), 0);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !removed.isEmpty(); }));
    EXPECT_EQ(removed[0], theirs);
    EXPECT_EQ(manager.whiteboardModel(theirs), nullptr);
    // The removal concerns a single ID; our own whiteboard has to survive it.
    EXPECT_NE(manager.whiteboardModel(mine.id), nullptr);
}

TEST_F(WhiteboardManagerTest, ARemoteSpreadsheetIsAnnouncedOnceLoadedWithAllItsSheetsAndListsAsOne) {
    QVector<quint64> added;
    QObject::connect(&manager, &KivoWhiteboardManager::whiteboardAddedFromRemote,
                     [&](qulonglong id) { added.append(id); });
    // Builds the text sent with one sheet. The sheet's name travels as file_name, while the
    // whiteboard itself is named after the book, and the shared file_id ties the sheets together.
    const auto content = [](const char* sheet) {
        return std::string("{\"file_info\":{\"auth_key\":\"\",\"file_id\":\"f-r\",\"file_name\":\"") +
               sheet + "\",\"file_type\":4},\"room_id\":\"\",\"whiteboard_page_count\":1}";
    };
    const KivoWhiteboardId first = kivo_strata_fake_whiteboard_remote_create(
        WhiteboardRoom::kRoomId, "book.xlsx", 1600, 900, content("S1").c_str());
    // The first sheet alone makes the manager load the document, because only the load answer
    // tells how many sheets belong to it.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return docs.calls().contains(QStringLiteral("load f-r")); }));
    const std::vector<RecordingDocsApi::SubFile> sheets = {{"S1", {{1600, 900, {}}}},
                                                           {"S2", {{1600, 900, {}}}}};
    docs.fireLoad(docs.lastSeq(), 0, 4, docs.text("book.xlsx"), docs.subFiles(sheets), 2);
    // No event marks that nothing happens, so there is no condition to wait for. The queue is
    // drained twice to give an early announcement the chance to show.
    ASSERT_TRUE(kivo_testing::drainQueued());
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_TRUE(added.isEmpty()) << "loaded, but one of two sheets";
    EXPECT_EQ(manager.whiteboardModel(first), nullptr);

    const KivoWhiteboardId second = kivo_strata_fake_whiteboard_remote_create(
        WhiteboardRoom::kRoomId, "book.xlsx", 1600, 900, content("S2").c_str());
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !added.isEmpty(); }));
    // Completed by the second sheet, but announced once and under the ID of the first.
    EXPECT_EQ(added, QVector<quint64>{first});
    KivoWhiteboardModel* model = manager.whiteboardModel(first);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(KivoWhiteboardModelPrivate::get(model)->getWhiteboard(QStringLiteral("S2"))->id,
              second);

    // A manager that has seen none of it builds the same model from the list.
    KivoWhiteboardManager fresh;
    QVector<quint64> listed;
    QObject::connect(&fresh, &KivoWhiteboardManager::queryWhiteboardListFinished,
                     [&](KivoSeq, const QVector<quint64>& ids) { listed = ids; });
    fresh.queryWhiteboardList();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !listed.isEmpty(); }));
    EXPECT_EQ(listed, QVector<quint64>{first});
    KivoWhiteboardModel* built = fresh.whiteboardModel(first);
    ASSERT_NE(built, nullptr);
    ASSERT_NE(built->fileModel(), nullptr);
    EXPECT_EQ(built->fileModel()->sheetList(), (QStringList{"S1", "S2"}));
    EXPECT_EQ(built->fileModel()->docsType(), 4);
    EXPECT_EQ(built->fileModel()->fileId(), "f-r");
    EXPECT_EQ(built->fileModel()->fileName(), "book.xlsx");
    EXPECT_EQ(built->mode(), WhiteboardModeFile);
    // Here the order counts as well: S1 comes before S2, and the model's ID is that of the first
    // entry.
    EXPECT_EQ(KivoWhiteboardModelPrivate::get(built)->whiteboardIds(),
              (QVector<quint64>{first, second}));
}

TEST_F(WhiteboardManagerTest, AnAnswerAfterUninitializeFindsNothing) {
    bool answered = false;
    // Listens to the service directly, since the manager is expected to stay silent. Without this
    // proof that the answer arrived, the empty list below would also be found if nothing had been
    // sent.
    QObject::connect(KivoWhiteboardService::instance(),
                     &KivoWhiteboardService::createWhiteboardModelResponse, &manager,
                     [&] { answered = true; });
    createPlain();
    // Called while the creation is still open. TearDown calls it a second time, so it has to
    // tolerate being repeated.
    d->uninitialize();
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return answered; }));
    // The manager's handler was queued behind the bridge's signal.
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_TRUE(created.isEmpty());
    EXPECT_EQ(kivo_strata_fake_call_count("kivo_whiteboard_destroy"), 0)
        << "a forgotten creation is no failed one";
}

}  // namespace
