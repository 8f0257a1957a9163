// The share service's list keeping against the gateway manager over the real
// gateway and data-centre libraries, the "/share" module scripted: the
// start-up reads (601, 607), a later read that drops what it no longer
// lists, the share-list, switch and status
// notifications (1401 to 1403), the room events that empty the list, and
// notifications that do not parse.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "services/share/t_share_service.h"
#include "support/gateway_fixture.h"
#include "support/in_room_fixture.h"
#include "support/log_capture.h"
#include "support/stream_service_stub.h"
#include "testing/qt_wait.h"

using sorvel::services::TShareService;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

namespace {

// These paths are the keys for everything the tests do with the gateway: script() and hold() set
// how a module path answers, onlyCall() and calls() return what was sent to it, and notify() takes
// one for a push.
const char kGetList[] = "/share/get_share_list";
const char kGetCurrent[] = "/share/get_current_share";
const char kListNotify[] = "/share/notify_share_list";
const char kSwitchNotify[] = "/share/notify_share_switch";
const char kStatusNotify[] = "/share/notify_share_status";
// A notification the service ignores: the end of what came before it.
const char kMarkerNotify[] = "/share/notify_open_share_success";

// meta_data is a JSON document held in a JSON string, hence the escaped quotes. creator_id is a
// number here and a string in kDeck; both must end up as text, as the lookups by "7" and "8" rely
// on it.
const char kBoard[] = R"({"id":"w1","title":"Board","type":1,"creator_id":7,)"
                      R"("meta_data":"{\"whiteboardId\":\"55\"}"})";
// The one record with a creator name, a creation time and a sheet index. The start-up test checks
// these values, and the status test counts on the sheet index starting at 3.
const char kDeck[] =
    R"({"id":"f1","title":"Deck","type":2,"creator_id":"8","creator_name":"ann",)"
    R"("create_time":1700000000123,"sheet_index":3,"meta_data":"{\"fileId\":\"doc-9\"}"})";
// Play state 2 is kVideoPlayStatePlaying, so a later 3 (paused) is a real change and a later 2 is
// none. The play-state tests depend on that starting value.
const char kMovie[] = R"({"id":"m1","title":"a.mp4","type":3,"creator_id":7,"video_play_state":2})";

// The records are pasted between the brackets as they are: several need their own commas, and an
// empty string gives a valid empty list, which is a successful read and not a failed one.
std::string listOf(const std::string& records) {
    return "{\"share_list\":[" + records + "]}";
}
// The operator is fixed at 42, which tells signals caused by a notification from those caused by a
// list read, which carry 0. delta is not worked out from the records, so a caller has to pass a
// count that suits them.
std::string listNotify(int reason, const std::string& records, int delta = 0) {
    return "{\"data\":{\"reason\":" + std::to_string(reason) +
           ",\"delta\":" + std::to_string(delta) + ",\"operator_uid\":42,\"change_list\":[" +
           records + "]}}";
}

// The service's signals in order, as short lines.
class SignalLines {
  public:
    // The lambdas have no context object, so they run directly inside each emit and the lines keep
    // the order of emission. They hold this object's address, so it must not be copied or moved
    // once built.
    explicit SignalLines(TShareService* s) {
        // The bool is formatted as a number, so success reads "init(1)" and failure "init(0)". The
        // waits for the start-up look for this line's "init" prefix.
        QObject::connect(s, &TShareService::initFinished,
                         [this](bool ok) { lines << QString("init(%1)").arg(ok); });
        QObject::connect(s, &TShareService::shareModelListUpdated, [this] { lines << "list"; });
        // The signal may carry a null pointer when there is no current share any more; it is
        // written out as "null" so that clearing the current share can be told from no signal at
        // all.
        QObject::connect(s, &TShareService::currentShareModelUpdated,
                         [this](TShareModelSharedPointer m) {
                             lines << "current(" + (m ? m->getID() : QString("null")) + ")";
                         });
        QObject::connect(
            s, &TShareService::listItemUpdated,
            [this](TShareModelSharedPointer m, bool added, quint64 op) {
                lines << QString("item(%1,%2,%3)").arg(m->getID()).arg(added ? "+" : "-").arg(op);
            });
    }
    // Returns the lines since the last call and empties the store, so each expectation covers one
    // step only. Lines left untaken turn up in the next comparison.
    QStringList take() {
        QStringList out = lines;
        lines.clear();
        return out;
    }
    QStringList lines;
};

class ShareServiceTest : public sorvel_test::GatewayTest {
  protected:
    // The gateway manager is a singleton that outlives the test, and the marker lambda uses this
    // fixture. Without the disconnect, a notification in a later test would call into a destroyed
    // object.
    ~ShareServiceTest() override { QObject::disconnect(m_marker); }

