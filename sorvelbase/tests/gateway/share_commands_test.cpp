// The share service's commands against the gateway manager over the real
// gateway and data-centre libraries, the "/share" module scripted; the
// whiteboard and document shares over the real whiteboard library, its
// engine on the engine stand-in and its documents from the document fake.
// What each request carries, which callback runs with which code, the
// current share of a switch and its undoing, the limits, refusals, and the
// whiteboards a share that does not come about leaves behind (destroyed).
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include "engine/kivo_whiteboard_view_engine.h"
#include "manager/kivo_whiteboard_manager.h"
#include "model/whiteboard/kivo_whiteboard.h"
#include "model/whiteboard/kivo_whiteboard_model.h"
#include "model/whiteboard/kivo_whiteboard_model_p.h"
#include "services/share/t_share_service.h"
#include "services/share/whiteboard/t_whiteboard_handler.h"
#include "services/share/whiteboard/t_whiteboard_id_query_handler.h"
#include "support/gateway_fixture.h"
#include "support/in_room_fixture.h"
#include "support/log_capture.h"
#include "support/qt_print.h"
#include "support/whiteboard_engine_world.h"
#include "testing/captured_qt_messages.h"
#include "testing/qt_wait.h"

using sorvel::services::TShareService;
using sorvel::services::TWhiteboardIDQueryHandler;
using sorvel_test::LogCapture;
using sorvel_test::LogChannel;
using namespace KIVOWHITEBOARDVIEW;

namespace {

// The first six are requests from the client, answered through modules().script(); the two notify
// paths are pushed the other way with notify(). Script and check both look a call up by this path.
const char kGetList[] = "/share/get_share_list";
const char kGetCurrent[] = "/share/get_current_share";
const char kCreate[] = "/share/create_share";
const char kSwitch[] = "/share/switch_share";
const char kClose[] = "/share/close_share";
const char kSetState[] = "/share/set_share_state";
const char kListNotify[] = "/share/notify_share_list";
const char kSwitchNotify[] = "/share/notify_share_switch";

// switchNotice("w1") makes w1 current, and switchNotice("") says that no share is current, which
// is the case the large-class tests turn on.
std::string switchNotice(const char* id) {
    return std::string(R"({"data":{"id":")") + id + "\"}}";
}

// Here meta_data is a string that itself holds JSON, hence the escaped quotes. The IDs in these
// three records matter later: disk-9 is matched when a file is shared again, and creator 8
// receives the notice that the document was opened.
const char kBoard[] = R"({"id":"w1","title":"Board","type":1,"creator_id":7,)"
                      R"("meta_data":"{\"whiteboardId\":\"55\"}"})";
const char kDeck[] = R"({"id":"f1","title":"Deck","type":2,"creator_id":8,)"
                     R"("meta_data":"{\"fileId\":\"disk-9\",\"docsFileId\":\"doc-9\"}"})";
const char kMovie[] = R"({"id":"m1","title":"a.mp4","type":3,"creator_id":7})";

// Requests are compared as objects so that the order of their keys does not matter. Text that is
// not a JSON object gives an empty object, which then fails the comparison.
QJsonObject objectOf(const std::string& json) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(json)).object();
}

TFileInfo fileInfo(const char* fileId, const char* title, int type, const char* docsFileId) {
    TFileInfo file;
    file.fileId = fileId;
    file.title = title;
    file.fileType = type;
    file.docsFileId = docsFileId;
    return file;
}

// The outcome of one command: what ran, with which code.
struct Outcome {
    ShareSuccessCallBack success() {
        return [this] { lines << "success"; };
    }
    ShareFailCallBack fail() {
        return [this](int code) { lines << QString("fail(%1)").arg(code); };
    }
    // Kept in the order of arrival and never merged: a command that answered twice, or with both
    // callbacks, would leave two lines and fail the comparison with one.
    QStringList lines;
};

// The service under test runs against scripted modules, and what can be observed lands in three
// places: the calls the modules received, the Outcome of a command, and the changes of current
// share collected in currents.
class ShareCommandsTest : public sorvel_test::GatewayTest {
  protected:
    void SetUp() override {
        GatewayTest::SetUp();
        // Limits for each kind of share, high enough that a test meets one only where it lists
        // enough shares or lowers the limit. Media has room for just one.
        world.entrance->config.maxWhiteboardCount = 3;
        world.entrance->config.maxFileShareCount = 3;
        world.entrance->config.maxMediaShareCount = 1;
        connect(&service);
    }

    void connect(TShareService* s) {
        // A share's ID is recorded for each change. A null model, which means that no share is
        // current, is written as "null" so that it can stand in the same list.
        QObject::connect(s, &TShareService::currentShareModelUpdated,
                         [this](TShareModelSharedPointer m) {
                             currents << (m ? m->getID() : QString("null"));
                         });
    }

    // The room entered with these open shares and that current one.
    void enterRoom(const std::string& records, const std::string& currentId = "") {
        // A new spy for each call, so a test can enter again and still wait for exactly one
        // finish. The answers are scripted before the event, since the start-up read asks for
        // both.
        QSignalSpy init(&service, &TShareService::initFinished);
        modules().script(kGetList, reply(0, "{\"share_list\":[" + records + "]}"));
        modules().script(kGetCurrent, reply(0, "{\"id\":\"" + currentId + "\"}"));
        world.postRoomEvent(&service, TInRoomEvent::kEnterRoomResult);
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return init.count() == 1; }));
        // Drops the changes caused by entering itself. What a test finds in currents afterwards
        // comes from its own command.
        currents.clear();
    }
    // The one switch sent was to `id`; none was sent for "".
    void expectSwitchTo(const char* id) {
        const std::vector<std::string> switches = modules().calls(kSwitch);
        // The empty text stands for "no switch expected", as in the case tables below. Callers
        // have to let the traffic settle first, or a late switch would go unnoticed.
        if (*id == '\0') {
            EXPECT_TRUE(switches.empty());
            return;
        }
        // Asserted and not just expected, because front() on an empty vector would be undefined.
        ASSERT_EQ(switches.size(), 1u);
        EXPECT_EQ(objectOf(switches.front()), QJsonObject({{"id", QString::fromLatin1(id)}}));
    }
    // Waits until the outcome has a line, then shows nothing more came.
    static bool settled(const Outcome& outcome) {
        // The order counts: first the answer, then a round trip that lets traffic already under
        // way arrive, then the queued calls this may have caused. When the answer never comes the
        // chain stops and false is returned.
        return kivo_testing::waitUntil([&] { return !outcome.lines.isEmpty(); }) && roundTrip() &&
               kivo_testing::drainQueued();
    }

    // Declared before the service so that it exists when the service is constructed and is still
    // there when the service is destroyed.
    sorvel_test::InRoomFixture world;
    TShareService service;
    QStringList currents;
    LogCapture log;
};

