/*
 * Makes the waiting view on demand and counts down to the scheduled start inside it. createView()
 * reads the clock once, turns the distance to the start into seconds and starts the timer; from
 * then on onTimeout() lowers that number and showRemaining() splits it into the digits, so later
 * clock changes have no effect. A room status of in progress stops the timer and leaves the last
 * digits standing. The timer, the number and the view pointers are the shared state, and
 * createView() has to run before the slots have anything to do.
 */
#include "managers/in_room/ui/waiting_view/t_large_wait_ui_mgr.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "entry/installed_neighbours.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/status/it_large_room_status_service.h"
#include "interfaces/widgets/ikivo_room_waiting_sharing_view.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

void registerType() {
    qRegisterMetaType<TLargeWaitUIMgr*>();
}

// A static inside the function is built on first use, so no order of static initialisation
// matters. While it holds no function, now() falls back to the system clock.
std::function<QDateTime()>& clock() {
    static std::function<QDateTime()> instance;
    return instance;
}

QDateTime now() {
    return clock() ? clock()() : QDateTime::currentDateTime();
}

QString twoDigits(qint64 value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerType)

TLargeWaitUIMgr::TLargeWaitUIMgr(QObject* parent) : QObject(parent) {}

TLargeWaitUIMgr::~TLargeWaitUIMgr() {
    // The view may have been destroyed with a parent it was given; the QPointer is then null and
    // the delete does nothing.
    delete m_viewWidget.data();
}

void TLargeWaitUIMgr::setClock(std::function<QDateTime()> replacement) {
    clock() = std::move(replacement);
}

QWidget* TLargeWaitUIMgr::createView() {
    if (!m_viewWidget.isNull())
        return m_viewWidget;
    m_view = installed_neighbours::current()->createRoomWaitingSharingView(nullptr);
    m_viewWidget = m_view ? m_view->asWidget() : nullptr;
    if (m_viewWidget.isNull()) {
        m_view = nullptr;
        HALLA_WARNING << "no waiting-for-sharing view: its component is absent";
        return nullptr;
    }
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    // Without the entrance service the start is 0, the epoch, which lies in the past: the view
    // then shows 00:00:00 and no timer is started.
    const qint64 start = entrance ? entrance->roomConfig().scheduledStartTime : 0;
    // Negative once the start has passed. At 08:58:30 with a start at 10:00:00 this gives 3690.
    const qint64 seconds = now().secsTo(QDateTime::fromMSecsSinceEpoch(start));
    if (seconds > 0) {
        m_remainingSeconds = qMin(seconds, kMaxSeconds);
        // The timer outlives the view, so a view made after the first was destroyed reuses it and
        // timeout stays connected once.
        if (m_timer == nullptr) {
            m_timer = new QTimer(this);
            connect(m_timer, &QTimer::timeout, this, &TLargeWaitUIMgr::onTimeout);
        }
        m_timer->start(kTickMs);
    } else {
        // A timer still running from an earlier view stops itself at its next tick, since
        // onTimeout() finds 0.
        m_remainingSeconds = 0;
    }
    showRemaining();
    if (auto* status = context_helper::servicesInstance<ITLargeRoomStatusService>()) {
        // The signal tells only of later changes, so the present status is applied by hand; a room
        // already in progress stops the timer started just above.
        onLargeRoomStatusChanged(status->roomStatus(), false);
        context_helper::tconnect(
            TContextEngine::kContextTypeServices,
            QStringLiteral("Sorvel.IITLargeRoomStatusService"),
            SIGNAL(statusChanged(ITRoomStatusService::RoomStatus, bool)), this,
            SLOT(onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus, bool)),
            Qt::UniqueConnection);
    }
    return m_viewWidget;
}

QWidget* TLargeWaitUIMgr::getView() const {
    return m_viewWidget;
}

bool TLargeWaitUIMgr::isCounting() const {
    return m_timer != nullptr && m_timer->isActive();
}

void TLargeWaitUIMgr::showRemaining() {
    // The widget pointer is tested, not m_view, because only the QPointer turns null when the view
    // is destroyed.
    if (m_viewWidget.isNull())
        return;
    // For 3690 seconds: 3690 / 3600 is 1, the rest 90 / 60 is 1 and 3690 % 60 is 30, shown as
    // 01:01:30.
    m_view->setWaitTimingText(twoDigits(m_remainingSeconds / 3600),
                              twoDigits(m_remainingSeconds % 3600 / 60),
                              twoDigits(m_remainingSeconds % 60));
}

// The text is refreshed after the stop test, so the last tick still puts 00:00:00 on the view.
void TLargeWaitUIMgr::onTimeout() {
    if (m_remainingSeconds > 0)
        --m_remainingSeconds;
    if (m_remainingSeconds == 0 && m_timer != nullptr)
        m_timer->stop();
    showRemaining();
}

void TLargeWaitUIMgr::onLargeRoomStatusChanged(ITRoomStatusService::RoomStatus status, bool) {
    if (status == ITRoomStatusService::kRoomStatusInProgress && isCounting())
        m_timer->stop();
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