    // Both answers are scripted before the event, because the event is what starts the reads. The
    // wait looks only at the last line, so a test that enters a second time must call
    // emitted.take() first, or the old "init" line ends the wait at once. With the default empty
    // currentId the start-up succeeds without a current share.
    void enterRoom(const std::string& list, const std::string& currentId = "") {
        modules().script(kGetList, reply(0, list));
        modules().script(kGetCurrent, reply(0, "{\"id\":\"" + currentId + "\"}"));
        world.postRoomEvent(&service, TInRoomEvent::kEnterRoomResult);
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return emitted.lines.count() > 0 && emitted.lines.last().startsWith("init"); }));
    }
    // Delivers a notification and waits for a marker behind it.
    void notifyAndSettle(const char* name, const std::string& json) {
        notify(name, json);
        // The marker is sent behind the notification and arrives after it, so once it is seen the
        // first one has been handled. Tests that expect no signal need this: an empty list of
        // lines would otherwise only show that nothing had arrived yet.
        notify(kMarkerNotify, "{\"data\":{\"share_id\":\"marker\",\"from_user_id\":1}}");
        ASSERT_TRUE(kivo_testing::waitUntil([&] {
            // The count is put back to 0 in the same poll that sees it, so a marker from one call
            // cannot satisfy the wait of the next.
            const bool seen = m_markers > 0;
            m_markers = 0;
            return seen;
        }));
    }
    QStringList ids() const {
        QStringList out;
        for (const TShareModelSharedPointer& share : service.shareModelList())
            out << share->getID();
        return out;
    }

    // Members are built in this order and destroyed in reverse. The world therefore outlives the
    // service, emitted needs the service's address and must follow it, and m_markers must be set
    // before the connection below can count into it.
    sorvel_test::InRoomFixture world;
    TShareService service;
    SignalLines emitted{&service};
    int m_markers = 0;
    QMetaObject::Connection m_marker =
        QObject::connect(KivoGatewayManager::instance(),
                         &KivoGatewayManager::notify,
                         [this](KivoGateway::NotifyCommandKey key, const QString&) {
                             if (key == KivoGateway::kNotifyShareOpenSuccess)
                                 ++m_markers;
                         });
};

TEST_F(ShareServiceTest, StartUpAddsEveryShareThenMakesTheNamedOneCurrent) {
    enterRoom(listOf(std::string(kBoard) + "," + kDeck), "f1");
    // One item line per record in the order of the list, then a single "list", then the current
    // share, and "init" last. A listener that waits for initFinished finds the list and the
    // current share complete.
    EXPECT_EQ(emitted.take(),
              QStringList({"item(w1,+,0)", "item(f1,+,0)", "list", "current(f1)", "init(1)"}));
    EXPECT_EQ(onlyCall(kGetList), "{}");
    EXPECT_EQ(onlyCall(kGetCurrent), "{}");
    EXPECT_EQ(ids(), QStringList({"w1", "f1"}));

    const TShareModelSharedPointer deck = service.currentShareModel();
    ASSERT_TRUE(deck);
    // Pointer equality: the current share is the very object held in the list, not a copy, so a
    // change to one is seen through the other.
    EXPECT_EQ(deck, service.queryShareModel("f1"));
    EXPECT_EQ(deck->getTitle(), "Deck");
    EXPECT_EQ(deck->getContentType(), kShareContentFile);
    EXPECT_EQ(deck->getCreatorID(), "8");
    EXPECT_EQ(deck->getCreatorName(), "ann");
    EXPECT_EQ(deck->getCreateTime().toMSecsSinceEpoch(), Q_INT64_C(1700000000123));
    EXPECT_EQ(deck->getSheetIndex(), 3);
    EXPECT_EQ(deck->getFileMetaData().fileId, "doc-9");
    // No play state in the record: 0, the value outside the table.
    EXPECT_EQ(deck->getVideoPlayState(), TShareModel::kVideoPlayStateUnknown);
    const TShareModelSharedPointer board = service.queryShareModel("w1");
    ASSERT_TRUE(board);
    EXPECT_EQ(board->getContentType(), kShareContentWhiteboard);
    EXPECT_TRUE(board->getWhiteboardMetaData().toJson().contains("55"));
}

TEST_F(ShareServiceTest, EveryFailedStartUpReadEndsItWithFalse) {
    struct Case {
        const char* name;
        std::string list;
        std::string current;
        QStringList lines;
    };
    // A failed or invalid 601 leaves nothing behind. When 607 fails, the list has already been
    // filled and announced and stays so; only "init(0)" tells of the failure. An unknown or empty
    // current ID is no failure: the start-up ends with "init(1)" and no current share.
    const Case cases[] = {
        {"601 failed", reply(30001), reply(0, "{\"id\":\"\"}"), {"init(0)"}},
        {"601 invalid", reply(0, "{\"share_list\":{}}"), reply(0, "{\"id\":\"\"}"), {"init(0)"}},
        {"607 failed", reply(0, listOf(kBoard)), reply(30002), {"item(w1,+,0)", "list", "init(0)"}},
        {"607 invalid",
         reply(0, listOf(kBoard)),
         reply(0, "{\"id\":5}"),
         {"item(w1,+,0)", "list", "init(0)"}},
        {"607 unknown",
         reply(0, listOf(kBoard)),
         reply(0, "{\"id\":\"zz\"}"),
         {"item(w1,+,0)", "list", "init(1)"}},
        {"607 empty",
         reply(0, listOf(kBoard)),
         reply(0, "{\"id\":\"\"}"),
         {"item(w1,+,0)", "list", "init(1)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new service for each case, so the list starts empty and "item(w1,+,0)" can appear
        // again; on a service that already held w1 the record would be refused.
        TShareService fresh;
        SignalLines lines(&fresh);
        modules().script(kGetList, c.list);
        modules().script(kGetCurrent, c.current);
        world.postRoomEvent(&fresh, TInRoomEvent::kEnterRoomResult);
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return !lines.lines.isEmpty() && lines.lines.last().startsWith("init"); }));
        // One more exchange after "init" gives a signal that comes too late the chance to show up
        // in the comparison below.
        ASSERT_TRUE(roundTrip());
        EXPECT_EQ(lines.take(), c.lines);
        EXPECT_FALSE(fresh.currentShareModel());
    }
}

