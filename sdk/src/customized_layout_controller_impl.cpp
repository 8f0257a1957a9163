/*
 * Carries layout requests to the export layer and brings two kinds of answers back. What a setter
 * finds out itself is queued by postResult() and delivered by event(), after the setter has
 * returned to the event loop; what the export layer signals goes from the slots straight to the
 * listeners. Both kinds of result end in notifyResult(). All access to the controller runs through
 * exportController(), so reading a value also sees to the signal link.
 */
#include "customized_layout_controller_impl.h"

#include <QCoreApplication>

#include "common/context/sorvel_connect.h"
#include "listener_list.h"

namespace kivo_halla {

namespace {

// The export layer's answer that refuses a request.
constexpr int kExportRefused = 1;
// Compared in setSyncLayoutEnable() alone, where 0 posts a result too; for the layout mode and the
// speaker just 1 does.
constexpr int kExportSyncOff = 0;

}  // namespace

ITExportCustomizedLayoutController* CustomizedLayoutControllerImpl::exportController() {
    ITExportCustomizedLayoutController* controller = exportLayoutController();
    // The lambda holds all seven connections, so a new export signal belongs in it; the unique
    // flag asks Qt not to join the same pair twice, which would report one change to the listeners
    // twice.
    m_link.ensure(dynamic_cast<QObject*>(controller), [this] {
        const QString id = QStringLiteral("Sorvel.ITExportCustomizedLayoutController");
        const auto unique = Qt::UniqueConnection;
        sorvel_base::connect(id, SIGNAL(syncLayoutEnableChanged(bool)), this,
                             SLOT(onSyncLayoutEnableChanged(bool)), unique);
        sorvel_base::connect(
            id, SIGNAL(layoutModeChanged(const ITExportCustomizedLayoutController::LayoutMode&)),
            this, SLOT(onLayoutModeChanged(const ITExportCustomizedLayoutController::LayoutMode&)),
            unique);
        sorvel_base::connect(id, SIGNAL(speakerIdChanged(const std::string&)), this,
                             SLOT(onSpeakerIdChanged(const std::string&)), unique);
        sorvel_base::connect(id, SIGNAL(modifyUserIdChanged(const std::string&)), this,
                             SLOT(onLayoutModifyUserIdChanged(const std::string&)), unique);
        sorvel_base::connect(id, SIGNAL(setSyncLayoutEnableFailed()), this,
                             SLOT(onSetSyncLayoutEnableFailed()), unique);
        sorvel_base::connect(id, SIGNAL(setLayoutModeFailed()), this,
                             SLOT(onSetLayoutModeFailed()), unique);
        sorvel_base::connect(id, SIGNAL(setSpeakerFailed()), this, SLOT(onSetSpeakerFailed()),
                             unique);
    });
    return controller;
}

void CustomizedLayoutControllerImpl::installCallbackCollector(
    ISVCustomizedLayoutCtrlEvent* listener) {
    installListener(m_listeners, listener);
}

void CustomizedLayoutControllerImpl::removeCallbackCollector(
    ISVCustomizedLayoutCtrlEvent* listener) {
    removeListener(m_listeners, listener);
}

// The export layer's answer decides what is posted: 1 gives kLayoutControllerMissing, 0 gives
// kLayoutSyncRefused, and other numbers post nothing here.
void CustomizedLayoutControllerImpl::setSyncLayoutEnable(bool enable) {
    ITExportCustomizedLayoutController* controller = exportController();
    if (controller == nullptr) {
        postResult(kLayoutControllerMissing);
        return;
    }
    // Reports the unchanged value but does not end the call: the request still goes to the export
    // layer, so one call can post two results, this one first.
    if (controller->getSyncLayoutEnable() == enable)
        postResult(kLayoutAlreadyInForce);
    const int answer = controller->setSyncLayoutEnable(enable);
    if (answer == kExportRefused)
        postResult(kLayoutControllerMissing);
    else if (answer == kExportSyncOff)
        postResult(kLayoutSyncRefused);
}

// Posts kLayoutControllerMissing both when there is no controller and when the export layer
// answers 1, so a listener cannot tell these cases apart.
void CustomizedLayoutControllerImpl::setLayoutMode(const LayoutMode& mode) {
    ITExportCustomizedLayoutController* controller = exportController();
    if (controller == nullptr) {
        postResult(kLayoutControllerMissing);
        return;
    }
    // Converted by number, so both layout mode enums have to keep the same values; the comparison
    // below relies on it as well.
    const auto exportMode = static_cast<ITExportCustomizedLayoutController::LayoutMode>(mode);
    if (controller->getLayoutMode() == exportMode)
        postResult(kLayoutAlreadyInForce);
    if (controller->setLayoutMode(exportMode) == kExportRefused)
        postResult(kLayoutControllerMissing);
}

// Naming the current speaker and being turned down by the export layer give the same code,
// kLayoutSpeakerRefused; a missing controller has its own.
void CustomizedLayoutControllerImpl::setSpeaker(const std::string& userId) {
    ITExportCustomizedLayoutController* controller = exportController();
    if (controller == nullptr) {
        postResult(kLayoutControllerMissing);
        return;
    }
    if (controller->getSpeakerId() == userId)
        postResult(kLayoutSpeakerRefused);
    if (controller->setSpeaker(userId) == kExportRefused)
        postResult(kLayoutSpeakerRefused);
}

// Without a controller the result is the mode numbered 0, which looks the same as a real mode with
// that number.
LayoutMode CustomizedLayoutControllerImpl::getLayoutMode() {
    auto* controller = exportController();
    return controller ? static_cast<LayoutMode>(controller->getLayoutMode()) : LayoutMode(0);
}

std::string CustomizedLayoutControllerImpl::getSpeakerId() {
    auto* controller = exportController();
    return controller ? controller->getSpeakerId() : std::string();
}

std::string CustomizedLayoutControllerImpl::getLayoutModifyUserId() {
    auto* controller = exportController();
    return controller ? controller->getLayoutModifyUserId() : std::string();
}

// False means either that sync is off or that there is no controller.
bool CustomizedLayoutControllerImpl::getSyncLayoutEnable() {
    auto* controller = exportController();
    return controller != nullptr && controller->getSyncLayoutEnable();
}

// Unlike the setters above, it answers through its return value and posts nothing: 4000001, the
// number of kKivoHallaErrorGeneral, without a controller, otherwise 0.
int CustomizedLayoutControllerImpl::setLayoutSelectButtonVisible(bool visible) {
    auto* controller = exportController();
    if (controller == nullptr)
        return 4000001;
    controller->setLayoutSelectButtonVisible(visible);
    return 0;
}

// Qt takes ownership of a posted event and deletes it after delivery, so it must come from new and
// not be touched afterwards. Listeners are looked up at delivery: one installed between the
// request and the event loop's next turn still gets the result.
void CustomizedLayoutControllerImpl::postResult(LayoutResultError error) {
    QCoreApplication::postEvent(this, new LayoutCtrlResultErrorEvent(error));
}

void CustomizedLayoutControllerImpl::notifyResult(LayoutResultError error) {
    notifyListeners(m_listeners, [error](ISVCustomizedLayoutCtrlEvent* listener) {
        listener->onLayoutResultError(error);
    });
}

// The type number alone selects the cast, so no other event class sent to this object may use
// 2000, which lies in Qt's range for user events (1000 to 65535).
bool CustomizedLayoutControllerImpl::event(QEvent* event) {
    if (event->type() == LayoutCtrlResultErrorEvent::kType) {
        notifyResult(static_cast<LayoutCtrlResultErrorEvent*>(event)->getError());
        return true;
    }
    // Everything else must reach QObject, which handles queued slot calls, timers and deferred
    // deletion here.
    return QObject::event(event);
}

void CustomizedLayoutControllerImpl::onSyncLayoutEnableChanged(bool sync) {
    notifyListeners(m_listeners, [sync](ISVCustomizedLayoutCtrlEvent* listener) {
        listener->onSyncLayoutEnableChanged(sync);
    });
}

void CustomizedLayoutControllerImpl::onLayoutModeChanged(
    const ITExportCustomizedLayoutController::LayoutMode& mode) {
    const auto publicMode = static_cast<LayoutMode>(mode);
    notifyListeners(m_listeners, [publicMode](ISVCustomizedLayoutCtrlEvent* listener) {
        listener->onLayoutModeChanged(publicMode);
    });
}

// The text is passed on by reference; a listener that needs it after the callback has to copy it.
void CustomizedLayoutControllerImpl::onSpeakerIdChanged(const std::string& speakerId) {
    notifyListeners(m_listeners, [&speakerId](ISVCustomizedLayoutCtrlEvent* listener) {
        listener->onSpeakerIdChanged(speakerId);
    });
}

void CustomizedLayoutControllerImpl::onLayoutModifyUserIdChanged(const std::string& userId) {
    notifyListeners(m_listeners, [&userId](ISVCustomizedLayoutCtrlEvent* listener) {
        listener->onLayoutModifyUserIdChanged(userId);
    });
}

// Like the two slots below, it skips the event queue, so a failure can reach the listeners before
// a result that postResult() queued earlier.
void CustomizedLayoutControllerImpl::onSetSyncLayoutEnableFailed() {
    notifyResult(kLayoutSyncFailed);
}

void CustomizedLayoutControllerImpl::onSetLayoutModeFailed() {
    notifyResult(kLayoutModeFailed);
}

void CustomizedLayoutControllerImpl::onSetSpeakerFailed() {
    notifyResult(kLayoutSpeakerFailed);
}

}  // namespace kivo_halla