// ---- Switching ----

TEST_F(ShareCommandsTest, ASwitchMakesItsTargetCurrentAtOnceAndAFailedOneGivesThePreviousBack) {
    enterRoom(std::string(kBoard) + "," + kDeck, "w1");
    const TShareModelSharedPointer board = service.queryShareModel("w1");

    modules().script(kSwitch, reply(0));
    Outcome ok;
    ASSERT_TRUE(service.updateCurrentShareModel("f1", ok.success(), ok.fail()));
    // Read straight after the call, without waiting, so the new current share must be announced
    // from within the command itself.
    EXPECT_EQ(currents, QStringList({"f1"})) << "current before the answer";
    EXPECT_EQ(service.currentShareModel(), service.queryShareModel("f1"));
    ASSERT_TRUE(settled(ok));
    EXPECT_EQ(ok.lines, QStringList({"success"}));
    EXPECT_EQ(objectOf(onlyCall(kSwitch)), objectOf(R"({"id":"f1"})"));

    currents.clear();
    // The module now refuses. Its code has to reach the fail callback unchanged, and f1, current
    // since the first switch, has to come back.
    modules().script(kSwitch, reply(30007));
    Outcome failed;
    ASSERT_TRUE(service.updateCurrentShareModel("w1", failed.success(), failed.fail()));
    ASSERT_TRUE(settled(failed));
    EXPECT_EQ(failed.lines, QStringList({"fail(30007)"}));
    EXPECT_EQ(currents, QStringList({"w1", "f1"})) << "the target, then the previous";
    EXPECT_EQ(service.currentShareModel(), service.queryShareModel("f1"));
}

TEST_F(ShareCommandsTest, ASwitchFromNothingThatFailsLeavesNothingCurrent) {
    // No current ID is given, so undoing the switch has to lead back to nothing: w1 is announced
    // first and then null.
    enterRoom(kBoard);
    modules().script(kSwitch, reply(30007));
    Outcome failed;
    ASSERT_TRUE(service.updateCurrentShareModel("w1", failed.success(), failed.fail()));
    ASSERT_TRUE(settled(failed));
    EXPECT_EQ(currents, QStringList({"w1", "null"}));
    EXPECT_FALSE(service.currentShareModel());
}

TEST_F(ShareCommandsTest, ASwitchThatCannotStartSendsNothingAndChangesNothing) {
    enterRoom(kBoard, "w1");
    Outcome outcome;
    // An empty ID and an unknown one are told apart by their log lines, which are counted once
    // each at the end. Both are answered by false, with no callback.
    EXPECT_FALSE(service.updateCurrentShareModel("", outcome.success(), outcome.fail()));
    EXPECT_FALSE(service.updateCurrentShareModel("zz", outcome.success(), outcome.fail()));
    {
        // While this object lives the switch request cannot be sent. The command then has to
        // answer false without announcing f1, which is listed and would otherwise become current.
        sorvel_test::WithoutRow noSwitch(KivoGateway::kRequestShareSwitch);
        enterRoom(kDeck);
        EXPECT_FALSE(service.updateCurrentShareModel("f1", outcome.success(), outcome.fail()));
        EXPECT_EQ(log.count(LogChannel::kNotice, "fail to update current share model"), 1);
    }
    ASSERT_TRUE(roundTrip());
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_TRUE(modules().calls(kSwitch).empty());
    EXPECT_TRUE(outcome.lines.isEmpty());
    EXPECT_TRUE(currents.isEmpty());
    EXPECT_EQ(log.count(LogChannel::kNotice, "model id is empty"), 1);
    EXPECT_EQ(log.count(LogChannel::kNotice, "model is not exist"), 1);
}

// A shared document becomes current again, however many are shared.
TEST_F(ShareCommandsTest, AFileAlreadySharedIsSwitchedToEvenAtTheLimit) {
    // With the limit at 1 the deck already uses it up. A switch must still work, so the search for
    // an existing share has to come before the limit check.
    world.entrance->config.maxFileShareCount = 1;
    enterRoom(std::string(kBoard) + "," + kDeck, "w1");
    modules().script(kSwitch, reply(0));
    // Matches kDeck by its disk ID disk-9, and the request therefore names the share ID f1, not
    // the file's own ID.
    const TFileInfo deck = fileInfo("disk-9", "Deck", 8, "doc-9");
    Outcome outcome;
    ASSERT_TRUE(service.shareFile(deck, outcome.success(), outcome.fail()));
    ASSERT_TRUE(settled(outcome));
    EXPECT_EQ(outcome.lines, QStringList({"success"}));
    EXPECT_EQ(objectOf(onlyCall(kSwitch)), objectOf(R"({"id":"f1"})"));
    EXPECT_EQ(currents, QStringList({"f1"}));

    // Another document at the limit: refused, nothing sent.
    TFileInfo other = deck;
    // The document-service ID stays doc-9 and the disk ID alone differs. That is enough to count
    // as another document, which the limit then refuses: 1 shared, 1 allowed.
    other.fileId = "disk-10";
    EXPECT_FALSE(service.shareFile(other, outcome.success(), outcome.fail()));
    EXPECT_EQ(log.count(LogChannel::kNotice, "already arrive max count"), 1);
    // No document-service ID: refused before anything else.
    other.docsFileId.clear();
    EXPECT_FALSE(service.shareFile(other, outcome.success(), outcome.fail()));
    EXPECT_EQ(log.count(LogChannel::kNotice, "params is invalid"), 1);
    ASSERT_TRUE(roundTrip());
    EXPECT_TRUE(modules().calls(kCreate).empty());
}

// ---- Media files ----

