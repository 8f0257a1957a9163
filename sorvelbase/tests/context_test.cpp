/*
 * Covers the context classes: a context maps interface IDs to registered objects, the process-wide
 * engine holds one context per type, and the helper functions reach objects and connections
 * through the engine. Two small QObject types defined here stand in for registered services, one
 * that lists the interface and one that does not. The warnings are part of the checks, since they
 * tell apart failures that otherwise all return null or false. The engine is shared by all tests
 * in the process, so the fixture empties it around each one.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QSignalSpy>
#include <QWidget>

#include "common/context/context_engine.h"
#include "common/context/context_helper.h"
#include "common/context/sorvel_connect.h"
#include "support/log_capture.h"
#include "testing/qt_wait.h"

using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

// A minimal interface to register and query. The protected, non-virtual destructor keeps anyone
// from deleting an object through an interface pointer.
class ITProbe {
  public:
    virtual int probeValue() const = 0;

  protected:
    ~ITProbe() = default;
};
// This string is the ID under which a query by type looks, so it has to match kProbeId below.
Q_DECLARE_INTERFACE(ITProbe, "Sorvel.ITProbe")

class TProbe : public QObject, public ITProbe {
    Q_OBJECT
    Q_INTERFACES(ITProbe)

  public:
    explicit TProbe(int value = 0) : m_value(value) {}
    int probeValue() const override { return m_value; }
    int received = 0;

  signals:
    void pinged(int value);

  public slots:
    // Adds up the values instead of keeping the last one, so a signal delivered twice shows: 3
    // sent twice would read 6.
    void onPinged(int value) { received += value; }

  private:
    int m_value;
};

// Lists no interface: registered under an ID, it cannot be cast.
class TPlainObject : public QObject {
    Q_OBJECT
};

namespace {

const QString kProbeId = QStringLiteral("Sorvel.ITProbe");

// Leaves the process-wide engine empty before and after each test.
class ContextTest : public ::testing::Test {
  protected:
    void SetUp() override { clearEngine(); }
    void TearDown() override { clearEngine(); }
    // Goes through the type values 0 to 3. Removing a type with no context only returns false, so
    // no check is needed first.
    static void clearEngine() {
        for (int type = 0; type < 4; ++type) {
            TContextEngine::removeContext(static_cast<TContextEngine::ContextType>(type));
        }
    }
};

TEST_F(ContextTest, AddInterfaceRefusesNullWidgetAndLiveDuplicate) {
    LogCapture capture;
    TApplicationContext context;
    QWidget widget;
    EXPECT_FALSE(context.addInterface(kProbeId, nullptr));
    EXPECT_FALSE(context.addInterface(kProbeId, &widget));
    EXPECT_EQ(capture.countAnywhere("add "), 0);

    // Held by a unique_ptr so that the test can destroy it while it is still registered.
    auto first = std::make_unique<TProbe>(1);
    EXPECT_TRUE(context.addInterface(kProbeId, first.get()));
    EXPECT_EQ(capture.count(LogChannel::kNotice, "add Sorvel.ITProbe, obj:"), 1);
    TProbe second(2);
    // The ID is taken as long as its object lives, and the refused call leaves the first one in
    // place, as the value 1 shows.
    EXPECT_FALSE(context.addInterface(kProbeId, &second));
    EXPECT_EQ(context.queryInterface<ITProbe*>()->probeValue(), 1);

    first.reset();  // a destroyed object's ID accepts a new one
    EXPECT_TRUE(context.addInterface(kProbeId, &second));
    EXPECT_EQ(context.queryInterface<ITProbe*>()->probeValue(), 2);
}

// Three ways to get null, each with its own warning: the ID was never seen, its entry has no
// living object, or the object is alive but cannot be cast to the interface.
TEST_F(ContextTest, QueryInterfaceWarnings) {
    LogCapture capture;
    TApplicationContext context;
    EXPECT_EQ(context.queryInterface<ITProbe*>(), nullptr);
    EXPECT_EQ(capture.count(LogChannel::kWarn, "not find interfaces Type...."), 1);

    auto probe = std::make_unique<TProbe>();
    ASSERT_TRUE(context.addInterface(kProbeId, probe.get()));
    // The interface is the second base of TProbe, so its address may differ from the object's; the
    // cast makes both sides the same pointer type.
    EXPECT_EQ(context.queryInterface<ITProbe*>(), static_cast<ITProbe*>(probe.get()));
    probe.reset();
    EXPECT_EQ(context.queryInterface<ITProbe*>(), nullptr);
    EXPECT_EQ(capture.count(LogChannel::kWarn, "not set interfaces[Sorvel.ITProbe] in context...."),
              1);

    // The destroyed probe has freed the ID, so the plain object can take it. Registration does not
    // check the interface; the query does.
    TPlainObject plain;
    ASSERT_TRUE(context.addInterface(kProbeId, &plain));
    EXPECT_EQ(context.queryInterface<ITProbe*>(), nullptr);
    EXPECT_EQ(capture.count(LogChannel::kWarn, "please use Q_DECLARE_INTERFACE macro"), 1);
}

TEST_F(ContextTest, LookupsOfUnknownIdsLeaveEmptyEntries) {
    LogCapture capture;
    TApplicationContext context;
    TProbe receiver;
    // Nothing is known under the ID yet, so there is nothing to remove. The failed connect that
    // follows looks the ID up as well.
    EXPECT_FALSE(context.removeInterface(kProbeId));
    EXPECT_FALSE(context.connect(kProbeId, SIGNAL(pinged(int)), &receiver, SLOT(onPinged(int))));
    EXPECT_EQ(capture.count(LogChannel::kWarn, "Sorvel.ITProbe not install object ..."), 1);

    EXPECT_EQ(context.queryInterface<ITProbe*>(), nullptr);
    // The warning is now the one for an entry without an object, not the one for an unknown ID.
    // That empty entry is also why the removal below succeeds.
    EXPECT_EQ(capture.count(LogChannel::kWarn, "not set interfaces[Sorvel.ITProbe]"), 1);
    EXPECT_EQ(capture.count(LogChannel::kWarn, "not find interfaces Type"), 0);
    EXPECT_TRUE(context.removeInterface(kProbeId));
    EXPECT_EQ(capture.count(LogChannel::kNotice, "remove Sorvel.ITProbe"), 1);

    // Asking for the object of an unknown ID has the same effect: it returns null, and the ID can
    // be removed afterwards.
    EXPECT_TRUE(context.interfaceObject(QStringLiteral("Sorvel.Other")).isNull());
    EXPECT_TRUE(context.removeInterface(QStringLiteral("Sorvel.Other")));
}

TEST_F(ContextTest, ConnectsByIdInBothDirections) {
    TApplicationContext context;
    TProbe registered;
    TProbe outside;
    ASSERT_TRUE(context.addInterface(kProbeId, &registered));

    // The leading 2 and 1 are the codes that Qt's SIGNAL and SLOT macros put before a signature,
    // so plain strings work as well.
    EXPECT_TRUE(
        context.connect(kProbeId, "2pinged(int)", &outside, "1onPinged(int)", Qt::AutoConnection));
    EXPECT_TRUE(context.connect(&outside, SIGNAL(pinged(int)), kProbeId, SLOT(onPinged(int)),
                                Qt::AutoConnection));
    // The two objects are connected crosswise. That makes no loop, because the slot only adds and
    // emits nothing.
    emit registered.pinged(3);
    emit outside.pinged(5);
    EXPECT_EQ(outside.received, 3);
    EXPECT_EQ(registered.received, 5);

    EXPECT_TRUE(context.disconnect(kProbeId, SIGNAL(pinged(int)), &outside, SLOT(onPinged(int))));
    // The connection is already gone, so a second disconnect reports false.
    EXPECT_FALSE(context.disconnect(kProbeId, SIGNAL(pinged(int)), &outside, SLOT(onPinged(int))));
    emit registered.pinged(3);
    EXPECT_EQ(outside.received, 3);

    ASSERT_TRUE(context.connect(kProbeId, SIGNAL(pinged(int)), &outside, SLOT(onPinged(int))));
    // Without signatures, everything from the registered object to this receiver is cut. A null
    // receiver is refused instead of being taken as a wildcard.
    EXPECT_TRUE(context.disconnect(kProbeId, &outside));
    EXPECT_FALSE(context.disconnect(kProbeId, nullptr));
    emit registered.pinged(3);
    EXPECT_EQ(outside.received, 3);
}

TEST_F(ContextTest, SecondUniqueConnectFailsWithWarning) {
    LogCapture capture;
    TApplicationContext context;
    TProbe registered;
    TProbe outside;
    ASSERT_TRUE(context.addInterface(kProbeId, &registered));
    EXPECT_TRUE(context.connect(kProbeId, SIGNAL(pinged(int)), &outside, SLOT(onPinged(int)),
                                Qt::UniqueConnection));
    EXPECT_FALSE(context.connect(kProbeId, SIGNAL(pinged(int)), &outside, SLOT(onPinged(int)),
                                 Qt::UniqueConnection));
    EXPECT_EQ(capture.count(LogChannel::kWarn,
                            "unique connect failure,Is the signal connection wrong or has been "
                            "connected?"),
              1);
    // The refused second connect left the first one working, and only one delivery arrives.
    emit registered.pinged(1);
    EXPECT_EQ(outside.received, 1);
}

// A Qt message handler is a plain function that takes no user data, so the collected texts have to
// live in a global.
QStringList g_qtWarnings;
void collectQtWarnings(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg)
        g_qtWarnings << message;
}

TEST_F(ContextTest, WrongSignatureIsRefusedWithQtsWarning) {
    LogCapture capture;
    TApplicationContext context;
    TProbe registered;
    TProbe outside;
    ASSERT_TRUE(context.addInterface(kProbeId, &registered));
    g_qtWarnings.clear();
    // The handler is process-wide, so the previous one is put back before the checks.
    QtMessageHandler previous = qInstallMessageHandler(collectQtWarnings);
    EXPECT_FALSE(context.connect(kProbeId, "2pinged(QString)", &outside, "1onPinged(int)"));
    EXPECT_FALSE(context.connect(kProbeId, "2pinged(int)", &outside, "1noSuchSlot(int)",
                                 Qt::UniqueConnection));
    qInstallMessageHandler(previous);
    // Qt warns once for each refused connect. The context adds its own warning only for the
    // second, which asked for a unique connection.
    EXPECT_EQ(g_qtWarnings.size(), 2);
    EXPECT_EQ(capture.count(LogChannel::kWarn, "unique connect failure"), 1);
}

// Signals are counted as well as results, since a refused add or remove must not announce
// anything.
TEST_F(ContextTest, EngineAddsAndRemovesOnlyLiveContexts) {
    QSignalSpy added(TContextEngine::instance(), &TContextEngine::contextAdded);
    QSignalSpy removed(TContextEngine::instance(), &TContextEngine::contextRemoved);
    auto context = std::make_unique<TApplicationContext>();
    TApplicationContext other;

    EXPECT_FALSE(TContextEngine::addContext(TContextEngine::kContextTypeGlobal, nullptr));
    EXPECT_TRUE(TContextEngine::addContext(TContextEngine::kContextTypeGlobal, context.get()));
    EXPECT_FALSE(TContextEngine::addContext(TContextEngine::kContextTypeGlobal, &other));
    // Of the three attempts above only one succeeded: the null context and the one for an occupied
    // type sent no signal.
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0][0].value<TContextEngine::ContextType>(), TContextEngine::kContextTypeGlobal);
    EXPECT_EQ(TContextEngine::context(TContextEngine::kContextTypeGlobal), context.get());

    context.reset();
    EXPECT_EQ(TContextEngine::context(TContextEngine::kContextTypeGlobal), nullptr);
    // The context is already destroyed, so there is nothing to remove and no removal signal. The
    // type is free again for the next add.
    EXPECT_FALSE(TContextEngine::removeContext(TContextEngine::kContextTypeGlobal));
    EXPECT_EQ(removed.size(), 0);

    EXPECT_TRUE(TContextEngine::addContext(TContextEngine::kContextTypeGlobal, &other));
    EXPECT_TRUE(TContextEngine::removeContext(TContextEngine::kContextTypeGlobal));
    EXPECT_EQ(removed.size(), 1);
    EXPECT_FALSE(TContextEngine::removeContext(TContextEngine::kContextTypeGlobal));
}

// A context scheduled for deletion and replaced at once: its late clean-up
// (from destroyed, where guarded pointers already read null) keeps the
// successor.
TEST_F(ContextTest, RemovingByObjectKeepsAnotherContextOfTheType) {
    const auto type = TContextEngine::kContextTypeInMeeting;
    // A plain pointer, because the object must outlive its own removal and is deleted by hand once
    // the successor is in place.
    auto* old = new TApplicationContext();
    TApplicationContext successor;
    ASSERT_TRUE(TContextEngine::addContext(type, old));
    // Removal by object needs the very context that is installed; another one or null leaves the
    // engine as it was.
    EXPECT_FALSE(TContextEngine::removeContext(type, &successor));
    EXPECT_FALSE(TContextEngine::removeContext(type, nullptr));
    EXPECT_EQ(TContextEngine::context(type), old);
    EXPECT_TRUE(TContextEngine::removeContext(type, old));
    ASSERT_TRUE(TContextEngine::addContext(type, &successor));

    // Starts as true, so the false checked below can only come from the handler having run.
    bool removedInDestroyed = true;
    // By the time destroyed is emitted only the QObject part is left, so the pointer serves just
    // for comparing addresses. It no longer matches the installed context, and the successor
    // stays.
    QObject::connect(old, &QObject::destroyed, [&](QObject* gone) {
        removedInDestroyed = TContextEngine::removeContext(type, gone);
    });
    delete old;
    EXPECT_FALSE(removedInDestroyed);
    EXPECT_EQ(TContextEngine::context(type), &successor);
}

// A queued signal copies its argument through Qt's meta-type system, so the enum has to be known
// there. The value -1 is no context type and means that nothing has arrived yet.
TEST_F(ContextTest, ContextTypeTravelsInQueuedSignals) {
    TProbe receiverContext;
    int seen = -1;
    QObject::connect(
        TContextEngine::instance(), &TContextEngine::contextAdded, &receiverContext,
        [&seen](TContextEngine::ContextType type) { seen = type; }, Qt::QueuedConnection);
    TApplicationContext context;
    ASSERT_TRUE(TContextEngine::addContext(TContextEngine::kContextTypeServices, &context));
    EXPECT_TRUE(kivo_testing::waitUntil([&] { return seen != -1; }));
    EXPECT_EQ(seen, TContextEngine::kContextTypeServices);
}

// With an empty engine the helpers must still be callable: the lookups give null and the connects
// and disconnects give false, for each context type.
TEST_F(ContextTest, HelpersAnswerNullOrFalseWithoutContext) {
    TProbe probe;
    EXPECT_EQ(context_helper::inMeetingInstance<ITProbe>(), nullptr);
    EXPECT_EQ(context_helper::exportImplInstance<ITProbe>(), nullptr);
    EXPECT_EQ(context_helper::servicesInstance<ITProbe>(), nullptr);
    EXPECT_EQ(context_helper::globalInstance<ITProbe>(), nullptr);
    for (int type = 0; type < 4; ++type) {
        const auto contextType = static_cast<TContextEngine::ContextType>(type);
        EXPECT_FALSE(context_helper::tconnect(contextType, kProbeId, SIGNAL(pinged(int)), &probe,
                                              SLOT(onPinged(int))));
        EXPECT_FALSE(context_helper::tconnect(contextType, &probe, SIGNAL(pinged(int)), kProbeId,
                                              SLOT(onPinged(int))));
        EXPECT_FALSE(context_helper::tdisconnect(contextType, kProbeId, SIGNAL(pinged(int)), &probe,
                                                 SLOT(onPinged(int))));
        EXPECT_FALSE(context_helper::tdisconnect(contextType, kProbeId, &probe));
    }
    EXPECT_FALSE(sorvel_base::connect(kProbeId, SIGNAL(pinged(int)), &probe, SLOT(onPinged(int)),
                                      Qt::AutoConnection));
}

// The same ID is registered in two contexts with different objects, so the values 7 and 9 show
// which context a helper asked.
TEST_F(ContextTest, HelpersReachTheInstalledContexts) {
    TApplicationContext exportContext;
    TApplicationContext meetingContext;
    TProbe exported(7);
    TProbe inMeeting(9);
    TProbe outside;
    ASSERT_TRUE(exportContext.addInterface(kProbeId, &exported));
    ASSERT_TRUE(meetingContext.addInterface(kProbeId, &inMeeting));
    ASSERT_TRUE(TContextEngine::addContext(TContextEngine::kContextTypeExportImpl, &exportContext));
    ASSERT_TRUE(TContextEngine::addContext(TContextEngine::kContextTypeInMeeting, &meetingContext));

    EXPECT_EQ(context_helper::exportImplInstance<ITProbe>()->probeValue(), 7);
    EXPECT_EQ(context_helper::inMeetingInstance<ITProbe>()->probeValue(), 9);
    EXPECT_EQ(context_helper::globalInstance<ITProbe>(), nullptr);

    // A null receiver or sender is refused, although the context and the registered object are
    // both there.
    EXPECT_FALSE(context_helper::tconnect(TContextEngine::kContextTypeInMeeting, kProbeId,
                                          SIGNAL(pinged(int)), nullptr, SLOT(onPinged(int))));
    EXPECT_FALSE(context_helper::tconnect(TContextEngine::kContextTypeInMeeting, nullptr,
                                          SIGNAL(pinged(int)), kProbeId, SLOT(onPinged(int))));
    EXPECT_TRUE(context_helper::tconnect(TContextEngine::kContextTypeInMeeting, &outside,
                                         SIGNAL(pinged(int)), kProbeId, SLOT(onPinged(int))));
    // Takes no context type. The 4 emitted by the exported object arrives below, so this function
    // looks in the export context.
    EXPECT_TRUE(sorvel_base::connect(kProbeId, SIGNAL(pinged(int)), &outside, SLOT(onPinged(int)),
                                     Qt::AutoConnection));
    emit outside.pinged(2);
    emit exported.pinged(4);
    EXPECT_EQ(inMeeting.received, 2);
    EXPECT_EQ(outside.received, 4);
    // Returns true because the connection made through sorvel_base::connect is still there to be
    // cut.
    EXPECT_TRUE(
        context_helper::tdisconnect(TContextEngine::kContextTypeExportImpl, kProbeId, &outside));
}

}  // namespace

#include "context_test.moc"
