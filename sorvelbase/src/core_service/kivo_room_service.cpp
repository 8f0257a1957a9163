/*
 * Runs the room's feature switches and ties the controller manager to the room entrance.
 * initialize() loads the conditions, has the installed factory make the manager and links the
 * entrance signals to it; uninitialize() undoes this in an order that lets the controllers see the
 * logout before they are deleted. Between the two, isFeatureSupported() evaluates a condition
 * afresh on each call. The factory and the resource path are shared by the process and have to be
 * set before initialize() to count for it.
 */
#include "core_service/kivo_room_service.h"

#include <QFile>
#include <QJsonDocument>

#include "common/context/context_engine.h"
#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "common/utils/kivo_edu_interpreter.h"
#include "common/utils/kivo_eval_argument_wrapper.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"

namespace {

constexpr char kTag[] = "RoomService";
const QString kEntranceId = QStringLiteral("Sorvel.ITRoomEntranceService");

// The keys live as long as the process, like the references to them.
const QString& featureKey(const char* text) {
    return *new QString(QString::fromLatin1(text));
}

// A local static is built on first use, so the factory can be installed even while other files'
// globals are still being initialized.
KivoRoomService::ControllerManagerFactory& controllerFactory() {
    static KivoRoomService::ControllerManagerFactory factory;
    return factory;
}

QString& featuresResource() {
    static QString path = QStringLiteral(":/_sorvel_base_internal/config/features");
    return path;
}

// The six room-entrance signals the older controllers follow.
const char* const kEntranceLinks[][2] = {
    {SIGNAL(enterRoomResult(int)), SLOT(onRoomLoginResult(int))},
    {SIGNAL(willLeave()), SLOT(onRoomWillLogout())},
    {SIGNAL(disconnected(int, bool)), SLOT(onRoomDisconnect(int, bool))},
    {SIGNAL(reconnected(int)), SLOT(onRoomReconnect(int))},
    {SIGNAL(waitingStateChanged(bool)), SLOT(onWaitingChanged(bool))},
    {SIGNAL(kickOutFromRoom(KivoGateway::RoomKickOutNotify::KickOutReason, QString)),
     SLOT(onRoomKickout(KivoGateway::RoomKickOutNotify::KickOutReason, QString))},
};

}  // namespace

// The text has to equal the entry's name in the features configuration; a name not found there
// gives the caller's default.
const QString& KivoRoomService::kFeatureKeyBigRoomMessage = featureKey("bigroom_message_enable");
const QString& KivoRoomService::kFeatureKeyDocument = featureKey("document_support");
const QString& KivoRoomService::kFeatureKeyMemberList = featureKey("member_list_visible");
const QString& KivoRoomService::kFeatureKeyChat = featureKey("chat_visible");
const QString& KivoRoomService::kFeatureKeyChatSilence = featureKey("chat_silence_enable");
const QString& KivoRoomService::kFeatureKeyQAA = featureKey("qaa_visible");
const QString& KivoRoomService::kFeatureKeyQAAQuestion = featureKey("qaa_question_enable");
const QString& KivoRoomService::kFeatureKeyQAAAnswer = featureKey("qaa_answer_enable");
const QString& KivoRoomService::kFeatureKeyQAASilence = featureKey("qaa_silence_enable");
const QString& KivoRoomService::kFeatureKeyLiveOperation = featureKey("live_operation_enable");
const QString& KivoRoomService::kFeatureKeyWhiteboard = featureKey("whiteboard_enable");
const QString& KivoRoomService::kFeatureKeyJoinLiveWindowVisible =
    featureKey("joinlive_window_visible");

void KivoRoomService::setControllerManagerFactory(ControllerManagerFactory factory) {
    controllerFactory() = std::move(factory);
}

void KivoRoomService::setFeaturesResource(const QString& path) {
    featuresResource() = path;
}

KivoRoomService::KivoRoomService() {
    HALLA_LINE(kTag, "construct room service");
}