TEST_F(ShareServiceTest, AListReadTheManagerRefusesEndsTheStartUpAtOnce) {
    sorvel_test::WithoutRow noList(KivoGateway::kRequestShareGetList);
    LogCapture log;
    world.postRoomEvent(&service, TInRoomEvent::kEnterRoomResult);
    // There is no wait before this line: the refusal is reported before postRoomEvent() returns. A
    // caller of the start-up must be ready for initFinished to come from inside the event.
    EXPECT_EQ(emitted.take(), QStringList({"init(0)"}));
    EXPECT_EQ(log.count(LogChannel::kNotice, "fail to query share lister"), 1);
}

TEST_F(ShareServiceTest, ASwitchToAnUnknownShareWaitsForItsListNotification) {
    enterRoom(listOf(kBoard));
    emitted.take();
    // f1 is not in the list yet, so the switch is remembered without a signal and the current
    // share is left as it is.
    notifyAndSettle(kSwitchNotify, "{\"data\":{\"id\":\"f1\",\"operator_uid\":42}}");
    EXPECT_TRUE(emitted.take().isEmpty());
    notifyAndSettle(kListNotify, listNotify(1, kDeck, 1));
    // The remembered switch is carried out while the new share is being added, so "current(f1)"
    // comes before the item and list lines. A listener for the current share cannot count on
    // having been told of the item first.
    EXPECT_EQ(emitted.take(), QStringList({"current(f1)", "item(f1,+,42)", "list"}));
    EXPECT_EQ(service.currentShareModel(), service.queryShareModel("f1"));

    // The same share again: the held object is announced again.
    notifyAndSettle(kSwitchNotify, "{\"data\":{\"id\":\"f1\"}}");
    EXPECT_EQ(emitted.take(), QStringList({"current(f1)"}));
    notifyAndSettle(kSwitchNotify, "{\"data\":{\"id\":\"w1\"}}");
    EXPECT_EQ(emitted.take(), QStringList({"current(w1)"}));
    notifyAndSettle(kSwitchNotify, "{\"data\":{\"id\":\"\"}}");
    EXPECT_EQ(emitted.take(), QStringList({"current(null)"}));
    EXPECT_FALSE(service.currentShareModel());
}

TEST_F(ShareServiceTest, TheReasonSaysWhetherTheChangeListCreatesOrCloses) {
    struct Case {
        int reason;
        int delta;
        const char* record;  // the change list's one record
        QStringList lines;
        QStringList ids;
    };
    // Reason 1 creates and 2, 3 and 4 close, whatever the delta: 3 and 4 close w1 here with a
    // delta of 0. Reasons 0 and 5 change nothing even with a delta of 1 or -1, yet "list" is still
    // signalled. With reason -1 a positive delta creates, a negative one closes and 0 does
    // neither, whether the record is known (w1) or not (m1).
    const Case cases[] = {
        {1, 1, kMovie, {"item(m1,+,42)", "list"}, {"w1", "m1"}},
        {2, -1, kBoard, {"item(w1,-,42)", "list"}, {}},
        {3, 0, kBoard, {"item(w1,-,42)", "list"}, {}},
        {4, 0, kBoard, {"item(w1,-,42)", "list"}, {}},
        {0, 1, kMovie, {"list"}, {"w1"}},
        {5, -1, kBoard, {"list"}, {"w1"}},
        // The data centre's own changes: the count's sign decides.
        {-1, 1, kMovie, {"item(m1,+,42)", "list"}, {"w1", "m1"}},
        {-1, -1, kBoard, {"item(w1,-,42)", "list"}, {}},
        {-1, 0, kMovie, {"list"}, {"w1"}},
        {-1, 0, kBoard, {"list"}, {"w1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "reason " << c.reason << " delta " << c.delta << " " << c.record);
        TShareService fresh;
        SignalLines lines(&fresh);
        modules().script(kGetList, reply(0, listOf(kBoard)));
        modules().script(kGetCurrent, reply(0, "{\"id\":\"\"}"));
        world.postRoomEvent(&fresh, TInRoomEvent::kEnterRoomResult);
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return !lines.lines.isEmpty() && lines.lines.last().startsWith("init"); }));
        lines.take();
        notifyAndSettle(kListNotify, listNotify(c.reason, c.record, c.delta));
        EXPECT_EQ(lines.take(), c.lines);
        QStringList now;
        for (const TShareModelSharedPointer& share : fresh.shareModelList())
            now << share->getID();
        EXPECT_EQ(now, c.ids);
    }
}

