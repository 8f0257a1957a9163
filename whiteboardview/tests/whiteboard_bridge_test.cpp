// The whiteboard service over the engine stand-in: what the engine reports
// arrives as Qt values on the main thread, requests reach the engine as the
// library means them, and the service's graphic bookkeeping follows the
// notifications.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include "platform/strata_engine/kivo_strata_engine.h"
#include "platform/strata_engine/kivo_strata_fake.h"
#include "service/kivo_c_text.h"
#include "service/whiteboard/kivo_whiteboard_graphic_setting.h"
#include "service/whiteboard/kivo_whiteboard_service.h"
#include "testing/qt_wait.h"

using namespace KIVOWHITEBOARDVIEW;
using kivo_testing::drainQueued;
using kivo_testing::waitUntil;

namespace {

// Drives the shared KivoWhiteboardService through requests and through notifications fired with
// the kivo_strata_fake_* calls, then checks the Qt signals that come out and the engine calls that
// went in. The fixture resets the engine, joins the room and attaches a Recorder; a test that
// needs engine callbacks then calls start(), acts, and waits, because answers arrive through the
// main thread's event queue. The service is one object for the whole process, so TearDown has to
// empty its tables before it uninitializes. The last three tests run without the fixture and cover
// id bookkeeping, C text reading and the graphic settings.
constexpr char kRoom[] = "wb-bridge-room";

// One signal as a receiver saw it.
struct Heard {
    QString name;
    QVariantList args;
    // True when the slot ran on the application's thread. A default Heard has false here, so an
    // absent signal never looks like a good one.
    bool onMainThread;
};

// Records the service's signals where they are emitted (direct
// connections), so that the thread they came from shows.
class Recorder {
  public:
    // Gives each signal a short label that the tests use to look it up. Connecting in the
    // constructor means a signal emitted before the Recorder exists is not seen, so the fixture
    // builds it before the service is initialized.
    explicit Recorder(KivoWhiteboardService* service) : m_service(service) {
        record("list", &KivoWhiteboardService::queryWhiteboardListResponse);
        record("create", &KivoWhiteboardService::createWhiteboardModelResponse);
        record("added", &KivoWhiteboardService::whiteboardAddNotify);
        record("destroy", &KivoWhiteboardService::destoryWhiteboardModelResponse);
        record("removed", &KivoWhiteboardService::whiteboardRemoveNotify);
        record("scrolled", &KivoWhiteboardService::scrolledNotify);
        record("scrollError", &KivoWhiteboardService::scrolledError);
        record("contentSet", &KivoWhiteboardService::setContentResponse);
        record("content", &KivoWhiteboardService::contentChangedNotify);
        record("laser", &KivoWhiteboardService::graphicChangedNotify);
        record("clear", &KivoWhiteboardService::sigClearCanvas);
        record("delete", &KivoWhiteboardService::sigDeleteItem);
        record("item", &KivoWhiteboardService::sigUpdateItem);
        record("zorder", &KivoWhiteboardService::sigChangeItemZorder);
        record("h5", &KivoWhiteboardService::h5ExtraChanged);
    }

    // Filters by label and keeps arrival order, so items[1] in a test is the second signal of that
    // label since the last clear().
    QList<Heard> named(const QString& name) const {
        QList<Heard> found;
        for (const Heard& heard : m_heard) {
            if (heard.name == name) {
                found.append(heard);
            }
        }
        return found;
    }
    int count(const QString& name) const { return named(name).size(); }
    // The count runs from construction or the last clear(), not from this call, so waiting for a
    // second answer needs count 2. this->count is spelled out because the parameter hides the
    // method.
    bool waitFor(const QString& name, int count = 1) {
        return waitUntil([&] { return this->count(name) >= count; });
    }
    // With nothing recorded this returns an empty Heard. Its args.value(n) then yields invalid
    // variants that convert to 0 or empty text, so a test fails on a comparison instead of reading
    // past the list.
    Heard last(const QString& name) const {
        const QList<Heard> found = named(name);
        return found.isEmpty() ? Heard{} : found.last();
    }
    // Covers what was recorded since the last clear() and is true for an empty list, so the tests
    // call it after they have seen signals.
    bool allOnMainThread() const {
        return std::all_of(m_heard.begin(), m_heard.end(),
                           [](const Heard& heard) { return heard.onMainThread; });
    }
    void clear() { m_heard.clear(); }

  private:
    // Args is deduced from the signal's own signature, which lets one helper take signals with any
    // parameter list.
    template <typename... Args>
    void record(const char* name, void (KivoWhiteboardService::*signal)(Args...)) {
        // m_context ties the connection to the Recorder: when it is destroyed Qt drops the
        // connection, and the longer-lived service no longer calls into a dead object.
        QObject::connect(
            m_service, signal, &m_context,
            [this, name](Args... args) {
                // A direct connection runs this lambda in the emitting thread. A queued one would
                // run it in m_context's thread, and the flag would then hide an emission from the
                // wrong thread.
                const bool onMain =
                    QThread::currentThread() == QCoreApplication::instance()->thread();
                // Arguments keep the signal's parameter order, so args.value(0) is the first
                // parameter. Custom types are wrapped by fromValue and read back with value<T>().
                m_heard.push_back(
                    {QString::fromLatin1(name), QVariantList{QVariant::fromValue(args)...}, onMain});
            },
            Qt::DirectConnection);
    }

