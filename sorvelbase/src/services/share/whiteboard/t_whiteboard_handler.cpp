/*
 * Turns the whiteboard library's signal-based engine and manager into requests with callbacks. An
 * init connects the signals and starts the engine; its successful answer opens creation and
 * releases a list query that was held back, and the list's answer then marks the handler ready and
 * emits initFinished. Creation and destruction go to the manager, whose returned sequence number
 * files the caller's callbacks until the matching finished signal runs one of them. The two stages
 * have separate flags, which uninit clears before it shuts the engine down.
 */
#include "services/share/whiteboard/t_whiteboard_handler.h"

#include <QApplication>
#include <QDir>

#include "common/log/log_stream.h"
#include "common/utils/platform_utils.h"
#include "engine/kivo_whiteboard_view_engine.h"
#include "manager/kivo_whiteboard_manager.h"
#include "model/whiteboard/kivo_whiteboard_mode.h"
#include "service/docs/kivo_docs_types.h"
#include "service/docs/kivo_whiteboard_docs_type.h"
#include "services/share/whiteboard/t_whiteboard_handler_p.h"

namespace sorvel {
namespace services {

using namespace KIVOWHITEBOARDVIEW;

namespace {

constexpr quint32 kWhiteboardAspectWidth = 6400;
constexpr quint32 kWhiteboardAspectHeight = 720;
constexpr qint32 kWhiteboardPageCount = 5;

// Asked of the engine at each use, so no manager pointer is kept from one init to the next.
KivoWhiteboardManager* manager() {
    return KivoWhiteboardViewEngine::instance()->whiteboardMananger();
}

// So that the library's values can cross queued connections by name.
void registerWhiteboardTypes() {
    // The string has to match the type's spelling in the signal, namespace included, or Qt cannot
    // queue the argument. Registering again at a later init changes nothing.
    qRegisterMetaType<WhiteboardMode>("KIVOWHITEBOARDVIEW::WhiteboardMode");
    qRegisterMetaType<DocsRenderType>("KIVOWHITEBOARDVIEW::DocsRenderType");
    qRegisterMetaType<KivoWhiteboardDocsType>("KIVOWHITEBOARDVIEW::KivoWhiteboardDocsType");
    qRegisterMetaType<KivoWhiteboardError>("KIVOWHITEBOARDVIEW::KivoWhiteboardError");
}

}  // namespace

TWhiteboardHandler::TWhiteboardHandler(QObject* parent)
    : QObject(parent), d(std::make_unique<TWhiteboardHandlerPrivate>(this)) {}

// Defined here because the unique_ptr needs the complete private type, which the public header
// only declares. The private object's signal connections end with it.
TWhiteboardHandler::~TWhiteboardHandler() = default;

void TWhiteboardHandler::init(const QString& token) {
    HALLA_INFO << "ENTRY" << "token length:" << token.size();
    registerWhiteboardTypes();
    const QString appData = GetAppDataPath();
    KivoWhiteboardViewEngine::InitConfigWithToken config;
    config.token = token;
    config.dataFolder = appData + QDir::separator() + "data";
    config.cacheFolder = appData + QDir::separator() + "cache";
    config.testEnv = false;
    // Connected before the engine starts, so that an initFinished emitted from within
    // initWithToken still finds its slot.
    d->connectWhiteboard();
    // The cast gives null when the running application is not a QApplication.
    KivoWhiteboardViewEngine::instance()->initWithToken(
        config, qobject_cast<QApplication*>(QCoreApplication::instance()));
}

void TWhiteboardHandler::uninit() {
    HALLA_INFO << "ENTRY";
    // With these cleared, creation is refused and a list refresh waits for the next init. A
    // refresh still pending is dropped, so it has to be asked for again.
    d->handlerReady = false;
    d->engineReady = false;
    d->listRefreshPending = false;
    // Cut before unInit, so that signals emitted during the shutdown reach no slot.
    d->disconnectWhiteboard();
    KivoWhiteboardViewEngine::instance()->unInit();
}

// Creation does not wait for this: it needs only engineReady, which comes one step earlier.
bool TWhiteboardHandler::isInited() const {
    return d->handlerReady;
}

void TWhiteboardHandler::refreshWhiteboardList() {
    if (!d->engineReady) {
        HALLA_INFO << "sdk is not init now, waiting...";
        // A flag, not a count: three calls before the engine is up lead to one query.
        d->listRefreshPending = true;
        return;
    }
    d->queryWhiteboardList();
}

bool TWhiteboardHandler::createWhiteboard(const QPointer<QObject>& caller,
                                          const WhiteboardSuccessCallBack& success,
                                          const WhiteboardFailCallBack& fail) {
    HALLA_INFO << "ENTRY";
    KivoWhiteboardCreateConfig config(WhiteboardModeNormal);
    KivoWhiteboardCreateConfig::WhiteboardData data;
    data.aspectWidth = kWhiteboardAspectWidth;
    data.aspectHeight = kWhiteboardAspectHeight;
    data.pageCount = kWhiteboardPageCount;
    config.setWhiteboardRawData(data);
    // On false neither callback was kept, so the caller has to handle that failure from the return
    // value.
    return d->create(config, caller, success, fail);
}

// Only the file id is set here; the size and page count of the plain whiteboard are not given.
bool TWhiteboardHandler::createFileWhiteboard(const QString& fileId,
                                              const QPointer<QObject>& caller,
                                              const WhiteboardSuccessCallBack& success,
                                              const WhiteboardFailCallBack& fail) {
    HALLA_INFO << "file id:" << fileId;
    KivoWhiteboardCreateConfig config(WhiteboardModeFile);
    config.setFileId(fileId);
    return d->create(config, caller, success, fail);
}

bool TWhiteboardHandler::destroyWhiteboard(quint64 whiteboardId, const QPointer<QObject>& caller,
                                           const WhiteboardSuccessCallBack& success,
                                           const WhiteboardFailCallBack& fail) {
    HALLA_INFO << "whiteboard id:" << whiteboardId;
    return d->callbacks.keep(manager()->destroyWhiteboard(whiteboardId), caller, success, fail);
}

void TWhiteboardHandlerPrivate::connectWhiteboard() {
    HALLA_INFO << "ENTRY";
    // A second init after a failed one must not double the connections.
    disconnectWhiteboard();
    KivoWhiteboardManager* wm = manager();
    managerConnections = {
        connect(wm, &KivoWhiteboardManager::createWhiteboardFinished, this,
                &TWhiteboardHandlerPrivate::onCreateWhiteboardFinished),
        connect(wm, &KivoWhiteboardManager::destroyWhiteboardFinished, this,
                &TWhiteboardHandlerPrivate::onDestroyWhiteboardFinished),
        connect(wm, &KivoWhiteboardManager::errorOccurred, this,
                &TWhiteboardHandlerPrivate::onWhiteboardErrorOccurred),
        connect(wm, &KivoWhiteboardManager::queryWhiteboardListFinished, this,
                &TWhiteboardHandlerPrivate::onQueryWhiteboardListFinished),
    };
    // Held apart from the manager's connections because onInitFinished cuts this one alone, while
    // the others must stay for later answers.
    engineConnection = connect(KivoWhiteboardViewEngine::instance(),
                               &KivoWhiteboardViewEngine::initFinished, this,
                               &TWhiteboardHandlerPrivate::onInitFinished);
}

void TWhiteboardHandlerPrivate::disconnectWhiteboard() {
    HALLA_INFO << "ENTRY";
    for (const QMetaObject::Connection& connection : managerConnections)
        disconnect(connection);
    managerConnections.clear();
    // May already be cut by onInitFinished or never made; disconnecting such a handle only returns
    // false.
    disconnect(engineConnection);
}

// The number is only logged: no callback waits for a list, and its slot accepts an answer with any
// number.
void TWhiteboardHandlerPrivate::queryWhiteboardList() {
    const KivoSeq seq = manager()->queryWhiteboardList();
    HALLA_INFO << "query whiteboard list seq:" << seq;
}

bool TWhiteboardHandlerPrivate::create(const KivoWhiteboardCreateConfig& config,
                                       const QPointer<QObject>& caller,
                                       const WhiteboardSuccessCallBack& success,
                                       const WhiteboardFailCallBack& fail) {
    if (!engineReady) {
        HALLA_WARNING << "whiteboard sdk is not ready, no whiteboard created";
        return false;
    }
    // The number exists only once the manager returns, so the callbacks are filed after the
    // request is out. This relies on the finished signal arriving after that; an earlier one would
    // find no entry.
    return callbacks.keep(manager()->createWhiteboard(config), caller, success, fail);
}

void TWhiteboardHandlerPrivate::onInitFinished(KivoWhiteboardError error) {
    HALLA_INFO << "error code:" << static_cast<int>(error);
    // One answer is taken per init; the next init connects again.
    disconnect(engineConnection);
    if (error != kWhiteboardNoError) {
        // Not ready: a later init may still succeed and send the pending query.
        HALLA_CRITICAL << "whiteboard sdk init failed, error code:" << static_cast<int>(error);
        return;
    }
    engineReady = true;
    if (listRefreshPending) {
        // Cleared before the query goes out, so a later init does not send it a second time.
        listRefreshPending = false;
        HALLA_INFO << "sdk inited, try query pending whiteboard list...";
        queryWhiteboardList();
    }
}

// Any list answer counts, even an empty one, since the ids are only logged.
void TWhiteboardHandlerPrivate::onQueryWhiteboardListFinished(KivoSeq seq,
                                                              const QVector<quint64>& ids) {
    HALLA_INFO << "seq:" << seq << ", list:" << ids;
    handlerReady = true;
    emit q->initFinished();
}

void TWhiteboardHandlerPrivate::onCreateWhiteboardFinished(KivoSeq seq, KivoWhiteboardError error,
                                                           qulonglong whiteboardId) {
    HALLA_INFO << "seq:" << seq << ", error code:" << static_cast<int>(error)
               << ", whiteboard id:" << whiteboardId;
    // The error picks the callback: success receives the id, failure only the error. A number
    // without an entry runs nothing.
    callbacks.answer(seq, error, static_cast<quint64>(whiteboardId));
}

void TWhiteboardHandlerPrivate::onDestroyWhiteboardFinished(KivoSeq seq,
                                                            KivoWhiteboardError error,
                                                            qulonglong whiteboardId) {
    HALLA_INFO << "seq:" << seq << ", error code:" << static_cast<int>(error)
               << ", whiteboard id:" << whiteboardId;
    // Creations and destructions share one table, so the sequence number alone, not the whiteboard
    // id, finds the callbacks.
    callbacks.answer(seq, error, static_cast<quint64>(whiteboardId));
}

// The signal carries no sequence number, so the error cannot be tied to a request: no callback
// runs and no state changes.
void TWhiteboardHandlerPrivate::onWhiteboardErrorOccurred(KivoWhiteboardError error) {
    HALLA_WARNING << "whiteboard error code:" << static_cast<int>(error);
}

}  // namespace services
}  // namespace sorvel