TEST_F(ShareCommandsTest, AMediaFileIsSharedPausedUnderItsFileName) {
    enterRoom(kBoard);
    modules().script(kCreate, reply(0));
    TVideoMetaData clip;
    clip.localFilePath = "/home/ann/Videos/lesson one.mp4";
    clip.duration = 61;
    clip.streamId = "mac_aux_7";
    clip.width = 1280;
    clip.height = 720;
    Outcome outcome;
    ASSERT_TRUE(service.shareVideo(clip, outcome.success(), outcome.fail()));
    ASSERT_TRUE(settled(outcome));
    EXPECT_EQ(outcome.lines, QStringList({"success"}));
    // onlyCall() also checks that a single create request went out; the later parts of this test
    // use back(), as calls pile up in the module.
    const QJsonObject sent = objectOf(onlyCall(kCreate));
    EXPECT_EQ(sent.value("type").toInt(), 3);
    // 3 here, whereas the play state test below sends 2 for playing: the file is shared before it
    // runs.
    EXPECT_EQ(sent.value("video_play_state").toInt(), 3);
    // The title is the last part of the path, with its extension and the space kept as they are.
    EXPECT_EQ(sent.value("title").toString(), "lesson one.mp4");
    EXPECT_EQ(sent.value("meta_data").toString(), clip.toJson());
    EXPECT_EQ(log.count(LogChannel::kNotice, "local media opened, name:"), 1);
    EXPECT_EQ(service.shareModelList().size(), 1) << "the list waits for its notification";

    // A cloud file's address is named by its path.
    modules().script(kCreate, reply(30009));
    // For an address the query behind the "?" is no part of the name, so clip.mp3 is expected and
    // the key must not appear in the title.
    clip.localFilePath = "https://files.example/media/clip.mp3?auth_key=1-0-0-md5";
    Outcome failed;
    ASSERT_TRUE(service.shareVideo(clip, failed.success(), failed.fail()));
    ASSERT_TRUE(settled(failed));
    EXPECT_EQ(failed.lines, QStringList({"fail(30009)"}));
    EXPECT_EQ(objectOf(modules().calls(kCreate).back()).value("title").toString(), "clip.mp3");

    // Its name on the disk, where given, titles the share; the record sent
    // stays as it was.
    modules().script(kCreate, reply(0));
    // Taken before the title is set. The later comparison with it proves that the title stays out
    // of the metadata that is sent.
    const QString json = clip.toJson();
    clip.title = "renamed talk.mp3";
    Outcome named;
    ASSERT_TRUE(service.shareVideo(clip, named.success(), named.fail()));
    ASSERT_TRUE(settled(named));
    const QJsonObject titled = objectOf(modules().calls(kCreate).back());
    EXPECT_EQ(titled.value("title").toString(), "renamed talk.mp3");
    EXPECT_EQ(titled.value("meta_data").toString(), json);
}

TEST_F(ShareCommandsTest, AMediaShareAtTheLimitOrRefusedAnswersFalse) {
    // One movie is listed and the media limit is 1, so a second is refused. The whiteboard in the
    // list does not count towards it.
    enterRoom(std::string(kBoard) + "," + kMovie);
    TVideoMetaData clip;
    clip.localFilePath = "/tmp/b.mp4";
    Outcome outcome;
    EXPECT_FALSE(service.shareVideo(clip, outcome.success(), outcome.fail()));
    EXPECT_EQ(log.count(LogChannel::kNotice, "already arrive max count"), 1);

    // Raises the limit out of the way: with 1 of 2 used, a refusal can come only from the request
    // that cannot be sent, and it has its own log line.
    world.entrance->config.maxMediaShareCount = 2;
    {
        sorvel_test::WithoutRow noCreate(KivoGateway::kRequestShareCreate);
        EXPECT_FALSE(service.shareVideo(clip, outcome.success(), outcome.fail()));
    }
    EXPECT_EQ(log.count(LogChannel::kNotice, "fail to open local media"), 1);
    ASSERT_TRUE(roundTrip());
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_TRUE(modules().calls(kCreate).empty());
    // A command that answers false runs neither callback. A caller learns of a failure in one way
    // or the other, not in both.
    EXPECT_TRUE(outcome.lines.isEmpty());
}

// ---- Closing ----

TEST_F(ShareCommandsTest, ACloseSendsItsOneIdAndLeavesTheListToTheNotification) {
    enterRoom(std::string(kMovie) + "," + kBoard);
    modules().script(kClose, reply(0));
    Outcome outcome;
    ASSERT_TRUE(service.closeShare(service.queryShareModel("m1"), outcome.success(), outcome.fail()));
    ASSERT_TRUE(settled(outcome));
    EXPECT_EQ(outcome.lines, QStringList({"success"}));
    // The single ID still travels in an array.
    EXPECT_EQ(objectOf(onlyCall(kClose)), objectOf(R"({"ids":["m1"]})"));
    // The success does not take the share off the list; that is left to the list notification,
    // which this test never sends.
    EXPECT_TRUE(service.queryShareModel("m1"));
    EXPECT_EQ(log.count(LogChannel::kNotice, " model closed."), 1);
    // Searches for the spelling used in the log text. A corrected spelling here would match
    // nothing, and the check would pass without saying anything.
    EXPECT_EQ(log.countAnywhere("destory"), 0) << "a media share has no whiteboard";

    modules().script(kClose, reply(30011));
    Outcome failed;
    ASSERT_TRUE(service.closeShare(service.queryShareModel("w1"), failed.success(), failed.fail()));
    ASSERT_TRUE(settled(failed));
    EXPECT_EQ(failed.lines, QStringList({"fail(30011)"}));
    // The movie is still listed as well, since its close was answered but not notified, so the
    // count is 2 after one success and one failure.
    EXPECT_EQ(service.shareModelList().size(), 2);
    EXPECT_EQ(log.count(LogChannel::kNotice, "fail to close share model:"), 1);
}

