// The IM SDK transport over the IM SDK stand-in, whose callbacks come from
// its own worker thread, and the gateway manager talking to the real gateway
// and data-centre libraries with "/im" and "/room" scripted: the login
// chain, its refusals, messages in and out, send failures and callbacks
// that come after the transport is gone.
#include <gtest/gtest.h>

#include <QStringList>
#include <QThread>

#include <memory>
#include <mutex>

#include "platform/im_sdk/v2tim_errors.h"
#include "platform/im_sdk/v2tim_test_control.h"
#include "services/chat/tencent_chat/t_tencent_chat_service.h"
#include "services/chat/tencent_chat/tencent_chat_settings.h"
#include "services/chat/tencent_chat/tencent_im_sdk.h"
#include "support/gateway_fixture.h"
#include "support/in_room_fixture.h"
#include "support/log_capture.h"
#include "testing/qt_wait.h"

using sorvel::services::TTencentChatService;
using sorvel_test::InRoomFixture;

namespace {

// Every Qt log message while it lives (the gateway manager's lines), from
// any thread.
class QtLogCapture {
  public:
    // The store is static and outlives each capture, so lines left by an earlier one are dropped
    // before the handler goes in.
    QtLogCapture() {
        clear();
        // The lambda captures nothing because Qt takes a plain function pointer, which is why the
        // mutex and the lines are static. The former handler gets no messages until the destructor
        // puts it back.
        m_previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
                std::lock_guard<std::mutex> lock(mutex());
                store() << text;
            });
    }
    ~QtLogCapture() { qInstallMessageHandler(m_previous); }
    // Returns a copy taken under the lock, so a test can filter it while other threads go on
    // logging.
    static QStringList lines() {
        std::lock_guard<std::mutex> lock(mutex());
        return store();
    }
    static void clear() {
        std::lock_guard<std::mutex> lock(mutex());
        store().clear();
    }

  private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static QStringList& store() {
        static QStringList all;
        return all;
    }
    QtMessageHandler m_previous;
};

const char kUserSig[] = "/im/get_usersig";
const char kGroup[] = "/room/get_server_room_id";
const char kSend[] = "/im/send_message";
const char kNotifyMessage[] = "/im/notify_message";
// Fifteen characters long: the first test expects that length in the log and this text nowhere.
const char kSignature[] = "sig-Zq81-secret";

