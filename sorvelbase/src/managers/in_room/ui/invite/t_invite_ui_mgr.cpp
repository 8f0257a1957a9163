/*
 * Builds the invitation window on demand from the member and entrance services and keeps at most
 * one alive. The data is gathered once, in createView, and handed over as a map; later calls
 * return the same window until it is destroyed. showView goes through createView, then settles the
 * owner and shows the window. An event filter on the window turns its show and hide events into
 * visibleChanged.
 */
#include "managers/in_room/ui/invite/t_invite_ui_mgr.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

#include "common/context/context_helper.h"
#include "common/models/member_model.h"
#include "common/widgets/kivo_room_invite_window.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "platform/widget_toolkit/kivo_owned_dialog.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

constexpr KivoWindow::Flags kInviteWindowFlags = 0x25;

void registerType() {
    qRegisterMetaType<TInviteUIMgr*>();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerType)

TInviteUIMgr::TInviteUIMgr(QObject* parent) : QObject(parent) {}

TInviteUIMgr::~TInviteUIMgr() {
    // The window is created without a parent, so no parent deletes it. If it is already gone the
    // pointer is null, and deleting null does nothing.
    delete m_window.data();
}

QString TInviteUIMgr::startTimeText(qint64 msecsSinceEpoch, const QTimeZone& zone) {
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, zone);
    // This is the offset in force at that very instant, so the same zone can give different
    // offsets in summer and winter.
    const int offset = local.offsetFromUtc();
    // The sign is split off first because integer division drops it for offsets under an hour:
    // -1800 / 3600 is 0. With the magnitude, -12600 seconds gives 3 hours and 1800 / 60 = 30
    // minutes, shown as "-03:30".
    const int magnitude = offset < 0 ? -offset : offset;
    return QStringLiteral("%1 (GMT%2%3:%4)")
        .arg(local.toString(QStringLiteral("yyyy-MM-dd hh:mm")),
             offset < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(magnitude / 3600, 2, 10, QLatin1Char('0'))
        .arg((magnitude % 3600) / 60, 2, 10, QLatin1Char('0'));
}

// A missing service does not stop the window from being built: without the member service the own
// name is empty, and without the entrance service the room's ID, subject and host are left out of
// the map.
QWidget* TInviteUIMgr::createView() {
    if (!m_window.isNull())
        return m_window;
    QVariantMap info;
    auto* members = context_helper::servicesInstance<ITMemberListService>();
    const TMemberModelSharedPointer self =
        members ? members->currentMember() : TMemberModelSharedPointer();
    info.insert(QStringLiteral("self_name"), self ? self->name() : QString());
    bool large = false;
    qint64 start = 0;
    if (auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>()) {
        const RoomConfig& config = entrance->roomConfig();
        large = config.conferenceType == RoomConfig::kConferenceTypeLarge;
        info.insert(QStringLiteral("conference_id"), config.roomId);
        info.insert(QStringLiteral("conference_subject"), config.subject);
        info.insert(QStringLiteral("host_name"), config.hostName);
        // A class starts at its scheduled time; a meeting when it was opened.
        start = large && config.scheduledStartTime > 0 ? config.scheduledStartTime
                                                       : static_cast<qint64>(config.startTime);
    }
    info.insert(QStringLiteral("is_live"), large);
    // A room without a start time (none scheduled, none told) shows none.
    info.insert(QStringLiteral("start_time"),
                start > 0 ? startTimeText(start, QTimeZone::systemTimeZone()) : QString());

    m_window = new KivoRoomInviteWindow(nullptr, info, kInviteWindowFlags);
    // `this` as context object ends the connection with the manager.
    connect(m_window, &KivoRoomInviteWindow::inviteMemberRequested, this, [](const QString& text) {
        QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
    });
    // Installed before the window is handed out, so its first show is reported too.
    m_window->installEventFilter(this);
    return m_window;
}

// Null until createView or showView has run, and again after the window was destroyed.
QWidget* TInviteUIMgr::getView() const {
    return m_window;
}

void TInviteUIMgr::showView(QWidget* owner) {
    QWidget* window = createView();
    // The owner is set only while the window is hidden; a visible one keeps the owner it has and
    // is just shown centred again. Without an `owner` the active window is used, which may itself
    // be null.
    if (!window->isVisible())
        kivo_owned_dialog::own(window, owner != nullptr ? owner : QApplication::activeWindow());
    kivo_owned_dialog::showCentred(window);
}

// Only observes: the base class returns false, so the window still receives its events.
// Spontaneous events from the window system are not told apart from calls to show() or hide().
bool TInviteUIMgr::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window.data()) {
        if (event->type() == QEvent::Show) {
            emit visibleChanged(true);
        } else if (event->type() == QEvent::Hide) {
            emit visibleChanged(false);
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
