#include "managers/in_room/ui/invite/t_invite_ui_mgr.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QGuiApplication>
#include <QVariantMap>

#include "common/context/context_helper.h"
#include "common/widgets/kivo_room_invite_window.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

constexpr KivoWindow::Flags kInviteWindowFlags = 0x25;

void registerType() {
    qRegisterMetaType<TInviteUIMgr*>();
}

QVariantMap roomInformation() {
    QVariantMap info;
    if (auto* members = context_helper::servicesInstance<ITMemberListService>()) {
        if (TMemberModelSharedPointer self = members->currentMember())
            info.insert(QStringLiteral("self_name"), self->name());
    }
    if (!info.contains(QStringLiteral("self_name")))
        info.insert(QStringLiteral("self_name"), QString());
    RoomConfig config;
    if (auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>())
        config = entrance->roomConfig();
    const bool large = config.isLargeRoom();
    info.insert(QStringLiteral("conference_id"), config.roomId);
    info.insert(QStringLiteral("conference_subject"), config.subject);
    info.insert(QStringLiteral("host_name"), config.hostName);
    info.insert(QStringLiteral("is_live"), large);
    info.insert(
        QStringLiteral("start_time"),
        TInviteUIMgr::startTimeText(large ? config.scheduledStartTime : qint64(config.startTime)));
    return info;
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(registerType)

TInviteUIMgr::TInviteUIMgr(QObject* parent) : QObject(parent) {}

TInviteUIMgr::~TInviteUIMgr() {
    delete m_window.data();
}

QString TInviteUIMgr::startTimeText(qint64 msecsSinceEpoch) {
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch).toLocalTime();
    const int offset = local.offsetFromUtc();
    const int minutes = qAbs(offset) / 60;
    return QStringLiteral("%1 (GMT%2%3:%4)")
        .arg(local.toString(QStringLiteral("yyyy-MM-dd hh:mm")),
             offset >= 0 ? QStringLiteral("+") : QStringLiteral("-"))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QWidget* TInviteUIMgr::createView() {
    if (!m_window.isNull())
        return m_window;
    m_window = new KivoRoomInviteWindow(nullptr, roomInformation(), kInviteWindowFlags);
    connect(m_window.data(), &KivoRoomInviteWindow::inviteMemberRequested, this,
            [](const QString& text) { QGuiApplication::clipboard()->setText(text); });
    m_window->installEventFilter(this);
    return m_window;
}

QWidget* TInviteUIMgr::getView() const {
    return m_window;
}

bool TInviteUIMgr::eventFilter(QObject* watched, QEvent* event) {
    if (!m_window.isNull() && watched == m_window.data()) {
        if (event->type() == QEvent::Show) {
            m_window->moveToKeepedPostion();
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