    KivoWhiteboardService* m_service;
    QObject m_context;
    QList<Heard> m_heard;
};

// Wraps each point as a QPoint variant, the form in which sigUpdateItem carries its points, so
// that == compares the two lists element by element.
QVariantList pointList(std::initializer_list<QPoint> points) {
    QVariantList list;
    for (const QPoint& point : points) {
        list.append(point);
    }
    return list;
}

// A fresh engine joined to an in-process room, the service started on it.
class WhiteboardBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The reset comes before anything else so that registrations, call counts and boards of an
        // earlier test don't show up in this one.
        kivo_strata_fake_reset();
        kivo_strata_fake_set_relay("");
        ASSERT_EQ(kivo_strata_engine_init(1234, "test-signature", true,
                                          KIVO_SCENARIO_COMMUNICATION),
                  0);
        // The braces zero the fields. snprintf then bounds each copy to its array and ends it with
        // a null character.
        kivo_user user{};
        snprintf(user.user_id, sizeof user.user_id, "%s", "u1");
        snprintf(user.user_name, sizeof user.user_name, "%s", "self");
        // Registered before the login so that the connected state can't be missed. The lambda
        // captures nothing, as a C callback requires, so the flag travels through the context
        // pointer.
        kivo_register_room_state_update_callback(
            [](const char*, kivo_room_state state, int, const char*, void* context) {
                if (state == KIVO_ROOM_STATE_CONNECTED) {
                    static_cast<std::atomic<bool>*>(context)->store(true);
                }
            },
            &m_joined);
        ASSERT_EQ(kivo_strata_login_room(kRoom, user, nullptr), 0);
        // The login call returning 0 means the request was accepted; the room counts as joined
        // once the callback has set the flag.
        ASSERT_TRUE(waitUntil([this] { return m_joined.load(); }));
        m_service = KivoWhiteboardService::instance();
        // Built before initialize(), so no signal of the service is emitted unrecorded.
        m_recorder = std::make_unique<Recorder>(m_service);
    }

    void TearDown() override {
        // Must precede uninitialize(): the cleanup fires notifications, and they reach the service
        // only while its callbacks are still registered.
        forgetGraphics();
        m_service->uninitialize();
        kivo_strata_fake_reset();
        // Runs what is still queued for the main thread now, while this fixture's recorder exists,
        // and not in the middle of the next test.
        drainQueued();
    }

    // Starts the service and waits for the init result.
    void start() {
        // Shared ownership keeps the list alive inside the callback. If the wait below gives up
        // and this function returns, a late answer still writes into valid memory.
        auto results = std::make_shared<QList<int>>();
        m_service->initialize([results](int error) { results->append(error); });
        ASSERT_TRUE(waitUntil([&] { return !results->isEmpty(); }));
        ASSERT_EQ(results->first(), 0);
    }

    // A whiteboard of this client, made through the service.
    KivoWhiteboardId create(const QString& name = QStringLiteral("board")) {
        KivoWhiteboardAttribute attribute;
        attribute.name = name;
        attribute.aspectWidth = 16;
        attribute.aspectHeight = 9;
        // Taken before the request so that the wait looks for one answer more than there already
        // were; a test may create several boards.
        const int before = m_recorder->count("create");
        const KivoSeq seq = m_service->createWhiteboardModel(attribute);
        if (!m_recorder->waitFor("create", before + 1)) {
            return 0;
        }
        const Heard heard = m_recorder->last("create");
        // The answer repeats the number that the request returned, which is how a caller matches
        // the two.
        EXPECT_EQ(heard.args.value(0).toUInt(), seq);
        const KivoWhiteboardId id = heard.args.value(2).toULongLong();
        // Remembered so that forgetGraphics() can remove the board from the service afterwards.
        m_made.append(id);
        return id;
    }

    // An item of another member, as the room hears it.
    KivoWhiteboardGraphicId remoteItem(KivoWhiteboardId id, KivoWhiteboardGraphic type,
                                       std::initializer_list<KivoWhiteboardPoint> points,
                                       const char* text = nullptr) {
        // The engine call wants a pointer and a count, so the points are copied into a vector that
        // lives until it returns. The service hears of the item later, so callers wait for its
        // signal or its bookkeeping entry.
        const std::vector<KivoWhiteboardPoint> list(points);
        return kivo_strata_fake_whiteboard_remote_item(kRoom, id, type, list.data(),
                                                       static_cast<int>(list.size()), 0, text,
                                                       "u2", "other");
    }

    // The service outlives the test: leave nothing of this test's
    // whiteboards in its tables (a removal drops a board's entry, a clear
    // of an empty entry empties the cleared list).
    void forgetGraphics() {
        // Without a registered callback a fired removal would reach nobody. This happens after a
        // test that has already uninitialized the service itself.
        if (kivo_strata_fake_registrant_count("whiteboard_removed") < 1) {
            return;
        }
        for (KivoWhiteboardId id : m_made) {
            kivo_strata_fake_fire_whiteboard_removed(id);
        }
        const KivoWhiteboardId scratch = 0x5C7A7C40;
        // Saving and removing one id leaves an empty entry for the scratch board. The clear then
        // moves that empty list into the cleared list. Without an entry the clear would leave the
        // old cleared ids in place, and a later test could have path steps dropped because of
        // them.
        m_service->saveGraphicId(scratch, 1);
        m_service->removeGraphicId(scratch, 1);
        kivo_strata_fake_fire_whiteboard_cleared(scratch, nullptr, nullptr);
        drainQueued();
    }

    KivoWhiteboardService* m_service = nullptr;
    std::unique_ptr<Recorder> m_recorder;
    QList<KivoWhiteboardId> m_made;
    // Atomic because the engine's callback may set it on a different thread from the one that
    // polls it.
    std::atomic<bool> m_joined{false};
};

TEST_F(WhiteboardBridgeTest, AnInitAnsweredInTheCallStillFinishesOnceOnTheMainThread) {
    // Makes the engine answer before its init function returns, the case in which a service that
    // forwards answers directly would call back too early.
    kivo_strata_fake_whiteboard_set_answer_in_call(true);
    bool returned = false;
    QList<int> results;
    bool onMain = false;
    m_service->initialize([&](int error) {
        // Fails if the callback runs inside initialize(), since returned is set only after that
        // call is back. The service has to queue the answer even when it already has it.
        EXPECT_TRUE(returned) << "answered inside initialize";
        onMain = QThread::currentThread() == QCoreApplication::instance()->thread();
        results.append(error);
    });
    returned = true;
    ASSERT_TRUE(waitUntil([&] { return !results.isEmpty(); }));
    EXPECT_EQ(results, QList<int>{0});
    EXPECT_TRUE(onMain);

    // The answered number is forgotten (the stand-in numbers from 1), and
    // numbers never issued do nothing.
    for (KivoSeq seq = 1; seq <= 16; ++seq) {
        kivo_strata_fake_fire_whiteboard_init(seq, 5);
    }
    kivo_strata_fake_fire_whiteboard_init(7777, 5);
    // That nothing arrived can be checked only after the queue has been run; before that a wrong
    // call might still be waiting in it.
    ASSERT_TRUE(drainQueued());
    EXPECT_EQ(results, QList<int>{0});
}

TEST_F(WhiteboardBridgeTest, AFailedInitReachesTheCallbackWithTheEnginesCode) {
    kivo_strata_fake_whiteboard_fail_next(KIVO_STRATA_FAKE_WHITEBOARD_INIT, 3100099);
    QList<int> results;
    m_service->initialize([&](int error) { results.append(error); });
    ASSERT_TRUE(waitUntil([&] { return !results.isEmpty(); }));
    // Draining before the comparison also shows that the failure is reported once, since a second
    // report would lengthen the list.
    ASSERT_TRUE(drainQueued());
    EXPECT_EQ(results, QList<int>{3100099});
}

