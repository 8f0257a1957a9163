/*
 * Creates the in-room managers when a room is entered, passes room events on to them and tears
 * them down when the room is left. roomEvent drives it all: an attend result stores the room type,
 * a successful enter calls initialize, which builds the managers listed for that type, and a
 * successful leave or kick-out calls unInitialize. m_initialized guards against building a second
 * set while the first is in use.
 */
#include "managers/in_room/t_in_room_module.h"

#include <QCoreApplication>

#include "common/context/context_engine.h"
#include "common/log/log_stream.h"
#include "entry/attend_response_reader.h"
#include "entry/in_room_event.h"
#include "managers/in_room/in_room_catalogue.h"
#include "managers/in_room/logic/authority/t_authority_mgr.h"
#include "managers/in_room/logic/record/t_record_mgr.h"
#include "managers/in_room/logic/room_device/t_room_device_mgr.h"
#include "managers/in_room/logic/room_layout/t_room_layout_mgr.h"
#include "managers/in_room/logic/room_lock/t_room_lock_mgr.h"
#include "managers/in_room/logic/room_status/t_room_status_mgr.h"
#include "managers/in_room/logic/self_av/t_self_av_mgr.h"
#include "managers/in_room/logic/share/auxiliaryCamera/t_auxiliary_camera_mgr.h"
#include "managers/in_room/logic/share/courseware/t_share_courseware_mgr.h"
#include "managers/in_room/logic/share/media/t_share_media_mgr.h"
#include "managers/in_room/logic/share/t_share_mgr.h"
#include "managers/in_room/logic/share_authority/t_share_authority_mgr.h"
#include "managers/in_room/logic/users/t_users_mgr.h"
#include "managers/in_room/logic/video_rendering/t_video_sources_mgr.h"
#include "managers/in_room/logic/video_rendering/t_visible_video_source_mgr.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

// The catalogue creates its classes by name.
void registerInRoomTypes() {
    qRegisterMetaType<TRoomStatusMgr*>();
    qRegisterMetaType<TAuthorityMgr*>();
    qRegisterMetaType<TShareAuthorityMgr*>();
    qRegisterMetaType<TShareMgr*>();
    qRegisterMetaType<TShareMediaMgr*>();
    qRegisterMetaType<TRoomDeviceMgr*>();
    qRegisterMetaType<TRoomLayoutMgr*>();
    qRegisterMetaType<KivoGateway::Room::LayoutMode>();
    qRegisterMetaType<TSelfAVMgr*>();
    qRegisterMetaType<TRoomLockMgr*>();
    qRegisterMetaType<TUsersMgr*>();
    qRegisterMetaType<TVideoSourcesMgr*>();
    qRegisterMetaType<TVisibleVideoSourceMgr*>();
    // Recording.
    qRegisterMetaType<TRecordMgr*>();
    // Sharing.
    qRegisterMetaType<TAuxiliaryCameraMgr*>();
    // Whiteboard and document shares.
    qRegisterMetaType<TShareCoursewareMgr*>();
}

}  // namespace

// Runs the registration when the QCoreApplication is constructed, or at once if it already exists
// when this code is loaded. A class missing from the list above could not be found by name when
// initialize asks the catalogue for it.
Q_COREAPP_STARTUP_FUNCTION(registerInRoomTypes)

TInRoomModule::TInRoomModule(QObject* parent) : QObject(parent) {
    m_catalogue.setHashConfig(in_room_catalogue::classes());
}

// Managers of a room still open are scheduled for deletion too: they have no
// parent and would otherwise outlive the library.
TInRoomModule::~TInRoomModule() {
    // unInitialize only schedules deletions. The context is a child of this module, so if the
    // event loop has not deleted it by then, the QObject base destructor does.
    if (m_initialized)
        unInitialize();
    m_catalogue.clear();
}

void TInRoomModule::roomEvent(const TInRoomEvent& event) {
    switch (static_cast<int>(event.type())) {
        case TInRoomEvent::kAttendResult:
            // A failed attend leaves the stored type as it was. The type is read only in
            // initialize, so a change while managers exist has no effect on them. This event is
            // not posted on.
            if (event.errorCode() == 0)
                m_roomType = attend_response::conferenceType(event);
            break;
        case TInRoomEvent::kEnterRoomResult:
            // A room lost and attended again is the same room: its managers
            // stay, with its window, and hear the enter again.
            if (event.errorCode() == 0 && !m_initialized)
                initialize();
            else if (event.errorCode() == 0)
                HALLA_INFO << "the room is entered again; its managers stay";
            // Posting comes after initialize so that managers just created also receive the enter
            // event that caused their creation. A failed enter is posted too, to whatever managers
            // exist.
            postModulesEvent(event);
            break;
        case TInRoomEvent::kLeaveRoom:
        case TInRoomEvent::kKickedOut:
            // The event must be posted before the teardown, while the managers are still listed.
            // After a failed leave they stay in place and keep receiving events.
            postModulesEvent(event);
            if (event.errorCode() == 0)
                unInitialize();
            break;
        default:
            postModulesEvent(event);
            break;
    }
}

void TInRoomModule::initialize() {
    HALLA_INFO << "ENTRY";
    if (m_initialized) {
        HALLA_CRITICAL << "module manager is already init!";
        return;
    }
    const QStringList ids = in_room_catalogue::creationOrder(m_roomType);
    m_context = new TApplicationContext(this);
    // The context is installed before the first manager is built, and each manager is registered
    // before the next is created. The order of ids therefore decides which managers are already
    // registered while a later one is being constructed.
    TContextEngine::addContext(TContextEngine::kContextTypeInMeeting, m_context);
    for (const QString& id : ids) {
        // The null parent leaves deletion to unInitialize, through m_managers.
        QObject* object = m_catalogue.getBean(id, nullptr);
        m_context->addInterface(id, object);
        addModules(object);
    }
    m_context->markModuleAddInterfacesFinished();
    m_initialized = true;
    HALLA_INFO << "EXIT";
}

void TInRoomModule::addModules(QObject* object) {
    if (object == nullptr) {
        HALLA_INFO << "module is not object";
        return;
    }
    // An object already listed is not added or logged again, so it does not get the same event
    // twice.
    if (m_managers.add(object))
        HALLA_INFO << "module object name:" << object->objectName();
}

void TInRoomModule::postModulesEvent(const TInRoomEvent& event) {
    m_managers.post(event);
}

void TInRoomModule::unInitialize() {
    HALLA_INFO << "ENTRY";
    m_initialized = false;
    m_managers.deleteAllLater();
    // The objects above live until the event loop deletes them; the next
    // room must get new ones.
    m_catalogue.forgetInstances();
    if (!m_context.isNull()) {
        TApplicationContext* context = m_context.data();
        TContextEngine::removeContext(TContextEngine::kContextTypeInMeeting, context);
        // The receiver is the context engine rather than this module, and the lambda captures
        // nothing, so the connection still works while the module itself is being destroyed.
        // QObject emits destroyed from its own destructor, when the TApplicationContext part is
        // already gone, hence the plain QObject pointer.
        QObject::connect(
            context, &QObject::destroyed, TContextEngine::instance(), [](QObject* gone) {
                HALLA_INFO << "context destroyed";
                TContextEngine::removeContext(TContextEngine::kContextTypeInMeeting, gone);
            });
        context->deleteLater();
    }
    // deleteLater leaves the old context alive for a while, and the QPointer would go on returning
    // it; clearing makes context() null at once.
    m_context.clear();
    HALLA_INFO << "EXIT";
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
