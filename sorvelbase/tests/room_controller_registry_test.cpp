// The older room controllers' base and their registry: hook order, reasons,
// late views, uninit passes and lookups.
#include <gtest/gtest.h>

#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>

#include "core_service/kivo_core_service.h"
#include "core_service/kivo_room_service.h"
#include "old_controllers/room_controller/kivo_room_controller.h"
#include "old_controllers/room_controller/kivo_room_controller_manager.h"
#include "old_controllers/room_controller/kivo_room_controller_p.h"
#include "support/app_services_fixture.h"
#include "testing/qt_wait.h"

namespace {

// Writes every hook it receives into a shared journal, tagged by its name.
class RecordingController : public KivoRoomController {
    Q_OBJECT
  public:
    // Leaves the journal null, so a controller made this way runs its hooks without recording
    // anything.
    explicit RecordingController(QObject* parent = nullptr)
        : KivoRoomController(QString(), parent) {}
    // The base class gets "rec_" plus the tag, and the tests read that string back: tag "p" gives
    // the window name and the skin "rec_p". No parent is passed either, yet the registry is
    // expected to become the parent.
    RecordingController(const QString& tag, QStringList* journal)
        : KivoRoomController(QStringLiteral("rec_") + tag, nullptr),
          m_tag(tag),
          m_journal(journal) {}

    QString m_tag;
    // Borrowed: the controller keeps the address only, so the list must outlive every hook that
    // may still run.
    QStringList* m_journal = nullptr;

  protected:
    // Entries have the form "tag:hook". Several controllers can therefore share one journal, and
    // its order shows how their hooks interleave. A null journal drops the entry.
    void note(const QString& what) {
        if (m_journal != nullptr)
            *m_journal << m_tag + ":" + what;
    }
    void viewWillUninit() override { note("willUninit"); }
    void onUninitView() override { note("uninit"); }
    void viewDidUninit() override { note("didUninit"); }
    // Reason and code go into the entry as numbers: reason 1 with code 0 on tag "c" reads
    // "c:willLoad(1,0)". The load and unload hooks below use the same form, which loadHooks()
    // rebuilds for the comparisons.
    void viewWillLoad(RoomService::LoadReason r, int c) override {
        note(QString("willLoad(%1,%2)").arg(r).arg(c));
    }
    void loadView(RoomService::LoadReason r, int c) override {
        note(QString("load(%1,%2)").arg(r).arg(c));
    }
    void viewDidLoad(RoomService::LoadReason r, int c) override {
        note(QString("didLoad(%1,%2)").arg(r).arg(c));
    }
    void viewWillUnload(RoomService::UnloadReason r, int c) override {
        note(QString("willUnload(%1,%2)").arg(r).arg(c));
    }
    void unloadView(RoomService::UnloadReason r, int c) override {
        note(QString("unload(%1,%2)").arg(r).arg(c));
    }
    void viewDidUnload(RoomService::UnloadReason r, int c) override {
        note(QString("didUnload(%1,%2)").arg(r).arg(c));
    }

  public:
    void handleNetworkBroken(int code) override { note(QString("broken(%1)").arg(code)); }
};

// A second controller type that no test creates by hand, so the first query for it has nothing to
// find.
class OtherController : public KivoRoomController {
    Q_OBJECT
  public:
    explicit OtherController(QObject* parent = nullptr) : KivoRoomController(QString(), parent) {}
};

class RoomControllerRegistryTest : public sorvel_test::AppServicesFixture {
  protected:
    // The factory is installed before the room service is initialised, and only then is the
    // current registry read. The fatal assertion keeps a test body from running with a null
    // registry.
    void SetUp() override {
        AppServicesFixture::SetUp();
        KivoRoomControllerManager::installFactory();
        KivoCoreService::instance()->initRoomService();
        registry = KivoRoomControllerManager::current();
        ASSERT_NE(registry, nullptr);
    }