// A large class's current share closed while the room is gone (the link
// was lost): whether the services carried the close out shows only in the
// room's next start-up read. Where they hold no current share then, the
// share that stays becomes current, as after a close answered in the room.
TEST_F(ShareCommandsTest, ALargeClassCloseOfTheCurrentShareWhileTheRoomIsGoneIsFollowedOnReturn) {
    // One row is one loss and return: how the close ended, what the next room's reads say, and
    // which switch must follow.
    struct Case {
        const char* what;
        bool answered;  // false: no answer, the request times out
        std::string listAfter;
        const char* currentAfter;
        const char* roomAfter;
        const char* switched;  // "" for no switch
    };
    // In the first row the request times out, but the later read lists the board alone with no
    // current share, so w1 is switched to. In the last row the movie is still listed and current,
    // so the close did not happen and nothing is sent. In a room with another ID the earlier close
    // has no say.
    const Case cases[] = {
        {"unanswered, carried out", false, kBoard, "", "r1", "w1"},
        {"answered while gone", true, kBoard, "", "r1", "w1"},
        {"the services made another current", true, kBoard, "w1", "r1", ""},
        {"another room entered", true, kBoard, "", "r2", ""},
        {"unanswered, not carried out", false, std::string(kMovie) + "," + kBoard, "m1", "r1", ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        // Clears the calls and answers of the previous row, since expectSwitchTo() demands exactly
        // one switch in the row it checks.
        modules().reset();
        KivoGatewayManager::instance()->setConferenceType(KivoGateway::kConferenceTypeLargeClass);
        world.setRoom(RoomConfig::kConferenceTypeLarge, "r1");
        enterRoom(std::string(kMovie) + "," + kBoard, "m1");
        ASSERT_TRUE(service.currentShareModel());

        // Holds the answer back until the disconnect has been posted, so "answered while gone"
        // does not depend on timing. The handler captures a shared_future by value because a plain
        // future cannot be copied.
        std::promise<void> gone;
        std::shared_future<void> goneSeen = gone.get_future().share();
        if (row.answered) {
            modules().scriptWith(kClose, [goneSeen](const std::string&) {
                goneSeen.wait();
                return reply(0);
            });
        } else {
            // A short time-out of 300 ms, set before the close is sent, lets the held request fail
            // soon. The default is put back once the outcome is known.
            KivoGatewayManager::instance()->setRequestTimeout(300);
            modules().hold(kClose);
        }
        Outcome outcome;
        ASSERT_TRUE(service.closeShare(service.queryShareModel("m1"), outcome.success(),
                                       outcome.fail()));
        world.postRoomEvent(&service, TInRoomEvent::kDisconnected, 0,
                            TInRoomEvent::kParamTemporaryDisconnect, false);
        world.entrance->config = RoomConfig();  // as the entrance clears it on the loss
        // Releases the waiting handler. In the rows without an answer nobody waits on it, and
        // setting it has no effect.
        gone.set_value();
        ASSERT_TRUE(settled(outcome));
        // -102 is the code that a request without an answer ends with here; the close has to
        // report it even though the room is gone.
        EXPECT_EQ(outcome.lines, QStringList({row.answered ? "success" : "fail(-102)"}));
        EXPECT_TRUE(modules().calls(kSwitch).empty()) << "nothing to switch to while gone";
        KivoGatewayManager::instance()->setRequestTimeout(KivoGateway::kDefaultRequestTimeoutMs);

        world.setRoom(RoomConfig::kConferenceTypeLarge, row.roomAfter);
        // Scripted before entering, because the switch may follow as soon as the start-up read is
        // done.
        modules().script(kSwitch, reply(0));
        enterRoom(row.listAfter, row.currentAfter);
        ASSERT_TRUE(roundTrip());
        ASSERT_TRUE(kivo_testing::drainQueued());
        expectSwitchTo(row.switched);
        // Leaves the room again, so the next row starts from a loss and nothing is carried over as
        // current.
        world.postRoomEvent(&service, TInRoomEvent::kDisconnected, 0,
                            TInRoomEvent::kParamTemporaryDisconnect, false);
    }
}

// The same close answered while the room is gone, and the room's read on
// return comes before the close's notices: the list still holds the closed
// share and the current share read may still be it. The share that stays
// becomes current once the services hold none, whichever notice comes
// first, and not where they made another current.
TEST_F(ShareCommandsTest, ALargeClassCloseAnsweredWhileGoneWaitsForItsNoticesOnReturn) {
    // Takes m1 off the list. It is the part of the close that arrives late in this test, after the
    // room has been read again.
    const std::string closeNotice =
        R"({"data":{"reason":2,"delta":-1,"change_list":[{"id":"m1"}]}})";
    // currentRead is what the start-up read still believes, and notices are what arrives after it,
    // in this order.
    struct Case {
        const char* what;
        const char* currentRead;
        std::vector<std::pair<const char*, std::string>> notices;
        const char* switched;  // "" for no switch
    };
    // Follow the first row: the read says m1, the switch notice then says none, and the board
    // takes over. In the fourth row w1 was made current in between, which ends the matter: the
    // later "none" is not an effect of the close and must not bring a switch. With no notice at
    // all, m1 still counts as current.
    const Case cases[] = {
        {"read current, then none, then the close", "m1",
         {{kSwitchNotify, switchNotice("")}, {kListNotify, closeNotice}}, "w1"},
        {"read current, then the close, then none", "m1",
         {{kListNotify, closeNotice}, {kSwitchNotify, switchNotice("")}}, "w1"},
        {"read none, the close still listed", "", {{kListNotify, closeNotice}}, "w1"},
        {"read current, then another made current, later none", "m1",
         {{kSwitchNotify, switchNotice("w1")}, {kListNotify, closeNotice},
          {kSwitchNotify, switchNotice("")}},
         ""},
        {"read current, nothing heard since", "m1", {}, ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        modules().reset();
        KivoGatewayManager::instance()->setConferenceType(KivoGateway::kConferenceTypeLargeClass);
        world.setRoom(RoomConfig::kConferenceTypeLarge, "r1");
        enterRoom(std::string(kMovie) + "," + kBoard, "m1");

        std::promise<void> gone;
        std::shared_future<void> goneSeen = gone.get_future().share();
        // As in the test before, the answer waits for the disconnect, but here it is always a
        // success, so just the order of the later news varies.
        modules().scriptWith(kClose, [goneSeen](const std::string&) {
            goneSeen.wait();
            return reply(0);
        });
        Outcome outcome;
        ASSERT_TRUE(service.closeShare(service.queryShareModel("m1"), outcome.success(),
                                       outcome.fail()));
        world.postRoomEvent(&service, TInRoomEvent::kDisconnected, 0,
                            TInRoomEvent::kParamTemporaryDisconnect, false);
        world.entrance->config = RoomConfig();  // as the entrance clears it on the loss
        gone.set_value();
        ASSERT_TRUE(settled(outcome));
        ASSERT_EQ(outcome.lines, QStringList({"success"}));

        world.setRoom(RoomConfig::kConferenceTypeLarge, "r1");
        modules().script(kSwitch, reply(0));
        // The list still holds both shares although the close was answered: the services answered
        // this read before the close had taken effect in it.
        enterRoom(std::string(kMovie) + "," + kBoard, row.currentRead);
        for (const auto& notice : row.notices)
            notify(notice.first, notice.second);
        ASSERT_TRUE(roundTrip());
        ASSERT_TRUE(kivo_testing::drainQueued());
        expectSwitchTo(row.switched);
        world.postRoomEvent(&service, TInRoomEvent::kDisconnected, 0,
                            TInRoomEvent::kParamTemporaryDisconnect, false);
    }
}

// A large class's current share whose close goes unanswered in the room:
// the services may have carried it out. Their switch to no share, which
// may come before the close gives up, makes the share that stays current.
TEST_F(ShareCommandsTest, ALargeClassCloseUnansweredInTheRoomIsFollowedByTheServicesSwitch) {
    // The same two events in both orders. The result has to be the same, so neither the failed
    // close nor the notice may forget what the other one needs.
    for (const bool switchFirst : {false, true}) {
        SCOPED_TRACE(switchFirst ? "the switch before the time-out" : "the switch after it");
        modules().reset();
        KivoGatewayManager::instance()->setConferenceType(KivoGateway::kConferenceTypeLargeClass);
        world.setRoom(RoomConfig::kConferenceTypeLarge, "r1");
        enterRoom(std::string(kMovie) + "," + kBoard, "m1");
        KivoGatewayManager::instance()->setRequestTimeout(300);
        // Held and never answered, so the close ends by time-out. The switch request, on the other
        // hand, has its answer ready.
        modules().hold(kClose);
        modules().script(kSwitch, reply(0));
        Outcome outcome;
        ASSERT_TRUE(service.closeShare(service.queryShareModel("m1"), outcome.success(),
                                       outcome.fail()));
        // Here the notice comes while the close is still pending, so the service has to connect
        // the two before it knows how the close ends.
        if (switchFirst)
            notify(kSwitchNotify, switchNotice(""));
        ASSERT_TRUE(settled(outcome));
        EXPECT_EQ(outcome.lines, QStringList({"fail(-102)"}));
        KivoGatewayManager::instance()->setRequestTimeout(KivoGateway::kDefaultRequestTimeoutMs);
        if (!switchFirst) {
            // The time-out alone proves nothing about the share, so m1 stays current until the
            // services say otherwise.
            EXPECT_TRUE(modules().calls(kSwitch).empty()) << "the services still hold it current";
            notify(kSwitchNotify, switchNotice(""));
        }
        ASSERT_TRUE(roundTrip());
        ASSERT_TRUE(kivo_testing::drainQueued());
        expectSwitchTo("w1");
        world.postRoomEvent(&service, TInRoomEvent::kDisconnected, 0,
                            TInRoomEvent::kParamTemporaryDisconnect, false);
    }
}

// A large class always shows a share: once its close is answered, the
// share that stays becomes current unless another one is, also where the
// closed one was not known as current when the close went out (a room's
// return sends its owed closes before the current share is read).
TEST_F(ShareCommandsTest, ALargeClassCloseAnsweredLeavesTheShareThatStaysCurrent) {
    struct Case {
        const char* what;
        bool large;
        const char* currentAtClose;
        const char* switched;  // "" for no switch
    };
    // In the second row the reads named no current share when the close went out, yet w1 still has
    // to be switched to. In the third w1 is current already, and in a meeting room nothing has to
    // be shown, so both send no switch.
    const Case cases[] = {
        {"the closed share current", true, "m1", "w1"},
        {"no current share known yet", true, "", "w1"},
        {"another share current", true, "w1", ""},
        {"a meeting room", false, "", ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.what);
        modules().reset();
        // The gateway's conference type and the room's own type are set apart from each other and
        // have to match, or the row would describe a room that is neither.
        KivoGatewayManager::instance()->setConferenceType(
            row.large ? KivoGateway::kConferenceTypeLargeClass : KivoGateway::kConferenceTypeMeeting);
        world.setRoom(row.large ? RoomConfig::kConferenceTypeLarge : RoomConfig::kConferenceTypeMeeting,
                      "r1");
        enterRoom(std::string(kMovie) + "," + kBoard, row.currentAtClose);
        modules().script(kClose, reply(0));
        modules().script(kSwitch, reply(0));
        Outcome outcome;
        ASSERT_TRUE(service.closeShare(service.queryShareModel("m1"), outcome.success(),
                                       outcome.fail()));
        ASSERT_TRUE(settled(outcome));
        EXPECT_EQ(outcome.lines, QStringList({"success"}));
        // No further wait is needed: settled() above has already done a round trip and run the
        // queued calls, so a switch would have arrived by now.
        expectSwitchTo(row.switched);
        world.postRoomEvent(&service, TInRoomEvent::kDisconnected, 0,
                            TInRoomEvent::kParamTemporaryDisconnect, false);
    }
}

TEST_F(ShareCommandsTest, NullModelsAndEmptyIdsSendNothing) {
    enterRoom(kBoard);
    // Installed after the room was entered, so it sees just the messages of the commands below.
    kivo_testing::CapturedQtMessages gateway;
    Outcome outcome;
    EXPECT_FALSE(service.closeShare({}, outcome.success(), outcome.fail()));
    // A model that exists but has no ID takes another path than a null pointer: it alone writes
    // the "id is empty" line, hence the count of 1.
    EXPECT_FALSE(service.closeShare(TShareModelSharedPointer(new TShareModel), outcome.success(),
                                    outcome.fail()));
    EXPECT_EQ(log.count(LogChannel::kNotice, "id is empty"), 1);
    EXPECT_FALSE(service.syncMediaPlayState({}, TShareModel::kVideoPlayStatePlaying));
    // Returns nothing, so its silence is shown through the gateway's own message, which is counted
    // as 0 further down.
    service.updateCoursewareOpenCount({});
    {
        // The model is valid here and the request is what cannot be sent, so false has to come
        // from the gateway's refusal.
        sorvel_test::WithoutRow noClose(KivoGateway::kRequestShareClose);
        EXPECT_FALSE(service.closeShare(service.queryShareModel("w1"), outcome.success(),
                                        outcome.fail()));
    }
    {
        sorvel_test::WithoutRow noState(KivoGateway::kRequestShareSetState);
        EXPECT_FALSE(service.syncMediaPlayState(service.queryShareModel("w1"),
                                                TShareModel::kVideoPlayStatePlaying));
        EXPECT_EQ(log.count(LogChannel::kWarn, "fail to sync media play state"), 1);
    }
    ASSERT_TRUE(roundTrip());
    ASSERT_TRUE(kivo_testing::drainQueued());
    for (const char* api : {kClose, kSetState})
        EXPECT_TRUE(modules().calls(api).empty()) << api;
    EXPECT_EQ(gateway.count("api: /share/open_share_success"), 0);
    EXPECT_TRUE(outcome.lines.isEmpty());
}

// ---- Share state ----

TEST_F(ShareCommandsTest, APlayStateAndAnOpenedDocumentGoToTheGatewayAndChangeNothingHere) {
    enterRoom(std::string(kMovie) + "," + kDeck);
    const TShareModelSharedPointer movie = service.queryShareModel("m1");
    // The state is remembered because a successful answer must leave the local model as it was.
    const TShareModel::VideoPlayState before = movie->getVideoPlayState();
    modules().script(kSetState, reply(0));
    ASSERT_TRUE(service.syncMediaPlayState(movie, TShareModel::kVideoPlayStatePlaying));
    // This command takes no callbacks. Its log line is the one sign that the answer has arrived,
    // so the wait looks for that.
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return log.count(LogChannel::kNotice, "sync media play state success") == 1; }));
    // The request carries a sheet index of 0 although a film has no sheets; the comparison is of
    // the whole object, so it has to be listed.
    EXPECT_EQ(objectOf(onlyCall(kSetState)),
              objectOf(R"({"id":"m1","sheet_index":0,"video_play_state":2})"));
    EXPECT_EQ(movie->getVideoPlayState(), before) << "the new state comes with 1403";

    modules().script(kSetState, reply(30012));
    ASSERT_TRUE(service.syncMediaPlayState(movie, TShareModel::kVideoPlayStatePaused));
    ASSERT_TRUE(kivo_testing::waitUntil(
        [&] { return log.count(LogChannel::kWarn, "fail to sync media play state") == 1; }));

    // The gateway itself carries this one to the creator, unanswered.
    kivo_testing::CapturedQtMessages gateway;
    service.updateCoursewareOpenCount(service.queryShareModel("f1"));
    // The target is 8, the creator_id in kDeck. It is checked without waiting, as the message is
    // written during the call.
    EXPECT_EQ(gateway.count(R"(api: /share/open_share_success, params: )"
                            R"({"share_id":"f1","target_user_id":8})"),
              1);
}