TEST_F(ShareServiceTest, RepeatedAndUnknownIdsLeaveTheListAlone) {
    enterRoom(listOf(std::string(kBoard) + "," + kDeck), "w1");
    emitted.take();
    // Both are held here across the changes below, so the test can compare identities and still
    // read a share after the list has let go of it.
    const TShareModelSharedPointer deck = service.queryShareModel("f1");
    const TShareModelSharedPointer board = service.queryShareModel("w1");

    // A whiteboard again is refused; a file share again is refreshed in place.
    LogCapture log;
    notifyAndSettle(kListNotify,
                    listNotify(1,
                               R"({"id":"w1","title":"Other","type":1},)"
                               R"({"id":"f1","title":"Deck 2","type":2,"sheet_index":5})",
                               2));
    // Neither record adds a share, so there is no item line. The refresh of the deck shows only in
    // the object itself, and "list" comes once for the whole notification.
    EXPECT_EQ(emitted.take(), QStringList({"list"}));
    EXPECT_EQ(log.count(LogChannel::kNotice, "share model is already exist"), 1);
    EXPECT_EQ(service.queryShareModel("w1"), board);
    EXPECT_EQ(board->getTitle(), "Board");
    EXPECT_EQ(service.queryShareModel("f1"), deck);
    EXPECT_EQ(deck->getTitle(), "Deck 2");
    EXPECT_EQ(deck->getSheetIndex(), 5);
    EXPECT_EQ(ids(), QStringList({"w1", "f1"}));

    // One unknown and one known ID: one warning, one removal, one list signal.
    notifyAndSettle(kListNotify, listNotify(2, R"({"id":"zz"},{"id":"w1"})", -2));
    // An unknown ID does not stop the rest of the change list: zz only gives a warning, and w1
    // behind it is still removed.
    EXPECT_EQ(emitted.take(), QStringList({"item(w1,-,42)", "list"}));
    EXPECT_EQ(log.count(LogChannel::kWarn, "close unknown share model!???"), 1);
    EXPECT_EQ(ids(), QStringList({"f1"}));
    EXPECT_TRUE(service.shareModelListOfContent(kShareContentWhiteboard).isEmpty());
    // A closed current share stays current until a switch comes.
    EXPECT_EQ(service.currentShareModel(), board);

    // A file share closed and opened again is a new share.
    notifyAndSettle(kListNotify, listNotify(3, R"({"id":"f1"})", -1));
    notifyAndSettle(kListNotify, listNotify(1, kDeck, 1));
    EXPECT_EQ(emitted.take(), QStringList({"item(f1,-,42)", "list", "item(f1,+,42)", "list"}));
    // The test still holds the old deck, so the new share cannot have been given the same address,
    // and the comparison really tells two objects apart.
    EXPECT_NE(service.queryShareModel("f1"), deck);
}

TEST_F(ShareServiceTest, AStatusSetsOnlyTheFieldsItCarries) {
    enterRoom(listOf(std::string(kDeck) + "," + kMovie));
    emitted.take();
    const TShareModelSharedPointer deck = service.queryShareModel("f1");
    const TShareModelSharedPointer movie = service.queryShareModel("m1");
    EXPECT_EQ(movie->getVideoPlayState(), TShareModel::kVideoPlayStatePlaying);
    QStringList changes;
    // Changes of a status are signalled by the share itself, so the connections are made on each
    // object. A line appears only for a value that differs from the one held.
    for (const TShareModelSharedPointer& m : {deck, movie}) {
        QObject::connect(m.data(), &TShareModel::sheetIndexChanged,
                         [&](TShareModelSharedPointer s, int i) {
                             changes << s->getID() + " sheet " + QString::number(i);
                         });
        QObject::connect(m.data(), &TShareModel::videoPlayStateChanged,
                         [&](TShareModelSharedPointer s, TShareModel::VideoPlayState p) {
                             changes << s->getID() + " play " + QString::number(p);
                         });
    }
    LogCapture log;
    // Zero counts as not carried here: the deck's sheet index stays 3, since a write would have
    // added "f1 sheet 0" to the changes. Its play state was 0 already. The next status, with index
    // 2, gives the first line.
    notifyAndSettle(kStatusNotify, R"({"data":{"id":"f1","sheet_index":0,"video_play_state":0}})");
    notifyAndSettle(kStatusNotify, R"({"data":{"id":"f1","sheet_index":2}})");
    notifyAndSettle(kStatusNotify, R"({"data":{"id":"m1","video_play_state":3}})");
    // Outside the table: 0.
    notifyAndSettle(kStatusNotify, R"({"data":{"id":"m1","video_play_state":9}})");
    notifyAndSettle(kStatusNotify, R"({"data":{"id":"zz","sheet_index":4}})");
    EXPECT_EQ(changes, QStringList({"f1 sheet 2", "m1 play 3", "m1 play 0"}));
    EXPECT_EQ(log.count(LogChannel::kWarn, "share model is not exist in list, id:"), 1);
    EXPECT_EQ(log.count(LogChannel::kWarn, "zz"), 1);
    // A status does not touch the list, so the service sends none of its own signals; who shows a
    // sheet or play state has to listen to the share.
    EXPECT_TRUE(emitted.take().isEmpty());
}