    // Gives the three entries of one load pass in their required order. For ("c", 2, 0) they are
    // "c:willLoad(2,0)", "c:load(2,0)" and "c:didLoad(2,0)".
    static QStringList loadHooks(const QString& tag, int reason, int code) {
        const QString pair = QString("(%1,%2)").arg(reason).arg(code);
        return {tag + ":willLoad" + pair, tag + ":load" + pair, tag + ":didLoad" + pair};
    }

    // Borrowed from current() in SetUp; the fixture never deletes it.
    KivoRoomControllerManager* registry = nullptr;
    QStringList journal;
};

TEST_F(RoomControllerRegistryTest, AViewBuiltLateCatchesUpWithTheLogin) {
    entrance.attended = true;
    // Built with a null parent, yet expected to hang under the registry at once. That is why the
    // tests create controllers with new and do not delete them.
    auto* late = new RecordingController("late", &journal);
    EXPECT_EQ(late->parent(), registry);
    registry->onRoomLoginResult(0);
    EXPECT_TRUE(journal.isEmpty()) << "no view yet: nothing runs";
    ASSERT_NE(late->mainView(true), nullptr);
    // Creating the view runs two whole passes: first the missed login with reason 1, then reason
    // 3. All three hooks of the first pass come before any of the second.
    EXPECT_EQ(journal, loadHooks("late", 1, 0) + loadHooks("late", 3, 0));
    // Two load passes ran, but they count as one entry into the room.
    EXPECT_EQ(late->d_func()->enterCount(), 1u);
    EXPECT_TRUE(late->isLoaded(RoomService::kLoadReasonRoomLogin));
    journal.clear();
    late->mainView(true);
    EXPECT_TRUE(journal.isEmpty()) << "an existing view runs no hooks";
}

TEST_F(RoomControllerRegistryTest, SecondLoginAfterAnUnloadIsARepeatedLogin) {
    auto* controller = new RecordingController("c", &journal);
    controller->mainView(true);
    // preLoad belongs to the registry, not to a controller: one login gives one signal.
    QSignalSpy pre(registry, &KivoRoomControllerManager::preLoad);
    emit entrance.enterRoomResult(0);  // through the room service's wiring
    EXPECT_EQ(journal, loadHooks("c", 1, 0));
    EXPECT_EQ(pre.count(), 1);
    journal.clear();
    emit entrance.willLeave();
    // The unload hooks mirror the load order (will, do, did) and carry reason 3 with code 0.
    EXPECT_EQ(journal, QStringList({"c:willUnload(3,0)", "c:unload(3,0)", "c:didUnload(3,0)"}));
    EXPECT_FALSE(controller->isLoaded(RoomService::kLoadReasonRoomLogin));
    journal.clear();
    // The same controller and view now load with reason 2 instead of 1. A controller can so tell a
    // repeated login from the first one, even though it was unloaded in between.
    registry->onRoomLoginSucceed();
    EXPECT_EQ(journal, loadHooks("c", 2, 0));
    EXPECT_TRUE(controller->isLoaded(RoomService::kLoadReasonRoomLogin));
}

TEST_F(RoomControllerRegistryTest, FailedLoginRunsTheHooksWithTheCodeAndLoadsNothing) {
    auto* controller = new RecordingController("c", &journal);
    controller->mainView(true);
    QSignalSpy pre(registry, &KivoRoomControllerManager::preLoad);
    QSignalSpy post(registry, &KivoRoomControllerManager::postLoad);
    registry->onRoomLoginResult(5);
    // A failure does not skip the hooks: all three run with code 5. A controller's load hooks must
    // therefore look at the code before they take the room as entered.
    EXPECT_EQ(journal, loadHooks("c", 1, 5));
    EXPECT_FALSE(controller->isLoaded(RoomService::kLoadReasonRoomLogin));
    // Fatal, because the next line reads the first recorded signal and needs it to exist.
    ASSERT_EQ(pre.count(), 1);
    // The signal's arguments are the reason and then the code, the same pair the hooks receive.
    EXPECT_EQ(pre.at(0), QVariantList({1, 5}));
    EXPECT_EQ(post.at(0), QVariantList({1, 5}));
    EXPECT_EQ(controller->d_func()->enterCount(), 0u);
    journal.clear();
    // The failed login left nothing loaded, so a disconnect has nothing to undo, although the
    // controller has a view and its load hooks did run.
    registry->onRoomDisconnect(7);
    EXPECT_TRUE(journal.isEmpty()) << "never loaded: no unload hooks";
}

TEST_F(RoomControllerRegistryTest, TemporaryBreakOnlyTellsControllersWithAView) {
    auto* withView = new RecordingController("v", &journal);
    withView->mainView(true);
    // No variable is needed: constructing the controller is enough to register it. It never gets a
    // view, so neither the login nor the break may leave an "n:" entry.
    new RecordingController("n", &journal);
    registry->onRoomLoginSucceed();
    journal.clear();
    // With true as the second argument the break counts as temporary: the controller hears the
    // code through handleNetworkBroken() and no unload hook runs, so the room stays loaded.
    registry->onRoomDisconnect(9, true);
    EXPECT_EQ(journal, QStringList({"v:broken(9)"}));
}

TEST_F(RoomControllerRegistryTest, DestructionRunsEachUninitStepOnAllBeforeTheNext) {
    auto* a = new RecordingController("a", &journal);
    auto* b = new RecordingController("b", &journal);
    // A QPointer turns null when the widget is destroyed, which lets the test watch a window it
    // does not own.
    QPointer<QWidget> viewA = a->mainView(true);
    b->mainView(true);
    journal.clear();
    KivoCoreService::instance()->uninitRoomService();
    // The entries are grouped by step, not by controller: "b:willUninit" comes before "a:uninit".
    // While one controller uninits, all the others have already had their warning. Within a step
    // the order is that of registration.
    EXPECT_EQ(journal, QStringList({"a:willUninit", "b:willUninit", "a:uninit", "b:uninit",
                                    "a:didUninit", "b:didUninit"}));
    // The window may go only when the event loop runs, so the test waits instead of checking at
    // once.
    EXPECT_TRUE(kivo_testing::waitUntil([&viewA] { return viewA.isNull(); }));
}

TEST_F(RoomControllerRegistryTest, LookupAndRegistration) {
    // With false the query only looks and returns null when there is no such controller; with true
    // it creates the missing one. Later queries must return that same object.
    EXPECT_EQ(registry->query<OtherController>(false), nullptr);
    OtherController* made = registry->query<OtherController>(true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(registry->query<OtherController>(false), made);
    EXPECT_EQ(registry->controllers().count(made), 1);
    // Creation has already registered the controller. Adding it again is refused, as is null, so
    // the list holds no duplicates and no empty entries.
    EXPECT_FALSE(registry->addController(made));
    EXPECT_FALSE(registry->addController(nullptr));
}

TEST_F(RoomControllerRegistryTest, ControllerDeletedElsewhereIsDroppedAndItsWindowReleased) {
    auto* gone = new RecordingController("gone", &journal);
    QPointer<QWidget> view = gone->mainView(true);
    ASSERT_FALSE(view.isNull());
    journal.clear();
    // Deleting a controller directly takes it off the registry's list at once and runs no uninit
    // hooks, while its window is released a little later, hence the wait below.
    delete gone;
    EXPECT_TRUE(registry->controllers().isEmpty());
    EXPECT_TRUE(journal.isEmpty());
    EXPECT_TRUE(kivo_testing::waitUntil([&view] { return view.isNull(); }));
    registry->onRoomLoginSucceed();  // no dangling entry is reached
}

TEST_F(RoomControllerRegistryTest, ProfileShapesTheWindowOnlyBeforeItExists) {
    // Lives on the stack, so it is destroyed when the test body ends, before the fixture's
    // TearDown, and has left the registry by then.
    RecordingController controller("p", &journal);
    // The profile is set before the first mainView(true), the call that builds the window from it.
    // The size QSize(0, 5) is expected back as aspect ratio flag 5.
    controller.setMainViewProfile({{KivoRoomController::kProfileMainViewAspectRatio, QSize(0, 5)},
                                   {KivoRoomController::kProfileMainViewCustomLayout, true}},
                                  false);
    auto* window = qobject_cast<KivoWindow*>(controller.mainView(true));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->aspectRatioFlag(), 5);
    EXPECT_EQ(window->objectName(), "rec_p");
    EXPECT_TRUE(window->isHidden());
    // The window exists now, so the new skin is ignored and the one from the constructor stays.
    controller.setMainViewProfile({{KivoRoomController::kProfileMainViewSkin, "other"}}, true);
    EXPECT_EQ(controller.skin(), "rec_p");

    RecordingController escaping("x", nullptr);
    escaping.setMainViewProfile({{KivoRoomController::kProfileMainViewSkin, "../config/settings"}},
                                true);
    EXPECT_TRUE(escaping.configParams().isEmpty()) << "a path in the skin reads nothing";
    RecordingController reading("y", nullptr);
    reading.setMainViewProfile({{KivoRoomController::kProfileMainViewSkin, "config/features"}},
                               true);
    EXPECT_TRUE(reading.configParams().isEmpty()) << "a skin with a folder reads nothing either";
}

TEST_F(RoomControllerRegistryTest, ShownViewIsCentredOnItsScreenAndKeepsAnObjectParent) {
    RecordingController controller("s", nullptr);
    QWidget* view = controller.mainView(true);
    view->resize(200, 100);
    controller.showMainView();
    ASSERT_TRUE(kivo_testing::waitUntil([view] { return view->isVisible(); }));
    // Moves the window off centre while it is shown. The next show must centre it again, not keep
    // the place it had.
    view->move(0, 0);
    controller.hideMainView();
    controller.showMainView();
    const QRect available = view->screen()->availableGeometry();
    // Both rectangles are 200 by 100, so their centres round the same way. Had the window stayed
    // at (0, 0), its centre would be (99, 49).
    EXPECT_EQ(
        view->geometry().center(),
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, QSize(200, 100), available).center());
    controller.closeMainView();
    EXPECT_FALSE(view->isVisible());