// ---- Whiteboards and documents over the whiteboard library ----

class WhiteboardShareCommandsTest : public ShareCommandsTest {
  protected:
    void SetUp() override {
        ShareCommandsTest::SetUp();
        // Built after the base fixture's SetUp(), and before the manager is asked for, since the
        // connections below need it.
        engine = std::make_unique<sorvel_test::WhiteboardEngineWorld>("share-commands-room");
        KivoWhiteboardManager* manager = KivoWhiteboardViewEngine::instance()->whiteboardMananger();
        // IDs are recorded for whiteboards that were really made; a failed creation leaves the
        // list empty. The destroyed list below takes any finished destruction.
        QObject::connect(manager, &KivoWhiteboardManager::createWhiteboardFinished, &watcher,
                         [this](KivoSeq, KivoWhiteboardError error, qulonglong id) {
                             if (error == kWhiteboardNoError)
                                 created << id;
                         });
        QObject::connect(manager, &KivoWhiteboardManager::destroyWhiteboardFinished, &watcher,
                         [this](KivoSeq, KivoWhiteboardError, qulonglong id) { destroyed << id; });
    }
    void TearDown() override {
        // The service is a member and outlives this function, so it is told to leave the room
        // while the library is still there, before the engine is taken away.
        world.postRoomEvent(&service, TInRoomEvent::kLeaveRoom);
        engine.reset();
        ShareCommandsTest::TearDown();
    }