TEST_F(WhiteboardBridgeTest, UninitializeClearsEveryRegistrationButInitsThenStopsTheModule) {
    start();
    const char* kinds[] = {"whiteboard_get_list",   "whiteboard_create",
                           "whiteboard_added",      "whiteboard_destroy",
                           "whiteboard_removed",    "whiteboard_scroll_canvas",
                           "whiteboard_canvas_scrolled", "whiteboard_set_content",
                           "whiteboard_content_changed", "whiteboard_path",
                           "whiteboard_laser",      "whiteboard_item_deleted",
                           "whiteboard_cleared",    "whiteboard_item_zorder_changed",
                           "whiteboard_append_h5_extra", "whiteboard_h5_extra_appended"};
    // One registrant per kind, so the service registers neither twice nor too little.
    for (const char* kind : kinds) {
        EXPECT_EQ(kivo_strata_fake_registrant_count(kind), 1) << kind;
    }
    m_service->uninitialize();
    for (const char* kind : kinds) {
        EXPECT_EQ(kivo_strata_fake_registrant_count(kind), 0) << kind;
    }
    // The init callback is the one registration that outlasts uninitialize().
    EXPECT_EQ(kivo_strata_fake_registrant_count("whiteboard_init"), 1);
    // TearDown uninitializes again after this test, so the service has to accept a repeated call.
    EXPECT_EQ(kivo_strata_fake_call_count("kivo_whiteboard_uninit"), 1);
}

TEST_F(WhiteboardBridgeTest, CreateListAndDestroyCarryTheWhiteboardAndItsDocument) {
    start();
    KivoWhiteboardAttribute document;
    document.mode = kWhiteboardModeDocument;
    document.name = QStringLiteral("Lesson 1");
    document.aspectWidth = 6400;
    document.aspectHeight = 720;
    document.pageCount = 5;
    document.fileId = QStringLiteral("file-9");
    document.fileName = QStringLiteral("lesson.pdf");
    document.fileType = 2;
    // The page count and the file fields have no place of their own in the engine's model; they
    // travel as the content JSON and are parsed back when the list is read.
    const KivoSeq createSeq = m_service->createWhiteboardModel(document);
    ASSERT_TRUE(m_recorder->waitFor("create"));
    const Heard created = m_recorder->last("create");
    EXPECT_EQ(created.args.value(0).toUInt(), createSeq);
    // The create answer carries the request number, the error code and the board id, in that
    // order.
    EXPECT_EQ(created.args.value(1).toInt(), 0);
    const KivoWhiteboardId id = created.args.value(2).toULongLong();
    ASSERT_NE(id, 0u);
    m_made.append(id);

    // A second board without a file shows that document mode is set per board and doesn't carry
    // over from its neighbour in the list.
    const KivoWhiteboardId plain = create(QStringLiteral("plain"));
    ASSERT_NE(plain, 0u);

    const KivoSeq listSeq = m_service->queryWhiteboardList();
    ASSERT_TRUE(m_recorder->waitFor("list"));
    const Heard listed = m_recorder->last("list");
    EXPECT_EQ(listed.args.value(0).toUInt(), listSeq);
    const auto list = listed.args.value(2).value<QVector<KivoWhiteboardAttribute>>();
    // The list keeps creation order: the document board first, the plain one second.
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[1].whiteboardId, plain);
    EXPECT_EQ(list[1].mode, 0);
    EXPECT_EQ(list[1].name, QStringLiteral("plain"));
    const KivoWhiteboardAttribute& read = list.first();
    EXPECT_EQ(read.whiteboardId, id);
    EXPECT_EQ(read.mode, kWhiteboardModeDocument);
    EXPECT_EQ(read.name, document.name);
    EXPECT_EQ(read.aspectWidth, 6400u);
    EXPECT_EQ(read.aspectHeight, 720u);
    EXPECT_EQ(read.pageCount, 5);
    EXPECT_EQ(read.fileId, document.fileId);
    EXPECT_EQ(read.fileName, document.fileName);
    EXPECT_EQ(read.fileType, 2);
    // Neither was set, and attributeToJson() writes the room id as empty text in any case, so both
    // come back empty.
    EXPECT_TRUE(read.roomId.isEmpty());
    EXPECT_TRUE(read.authKey.isEmpty());

    // A failed list carries no whiteboard, whatever the engine passed.
    kivo_whiteboard_model* stray =
        kivo_strata_fake_whiteboard_model(5, "stray", 1, 1, nullptr, nullptr, 0, 0, 0, 0);
    // The answer has an error together with one model and a number that no request used. It is
    // still forwarded with its code, but with an empty list.
    kivo_strata_fake_fire_whiteboard_get_list(listSeq + 1, 3100002, &stray, 1);
    // Freed before the signal is waited for, so the service may not keep a pointer to the model
    // past the callback.
    kivo_strata_fake_whiteboard_model_free(stray);
    ASSERT_TRUE(m_recorder->waitFor("list", 2));
    EXPECT_EQ(m_recorder->last("list").args.value(1).toInt(), 3100002);
    EXPECT_TRUE(
        m_recorder->last("list").args.value(2).value<QVector<KivoWhiteboardAttribute>>().isEmpty());

    // A refused destroy keeps what is known of the board's graphics; a
    // destroy drops it.
    remoteItem(id, KIVO_WHITEBOARD_GRAPHIC_LINE, {{0, 0}, {5, 5}});
    // The item reaches the bookkeeping through the queue. Without this wait the refusal below
    // could be checked against an entry that was never there.
    ASSERT_TRUE(waitUntil([&] { return m_service->hasGraphicIdEntry(id); }));
    kivo_strata_fake_whiteboard_fail_next(KIVO_STRATA_FAKE_WHITEBOARD_DESTROY, 3100003);
    const KivoSeq refused = m_service->destroyWhiteboardModel(id);
    ASSERT_TRUE(m_recorder->waitFor("destroy"));
    // A refused destroy reports board 0 and not the requested id, so a receiver has to match it by
    // the request number.
    EXPECT_EQ(m_recorder->last("destroy").args, (QVariantList{refused, 3100003, 0ull}));
    EXPECT_TRUE(m_service->hasGraphicIdEntry(id));

    const KivoSeq destroyed = m_service->destroyWhiteboardModel(id);
    ASSERT_TRUE(m_recorder->waitFor("destroy", 2));
    EXPECT_EQ(m_recorder->last("destroy").args, (QVariantList{destroyed, 0, id}));
    EXPECT_FALSE(m_service->hasGraphicIdEntry(id));

    kivo_strata_fake_whiteboard_fail_next(KIVO_STRATA_FAKE_WHITEBOARD_CREATE, 3100004);
    const KivoSeq failed = m_service->createWhiteboardModel(document);
    // Three, because the document board and the plain board have already answered.
    ASSERT_TRUE(m_recorder->waitFor("create", 3));
    EXPECT_EQ(m_recorder->last("create").args, (QVariantList{failed, 3100004, 0ull}));
    EXPECT_TRUE(m_recorder->allOnMainThread());
}