struct Received {
    quint64 id;
    QString sender;
    QString text;
    bool operator==(const Received& other) const {
        return id == other.id && sender == other.sender && text == other.text;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Received. A failed comparison then shows 7/9/hi.
void PrintTo(const Received& r, std::ostream* os) {
    *os << r.id << "/" << r.sender.toStdString() << "/" << r.text.toStdString();
}

class TencentChatServiceTest : public sorvel_test::GatewayTest {
  protected:
    void SetUp() override {
        sorvel_test::GatewayTest::SetUp();
        // The requests and the SDK login are expected to carry this ID, and it is the sender of
        // the texts sent here.
        world.members->addMember("4321", false, false, true);
        restart();
    }
    // A new transport over an SDK and a gateway as at first.
    void restart() {
        // The old transport goes before the gateway modules and the SDK state are reset under it.
        // The received messages are not cleared here; a test that needs them empty does that
        // itself.
        transport.reset();
        handledOnMain.clear();
        modules().reset();
        v2tim_testing::reset();
        // Both answers let the chain run as far as group g-77. A test that wants a refusal scripts
        // its own after this.
        modules().script(kUserSig, reply(0, std::string("{\"user_sig\":\"") + kSignature + "\"}"));
        modules().script(kGroup, reply(0, "{\"server_room_id\":\"g-77\"}"));
        makeTransport();
    }
    void TearDown() override {
        // The order matters: the transport goes first, then callbacks a test still holds are let
        // go and the worker runs dry, and last the main thread runs what the worker queued for it.
        transport.reset();
        v2tim_testing::releaseCallbacks();
        v2tim_testing::waitForIdle();
        kivo_testing::drainEvents();
    }
    void makeTransport() {
        transport = std::make_unique<TTencentChatService>();
        QObject::connect(transport.get(), &TTencentChatService::recvNewMsg,
                         [this](quint64 id, const QString& sender, const QString& text) {
                             received.push_back({id, sender, text});
                         });
        // The SDK object is a child of the transport and dies with it, so this pointer is good
        // only until the next reset of the transport.
        sdk = transport->findChild<TencentImSDK*>();
        for (auto signal : {&TencentImSDK::loginSuccess, &TencentImSDK::joinGroupSuccess}) {
            // Connected without a context object, the lambda runs directly in the emitting thread,
            // so the comparison tells where the signal was emitted. With a context on the main
            // thread Qt would queue the call there and the check would hold for any emitter. A
            // full chain adds two entries.
            QObject::connect(sdk, signal, [this] {
                handledOnMain.push_back(QThread::currentThread() == qApp->thread());
            });
        }
        transport->enterRoom();
    }
    // Runs the chain and waits for the group.
    void login() {
        // An ASSERT that fails in this helper returns from the helper only; the calling test goes
        // on.
        emit world.members->initFinished(true, false);
        ASSERT_TRUE(
            kivo_testing::waitUntil([] { return v2tim_testing::joinedGroup() == "g-77"; }));
        settle();
    }
    // Everything the worker and the event loop hold has run.
    static void settle() {
        // The worker comes first because its callbacks queue events to the main thread; draining
        // before it is idle could miss the last of them.
        ASSERT_TRUE(v2tim_testing::waitForIdle());
        kivo_testing::drainEvents();
    }

    InRoomFixture world;
    // TearDown resets this while the two vectors below, which are destroyed before it, are still
    // there for its slots to write to.
    std::unique_ptr<TTencentChatService> transport;
    TencentImSDK* sdk = nullptr;
    QVector<Received> received;
    QVector<bool> handledOnMain;
};

TEST_F(TencentChatServiceTest, ASuccessfulMemberListStartsTheLoginChainOnTheMainThread) {
    EXPECT_TRUE(v2tim_testing::isInitialized());
    EXPECT_EQ(v2tim_testing::sdkAppId(), tencent_chat_settings::kImApplicationId);
    EXPECT_EQ(v2tim_testing::logLevel(), 4);

    // A member list that failed must not start the chain, so no gateway call is made.
    emit world.members->initFinished(false, false);
    kivo_testing::drainEvents();
    EXPECT_TRUE(modules().callNames().empty());

    sorvel_test::LogCapture log;
    {
        QtLogCapture qtLog;
        login();
        // The request's own line must be found, or the missing signature in the next check would
        // prove nothing about the capture.
        EXPECT_FALSE(QtLogCapture::lines().filter("/im/get_usersig").isEmpty());
        EXPECT_TRUE(QtLogCapture::lines().filter(kSignature).isEmpty());
    }
    EXPECT_EQ(modules().callNames(), (std::vector<std::string>{kUserSig, kGroup}));
    EXPECT_EQ(onlyCall(kUserSig), "{\"uid\":4321}");
    EXPECT_EQ(v2tim_testing::loggedInUser(), "4321");
    EXPECT_EQ(handledOnMain, (QVector<bool>{true, true}));
    EXPECT_GT(log.countAnywhere("sig length: 15"), 0);
    EXPECT_EQ(log.countAnywhere(kSignature), 0);

    // A reconnection's initialisation runs the whole chain again.
    emit world.members->initFinished(true, true);
    // The count goes on from the first chain: two entries then and two now make four. The exact
    // check after settling catches a fifth that comes late.
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return handledOnMain.size() >= 4; }));
    settle();
    EXPECT_EQ(modules().calls(kUserSig).size(), 2u);
    EXPECT_EQ(handledOnMain.size(), 4);

    // Leaving logs out; the SDK stays initialised for the next login.
    transport->leaveRoom();
    settle();
    EXPECT_TRUE(v2tim_testing::loggedInUser().isEmpty());
    EXPECT_TRUE(v2tim_testing::joinedGroup().isEmpty());
    EXPECT_TRUE(v2tim_testing::isInitialized());

    // Entering again does not double the chain.
    transport->enterRoom();
    emit world.members->initFinished(true, true);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return handledOnMain.size() >= 6; }));
    settle();
    // Three chains, three requests. Had the second enterRoom connected the member list once more,
    // the last initialisation would have asked twice and made four.
    EXPECT_EQ(modules().calls(kUserSig).size(), 3u);
}

TEST_F(TencentChatServiceTest, AFailedStepEndsTheChain) {
    struct Case {
        const char* name;
        std::function<void()> script;
        // Group ID requests expected. A refused login still has one, while a refused group leaves
        // no login success, so the ID is fetched before the SDK logs in.
        size_t groupCalls;
    };
    const Case cases[] = {
        {"signature refused", [] { modules().script(kUserSig, reply(40)); }, 0},
        {"signature unreadable", [] { modules().script(kUserSig, reply(0, "{}")); }, 0},
        {"group refused", [] { modules().script(kGroup, reply(41)); }, 1},
        {"login refused", [] { v2tim_testing::failCall(v2tim_testing::Call::Login, 6208); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting anew for each case keeps the call counts and the scripted refusals of one case
        // out of the next.
        restart();
        c.script();
        emit world.members->initFinished(true, false);
        ASSERT_TRUE(waitForCalls(kUserSig));
        // A call that must not happen cannot be waited for, so the cases with zero rely on
        // settling before the count.
        if (c.groupCalls > 0) {
            ASSERT_TRUE(waitForCalls(kGroup));
        }
        settle();
        EXPECT_EQ(modules().calls(kGroup).size(), c.groupCalls);
        EXPECT_TRUE(v2tim_testing::joinedGroup().isEmpty());
        EXPECT_TRUE(handledOnMain.isEmpty());
    }
}

TEST_F(TencentChatServiceTest, OnlyTextMessagesWithASenderArrive) {
    login();
    sorvel_test::LogCapture log;
    // Each dropped message fails in one way only: this one has a sender but the wrong type, the
    // next is a text without a sender.
    V2TIMMessage custom;
    custom.seq = 5;
    custom.sender = "9";
    custom.elemType = V2TIM_ELEM_TYPE_CUSTOM;
    V2TIMMessage noSender = V2TIMManager::sharedInstance()->createTextMessage("who?");
    noSender.seq = 6;
    V2TIMMessage text = V2TIMManager::sharedInstance()->createTextMessage("hi");
    text.seq = 7;
    text.sender = "9";
    for (const V2TIMMessage& message : {custom, noSender, text})
        v2tim_testing::deliver(message);
    // Other members' messages of the gateway: a text and an image.
    notify(
        kNotifyMessage,
        "{\"data\":{\"message_id\":8,\"uid\":10,\"message_content\":\"yo\",\"message_type\":1}}");
    notify(kNotifyMessage,
           "{\"data\":{\"message_id\":9,\"uid\":10,\"message_content\":\"x\",\"message_type\":2}}");
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return received.size() >= 2; }));
    settle();
    // The first ID is the SDK message's seq, the second the gateway's message_id; the image with
    // ID 9 is left out.
    EXPECT_EQ(received, (QVector<Received>{{7, "9", "hi"}, {8, "10", "yo"}}));
    EXPECT_EQ(log.countAnywhere("IM message without a sender dropped"), 1);
}