    // The attend result's token brings the engine up; the room entered.
    void attendAndEnter(const std::string& records = "") {
        // Both events are posted before the wait, so the engine may come up before or after the
        // shares are read. Afterwards a test can rely on both.
        QSignalSpy ready(&service, &TShareService::whiteboardSDKInitFinished);
        world.postRoomEvent(&service, TInRoomEvent::kAttendResult, 0,
                            TInRoomEvent::kParamAttendResponse,
                            QVariant::fromValue(sorvel_test::WhiteboardEngineWorld::attendResponse()));
        enterRoom(records);
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return ready.count() == 1; },
                                            kivo_testing::kPhaseDeadlineMs));
    }
    // The whiteboard ID of a sync ID, as another member's client finds it,
    // and the sheet that sync ID stands for in `sheet` when asked.
    quint64 whiteboardOfSync(quint64 syncId, QString* sheet = nullptr) {
        TWhiteboardIDQueryHandler query;
        QObject caller;
        quint64 found = 0;
        // A flag of its own, because the answer may be 0. The wait then ends with the answer
        // itself, and a sync ID that is not known does not look like a time-out.
        bool answered = false;
        EXPECT_TRUE(query.querySDKIdFromSyncId(syncId, &caller, [&](quint64 id, const QString& name) {
            found = id;
            if (sheet != nullptr)
                *sheet = name;
            answered = true;
        }));
        // The callback writes to locals by reference, so this function must not return before it
        // has run.
        EXPECT_TRUE(kivo_testing::waitUntil([&] { return answered; }));
        return found;
    }
    // A converted document of the document service; with sheet names it
    // is a spreadsheet of those sheets (named by their part files).
    void serveDocument(const std::string& fileId, const QStringList& sheets = {}) {
        // Names given or not decide between the two kinds. Without names a single part called
        // "deck" is served as file type 8; with {"S1", "S2"} there are two parts, S1.pdf and
        // S2.pdf, as type 4.
        const bool spreadsheet = !sheets.isEmpty();
        std::string parts;
        const QStringList names = spreadsheet ? sheets : QStringList{"deck"};
        for (const QString& name : names) {
            // The comma goes in front of every part but the first, so one name gives no comma and
            // two names give one.
            parts += std::string(parts.empty() ? "" : ",") + "{\"file_name\":\"" +
                     name.toStdString() +
                     ".pdf\",\"file_size\":100,\"page_count\":2,\"split_data\":[{\"page_data\":"
                     "[[1600,900,0,2]],\"encrypt_data\":{\"content_size\":16,\"method\":1},"
                     "\"file_urls\":[\"{base}/files/" +
                     name.toStdString() + ".pdf\"]}]}";
        }
        // The type has to agree with the one the test puts into its TFileInfo, 4 for the
        // spreadsheet and 8 for the other documents.
        engine->fake->Call("{\"cmd\":\"access\",\"file_id\":\"" + fileId +
                           "\",\"reply\":{\"file_type\":" + (spreadsheet ? "4" : "8") +
                           ",\"expect_file_type\":8,\"file_hash\":"
                           "\"00112233445566778899aabbccddeef0\",\"file_name\":\"book\","
                           "\"split_file_list\":[" +
                           parts + "]}}");
    }

    // Shares the document with 602 answered as a success; `sent` gets the 602.
    void shareDocument(const TFileInfo& file, QJsonObject* sent) {
        // These assertions only leave the helper, and sent is filled at the very end. Callers
        // therefore wrap the call in ASSERT_NO_FATAL_FAILURE, so that they do not go on with an
        // empty object.
        modules().script(kCreate, reply(0));
        Outcome outcome;
        ASSERT_TRUE(service.shareFile(file, outcome.success(), outcome.fail()));
        // The document is loaded before anything is sent, so this wait gets the longer deadline.
        // settled() then finds the line at once and only checks that nothing follows.
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return !outcome.lines.isEmpty(); },
                                            kivo_testing::kPhaseDeadlineMs));
        ASSERT_TRUE(settled(outcome));
        ASSERT_EQ(outcome.lines, QStringList({"success"}));
        *sent = objectOf(onlyCall(kCreate));
    }

    std::unique_ptr<sorvel_test::WhiteboardEngineWorld> engine;
    QObject watcher;
    QVector<quint64> created;
    QVector<quint64> destroyed;
};