TEST_F(WhiteboardBridgeTest, AnotherMembersWhiteboardIsAddedWithItsScrollAndRemoved) {
    start();
    // The content has a page count but no file_info, so the board arrives with 3 pages and mode 0.
    const KivoWhiteboardId id = kivo_strata_fake_whiteboard_remote_create(
        kRoom, "theirs", 4, 3, R"({"room_id":"","whiteboard_page_count":3})");
    ASSERT_NE(id, 0u);
    m_made.append(id);
    ASSERT_TRUE(m_recorder->waitFor("added"));
    const auto added = m_recorder->last("added").args.value(0).value<KivoWhiteboardAttribute>();
    EXPECT_EQ(added.whiteboardId, id);
    EXPECT_EQ(added.name, QStringLiteral("theirs"));
    EXPECT_EQ(added.pageCount, 3);
    EXPECT_EQ(added.mode, 0);

    // A null model must produce no signal. The count of one "added" further down proves it, after
    // later notifications have passed through the queue.
    kivo_strata_fake_fire_whiteboard_added(nullptr);
    ASSERT_EQ(kivo_strata_fake_whiteboard_remote_scroll(kRoom, id, 0.25f, 0.5f, 2), 0);
    ASSERT_TRUE(m_recorder->waitFor("scrolled"));
    // The last argument tells whose scroll it was: true for another member's, false for one made
    // through scroll().
    EXPECT_EQ(m_recorder->last("scrolled").args, (QVariantList{id, 0.25f, 0.5f, 2u, true}));

    // Leaves the bracket open on purpose: removing the board has to drop its updating flag, or a
    // new bracket for the same id would not open.
    m_service->begineUpdate(id);
    ASSERT_TRUE(m_service->isUpdating(id));
    ASSERT_EQ(kivo_strata_fake_whiteboard_remote_destroy(kRoom, id), 0);
    ASSERT_TRUE(m_recorder->waitFor("removed"));
    EXPECT_EQ(m_recorder->last("removed").args, QVariantList{id});
    EXPECT_EQ(m_recorder->count("added"), 1);
    EXPECT_FALSE(m_service->isUpdating(id));
    EXPECT_TRUE(m_recorder->allOnMainThread());
}

TEST_F(WhiteboardBridgeTest, ContentJsonIsWrittenIndentedAndReadBackOnlyFromAnObject) {
    KivoWhiteboardAttribute attribute;
    attribute.pageCount = 4;
    attribute.mode = kWhiteboardModeDocument;
    attribute.fileId = QStringLiteral("f1");
    attribute.fileName = QStringLiteral("a.pptx");
    attribute.fileType = 1;
    attribute.roomId = QStringLiteral("not written");
    // Compares exact bytes: keys sorted, four spaces of indent and a final newline, as Qt writes
    // indented JSON. The room id is written empty although the attribute has one.
    EXPECT_EQ(KivoWhiteboardService::attributeToJson(attribute),
              QByteArray("{\n"
                         "    \"file_info\": {\n"
                         "        \"auth_key\": \"\",\n"
                         "        \"file_id\": \"f1\",\n"
                         "        \"file_name\": \"a.pptx\",\n"
                         "        \"file_type\": 1\n"
                         "    },\n"
                         "    \"room_id\": \"\",\n"
                         "    \"whiteboard_page_count\": 4\n"
                         "}\n"));
    // The mode alone decides whether file_info is written. The file id, name and type are still
    // set here, yet the section disappears.
    attribute.mode = 0;
    EXPECT_EQ(KivoWhiteboardService::attributeToJson(attribute),
              QByteArray("{\n    \"room_id\": \"\",\n    \"whiteboard_page_count\": 4\n}\n"));

    // The presence of a file_info object makes a document, even an empty one. An array around the
    // object, a missing closing brace and null content all give the defaults: mode 0, no pages, no
    // file.
    struct Case {
        const char* content;
        int mode;
        int pageCount;
        const char* fileId;
        int fileType;
    } const cases[] = {
        {R"({"file_info":{}})", kWhiteboardModeDocument, 0, "", 0},
        {R"({"file_info":{"file_id":"x","file_type":16},"whiteboard_page_count":2})",
         kWhiteboardModeDocument, 2, "x", 16},
        {R"({"whiteboard_page_count":7})", 0, 7, "", 0},
        {R"([{"file_info":{}}])", 0, 0, "", 0},
        {R"({"file_info":{})", 0, 0, "", 0},
        {nullptr, 0, 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content ? c.content : "(null)");
        // The name and the H5 extra are null here, and both must read as empty text.
        kivo_whiteboard_model* model = kivo_strata_fake_whiteboard_model(
            9, nullptr, 16, 9, c.content, nullptr, 0.5f, 0.0f, 1, 1234);
        const KivoWhiteboardAttribute read = KivoWhiteboardService::getWhiteboardAttribute(model);
        // The checks follow the release of the model, so the attribute has to own copies of its
        // texts.
        kivo_strata_fake_whiteboard_model_free(model);
        EXPECT_EQ(read.mode, c.mode);
        EXPECT_EQ(read.pageCount, c.pageCount);
        EXPECT_EQ(read.fileId, QString::fromLatin1(c.fileId));
        EXPECT_EQ(read.fileType, c.fileType);
        EXPECT_EQ(read.aspectWidth, 16u);
        EXPECT_EQ(read.createTime, 1234u);
        EXPECT_TRUE(read.name.isEmpty());
        EXPECT_TRUE(read.h5Extra.isEmpty());
    }
}