    // An owner that is no widget cannot be the window's Qt parent; it owns
    // the window all the same: the window goes with it.
    auto* owner = new QObject;
    RecordingController child("c", nullptr);
    child.setMainViewParent(owner);
    QPointer<QWidget> childView = child.mainView(true);
    EXPECT_EQ(childView->parent(), nullptr);
    // The call comes too late to change the owner, and the old one stays in force even for a
    // window built afterwards: the rebuilt view below still goes with it.
    child.setMainViewParent(nullptr);  // the view exists: kept
    delete childView.data();
    EXPECT_EQ(child.mainView(false), nullptr) << "a view destroyed elsewhere is forgotten";
    QPointer<QWidget> rebuilt = child.mainView(true);
    ASSERT_TRUE(rebuilt);
    delete owner;
    // Checked without waiting: the window is destroyed together with its owner, not later from the
    // event loop.
    EXPECT_TRUE(rebuilt.isNull());
    EXPECT_EQ(child.mainView(false), nullptr);

    // Declared before the controller, so it is destroyed after it at the end of the test.
    QWidget widgetOwner;
    RecordingController inWidget("w", nullptr);
    inWidget.setMainViewParent(&widgetOwner);
    EXPECT_EQ(inWidget.mainView(true)->parent(), &widgetOwner);
    // A widget owner becomes the real Qt parent, yet the view must stay a window of its own and
    // not be embedded in the owner.
    EXPECT_TRUE(inWidget.mainView(false)->isWindow());
}

}  // namespace

#include "room_controller_registry_test.moc"