// The member's own play-state writes come back as status notices in the
// order they went: an earlier one's notice is not applied while a later
// write is out (it would undo it), the last one's is, as is every notice
// while none is out; a refused write counts as answered.
TEST_F(ShareServiceTest, AnOwnEarlierPlayStateIsNotAppliedWhileALaterOneIsOut) {
    enterRoom(listOf(kMovie));
    const TShareModelSharedPointer movie = service.queryShareModel("m1");
    QStringList changes;
    QObject::connect(movie.data(), &TShareModel::videoPlayStateChanged,
                     [&](TShareModelSharedPointer, TShareModel::VideoPlayState p) {
                         changes << QString::number(p);
                     });
    const auto status = [](int state) {
        return "{\"data\":{\"id\":\"m1\",\"video_play_state\":" + std::to_string(state) + "}}";
    };
    const char* const setState = "/share/set_share_state";
    modules().script(setState, reply(0));
    // Paused, then playing again: the pause's notice comes while the play is out.
    movie->setVideoPlayState(TShareModel::kVideoPlayStatePaused);
    ASSERT_TRUE(service.syncMediaPlayState(movie, TShareModel::kVideoPlayStatePaused));
    movie->setVideoPlayState(TShareModel::kVideoPlayStatePlaying);
    ASSERT_TRUE(service.syncMediaPlayState(movie, TShareModel::kVideoPlayStatePlaying));
    // Writes go one at a time, so the second call reaching the module means the first has been
    // answered. Its notice is still to come all the same: a successful answer does not settle a
    // write, its notice does.
    ASSERT_TRUE(waitForCalls(setState, 2));
    // The two local sets above moved the state from 2 to 3 and back and left their own lines. They
    // are dropped so that what follows shows the effect of the notices alone.
    changes.clear();
    notifyAndSettle(kStatusNotify, status(3));
    EXPECT_TRUE(changes.isEmpty()) << "the pause's notice undid the play";
    // This is the notice of the last write. It brings the state already held, so no change is
    // signalled, but it settles the write, and that is why the next notice of 3 is applied.
    notifyAndSettle(kStatusNotify, status(2));
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_EQ(movie->getVideoPlayState(), TShareModel::kVideoPlayStatePlaying);
    // With nothing out, a notice is the room's state.
    notifyAndSettle(kStatusNotify, status(3));
    EXPECT_EQ(changes, QStringList{"3"});

    // A refused write brings no notice: the next one is applied.
    LogCapture log;
    modules().script(setState, reply(30012));
    ASSERT_TRUE(service.syncMediaPlayState(movie, TShareModel::kVideoPlayStatePlaying));
    ASSERT_TRUE(waitForCalls(setState, 3));
    // The warning shows that the refusal has been dealt with. A notice sent before it would meet a
    // write that still counts as out and would not test the case.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return log.count(LogChannel::kWarn, "fail to sync media play state") == 1; }));
    notifyAndSettle(kStatusNotify, status(2));
    EXPECT_EQ(changes, QStringList({"3", "2"}));
}