TEST_F(WhiteboardBridgeTest, DrawingSendsTruncatedPointsAndTheItemComesBackWithItsProperties) {
    start();
    const KivoWhiteboardId id = create();
    ASSERT_NE(id, 0u);
    // Coordinates are cut toward zero, not rounded or floored: 10.9 becomes 10 and -3.7 becomes
    // -3.
    const KivoWhiteboardGraphicId gid =
        m_service->beginDraw(id, KIVO_WHITEBOARD_GRAPHIC_PATH, QPointF(10.9, -3.7));
    ASSERT_NE(gid, 0u);
    char args[256] = {};
    ASSERT_GE(kivo_strata_fake_call_args("kivo_whiteboard_canvas_begin_draw", 0, args, sizeof args),
              0);
    // The arguments begin with the board id, which differs between runs, so the fixed tail is
    // compared: type 1, then the point.
    EXPECT_TRUE(QByteArray(args).endsWith(",1,10,-3]")) << args;
    m_service->drawPath(id, QPointF(20.5, 30.99));
    m_service->drawPath(id, QPointF(-0.5, 40.2));
    // Index 0 is the latest call. Two path steps were sent, and this reads the second, where
    // (-0.5, 40.2) became (0, 40).
    ASSERT_GE(kivo_strata_fake_call_args("kivo_whiteboard_canvas_draw_path", 0, args, sizeof args),
              0);
    EXPECT_TRUE(QByteArray(args).endsWith(",0,40]")) << args;
    m_service->endDraw(id);

    // The item may be reported more than once while the path grows, so the wait is for the full
    // three points and not for the first signal.
    ASSERT_TRUE(waitUntil([&] {
        const Heard item = m_recorder->last("item");
        return item.args.value(4).toList() ==
               pointList({QPoint(10, -3), QPoint(20, 30), QPoint(0, 40)});
    }));
    const Heard item = m_recorder->last("item");
    EXPECT_EQ(item.args.value(0).toULongLong(), id);
    EXPECT_EQ(item.args.value(1).toULongLong(), gid);
    EXPECT_EQ(item.args.value(2).toUInt(), 1u);
    const QVariantMap properties = item.args.value(3).toMap();
    // This colour and the size below are the engine's own settings for paths, since the test sets
    // neither; the settings test at the end reads the same two values.
    EXPECT_EQ(properties.value("color").toUInt(), 0xFFF54326u);
    EXPECT_EQ(properties.value("size").toUInt(), 4u);
    EXPECT_EQ(properties.value("pos").toPointF(), QPointF(0, 0));
    // The operator is the user who logged in during SetUp.
    EXPECT_EQ(properties.value("operator_id").toString(), QStringLiteral("u1"));
    EXPECT_FALSE(properties.value("bold").toBool());
    EXPECT_TRUE(properties.contains("itatic"));
    EXPECT_TRUE(properties.contains("zorder"));
    EXPECT_TRUE(properties.contains("operator_name"));
    // However many times the path was reported, its id is stored once, because saveGraphicId()
    // skips an id the board already has.
    EXPECT_EQ(m_service->graphicIds(id), QList<KivoWhiteboardGraphicId>{gid});

    // Each shape's steps reach its own engine function, truncated too.
    struct Shape {
        KivoWhiteboardGraphic type;
        // A member pointer lets the loop run the same begin, step and end for every shape.
        void (KivoWhiteboardService::*draw)(KivoWhiteboardId, const QPointF&);
        const char* engineFunction;
    } const shapes[] = {
        {KIVO_WHITEBOARD_GRAPHIC_LINE, &KivoWhiteboardService::drawLine,
         "kivo_whiteboard_canvas_draw_line"},
        {KIVO_WHITEBOARD_GRAPHIC_RECT, &KivoWhiteboardService::drawRect,
         "kivo_whiteboard_canvas_draw_rect"},
        {KIVO_WHITEBOARD_GRAPHIC_ELLIPSE, &KivoWhiteboardService::drawEillpse,
         "kivo_whiteboard_canvas_draw_ellipse"},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.engineFunction);
        // (7.8, -2.2) has to reach each function as 7,-2. With floor it would be 7,-3, with
        // rounding 8,-2.
        m_service->beginDraw(id, shape.type, QPointF(1, 1));
        (m_service->*shape.draw)(id, QPointF(7.8, -2.2));
        m_service->endDraw(id);
        ASSERT_GE(kivo_strata_fake_call_args(shape.engineFunction, 0, args, sizeof args), 0);
        EXPECT_TRUE(QByteArray(args).endsWith(",7,-2]")) << args;
    }
    EXPECT_TRUE(m_recorder->allOnMainThread());
}

TEST_F(WhiteboardBridgeTest, ItemNotificationsBecomeTypesAndPointLists) {
    start();
    const KivoWhiteboardId id = create();
    ASSERT_NE(id, 0u);
    // Colour, size, z-order and position are followed by a null operator id and name, then bold
    // and italic, both on.
    kivo_whiteboard_graphic_properties* properties = kivo_strata_fake_graphic_properties(
        0xFF0000FF, 6, 12, 3, 4, nullptr, nullptr, true, true);
    const KivoWhiteboardPoint path[] = {{1, 1}, {2, 2}, {1, 1}, {2, 2}, {3, 3}};
    const KivoWhiteboardPoint start{5, 6}, end{7, 8};
    // Eleven notifications follow, of which six must become items and one a laser. Those without a
    // required point are dropped: 120, 121, 123 and 124. A missing property block drops nothing,
    // so 122 gets through.
    kivo_strata_fake_fire_whiteboard_path(id, 101, properties, path, 5);
    // Null text is no reason to drop the item; it arrives as its position followed by an empty
    // string.
    kivo_strata_fake_fire_whiteboard_text(id, 102, properties, &start, nullptr);
    kivo_strata_fake_fire_whiteboard_line(id, 104, properties, &start, &end);
    kivo_strata_fake_fire_whiteboard_rect(id, 108, properties, &start, &end);
    kivo_strata_fake_fire_whiteboard_ellipse(id, 116, properties, &start, &end);
    kivo_strata_fake_fire_whiteboard_path(id, 120, properties, nullptr, 3);
    kivo_strata_fake_fire_whiteboard_text(id, 121, properties, nullptr, "lost");
    kivo_strata_fake_fire_whiteboard_line(id, 122, nullptr, &start, &end);
    kivo_strata_fake_fire_whiteboard_rect(id, 123, properties, nullptr, &end);
    kivo_strata_fake_fire_whiteboard_laser(id, 124, properties, nullptr);
    kivo_strata_fake_fire_whiteboard_laser(id, 125, properties, &end);
    // Freed before the queue runs, so the service has to copy the properties inside the callback.
    kivo_strata_fake_graphic_properties_free(properties);
    ASSERT_TRUE(drainQueued());

    ASSERT_EQ(m_recorder->count("laser"), 1);
    const auto laser = m_recorder->last("laser").args.value(1).value<KivoWhiteboardGraphicInfo>();
    EXPECT_EQ(laser.graphicId, 125u);
    // A laser has a single point, kept apart from pos, which comes from the properties.
    EXPECT_EQ(laser.points, QVector<QPoint>{QPoint(7, 8)});
    EXPECT_EQ(laser.pos, QPoint(3, 4));
    EXPECT_EQ(laser.color, 0xFF0000FFu);
    EXPECT_EQ(laser.size, 6u);
    EXPECT_EQ(laser.zorder, 12u);
    // The properties had both set, but the laser info leaves them off.
    EXPECT_FALSE(laser.bold || laser.italic);
    const QList<Heard> items = m_recorder->named("item");
    ASSERT_EQ(items.size(), 6);
    // For the path (1,1) (2,2) (1,1) (2,2) (3,3) the third point equals the first and goes, which
    // leaves four points with (2,2) twice in a row.
    struct Expected {
        qulonglong gid;
        uint type;
        QVariantList points;
    } const expected[] = {
        // A repeat of the first point is dropped; other repeats stay.
        {101, 1, pointList({QPoint(1, 1), QPoint(2, 2), QPoint(2, 2), QPoint(3, 3)})},
        {102, 2, QVariantList{QPoint(5, 6), QString()}},
        {104, 4, pointList({QPoint(5, 6), QPoint(7, 8)})},
        {108, 8, pointList({QPoint(5, 6), QPoint(7, 8)})},
        {116, 16, pointList({QPoint(5, 6), QPoint(7, 8)})},
        {122, 4, pointList({QPoint(5, 6), QPoint(7, 8)})},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i].args.value(1).toULongLong(), expected[i].gid);
        EXPECT_EQ(items[i].args.value(2).toUInt(), expected[i].type);
        EXPECT_EQ(items[i].args.value(4).toList(), expected[i].points);
    }
    const QVariantMap map = items[1].args.value(3).toMap();
    EXPECT_EQ(map.value("color").toUInt(), 0xFF0000FFu);
    EXPECT_EQ(map.value("size").toUInt(), 6u);
    EXPECT_EQ(map.value("zorder").toULongLong(), 12u);
    EXPECT_EQ(map.value("pos").toPointF(), QPointF(3, 4));
    // A null operator id is delivered as an empty string.
    EXPECT_EQ(map.value("operator_id"), QVariant(QString()));
    EXPECT_EQ(map.value("operator_name").toString(), QString());
    EXPECT_TRUE(map.value("bold").toBool());
    EXPECT_TRUE(map.value("itatic").toBool());
    // Entry 5 is graphic 122, fired without properties: its map is empty, not filled with
    // defaults.
    EXPECT_TRUE(items[5].args.value(3).toMap().isEmpty());
    // Dropped notifications and lasers leave no id behind; the rest are kept in order of arrival.
    EXPECT_EQ(m_service->graphicIds(id),
              (QList<KivoWhiteboardGraphicId>{101, 102, 104, 108, 116, 122}));
}