TEST_F(WhiteboardShareCommandsTest, AWhiteboardIsCreatedThenSharedUnderItsSyncId) {
    attendAndEnter(kDeck);
    modules().script(kCreate, reply(0));
    Outcome outcome;
    ASSERT_TRUE(service.shareWhiteboard(outcome.success(), outcome.fail()));
    // The request has to carry the sync ID, which exists only once the library has made the
    // whiteboard; a request at this point could not name it.
    EXPECT_TRUE(modules().calls(kCreate).empty()) << "the whiteboard comes first";
    ASSERT_TRUE(settled(outcome));
    EXPECT_EQ(outcome.lines, QStringList({"success"}));

    const QJsonObject sent = objectOf(onlyCall(kCreate));
    EXPECT_EQ(sent.value("type").toInt(), 1);
    EXPECT_EQ(sent.value("video_play_state").toInt(), 0);
    TWhiteboardMetaData meta;
    ASSERT_TRUE(meta.fromJson(sent.value("meta_data").toString()));
    // Text that is not a number would become 0, so the assertion also rejects an ID that cannot be
    // read.
    const quint64 syncId = meta.whiteboardId.toULongLong();
    ASSERT_NE(syncId, 0u) << meta.whiteboardId.toStdString();

    // The sync ID names the whiteboard just made: 6400 × 720, five pages.
    ASSERT_EQ(created.size(), 1);
    // Goes the way of another member, from sync ID to whiteboard, and has to end at the one
    // whiteboard that was made here.
    EXPECT_EQ(whiteboardOfSync(syncId), created.first());
    KivoWhiteboardModel* model =
        KivoWhiteboardViewEngine::instance()->whiteboardMananger()->whiteboardModel(created.first());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(sent.value("title").toString(), model->name());
    EXPECT_EQ(model->aspectWidth(), 6400u);
    EXPECT_EQ(model->aspectHeight(), 720u);
    EXPECT_EQ(KivoWhiteboardModelPrivate::get(model)->getWhiteboard(QString())->pageCount, 5);
    EXPECT_TRUE(destroyed.isEmpty());
    // The one share is the deck from entering; the new whiteboard is not added by the answer.
    EXPECT_EQ(service.shareModelList().size(), 1) << "the list waits for its notification";
}

TEST_F(WhiteboardShareCommandsTest, AShareThatDoesNotComeAboutDestroysItsWhiteboard) {
    attendAndEnter();
    // One row for a request that was sent and failed, one for a request that could not be sent at
    // all. Both leave a finished whiteboard that nobody shares.
    struct Case {
        const char* name;
        std::string reply;
        bool refused;
        QString outcome;
    };
    // In the refused row the command has already answered true, because the whiteboard is made
    // first. The refusal therefore has to come through the fail callback, as -10002, where
    // shareVideo() would answer false.
    const Case cases[] = {
        {"602 failed", reply(30013), false, "fail(30013)"},
        {"602 refused", "", true, "fail(-10002)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        created.clear();
        destroyed.clear();
        // Held by pointer so that it exists in one row only. It must last to the end of the row,
        // since the request is attempted after the whiteboard is finished and not within the call.
        std::unique_ptr<sorvel_test::WithoutRow> noCreate;
        if (c.refused)
            noCreate = std::make_unique<sorvel_test::WithoutRow>(KivoGateway::kRequestShareCreate);
        else
            modules().script(kCreate, c.reply);
        Outcome outcome;
        ASSERT_TRUE(service.shareWhiteboard(outcome.success(), outcome.fail()));
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return !destroyed.isEmpty(); }));
        ASSERT_TRUE(settled(outcome));
        EXPECT_EQ(outcome.lines, QStringList({c.outcome}));
        ASSERT_EQ(created.size(), 1);
        // Equal lists mean that the whiteboard made in this row, and no other, was destroyed; the
        // library then has no model for its ID.
        EXPECT_EQ(destroyed, created);
        EXPECT_EQ(KivoWhiteboardViewEngine::instance()->whiteboardMananger()->whiteboardModel(
                      created.first()),
                  nullptr);
    }
}

TEST_F(WhiteboardShareCommandsTest, AWhiteboardTheLibraryCannotMakeFailsWithItsError) {
    attendAndEnter();
    // Makes the library's next creation fail. The command still answers true, since it has started
    // by then, and the error arrives through the callback.
    kivo_strata_fake_whiteboard_fail_next(KIVO_STRATA_FAKE_WHITEBOARD_CREATE, 1000777);
    Outcome outcome;
    ASSERT_TRUE(service.shareWhiteboard(outcome.success(), outcome.fail()));
    ASSERT_TRUE(settled(outcome));
    ASSERT_EQ(outcome.lines.size(), 1);
    EXPECT_TRUE(outcome.lines.first().startsWith("fail(")) << outcome.lines.first().toStdString();
    // The code itself is left open, but 0 would read as a success to a caller.
    EXPECT_NE(outcome.lines.first(), "fail(0)");
    EXPECT_TRUE(modules().calls(kCreate).empty());
    EXPECT_EQ(log.count(LogChannel::kWarn, "fail to create whiteboard:"), 1);
}