// Two writes out together may be carried out in either order: each waits
// for the answer of the one before it (here the end of its time-out), and a
// close leaves the waiting ones unsent.
TEST_F(ShareServiceTest, APlayStateWriteGoesOnlyOnceTheOneBeforeItIsAnswered) {
    enterRoom(listOf(kMovie));
    const TShareModelSharedPointer movie = service.queryShareModel("m1");
    const char* const setState = "/share/set_share_state";
    // Collects the play states of all the calls so far, in the order the module got them. "3 2 3"
    // thus checks the number of writes, their order and their values at once, and the string grows
    // through the whole test.
    const auto writtenPlayStates = [&] {
        QStringList states;
        for (const std::string& params : modules().calls(setState)) {
            const QJsonObject write = QJsonDocument::fromJson(QByteArray::fromStdString(params)).object();
            states << QString::number(write.value("video_play_state").toInt());
        }
        return states.join(' ').toStdString();
    };
    // Long enough for a round trip on a loaded machine.
    KivoGatewayManager::instance()->setRequestTimeout(2000);
    // A held call is received but gets no answer, so the first write ends only when its 2000 ms
    // are over. Until then the other two must wait inside the service.
    modules().hold(setState);
    ASSERT_TRUE(service.syncMediaPlayState(movie, TShareModel::kVideoPlayStatePaused));
    ASSERT_TRUE(service.syncMediaPlayState(movie, TShareModel::kVideoPlayStatePlaying));
    ASSERT_TRUE(service.syncMediaPlayState(movie, TShareModel::kVideoPlayStatePaused));
    ASSERT_TRUE(waitForCalls(setState, 1));
    // Time for a second write to arrive if it had been sent too early. This exchange has to finish
    // before the first write times out, or the second would be sent rightly and "3" would no
    // longer hold.
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(writtenPlayStates(), "3");
    // Applies to the calls still to come. The first write stays unanswered; once it times out, the
    // second goes and is answered, and then the third.
    modules().script(setState, reply(0));
    ASSERT_TRUE(waitForCalls(setState, 3));
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(writtenPlayStates(), "3 2 3");
    // The timed-out write counts as answered: the echo of the second is not
    // applied, that of the last is.
    const auto status = [](int state) {
        return "{\"data\":{\"id\":\"m1\",\"video_play_state\":" + std::to_string(state) + "}}";
    };
    // The first write timed out and owes no notice, so 2 belongs to the second write and is
    // skipped because the third is out. The 3 after it belongs to the last one and is applied.
    // Were the first still counted, the two notices would be matched to the wrong writes.
    notifyAndSettle(kStatusNotify, status(2));
    notifyAndSettle(kStatusNotify, status(3));
    EXPECT_EQ(movie->getVideoPlayState(), TShareModel::kVideoPlayStatePaused);

    // Closed while a write is out: the one waiting behind it never goes.
    modules().hold(setState);
    modules().script("/share/close_share", reply(0));
    // Capturing starts here, after the time-out of the first write, so the counts of 1 and 2 below
    // belong to the two writes that are held from now on.
    LogCapture log;
    ASSERT_TRUE(service.syncMediaPlayState(movie, TShareModel::kVideoPlayStatePlaying));
    ASSERT_TRUE(service.syncMediaPlayState(movie, TShareModel::kVideoPlayStatePaused));
    ASSERT_TRUE(waitForCalls(setState, 4));
    bool closed = false;
    ASSERT_TRUE(service.closeShare(movie, [&] { closed = true; }, {}));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return closed; }));
    // The time-out of the write that was out is the moment the one behind it would be sent.
    // Checking before this warning would prove nothing; after it and one more exchange, a fifth
    // value would have arrived.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return log.count(LogChannel::kWarn, "fail to sync media play state") == 1; }));
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(writtenPlayStates(), "3 2 3 2");

    // Left with a write waiting: in the room again, the same share's notices
    // are the room's state, and nothing waits any more.
    ASSERT_TRUE(service.syncMediaPlayState(movie, TShareModel::kVideoPlayStatePlaying));
    ASSERT_TRUE(service.syncMediaPlayState(movie, TShareModel::kVideoPlayStatePaused));
    // The play write is out and held, with the pause waiting behind it. Leaving the room at this
    // point has to drop both the waiting write and the account of notices still owed.
    ASSERT_TRUE(waitForCalls(setState, 5));
    world.postRoomEvent(&service, TInRoomEvent::kLeaveRoom);
    // Later writes would now be answered, so nothing but the service itself keeps the waiting one
    // from going out.
    modules().script(setState, reply(0));
    // Needed before entering again: the "init" line of the first entry is still stored and would
    // end the wait in enterRoom() at once.
    emitted.take();
    enterRoom(listOf(kMovie));
    const TShareModelSharedPointer again = service.queryShareModel("m1");
    ASSERT_TRUE(again);
    // The share read again starts at 2. The notice of 3 moves it to paused, which it could not do
    // if the write from before the leave still counted as out.
    notifyAndSettle(kStatusNotify, status(3));
    EXPECT_EQ(again->getVideoPlayState(), TShareModel::kVideoPlayStatePaused);
    // The held write times out only after the room has been entered again. This second warning is
    // the last moment at which the waiting pause could be sent, and the five values below show
    // that it was not.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return log.count(LogChannel::kWarn, "fail to sync media play state") == 2; }));
    ASSERT_TRUE(roundTrip());
    EXPECT_EQ(writtenPlayStates(), "3 2 3 2 2");
}

TEST_F(ShareServiceTest, NotificationsThatDoNotParseChangeNothing) {
    enterRoom(listOf(kBoard), "w1");
    emitted.take();
    for (const char* name : {kListNotify, kSwitchNotify, kStatusNotify}) {
        // Four ways to fail, tried on all three notifications: no JSON at all, no fields, an
        // object where a list belongs, and values of the wrong type (a number as ID, a string as
        // reason).
        for (const std::string& json :
             {std::string("not json"), std::string("{\"data\":{}}"),
              std::string(R"({"data":{"reason":1,"change_list":{"id":"x"}}})"),
              std::string(R"({"data":{"id":7,"reason":"1","change_list":[]}})")}) {
            SCOPED_TRACE(std::string(name) + " " + json);
            notifyAndSettle(name, json);
            // Not even "list" is signalled, unlike a list notification that parses but has a
            // reason without effect.
            EXPECT_TRUE(emitted.take().isEmpty());
        }
    }
    EXPECT_EQ(ids(), QStringList({"w1"}));
    EXPECT_EQ(service.currentShareModel(), service.queryShareModel("w1"));
}