TEST_F(WhiteboardBridgeTest, AClearMovesTheBoardsIdsAsideAndLatePathStepsOfThemAreDropped) {
    start();
    const KivoWhiteboardId id = create();
    ASSERT_NE(id, 0u);
    const KivoWhiteboardGraphicId first = remoteItem(id, KIVO_WHITEBOARD_GRAPHIC_PATH, {{1, 1}, {4, 4}});
    const KivoWhiteboardGraphicId second = remoteItem(id, KIVO_WHITEBOARD_GRAPHIC_LINE, {{0, 0}, {9, 9}});
    ASSERT_TRUE(m_recorder->waitFor("item", 2));
    ASSERT_EQ(kivo_strata_fake_whiteboard_remote_clear(kRoom, id, "u2", "other"), 0);
    ASSERT_TRUE(m_recorder->waitFor("clear"));
    EXPECT_EQ(m_recorder->last("clear").args,
              (QVariantList{id, QStringLiteral("u2"), QStringLiteral("other")}));
    // The whole list moves over in its order and the board's entry is removed, not left empty.
    EXPECT_EQ(m_service->clearedGraphicIds(), (QList<KivoWhiteboardGraphicId>{first, second}));
    EXPECT_FALSE(m_service->hasGraphicIdEntry(id));

    // Steps of a cleared path still on their way: nothing. Other types pass.
    m_recorder->clear();
    const KivoWhiteboardPoint points[] = {{1, 1}, {5, 5}};
    // Dropped because the id is in the cleared list and the item is a path. Drawing a late step
    // would bring back part of a stroke the user has seen vanish.
    kivo_strata_fake_fire_whiteboard_path(id, first, nullptr, points, 2);
    // Also a cleared id, but a line, so it is forwarded.
    kivo_strata_fake_fire_whiteboard_line(id, second, nullptr, &points[0], &points[1]);
    ASSERT_TRUE(drainQueued());
    ASSERT_EQ(m_recorder->count("item"), 1);
    EXPECT_EQ(m_recorder->last("item").args.value(1).toULongLong(), second);

    // A clear of a board the service knows nothing of keeps the last list.
    kivo_strata_fake_fire_whiteboard_cleared(id + 1000, nullptr, nullptr);
    ASSERT_TRUE(m_recorder->waitFor("clear"));
    EXPECT_EQ(m_recorder->last("clear").args,
              (QVariantList{id + 1000, QString(), QString()}));
    EXPECT_EQ(m_service->clearedGraphicIds(), (QList<KivoWhiteboardGraphicId>{first, second}));
}

TEST_F(WhiteboardBridgeTest, ADeletedItemLeavesTheBoardsListAndEveryoneHearsIt) {
    start();
    const KivoWhiteboardId id = create();
    ASSERT_NE(id, 0u);
    const KivoWhiteboardGraphicId mine =
        m_service->beginDraw(id, KIVO_WHITEBOARD_GRAPHIC_RECT, QPointF(1, 1));
    m_service->drawRect(id, QPointF(30, 30));
    m_service->endDraw(id);
    const KivoWhiteboardGraphicId theirs = remoteItem(id, KIVO_WHITEBOARD_GRAPHIC_ELLIPSE, {{0, 0}, {9, 9}});
    // Waits on the bookkeeping and not on signals, since a drawn shape may be reported several
    // times but counts as one id.
    ASSERT_TRUE(waitUntil([&] { return m_service->graphicIds(id).size() == 2; }));

    m_service->deleteGraphic(id, mine);
    ASSERT_TRUE(m_recorder->waitFor("delete"));
    // The delete names the board, the graphic and then who did it, here the logged-in user.
    EXPECT_EQ(m_recorder->last("delete").args,
              (QVariantList{id, mine, QStringLiteral("u1"), QStringLiteral("self")}));
    EXPECT_EQ(m_service->graphicIds(id), QList<KivoWhiteboardGraphicId>{theirs});

    ASSERT_EQ(kivo_strata_fake_whiteboard_remote_delete(kRoom, id, theirs, nullptr, nullptr), 0);
    ASSERT_TRUE(m_recorder->waitFor("delete", 2));
    EXPECT_EQ(m_recorder->last("delete").args, (QVariantList{id, theirs, QString(), QString()}));
    // After its last item is deleted the board keeps an empty entry, unlike after a clear or a
    // destroy, which remove the entry.
    EXPECT_TRUE(m_service->hasGraphicIdEntry(id));
    EXPECT_TRUE(m_service->graphicIds(id).isEmpty());
    EXPECT_TRUE(m_recorder->allOnMainThread());
}

TEST_F(WhiteboardBridgeTest, TheUpdateBracketOpensOnceAndEmptyDeletesCallNothing) {
    start();
    const KivoWhiteboardId id = create();
    ASSERT_NE(id, 0u);
    auto calls = [](const char* name) { return kivo_strata_fake_call_count(name); };
    // Ending a bracket that isn't open must not reach the engine.
    m_service->endUpdate(id);
    EXPECT_EQ(calls("kivo_whiteboard_canvas_end_update"), 0);
    m_service->begineUpdate(id);
    // The service keeps a flag per board and not a depth: the second begin is swallowed, the first
    // end closes the bracket and the second end does nothing. The engine sees one call of each.
    m_service->begineUpdate(id);
    EXPECT_TRUE(m_service->isUpdating(id));
    m_service->endUpdate(id);
    m_service->endUpdate(id);
    EXPECT_FALSE(m_service->isUpdating(id));
    EXPECT_EQ(calls("kivo_whiteboard_canvas_begin_update"), 1);
    EXPECT_EQ(calls("kivo_whiteboard_canvas_end_update"), 1);

    // A text edit brackets itself and leaves the flag alone.
    m_service->updateText(id, 5, QStringLiteral("edited"));
    EXPECT_EQ(calls("kivo_whiteboard_canvas_begin_update"), 2);
    EXPECT_EQ(calls("kivo_whiteboard_canvas_edit_text"), 1);
    EXPECT_EQ(calls("kivo_whiteboard_canvas_end_update"), 2);
    EXPECT_FALSE(m_service->isUpdating(id));

    // An empty list is stopped in the service; the engine function isn't called at all.
    m_service->deleteGraphics(id, {});
    EXPECT_EQ(calls("kivo_whiteboard_canvas_delete_items"), 0);
    m_service->deleteGraphics(id, {3, 4});
    EXPECT_EQ(calls("kivo_whiteboard_canvas_delete_items"), 1);
    char args[128] = {};
    ASSERT_GE(kivo_strata_fake_call_args("kivo_whiteboard_canvas_delete_items", 0, args, sizeof args),
              0);
    // The ids form an array inside the argument array, hence the two closing brackets.
    EXPECT_TRUE(QByteArray(args).endsWith(",[3,4]]")) << args;
}