TEST_F(TencentChatServiceTest, TheOwnTextComesBackOnceAndAFailureReachesTheCallback) {
    login();
    modules().script(kSend, reply(0, "{\"message_id\":88}"));
    QVector<int> answers;
    // Each run appends two numbers, so a callback that ran twice would leave four and fail the
    // comparison below.
    const auto callback = [&answers](ChatServiceError error, quint64 id) {
        answers << error << static_cast<int>(id);
    };
    transport->sendText("hello", callback);
    ASSERT_TRUE(kivo_testing::waitUntil([&] { return !received.isEmpty(); }));
    settle();
    EXPECT_EQ(received, (QVector<Received>{{88, "4321", "hello"}}));
    // On success the callback is not run; the sender learns of it from the text coming back with
    // the gateway's ID 88.
    EXPECT_TRUE(answers.isEmpty());
    EXPECT_NE(onlyCall(kSend).find("\"message_content\":\"hello\""), std::string::npos);

    // Refused by the SDK, by the gateway, or not sent at all.
    for (const std::function<void()>& refuse : std::vector<std::function<void()>>{
             [] { v2tim_testing::failCall(v2tim_testing::Call::SendMessage, 80001); },
             [] {
                 // Code 0 takes back the refusal the case before set in the SDK, so that this case
                 // fails by the gateway's answer alone.
                 v2tim_testing::failCall(v2tim_testing::Call::SendMessage, 0);
                 modules().script(kSend, reply(-10701));
             },
             [] { modules().script(kSend, reply(0, "{}")); }}) {
        answers.clear();
        refuse();
        transport->sendText("again", callback);
        ASSERT_TRUE(kivo_testing::waitUntil([&] { return !answers.isEmpty(); }));
        settle();
        // The caller gets the general failure and ID 0 whatever refused the send; neither 80001
        // nor -10701 is handed on.
        EXPECT_EQ(answers, (QVector<int>{kChatFailure, 0}));
    }
    EXPECT_EQ(received.size(), 1);
}

TEST_F(TencentChatServiceTest, CallbacksAfterTheTransportIsGoneDoNothing) {
    v2tim_testing::holdCallbacks();
    emit world.members->initFinished(true, false);
    ASSERT_TRUE(
        kivo_testing::waitUntil([] { return v2tim_testing::loggedInUser() == "4321"; }));
    V2TIMMessage text = V2TIMManager::sharedInstance()->createTextMessage("late");
    text.seq = 3;
    text.sender = "9";
    v2tim_testing::deliver(text);
    transport.reset();
    EXPECT_EQ(v2tim_testing::advancedListenerCount(), 0);
    EXPECT_FALSE(v2tim_testing::isInitialized());

    // A new transport does not hear the old one's login.
    received.clear();
    // Made before the held callbacks are let go, so that a late login answer would have a live
    // transport to reach by mistake.
    makeTransport();
    v2tim_testing::releaseCallbacks();
    settle();
    EXPECT_TRUE(handledOnMain.isEmpty());
    EXPECT_EQ(v2tim_testing::advancedListenerCount(), 1);
}

// An SDK callback already on its way to the main thread when the transport
// goes, with no transport after it, reaches nothing.
TEST_F(TencentChatServiceTest, ACallbackUnderWayWhenTheTransportGoesReachesNothing) {
    login();
    V2TIMMessage text = V2TIMManager::sharedInstance()->createTextMessage("late");
    text.seq = 4;
    text.sender = "9";
    v2tim_testing::deliver(text);
    // Only the worker is waited for: settle() would also drain the main thread and hand the
    // message over while the transport still lives.
    ASSERT_TRUE(v2tim_testing::waitForIdle());  // queued to the main thread, not yet run
    transport.reset();
    // This drain gives the queued callback its chance to run; without it the check below would
    // pass whatever the callback did.
    kivo_testing::drainEvents();
    EXPECT_TRUE(received.isEmpty());
}

}  // namespace