TEST_F(ShareServiceTest, LeavingEmptiesTheListButATemporaryBreakKeepsIt) {
    struct Case {
        const char* name;
        int type;
        bool temporary;
        bool kept;
    };
    // The temporary flag decides only for kDisconnected. A reconnection keeps the list although
    // its flag is false, and leaving or being kicked out empties it.
    const Case cases[] = {
        {"temporary break", TInRoomEvent::kDisconnected, true, true},
        {"reconnected", TInRoomEvent::kTemporaryReconnected, false, true},
        {"final break", TInRoomEvent::kDisconnected, false, false},
        {"left", TInRoomEvent::kLeaveRoom, false, false},
        {"kicked out", TInRoomEvent::kKickedOut, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TShareService fresh;
        SignalLines lines(&fresh);
        modules().script(kGetList, reply(0, listOf(std::string(kBoard) + "," + kDeck)));
        modules().script(kGetCurrent, reply(0, "{\"id\":\"w1\"}"));
        world.postRoomEvent(&fresh, TInRoomEvent::kEnterRoomResult);
        ASSERT_TRUE(kivo_testing::waitUntil(
            [&] { return !lines.lines.isEmpty() && lines.lines.last().startsWith("init"); }));
        lines.take();
        world.postRoomEvent(&fresh, c.type, 0, TInRoomEvent::kParamTemporaryDisconnect,
                            QVariant(c.temporary));
        // Emptying the list is silent: no item, list or current signal is sent. Who shows the
        // shares has to follow the room event itself.
        EXPECT_TRUE(lines.take().isEmpty());
        EXPECT_EQ(fresh.shareModelList().size(), c.kept ? 2 : 0);
        EXPECT_EQ(!fresh.currentShareModel().isNull(), c.kept);
        EXPECT_EQ(fresh.queryShareModel("f1").isNull(), !c.kept);
        EXPECT_EQ(fresh.shareModelListOfContent(kShareContentWhiteboard).size(), c.kept ? 1 : 0);
        // The file index went too: the file share comes back as a new share.
        notifyAndSettle(kListNotify, listNotify(1, kDeck, 1));
        // The same notification tells the two states apart. If f1 was kept, it is refreshed in
        // place and only "list" comes; if the list was emptied, f1 is added as new with operator
        // 42.
        EXPECT_EQ(lines.take(),
                  c.kept ? QStringList({"list"}) : QStringList({"item(f1,+,42)", "list"}));
    }
}

TEST_F(ShareServiceTest, ASecondEnterRoomReadsAgainWithoutDoublingTheNotifications) {
    enterRoom(listOf(kBoard));
    emitted.take();
    enterRoom(listOf(std::string(kBoard) + "," + kDeck));
    // The known share is refused; only the new one is announced.
    EXPECT_EQ(emitted.take(), QStringList({"item(f1,+,0)", "list", "init(1)"}));
    notifyAndSettle(kSwitchNotify, "{\"data\":{\"id\":\"f1\"}}");
    // Exactly one line: had the second entry connected the notifications again, the switch would
    // be announced twice.
    EXPECT_EQ(emitted.take(), QStringList({"current(f1)"}));
}

// A read of the list is the services' whole list: a share held from before
// that it lacks was closed unheard of and leaves the list, the current one
// too, each told once; the shares it still lists stay as they were.
TEST_F(ShareServiceTest, ASecondEnterRoomDropsTheSharesItsReadNoLongerLists) {
    enterRoom(listOf(std::string(kBoard) + "," + kDeck + "," + kMovie), "f1");
    emitted.take();
    const TShareModelSharedPointer board = service.queryShareModel("w1");
    enterRoom(listOf(kBoard), "w1");
    // Dropped shares are told in the order of the list, with operator 0 as for additions by a
    // read. The current share f1 is among them, but no "current(null)" comes in between, since
    // this read names w1 as the next one.
    EXPECT_EQ(emitted.take(), QStringList({"item(f1,-,0)", "item(m1,-,0)", "list", "current(w1)",
                                           "init(1)"}));
    EXPECT_EQ(ids(), QStringList({"w1"}));
    EXPECT_EQ(service.queryShareModel("w1"), board);
    EXPECT_TRUE(service.queryShareModel("f1").isNull());
    EXPECT_TRUE(service.shareModelListOfContent(kShareContentFile).isEmpty());
    // The file index went too: the deck listed again is a new share.
    notifyAndSettle(kListNotify, listNotify(1, kDeck, 1));
    EXPECT_EQ(emitted.take(), QStringList({"item(f1,+,42)", "list"}));
    // An empty list is a valid read and removes everything. No current share is named this time,
    // so the loss of w1 is told as "current(null)" before "init(1)".
    enterRoom(listOf(""));
    EXPECT_EQ(emitted.take(), QStringList({"item(w1,-,0)", "item(f1,-,0)", "list", "current(null)",
                                           "init(1)"}));
    EXPECT_TRUE(service.shareModelList().isEmpty());
    EXPECT_TRUE(service.shareModelListOfContent(kShareContentWhiteboard).isEmpty());
}

TEST_F(ShareServiceTest, LookupsWalkTheListInOrder) {
    enterRoom(listOf(std::string(kBoard) + "," + kDeck + "," + kMovie));
    // Creator 7 has both w1 and m1. Without a type the first in the list wins, which is w1; with
    // the media type the walk goes on to m1.
    EXPECT_EQ(service.queryShareModelByCreatorID("7"), service.queryShareModel("w1"));
    EXPECT_EQ(service.queryShareModelByCreatorID("7", kShareContentMediaFile),
              service.queryShareModel("m1"));
    EXPECT_EQ(service.queryShareModelByCreatorID("8"), service.queryShareModel("f1"));
    EXPECT_FALSE(service.queryShareModelByCreatorID("8", kShareContentWhiteboard));
    // IDs are compared whole and with their case: "70" does not match creator 7, nor "W1" the
    // share w1.
    EXPECT_FALSE(service.queryShareModelByCreatorID("70"));
    EXPECT_FALSE(service.queryShareModel("W1"));
    EXPECT_EQ(service.shareModelListOfContent(kShareContentMediaFile).size(), 1);
    EXPECT_TRUE(service.shareModelListOfContent(kShareContentScreen).isEmpty());
    EXPECT_FALSE(service.isWhiteboardSDKInitFinished());
}

TEST_F(ShareServiceTest, EveryGatewayKindHasItsContentTypeAndItsMetadata) {
    const struct {
        int gateway;
        ShareContentType type;
    } cases[] = {{0, kShareContentNone},   {1, kShareContentWhiteboard},
                 {2, kShareContentFile},   {3, kShareContentMediaFile},
                 {4, kShareContentScreen}, {5, kShareContentAuxiliaryCamera},
                 {6, kShareContentNone},   {-1, kShareContentNone}};
    std::string records;
    // Every record gets the same metadata with a stream ID, so which getter returns "s" below
    // depends on the type alone. The IDs run from k0 to k6, plus k-1.
    for (const auto& c : cases)
        records += std::string(records.empty() ? "" : ",") + "{\"id\":\"k" +
                   std::to_string(c.gateway) + "\",\"type\":" + std::to_string(c.gateway) +
                   ",\"meta_data\":\"{\\\"streamId\\\":\\\"s\\\"}\"}";
    enterRoom(listOf(records));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gateway);
        const TShareModelSharedPointer share =
            service.queryShareModel(QString("k%1").arg(c.gateway));
        // Kinds outside the table, 6 and -1, are still added as shares; they only get
        // kShareContentNone as their type.
        ASSERT_TRUE(share);
        EXPECT_EQ(share->getContentType(), c.type);
        // Screens share the media record; a camera has its own.
        const bool video = c.type == kShareContentMediaFile || c.type == kShareContentScreen;
        EXPECT_EQ(share->getVideoMetaData().streamId, video ? "s" : "");
        EXPECT_EQ(share->getAuxiliaryCameraMetaData().streamId,
                  c.type == kShareContentAuxiliaryCamera ? "s" : "");
    }
}