TEST_F(WhiteboardShareCommandsTest, NoWhiteboardIsMadeAtTheLimitOrBeforeTheEngineIsUp) {
    Outcome outcome;
    // The attend result has not been posted yet, so the service has no whiteboard engine and
    // answers at once with false.
    EXPECT_FALSE(service.shareWhiteboard(outcome.success(), outcome.fail()))
        << "the engine is not up";
    EXPECT_EQ(log.count(LogChannel::kWarn, "fail to create whiteboard"), 1);

    // The limit is 1 and kBoard is already open. The engine is up by now, so this second refusal
    // comes from the limit, with its own log line.
    world.entrance->config.maxWhiteboardCount = 1;
    attendAndEnter(kBoard);
    EXPECT_FALSE(service.shareWhiteboard(outcome.success(), outcome.fail()));
    EXPECT_EQ(log.count(LogChannel::kNotice, "already arrive max count"), 1);
    ASSERT_TRUE(roundTrip());
    ASSERT_TRUE(kivo_testing::drainQueued());
    // The refusal has to come before the library is asked, or a whiteboard would be left that no
    // share refers to.
    EXPECT_TRUE(created.isEmpty());
    EXPECT_TRUE(outcome.lines.isEmpty());
}

TEST_F(WhiteboardShareCommandsTest, ADocumentIsSharedWithItsIdsAndItsWhiteboardsSyncId) {
    // Served before the document is shared, as the library loads it before the share request can
    // be built.
    serveDocument("doc-1");
    attendAndEnter();
    QJsonObject sent;
    ASSERT_NO_FATAL_FAILURE(shareDocument(fileInfo("disk-1", "Deck.pdf", 8, "doc-1"), &sent));
    EXPECT_EQ(sent.value("type").toInt(), 2);
    EXPECT_EQ(sent.value("title").toString(), "Deck.pdf");
    TFileMetaData meta;
    ASSERT_TRUE(meta.fromJson(sent.value("meta_data").toString()));
    // Both IDs travel: the one on the disk, by which a later share of the same file is recognised,
    // and the one of the document service, from which the content is loaded.
    EXPECT_EQ(meta.fileId, "disk-1");
    EXPECT_EQ(meta.docsFileId, "doc-1");
    EXPECT_EQ(meta.fileType, 8);
    // Names are listed for a spreadsheet only. For this document one whiteboard ID is enough.
    EXPECT_TRUE(meta.sheetNameList.isEmpty());
    ASSERT_EQ(meta.whiteboardIdList.size(), 1);
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(whiteboardOfSync(meta.whiteboardIdList.first().toULongLong()), created.first());
}

TEST_F(WhiteboardShareCommandsTest, ASpreadsheetCarriesEverySheetsSyncIdAndName) {
    serveDocument("doc-xl", {"S1", "S2"});
    attendAndEnter();
    QJsonObject sent;
    ASSERT_NO_FATAL_FAILURE(shareDocument(fileInfo("disk-xl", "book.xlsx", 4, "doc-xl"), &sent));
    TFileMetaData meta;
    ASSERT_TRUE(meta.fromJson(sent.value("meta_data").toString()));
    EXPECT_EQ(meta.sheetNameList, QStringList({"S1", "S2"}));
    // Two sync IDs but a single whiteboard: the sheets live in the same one, and each has its own
    // ID, so equal IDs would make the sheets impossible to tell apart.
    ASSERT_EQ(meta.whiteboardIdList.size(), 2);
    EXPECT_NE(meta.whiteboardIdList.at(0), meta.whiteboardIdList.at(1));
    ASSERT_EQ(created.size(), 1);
    // Each sync ID names its own sheet.
    for (int i = 0; i < meta.whiteboardIdList.size(); ++i) {
        const QString& sync = meta.whiteboardIdList.at(i);
        QString sheet;
        // The ID at position i has to lead to the shared whiteboard and to the sheet name at
        // position i; the two lists are read side by side, so their order must agree.
        EXPECT_EQ(whiteboardOfSync(sync.toULongLong(), &sheet), created.first()) << sync.toStdString();
        EXPECT_EQ(sheet, meta.sheetNameList.at(i)) << sync.toStdString();
    }
}

TEST_F(WhiteboardShareCommandsTest, ADocumentTheLibraryCannotLoadFailsWithoutARequest) {
    attendAndEnter();
    Outcome outcome;
    // doc-gone was never served, so loading fails. The arguments are valid and the command has
    // started, which is why the answer is true and the failure comes later.
    ASSERT_TRUE(service.shareFile(fileInfo("disk-gone", "Gone.pdf", 8, "doc-gone"),
                                  outcome.success(), outcome.fail()));
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !outcome.lines.isEmpty(); },
                                        kivo_testing::kPhaseDeadlineMs));
    ASSERT_TRUE(settled(outcome));
    ASSERT_EQ(outcome.lines.size(), 1);
    EXPECT_NE(outcome.lines.first(), "fail(0)");
    EXPECT_TRUE(outcome.lines.first().startsWith("fail(")) << outcome.lines.first().toStdString();
    // Nothing reaches the room, because there is no whiteboard ID that the request could carry.
    EXPECT_TRUE(modules().calls(kCreate).empty());
}

// A closed whiteboard share's whiteboard goes once the close succeeded.
TEST_F(WhiteboardShareCommandsTest, AClosedWhiteboardShareDestroysItsWhiteboardAfterTheSuccess) {
    attendAndEnter(kBoard);
    modules().script(kCreate, reply(0));
    Outcome shared;
    ASSERT_TRUE(service.shareWhiteboard(shared.success(), shared.fail()));
    ASSERT_TRUE(settled(shared));
    ASSERT_EQ(created.size(), 1);
    // The new share is never notified, so the list holds just w1 from entering. The whiteboard
    // made above is tied to w1 by hand through its library ID, which is what the close has to find
    // and destroy.
    const TShareModelSharedPointer board = service.queryShareModel("w1");
    TWhiteboardMetaData meta = board->getWhiteboardMetaData();
    meta.whiteboardLibraryId = created.first();
    board->setWhiteboardMetaData(meta);

    modules().script(kClose, reply(0));
    // The callbacks and the library's signal write to one list, so their order can be compared.
    // Destroying first would lose the whiteboard of a share whose close then fails.
    QStringList order;
    QObject::connect(KivoWhiteboardViewEngine::instance()->whiteboardMananger(),
                     &KivoWhiteboardManager::destroyWhiteboardFinished, &watcher,
                     [&](KivoSeq, KivoWhiteboardError, qulonglong) { order << "destroyed"; });
    ASSERT_TRUE(service.closeShare(board, [&] { order << "success"; },
                                   [&](int code) { order << QString::number(code); }));
    // Waits for both entries, and the queued calls are run once more before the comparison, so a
    // third entry would be noticed.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return order.size() == 2; }));
    ASSERT_TRUE(kivo_testing::drainQueued());
    EXPECT_EQ(order, QStringList({"success", "destroyed"}));
    EXPECT_EQ(destroyed, created);
    EXPECT_EQ(log.count(LogChannel::kNotice, "whiteboard destoryed "), 1);
}

}  // namespace