TEST_F(WhiteboardBridgeTest, OwnScrollsAnswerOrFailWithTheEnginesPosition) {
    start();
    const KivoWhiteboardId id = create();
    ASSERT_NE(id, 0u);
    const KivoSeq seq = m_service->scroll(id, 0.4f, 0.0f, 3);
    ASSERT_TRUE(m_recorder->waitFor("scrolled"));
    EXPECT_EQ(m_recorder->last("scrolled").args, (QVariantList{id, 0.4f, 0.0f, 3u, false}));
    EXPECT_NE(seq, 0u);

    // The failed answer has its own position, 0.1 and 0.2 on page 1, which must be passed on in
    // place of the one the earlier scroll asked for.
    kivo_strata_fake_fire_whiteboard_scroll_canvas(seq + 1, 3100002, id, 0.1f, 0.2f, 1);
    ASSERT_TRUE(m_recorder->waitFor("scrollError"));
    EXPECT_EQ(m_recorder->last("scrollError").args,
              (QVariantList{id, 3100002, seq + 1, 0.1f, 0.2f, 1u}));
    // A failure is reported as an error alone: the count stays at the one successful scroll.
    EXPECT_EQ(m_recorder->count("scrolled"), 1);
    // The failure also leaves one line in the engine's log.
    EXPECT_EQ(kivo_strata_fake_api_log_count(2, "DocService"), 1);
}

TEST_F(WhiteboardBridgeTest, ContentH5ExtraZorderAndLaserPassThrough) {
    start();
    const KivoWhiteboardId id = create();
    ASSERT_NE(id, 0u);
    // Setting content brings two signals: the answer to the request and the change notification
    // that carries the new text.
    const KivoSeq contentSeq = m_service->setContent(id, QStringLiteral("{\"a\":1}"));
    ASSERT_TRUE(m_recorder->waitFor("contentSet"));
    EXPECT_EQ(m_recorder->last("contentSet").args, (QVariantList{contentSeq, 0, id}));
    ASSERT_TRUE(m_recorder->waitFor("content"));
    EXPECT_EQ(m_recorder->last("content").args, (QVariantList{id, QStringLiteral("{\"a\":1}")}));

    // A board without an extra reads as empty text. After the notification the same call returns
    // the new value.
    EXPECT_EQ(m_service->h5Extra(id), QString());
    ASSERT_EQ(kivo_strata_fake_whiteboard_remote_h5_extra(kRoom, id, "{\"H5_target\":{}}"), 0);
    ASSERT_TRUE(m_recorder->waitFor("h5"));
    EXPECT_EQ(m_recorder->last("h5").args, (QVariantList{id, QStringLiteral("{\"H5_target\":{}}")}));
    EXPECT_EQ(m_service->h5Extra(id), QStringLiteral("{\"H5_target\":{}}"));

    const KivoWhiteboardGraphicId gid = remoteItem(id, KIVO_WHITEBOARD_GRAPHIC_PATH, {{1, 1}, {2, 2}});
    ASSERT_EQ(kivo_strata_fake_whiteboard_remote_zorder(kRoom, id, gid, 502), 0);
    ASSERT_TRUE(m_recorder->waitFor("zorder"));
    EXPECT_EQ(m_recorder->last("zorder").args, (QVariantList{id, gid, 502ull}));

    ASSERT_EQ(kivo_strata_fake_whiteboard_remote_laser(kRoom, id, 64, 32, 0, "u2", "other"), 0);
    ASSERT_TRUE(m_recorder->waitFor("laser"));
    const auto laser = m_recorder->last("laser").args.value(1).value<KivoWhiteboardGraphicInfo>();
    EXPECT_EQ(laser.type, 128u);
    EXPECT_EQ(laser.points, QVector<QPoint>{QPoint(64, 32)});
    EXPECT_TRUE(laser.text.isEmpty());
    // Laser points are passing marks, so their ids stay out of the board's list and a later clear
    // doesn't move them.
    EXPECT_FALSE(m_service->graphicIds(id).contains(laser.graphicId));

    // A refused append is only logged.
    kivo_strata_fake_fire_whiteboard_append_h5_extra(77, 3100003, id);
    ASSERT_TRUE(drainQueued());
    EXPECT_EQ(kivo_strata_fake_api_log_count(2, "error_code: 3100003"), 1);
    EXPECT_TRUE(m_recorder->allOnMainThread());
}

TEST_F(WhiteboardBridgeTest, PlainRequestsReachTheEngineWithTheirArguments) {
    start();
    const KivoWhiteboardId id = create();
    ASSERT_NE(id, 0u);
    // Each entry is a graphic id followed by its x and y, and reaches the engine as [11,1,2] and
    // [12,-3,4].
    KivoWhiteboardMoveInfo moves[] = {{11, 1, 2}, {12, -3, 4}};
    // A row holds a call, the engine function it must reach and the arguments expected after the
    // board id. The loop checks that the function was called exactly once more and compares the
    // whole argument text.
    struct Request {
        std::function<void()> call;
        const char* engineFunction;
        QByteArray argsAfterId;
    } const requests[] = {
        {[&] { m_service->setWhiteboardViewSize(id, QSize(1280, 720)); },
         "kivo_whiteboard_set_size", ",1280,720]"},
        {[&] { m_service->setWhiteboardViewViewportSize(id, QSize(640, 360)); },
         "kivo_whiteboard_set_viewport_size", ",640,360]"},
        {[&] { m_service->loadCurrentGraphics(id, 0.5f, 0.25f); },
         "kivo_whiteboard_load_current_graphics", ",0.5,0.25]"},
        {[&] { m_service->moveGraphic(id, 9, -5, 6); }, "kivo_whiteboard_canvas_move_item",
         ",9,-5,6]"},
        {[&] { m_service->moveGraphics(id, moves, 2); }, "kivo_whiteboard_canvas_move_items",
         ",[[11,1,2],[12,-3,4]]]"},
        {[&] { m_service->deleteGraphic(id, 9); }, "kivo_whiteboard_canvas_delete_item", ",9]"},
        {[&] {
             // Text needs an open drawing, so this row makes three calls while only the middle one
             // is checked. The accented letters must arrive as UTF-8, two bytes each.
             m_service->beginDraw(id, KIVO_WHITEBOARD_GRAPHIC_TEXT, QPointF(1, 1));
             m_service->drawText(id, QStringLiteral("\u00e9t\u00e9"));
             m_service->endDraw(id);
         },
         "kivo_whiteboard_canvas_draw_text", ",\"\xc3\xa9" "t" "\xc3\xa9\"]"},
        {[&] { m_service->undo(id); }, "kivo_whiteboard_canvas_undo", "]"},
        {[&] { m_service->redo(id); }, "kivo_whiteboard_canvas_redo", "]"},
        {[&] { m_service->clear(id); }, "kivo_whiteboard_canvas_clear", "]"},
    };
    for (const Request& request : requests) {
        SCOPED_TRACE(request.engineFunction);
        // Read per row because an earlier row may already have called the same function.
        const int before = kivo_strata_fake_call_count(request.engineFunction);
        request.call();
        EXPECT_EQ(kivo_strata_fake_call_count(request.engineFunction), before + 1);
        char args[256] = {};
        ASSERT_GE(kivo_strata_fake_call_args(request.engineFunction, 0, args, sizeof args), 0);
        EXPECT_EQ(QByteArray(args), "[" + QByteArray::number(id) + request.argsAfterId);
    }
}