// uninitialize() returns early if it has already run, so an explicit call before destruction does
// no harm.
KivoRoomService::~KivoRoomService() {
    HALLA_LINE(kTag, "~destruct room service");
    uninitialize();
}

void KivoRoomService::initialize(unsigned int appId, const QByteArray& appSign, int bizType) {
    if (m_initialized) {
        HALLA_WARN_LINE(kTag, "already init, no necessary for init");
        return;
    }
    HALLA_LINE(kTag, "appid: %u, app sign size: %u, biz type: %d, document upload target: %s", appId,
               static_cast<unsigned>(appSign.size()), bizType, "");
    // The features are loaded before the manager is made, but m_initialized is set last: a
    // controller that asks for a feature while being constructed still gets the default.
    loadFeaturesConfig();
    if (controllerFactory())
        m_controllerManager = controllerFactory()(this);
    TApplicationContext* services = TContextEngine::context(TContextEngine::kContextTypeServices);
    if (m_controllerManager.isNull()) {
        HALLA_WARN_LINE(kTag, "no room controller manager, room events reach no controller");
    } else if (services != nullptr) {
        // The signatures are text, so the compiler does not check them; a renamed slot in the
        // manager must be changed in the table too.
        for (const auto& link : kEntranceLinks)
            services->connect(kEntranceId, link[0], m_controllerManager, link[1]);
    }
    m_initialized = true;
    HALLA_LINE(kTag, "init function finish");
}

void KivoRoomService::loadFeaturesConfig() {
    QFile file(featuresResource());
    // A file that cannot be opened or parsed leaves the map as it was; after uninitialize() that
    // is empty, and the defaults apply.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QByteArray text = file.readAll();
    file.close();
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        HALLA_ERROR_LINE(kTag, "fail to load features config");
        return;
    }
    m_features = json.toVariant().toMap();
}

bool KivoRoomService::isFeatureSupported(const QString& key, bool defaultValue) {
    if (!m_initialized)
        return defaultValue;
    const auto found = m_features.constFind(key);
    if (found == m_features.constEnd())
        return defaultValue;
    // The condition is taken as text, so a JSON true arrives as "true" and a number as its digits.
    const QString condition = found.value().toString();
    const eval_arguments arguments = KivoEvalArgumentWrapper::getEvalArguments(QString(), false);
    // Kept in a variable because the interpreter and the log line use its raw pointer.
    const QByteArray utf8 = condition.toUtf8();
    const bool result = kivo_edu_interpreter_eval(utf8.constData(), &arguments) != 0;
    HALLA_LINE(kTag, "key:%s, args:%s, expr:%s, result:%d", key.toUtf8().constData(),
               KivoEvalArgumentWrapper::toString(arguments).toUtf8().constData(), utf8.constData(),
               result ? 1 : 0);
    return result;
}

void KivoRoomService::uninitialize() {
    if (!m_initialized) {
        HALLA_LINE(kTag, "already uninit, no necessary for uninit");
        return;
    }
    HALLA_LINE(kTag, "entry");
    // From here on feature queries find no entry and give their defaults, also those made by
    // controllers during the logout below.
    m_features.clear();
    // Only a room that was attended is left; otherwise a second leave would
    // reach the server. The controllers still run their unload phases.
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    if (entrance != nullptr && (entrance->isAttend() || entrance->isInRoom())) {
        entrance->leave();
    } else if (!m_controllerManager.isNull()) {
        // The direct call finishes before the manager is deleted; a queued one would be lost with
        // it.
        QMetaObject::invokeMethod(m_controllerManager, "onRoomWillLogout", Qt::DirectConnection);
    }
    // The QPointer is null if the manager was deleted elsewhere, and deleting null does nothing.
    // Deleting it here also takes it out of its parent's children, so it is not deleted twice.
    delete m_controllerManager;
    m_controllerManager = nullptr;
    m_initialized = false;
    HALLA_LINE(kTag, "uninit function finish");
}

// Empty when there is no entrance service.
QString KivoRoomService::CurrentRoomId() {
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    return entrance ? entrance->roomConfig().roomId : QString();
}
