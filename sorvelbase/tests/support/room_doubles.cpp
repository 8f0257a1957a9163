/*
 * Bodies of the service and module doubles. The services write calls to a journal and the modules
 * append events to a list; both are borrowed pointers, so journal and lists have to outlive the
 * doubles. The modules also publish contexts in the context engine: the services one for the
 * module's lifetime, the in-room one from a successful enter event until a leave or kick-out. Some
 * service answers come before the call returns, others from the event loop.
 */
#include "support/room_doubles.h"

#include <QTimer>

namespace sorvel_test {

FakeRoomEntranceService::FakeRoomEntranceService(CallJournal* journal, QObject* parent)
    : QObject(parent), m_journal(journal) {}

void FakeRoomEntranceService::setInitConfig(long id) {
    appId = id;
    m_journal->add(QStringLiteral("setInitConfig"));
}

void FakeRoomEntranceService::setCurrentUserIsLoggedIn(bool loggedIn) {
    m_journal->add(QStringLiteral("setCurrentUserIsLoggedIn(%1)").arg(loggedIn ? "true" : "false"));
}

void FakeRoomEntranceService::attend(const EnterRoomParam& param) {
    lastAttend = param;
    m_journal->add(QStringLiteral("attend"));
}

// As the real service: willLeave() at once, then the request, then the flags.
void FakeRoomEntranceService::leave() {
    // Directly connected slots run inside this emit, so they still see the old flags, and the
    // journal gets its entry after them.
    emit willLeave();
    m_journal->add(QStringLiteral("leave"));
    inRoom = false;
    attended = false;
}

void FakeRoomEntranceService::end() {
    m_journal->add(QStringLiteral("end"));
}

FakeBaseService::FakeBaseService(CallJournal* journal, QObject* parent)
    : QObject(parent), m_journal(journal) {}

void FakeBaseService::setAppInitConfig(const ITBaseService::AppInitConfig& config) {
    m_config = config;
    appId = config.appId;
    m_journal->add(QStringLiteral("setAppInitConfig"));
}

void FakeBaseService::setDefaultUserInfo(const QString& name,
                                         const QPointer<QObject>& caller,
                                         const std::function<void()>& success,
                                         const std::function<void(int)>& failure) {
    m_journal->add(QStringLiteral("setDefaultUserInfo(%1)").arg(name));
    if (caller.isNull()) {
        return;
    }
    // Answers before returning: code 0 runs success(), while 7 would run failure(7).
    if (answerCode == 0) {
        if (success)
            success();
    } else if (failure) {
        failure(answerCode);
    }
}

void FakeBaseService::testBuildControl(ITBaseService::ControlBit bit,
                                       const QPointer<QObject>& caller,
                                       const std::function<void(bool)>& success,
                                       const std::function<void(int)>&) {
    testedBits << bit;
    m_journal->add(QStringLiteral("testBuildControl(%1)").arg(bit));
    // Answers true for whatever bit is asked. The caller is the timer's context, so its
    // destruction cancels the answer.
    if (!caller.isNull() && success)
        QTimer::singleShot(0, caller, [success] { success(true); });
}

void FakeBaseService::getLocalData(
    const QString& key,
    const QPointer<QObject>& caller,
    const std::function<void(const QString& key, const QString& value)>& onSuccess,
    const std::function<void(int)>& onFailure) {
    ++localDataRequests;
    const bool fails = failingKeys.contains(key);
    // Outcome and value are fixed at request time: a later setLocalData() does not change an
    // answer already queued. An unknown key gives an empty string.
    const QString value = localData.value(key);
    // The service is the timer's context, so no answer comes once it is gone; the caller is
    // checked on delivery because it may have died meanwhile.
    QTimer::singleShot(0, this, [=] {
        if (caller.isNull())
            return;
        if (fails) {
            if (onFailure)
                onFailure(-1);
        } else if (onSuccess) {
            onSuccess(key, value);
        }
    });
}

void FakeBaseService::setLocalData(const QString& key,
                                   const QString& value,
                                   const QPointer<QObject>& caller,
                                   const std::function<void()>& onSuccess,
                                   const std::function<void(int)>&) {
    // Stored before the answer is queued, so a getLocalData() right after this call already reads
    // the new value.
    localData.insert(key, value);
    QTimer::singleShot(0, this, [=] {
        if (!caller.isNull() && onSuccess)
            onSuccess();
    });
}

RecordingModule::RecordingModule(const QString& name,
                                 QVector<SeenEvent>* seen,
                                 QStringList* destroyed)
    : m_name(name), m_seen(seen), m_destroyed(destroyed) {}

RecordingModule::~RecordingModule() {
    // With a null list the destruction goes unrecorded; the list of seen events has no such check
    // and must be valid.
    if (m_destroyed)
        m_destroyed->append(m_name);
}

void RecordingModule::roomEvent(const TInRoomEvent& event) {
    SeenEvent seen;
    seen.module = m_name;
    seen.type = static_cast<int>(event.type());
    seen.code = event.errorCode();
    seen.event = event;
    m_seen->append(seen);
}

FakeServicesModule::FakeServicesModule(QVector<SeenEvent>* seen,
                                       QStringList* destroyed,
                                       CallJournal* journal,
                                       bool withEntrance)
    : RecordingModule(QStringLiteral("services"), seen, destroyed) {
    context = new TApplicationContext(this);
    TContextEngine::addContext(TContextEngine::kContextTypeServices, context);
    base = new FakeBaseService(journal, this);
    context->addInterface(QStringLiteral("Sorvel.ITBaseService"), base);
    if (withEntrance) {
        entrance = new FakeRoomEntranceService(journal, this);
        context->addInterface(QStringLiteral("Sorvel.ITRoomEntranceService"), entrance);
    }
    context->markModuleAddInterfacesFinished();
}

FakeServicesModule::~FakeServicesModule() {
    // Unregistered while the context still exists; as a child of this module it is deleted only
    // afterwards, by the QObject base.
    TContextEngine::removeContext(TContextEngine::kContextTypeServices);
}

FakeInRoomModule::FakeInRoomModule(QVector<SeenEvent>* seen, QStringList* destroyed)
    : RecordingModule(QStringLiteral("in-room"), seen, destroyed) {}

FakeInRoomModule::~FakeInRoomModule() {
    tearDown();
}

void FakeInRoomModule::roomEvent(const TInRoomEvent& event) {
    RecordingModule::roomEvent(event);
    const int type = static_cast<int>(event.type());
    // A failed entry, say with error code 5, builds nothing and leaves an existing context alone.
    if (type == TInRoomEvent::kEnterRoomResult && event.errorCode() == 0) {
        // A second successful entry replaces the earlier context and its managers.
        tearDown();
        context = new TApplicationContext(this);
        TContextEngine::addContext(TContextEngine::kContextTypeInMeeting, context);
        usersMgr = new FakeUsersMgr;
        // Managers are children of the context, so deleting it takes them along and clears their
        // QPointers.
        usersMgr->setParent(context);
        authority = new FakeAuthorityMgr;
        authority->setParent(context);
        // This is a copy: rights added to grantedRights later take effect only at the next
        // successful entry.
        authority->granted = grantedRights;
        context->addInterface(QStringLiteral("Sorvel.ITUsersMgr"), usersMgr);
        context->addInterface(QStringLiteral("Sorvel.ITAuthorityMgr"), authority);
        context->markModuleAddInterfacesFinished();
    } else if (type == TInRoomEvent::kLeaveRoom || type == TInRoomEvent::kKickedOut) {
        tearDown();
    }
}

void FakeInRoomModule::tearDown() {
    // Null before the first entry and after a teardown, so a leave followed by the destructor
    // tears down only once.
    if (!context.isNull()) {
        TContextEngine::removeContext(TContextEngine::kContextTypeInMeeting);
        delete context.data();
    }
}

}  // namespace sorvel_test