// The stream service's publishing state, as the real one signals it.
class PublishingStreams : public sorvel_test::StreamServiceStub {
    Q_OBJECT
  signals:
    // A Q_OBJECT class defined in a .cpp file needs the .moc include at the end of this file;
    // without it the signal has no body and the test does not link.
    void publishStateUpdated(QString streamID,
                             KIVO::STRATA::KivoPublishChannel channel,
                             KIVO::STRATA::KivoPublisherState state);
};

TEST_F(ShareServiceTest, OnlyALargeRoomsMainStreamIsReportedAndThoseReportsAreRefused) {
    using namespace KIVO::STRATA;
    PublishingStreams streams;
    world.addService("Sorvel.ITStreamService", &streams);
    struct Case {
        int conferenceType;
        KivoPublishChannel channel;
        KivoPublisherState state;
        const char* command;  // nullptr: nothing sent
    };
    const Case cases[] = {
        {5, KivoPublishChannelMain, KivoPublisherStatePublishing, "command: 608"},
        {5, KivoPublishChannelMain, KivoPublisherStateNoPublish, "command: 609"},
        {5, KivoPublishChannelMain, KivoPublisherStatePublishRequesting, nullptr},
        {5, KivoPublishChannelAux, KivoPublisherStatePublishing, nullptr},
        {1, KivoPublishChannelMain, KivoPublisherStatePublishing, nullptr},
    };
    enterRoom(listOf(""));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.conferenceType << " " << c.channel << " " << c.state);
        // The room is changed after it was entered, so the service has to look at the conference
        // type when the signal comes, not once at the start: type 5 reports, type 1 does not.
        world.setRoom(c.conferenceType, "r1");
        LogCapture log;
        emit streams.publishStateUpdated("mac_s", c.channel, c.state);
        // No operation of these keys is known: never on the wire.
        EXPECT_EQ(log.count(LogChannel::kNotice, "main stream state not sent"), c.command ? 1 : 0);
        if (c.command) {
            EXPECT_EQ(log.count(LogChannel::kNotice, c.command), 1);
        }
    }
}

}  // namespace

#include "share_service_test.moc"