TEST(WhiteboardGraphicBookkeeping, RemovingAnIdTakesItsFirstOccurrenceAndMakesNoEntry) {
    KivoWhiteboardService* service = KivoWhiteboardService::instance();
    KivoWhiteboardService* fromAnotherThread = nullptr;
    // Asking from another thread has to give the same object. It also has to belong to the main
    // thread, since that is where Qt runs calls queued to it.
    std::thread([&] { fromAnotherThread = KivoWhiteboardService::instance(); }).join();
    EXPECT_EQ(fromAnotherThread, service);
    EXPECT_EQ(KivoWhiteboardService::instance(), service);
    EXPECT_EQ(service->thread(), QCoreApplication::instance()->thread());
    const KivoWhiteboardId board = 0x5EED0001;
    // Removing from an unknown board must only look it up. Creating an entry on the way would make
    // hasGraphicIdEntry() report a board that holds nothing.
    service->removeGraphicId(board, 5);
    EXPECT_FALSE(service->hasGraphicIdEntry(board));

    service->saveGraphicId(board, 5);
    service->saveGraphicId(board, 7);
    // The second 5 is ignored, so the list stays 5, 7, and a single removal is enough to get rid
    // of it.
    service->saveGraphicId(board, 5);
    EXPECT_EQ(service->graphicIds(board), (QList<KivoWhiteboardGraphicId>{5, 7}));
    // An id that isn't in the list changes nothing.
    service->removeGraphicId(board, 9);
    EXPECT_EQ(service->graphicIds(board), (QList<KivoWhiteboardGraphicId>{5, 7}));
    service->removeGraphicId(board, 5);
    service->removeGraphicId(board, 7);
    EXPECT_TRUE(service->hasGraphicIdEntry(board));
    EXPECT_TRUE(service->graphicIds(board).isEmpty());
}

TEST(EngineTexts, NullReadsEmptyAndAnUnterminatedFieldEndsAtItsWidth) {
    // name fills its four bytes with no terminator and next lies directly behind it. A read that
    // looked only for a null would run on and give "abcdxyz".
    struct Record {
        char name[4];
        char next[4];
    } const record = {{'a', 'b', 'c', 'd'}, {'x', 'y', 'z', '\0'}};
    EXPECT_EQ(cText(record.name), QStringLiteral("abcd"));
    EXPECT_EQ(cText(record.next), QStringLiteral("xyz"));
    // Five bytes of UTF-8 in a field of eight: reading stops at the terminator, and the bytes
    // decode to three characters.
    const char shortField[8] = "\xc3\xa9t\xc3\xa9";
    EXPECT_EQ(cText(shortField), QStringLiteral("\u00e9t\u00e9"));
    // Null gives empty text whatever width is passed.
    EXPECT_TRUE(cText(nullptr, 16).isEmpty());
    // The width limits a longer string as well, so four characters are taken.
    EXPECT_EQ(cText("long text", 4), QStringLiteral("long"));
}

TEST(WhiteboardGraphicSettings, OneObjectForEveryThreadReadingAndWritingTheEngine) {
    kivo_strata_fake_reset();
    KivoWhiteboardGraphicSetting* seen[4] = {};
    std::vector<std::thread> threads;
    for (auto& slot : seen) {
        // Each thread writes its own slot and the slots are read after the joins, so they need no
        // lock.
        threads.emplace_back([&slot] { slot = KivoWhiteboardGraphicSetting::instance(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    KivoWhiteboardGraphicSetting* setting = KivoWhiteboardGraphicSetting::instance();
    for (auto* one : seen) {
        EXPECT_EQ(one, setting);
    }

    EXPECT_EQ(setting->getGraphicColor(KIVO_WHITEBOARD_GRAPHIC_PATH), QColor(0xF5, 0x43, 0x26));
    EXPECT_EQ(setting->getGraphicSize(KIVO_WHITEBOARD_GRAPHIC_TEXT), 24u);
    // Settings are kept per graphic type: the line's size changes to 9 while the path's stays 4,
    // as checked below.
    setting->setGraphicSize(KIVO_WHITEBOARD_GRAPHIC_LINE, 9);
    // The value is packed with alpha in the top byte, so 0xFF112233 is opaque red 0x11, green
    // 0x22, blue 0x33.
    setting->setGraphicColor(KIVO_WHITEBOARD_GRAPHIC_LINE, 0xFF112233);
    EXPECT_EQ(setting->getGraphicSize(KIVO_WHITEBOARD_GRAPHIC_LINE), 9u);
    EXPECT_EQ(setting->getGraphicColor(KIVO_WHITEBOARD_GRAPHIC_LINE), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(setting->getGraphicSize(KIVO_WHITEBOARD_GRAPHIC_PATH), 4u);

    // The font setters take no type. They write the engine's text settings, so the bold flag for
    // paths stays off.
    setting->setFontBold(true);
    setting->setFontItalic(true);
    EXPECT_TRUE(setting->getFontBold());
    EXPECT_TRUE(setting->getFontItalic());
    EXPECT_TRUE(kivo_whiteboard_settings_get_graphic_bold(KIVO_WHITEBOARD_GRAPHIC_TEXT));
    EXPECT_FALSE(kivo_whiteboard_settings_get_graphic_bold(KIVO_WHITEBOARD_GRAPHIC_PATH));
    // The settings live in the engine, so the reset keeps these values from reaching a later test.
    kivo_strata_fake_reset();
}

}  // namespace
