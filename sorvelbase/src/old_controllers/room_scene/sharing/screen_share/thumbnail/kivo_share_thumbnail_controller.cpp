/*
 * Fills the picker from the capture service's list and turns the confirmed tile into a share
 * request. showThumbNailWindow() makes the picker and calls updateThumbnail() for the list;
 * service notifications then refresh single tiles by thumbnail ID, and a click passes the
 * permission and availability checks before shareScreenStart goes out. m_windowInfoList is the
 * state these steps share: requests, screen numbers and the unregistering of windows read it.
 * releasePicker() therefore uses the list before clearing it, and it runs whether the picker
 * closes by itself, is replaced or goes with the controller.
 */
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_share_thumbnail_controller.h"

#include <cstdlib>

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMetaObject>
#include <QRegularExpression>
#include <QStyle>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "interfaces/managers/it_main_window_ui_mgr.h"
#include "interfaces/services/screen_capture/it_screen_capture_service.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_live_pointers.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_screen_identyfy_window.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_share_thumbnail_ns_window.h"
#include "platform/desktop/platform_privacy.h"
#include "platform/desktop/screen_info.h"
#include "platform/sdk_engine/kivo_sdk_engine_mac_utils.h"
#include "platform/widget_toolkit/kivo_indicator_wrapper.h"
#include "platform/widget_toolkit/kivo_mac_utils.h"
#include "platform/widget_toolkit/kivo_owned_dialog.h"

namespace {

constexpr char kTag[] = "Thumbnail";
// Handles below this are screens and the region: no live thumbnails.
constexpr qint64 kFirstWindowHandle = 10;
// The picker's toolkit window flags.
constexpr KivoWindow::Flags kPickerFlags = 2;
// Distance of a number window from its screen's top left corner, on both axes.
constexpr int kScreenNumberInset = 30;
// onThumbnailStatusChanged() acts on these two status values and ignores others.
constexpr int kStatusTitleChanged = 4;
constexpr int kStatusPicturesChanged = 5;
constexpr quint32 kNoThumbnail = 0xFFFFFFFFu;

// RoomService::ScreenSharingType.
constexpr int kShareScreen = 1;
constexpr int kShareRegion = 2;
constexpr int kShareWindow = 3;

const QString kThumbnailId = QStringLiteral("thumbnail_id");
const QString kHandle = QStringLiteral("handle");
const QString kTitle = QStringLiteral("window_title");
const QString kIsScreen = QStringLiteral("isScreen");
const QString kImageBits = QStringLiteral("image_bits");
const QString kIconBits = QStringLiteral("icon_bits");

KivoAppMiscService* appMiscService() {
    return KivoCoreService::instance()->appMiscService();
}

// The first number after `pattern`'s text in a title; 0 without a match.
quint32 numberIn(const QString& title, const QRegularExpression& pattern) {
    // The pattern needs a capture group around the digits: "desk 12" gives 12. Callers can't tell
    // a missing number from a real 0, so they treat 0 as "no number"; digits too large for 32 bits
    // also end as 0, because toUInt() returns 0 on failure.
    const QRegularExpressionMatch match = pattern.match(title);
    return match.hasMatch() ? match.captured(1).toUInt() : 0;
}

// A screen's number in its capture title ("desk 2"); 0 without one.
quint32 screenNumber(const QString& title) {
    static const QRegularExpression desk(QStringLiteral("desk (\\d+)"));
    return numberIn(title, desk);
}

// A screen's tile is named from the text table with its number; the list
// keeps the capture's title, which the share request reads the number from.
QString shownTitle(const QVariantMap& entry) {
    const QString title = entry.value(kTitle).toString();
    const quint32 number = entry.value(kIsScreen).toBool() ? screenNumber(title) : 0;
    return number ? KivoWordings::m_thumbnail_desktop_p.arg(number) : title;
}

// The list is taken by value, so the new titles go into a copy. Writing them into m_windowInfoList
// instead would break screenNumber(), which looks for "desk" and its number in the capture's own
// title.
QVector<QVariantMap> withShownTitles(QVector<QVariantMap> list) {
    for (QVariantMap& entry : list)
        entry.insert(kTitle, shownTitle(entry));
    return list;
}

// The capture list's region entry (ID 0, not a screen) has no title of its
// own: its tile is named from the text table.
void nameRegionEntry(QVector<QVariantMap>& list) {
    // All three conditions are needed: a missing ID also reads as 0, a screen may not take the
    // region's name, and a title that the service did supply is kept.
    for (QVariantMap& entry : list) {
        if (entry.value(kThumbnailId).toLongLong() == 0 && !entry.value(kIsScreen).toBool() &&
            entry.value(kTitle).toString().isEmpty())
            entry.insert(kTitle, KivoWordings::m_thumbnail_regionshare);
    }
}

}  // namespace

KivoShareThumbnailController::KivoShareThumbnailController(QObject* parent)
    : KivoRoomController(QStringLiteral("share_thumbnail_view"), parent) {
    setObjectName(QStringLiteral("share_thumbnail_view"));
    HALLA_LINE(kTag, "[new controller] thumbnail");
}

KivoShareThumbnailController::~KivoShareThumbnailController() {
    HALLA_LINE(kTag, "[delete controller] thumbnail");
    if (KivoShareThumbnailNSWindow* picker = m_picker) {
        // The picker goes with its controller; its destruction must not
        // reach a half-destroyed one.
        disconnect(picker, nullptr, this, nullptr);
        // Clears m_picker, which is why the close below goes through the local pointer.
        releasePicker();
        picker->close();
    }
    // Needed even without a picker: showScreenIdentifyWindow() is public, and the number windows
    // have no parent that would take them along.
    closeScreenIdentifyWindow();
}

// Looked up anew for each use and not cached, so every caller checks for null, also in the middle
// of a loop.
ITScreenCaptureService* KivoShareThumbnailController::captureService() {
    return context_helper::servicesInstance<ITScreenCaptureService>();
}

KivoShareThumbnailNSWindow* KivoShareThumbnailController::thumbnailWindow() const {
    return m_picker;
}

QVector<KivoScreenIdentyfyWindow*> KivoShareThumbnailController::screenIdentifyWindows() const {
    return livePointers(m_screenNumbers);
}

void KivoShareThumbnailController::showThumbNailWindow(QScreen* screen) {
    ITScreenCaptureService* service = captureService();
    if (!service) {
        // Nothing to list: the one waiting for a choice hears the cancel
        // once it is back in its own loop.
        HALLA_WARN_LINE(kTag, "no screen capture service");
        QMetaObject::invokeMethod(this, &KivoShareThumbnailController::cancelRequest,
                                  Qt::QueuedConnection);
        return;
    }
    if (m_picker) {
        // One picker at a time: the open one goes, without a cancel.
        KivoShareThumbnailNSWindow* old = m_picker;
        // Without this, the old picker's destroyed signal would reach onPickerDestroyed() after
        // the new picker is in place, and releasePicker() would then drop the new picker's list
        // and pointer.
        disconnect(old, nullptr, this, nullptr);
        releasePicker();
        old->close();
    }

    auto* picker = new KivoShareThumbnailNSWindow(nullptr, kPickerFlags);
    // Set before updateThumbnail(), which creates tiles only for a current picker and needs its
    // window number to leave the picker itself out of the list.
    m_picker = picker;
    // Paired with the disconnect in releasePicker(). A replaced picker has already been released
    // above, so its disconnect can't cut off this connection.
    service->connectThumbnailStatusChange();
    connect(picker, &QObject::destroyed, this, &KivoShareThumbnailController::onPickerDestroyed);
    // The leading 2 and 1 are the codes that Qt's SIGNAL() and SLOT() macros put before a
    // signature. The controller outlives its pickers, so this line runs again for each new one;
    // the unique connection type is there to keep a notification from arriving twice.
    context_helper::tconnect(TContextEngine::kContextTypeServices,
                             QStringLiteral("Sorvel.ITScreenCaptureService"),
                             "2thumbnailStatusChanged(int, QVariantMap)", this,
                             "1onThumbnailStatusChanged(int, QVariantMap)", Qt::UniqueConnection);
    connect(picker, &KivoShareThumbnailNSWindow::shareScreenBtnClick, this,
            &KivoShareThumbnailController::onShareScreenBtnClick);
    connect(picker, &KivoShareThumbnailNSWindow::cancelRequest, this,
            &KivoShareThumbnailController::cancelRequest);
    // A double click on a tile takes the same path as the share button, with that tile's ID
    // instead of the current choice.
    connect(picker, &KivoShareThumbnailNSWindow::itemDbClicked, this,
            [this](int id) { onShareScreenBtnClick(id); });

    updateThumbnail();

    // A hidden room window counts as none: it becomes neither the picker's owner nor the area to
    // centre on.
    QWidget* room = appMiscService() != nullptr ? appMiscService()->primaryRoomWindow() : nullptr;
    if (room != nullptr && !room->isVisible())
        room = nullptr;
    if (room != nullptr)
        kivo_owned_dialog::own(picker, room, Qt::ApplicationModal);
    picker->show();
    // The given screen wins over the room window; with neither, the rectangle stays invalid and
    // the picker keeps its default place. Centring a 720 × 504 picker on a 1920 × 1080 screen at
    // (0, 0) puts its corner at (600, 288).
    const QRect area = screen != nullptr ? screen->geometry() : room != nullptr ? room->geometry() : QRect();
    if (area.isValid())
        picker->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, picker->size(), area));

    KivoMacUtils::setSharingTypeNone(picker);
    picker->raise();
    picker->activateWindow();
    // Comes after updateThumbnail(), since the numbers are taken from the screen entries of the
    // list.
    showScreenIdentifyWindow();
}

void KivoShareThumbnailController::closeThumbNailWindow(bool cancel) {
    if (!m_picker)
        return;
    // The cancel is announced only while the picker is visible, and before it closes.
    if (cancel && m_picker->isVisible())
        emit cancelRequest();
    // Checked again because a slot connected to cancelRequest may already have closed or replaced
    // the picker.
    if (m_picker)
        m_picker->close();
}

void KivoShareThumbnailController::setItemSelected(int thumbnailId) {
    if (m_picker && m_picker->isVisible())
        m_picker->selectItem(thumbnailId);
}

void KivoShareThumbnailController::updateThumbnail() {
    // Cleared before the service check, so that a missing service leaves an empty list and not
    // entries from an earlier one.
    m_windowInfoList.clear();
    ITScreenCaptureService* service = captureService();
    if (!service)
        return;
    service->setThumbnailWindowFindWindowsAsync(true);
    m_windowInfoList = service->enumThumbnailWindowList();
    // Runs before the region entry gets its name, so filtering sees the titles as the service
    // delivered them.
    fliterWindowInfoList(m_windowInfoList);
    nameRegionEntry(m_windowInfoList);
    if (m_picker) {
        m_picker->initFlowLayout(withShownTitles(m_windowInfoList));
        // The pictures the list already has show at once, not only from
        // the next notification.
        for (const QVariantMap& entry : qAsConst(m_windowInfoList))
            showPictures(entry);
    }
    // Registration follows the creation of the tiles, so a notification that it sets off finds a
    // tile with its ID.
    for (const QVariantMap& entry : qAsConst(m_windowInfoList)) {
        const qint64 handle = entry.value(kHandle).toLongLong();
        if (handle < kFirstWindowHandle)
            continue;
        // A failed registration is only logged: the tile stays, with whatever picture the list
        // brought.
        if (!service->registerThumbnailWindow(WId(handle))) {
            HALLA_WARN_LINE(kTag, "kivo_windowthumbnail_register failed srcHandle: %lld",
                            static_cast<long long>(handle));
        }
    }
}

void KivoShareThumbnailController::fliterWindowInfoList(QVector<QVariantMap>& list) {
    // The application's name comes from the misc service, or from Qt when that service is missing
    // or returns an empty name.
    QString ownName;
    if (KivoAppMiscService* app = appMiscService())
        ownName = app->appName();
    if (ownName.isEmpty())
        ownName = QCoreApplication::applicationName();
    QString ownProgram = QCoreApplication::applicationFilePath();
    // baseName() cuts at the first dot, so a program file "room.exe" is compared as "room".
    if (!ownProgram.isEmpty())
        ownProgram = QFileInfo(ownProgram).baseName();
    const QVector<qint64> ownWindows = getApplicationWinIds();

    // The whole title must match, regardless of case: a window called "notes - room" stays when
    // the name is "room". The checks for empty names matter because an empty name would equal an
    // empty title, and the region entry, still untitled here, would be dropped.
    auto isOwnTitle = [&](const QString& title) {
        return (!ownName.isEmpty() && title.compare(ownName, Qt::CaseInsensitive) == 0) ||
               (!ownProgram.isEmpty() && title.compare(ownProgram, Qt::CaseInsensitive) == 0);
    };
    // Walks backwards because removeAt() shifts the entries behind it. In a list of five, removing
    // index 3 moves index 4 to 3, which has already been checked; a forward loop would skip that
    // entry.
    for (int i = list.size() - 1; i >= 0; --i) {
        const QVariantMap& entry = list.at(i);
        // A screen's handle is its small number, which a window number may
        // equal on some platforms: only windows are matched by number.
        const bool ownWindow = !entry.value(kIsScreen).toBool() &&
                               ownWindows.contains(entry.value(kHandle).toLongLong());
        if (ownWindow || isOwnTitle(entry.value(kTitle).toString())) {
            // `entry` refers into the list and is invalid after this, so nothing may read it
            // below.
            list.removeAt(i);
        }
    }
}

QVector<qint64> KivoShareThumbnailController::getApplicationWinIds() {
    QVector<qint64> ids;
    // Without a picker its number is left out; the room's windows are added whenever their manager
    // exists.
    if (m_picker)
        ids << qint64(KivoMacUtils::getNSWindowId(m_picker));
    if (auto* windows = context_helper::globalInstance<ITMainWindowUIMgr>()) {
        const QVector<qint64> room = windows->getWinIds();
        if (!room.isEmpty())
            ids << room;
    }
    return ids;
}

QVariantMap KivoShareThumbnailController::getWindoInfoByThumbnailId(qint64 thumbnailId) const {
    // A linear search that returns a copy of the first match. An unknown ID gives an empty map,
    // whose isScreen flag reads as false, so callers that need a real entry must test for
    // emptiness themselves.
    for (const QVariantMap& entry : m_windowInfoList) {
        if (qint64(entry.value(kThumbnailId).toUInt()) == thumbnailId)
            return entry;
    }
    return {};
}

void KivoShareThumbnailController::requestStartScreenShare(qint64 thumbnailId, bool) {
    requestScreenShare(thumbnailId);
}

void KivoShareThumbnailController::cancelThroughPicker() {
    // Just one of the two signals is emitted: showThumbNailWindow() connects the picker's cancel
    // to ours, so emitting both would report one cancel twice.
    if (m_picker)
        emit m_picker->cancelRequest();
    else
        emit cancelRequest();
}

void KivoShareThumbnailController::onShareScreenBtnClick(qint64 thumbnailId) {
    const QVariantMap item = getWindoInfoByThumbnailId(thumbnailId);
    const bool isScreen = item.value(kIsScreen).toBool();
    // The region is not a screen entry, so it needs the same permission as a window. An ID that is
    // no longer listed also takes this branch.
    if (!isScreen) {
        if (!KivoMacUtils::requestThumbnailPermission(false)) {
            cancelThroughPicker();
            emit privacyRequest(false);
            return;
        }
    } else if (PlatformPrivacy::screenCaptureNeedsPermission()) {
        const int status = KivoSDKEngineMacUtils::checkDeviceAuthorizedStatus(
            KivoSDKEngineMacUtils::kAuthorizedDeviceScreenCapture);
        HALLA_LINE(kTag, "status:%d", status);
        // Statuses 0, 3 and 4 go on to the share; with any other, such as 2, the picker's cancel
        // goes out first and the privacy request follows.
        if (status != 0 && status != 3 && status != 4) {
            cancelThroughPicker();
            emit privacyRequest(true);
            return;
        }
    }
    ITScreenCaptureService* service = captureService();
    if (!service)
        return;
    // Asked at the moment of the click, since the target may have gone away after the list was
    // made.
    if (service->isEnableScreenShare(WId(thumbnailId))) {
        requestStartScreenShare(thumbnailId, false);
        return;
    }
    // The dialog's callback may run after the controller is gone; the guarded pointer turns it
    // into a no-op then.
    QPointer<KivoShareThumbnailController> self(this);
    KivoIndicatorWrapper::showDialog(m_picker, KivoWordings::m_tip_thumbnail_notexist,
                                     {KivoWordings::m_confirm},
                                     [self](int) {
                                         if (self)
                                             self->retryAfterVanishedTarget();
                                     },
                                     KivoIndicatorWrapper::DialogParam{});
}

void KivoShareThumbnailController::retryAfterVanishedTarget() {
    HALLA_LINE(kTag, "isEnableScreenShare return false, retry");
    // Must run before updateThumbnail(), which clears the list of handles that this loop walks.
    for (const QVariantMap& entry : qAsConst(m_windowInfoList)) {
        const qint64 handle = entry.value(kHandle).toLongLong();
        if (handle < kFirstWindowHandle)
            continue;
        ITScreenCaptureService* service = captureService();
        if (!service)
            return;
        if (!service->unRegisterThumbnailWindow(static_cast<int>(static_cast<quint32>(handle)))) {
            HALLA_WARN_LINE(kTag, "unRegisterThumbnailWindow failed srcHandle: %lld",
                            static_cast<long long>(handle));
        }
    }
    // initFlowLayout() only appends, so the old tiles have to go first or the picker would show
    // both lists.
    if (m_picker)
        m_picker->cleanAllItem();
    updateThumbnail();
}

void KivoShareThumbnailController::requestScreenShare(qint64 thumbnailId) {
    HALLA_LINE(kTag, "entry");
    const QVariantMap item = getWindoInfoByThumbnailId(thumbnailId);
    // The entry may have left the list since the click. The request is then dropped with a log
    // line, and no signal tells the caller.
    if (item.isEmpty()) {
        HALLA_LINE(kTag, "getWindoInfoByThumbnailId return null, id: %lld",
                   static_cast<long long>(thumbnailId));
        return;
    }
    QVariantMap request{{QStringLiteral("id"), thumbnailId}};
    // Region is what remains when the entry is neither a screen nor has a nonzero ID; its request
    // carries just the ID.
    int type = kShareRegion;
    if (item.value(kIsScreen).toBool()) {
        type = kShareScreen;
        request.insert(QStringLiteral("screenName"), item.value(kHandle).toLongLong());
        // Titles count screens from 1, the index from 0: "desk 2" becomes screenIndex 1.
        request.insert(QStringLiteral("screenIndex"),
                       quint32(screenNumber(item.value(kTitle).toString()) - 1));
    } else if (thumbnailId != 0) {
        type = kShareWindow;
        request.insert(kTitle, item.value(kTitle).toString());
        request.insert(kHandle, item.value(kHandle).toULongLong());
    }
    HALLA_LINE(kTag, "shareScreenStart, shareType: %d,", type);
    emit shareScreenStart(type, request);
}

QPixmap KivoShareThumbnailController::pictureFromMap(const QVariantMap& picture) {
    // Negative sizes are accepted by their magnitude; a height of -99 is read as 99 rows in the
    // order stored, without flipping.
    const int width = std::abs(picture.value(QStringLiteral("width")).toInt());
    const int height = std::abs(picture.value(QStringLiteral("height")).toInt());
    const QByteArray bits = picture.value(QStringLiteral("bits")).toByteArray();
    // The side limits are tested before the product, which keeps the size calculation in range. A
    // picture of 176 × 99 needs 69696 bytes; a longer buffer is accepted and its tail ignored.
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide ||
        bits.size() < qint64(width) * height * 4) {
        HALLA_WARN_LINE(kTag, "picture skipped: %d x %d with %d bytes", width, height,
                        static_cast<int>(bits.size()));
        return QPixmap();
    }
    // This image borrows the bytes without owning them, so `bits` must stay alive until the
    // conversion below. The explicit row length of width * 4 says that rows follow each other
    // without padding.
    const QImage view(reinterpret_cast<const uchar*>(bits.constData()), width, height, width * 4,
                      QImage::Format_RGBA8888);
    // fromImage copies: the bytes go with the map.
    return QPixmap::fromImage(view);
}

void KivoShareThumbnailController::onThumbnailStatusChanged(int status, QVariantMap item) {
    // A notification may still arrive after the picker has gone; there is no tile to update then.
    if (!m_picker) {
        HALLA_WARNING << "mainview not created";
        return;
    }
    if (status == kStatusTitleChanged) {
        const int id = static_cast<int>(item.value(kThumbnailId).toUInt());
        // The copied entry supplies the isScreen flag, without which shownTitle() would show a
        // screen's raw capture title. For an unlisted ID the map holds just the new title, which
        // is used as it is.
        QVariantMap listed = getWindoInfoByThumbnailId(id);
        listed.insert(kTitle, item.value(kTitle));
        m_picker->updateItemTitle(id, shownTitle(listed));
    } else if (status == kStatusPicturesChanged) {
        showPictures(item);
    }
}

void KivoShareThumbnailController::showPictures(const QVariantMap& item) {
    // Both callers check m_picker first; this method uses it unchecked. Image and icon are handled
    // separately, so a missing or refused one leaves that part of the tile as it was and does not
    // hold back the other.
    const int id = static_cast<int>(item.value(kThumbnailId).toUInt());
    const QVariant image = item.value(kImageBits);
    if (!image.isNull()) {
        const QPixmap picture = pictureFromMap(image.toMap());
        if (!picture.isNull())
            m_picker->updateThumbnailImage(id, picture);
    }
    const QVariant icon = item.value(kIconBits);
    if (!icon.isNull()) {
        const QPixmap picture = pictureFromMap(icon.toMap());
        if (!picture.isNull())
            m_picker->updateThumbnailIcon(id, picture);
    }
}

void KivoShareThumbnailController::showScreenIdentifyWindow() {
    const int screens = ScreenInfo::screenCount();
    if (m_windowInfoList.isEmpty() || screens < 2)
        return;
    // Looser than screenNumber(): any text before the digits will do, but there must be some.
    // "desk 2" gives 2, a bare "2" gives no match and so 0.
    static const QRegularExpression number(QStringLiteral("\\D+(\\d+)"));
    for (const QVariantMap& entry : qAsConst(m_windowInfoList)) {
        if (!entry.value(kIsScreen).toBool())
            continue;
        const int n = static_cast<int>(numberIn(entry.value(kTitle).toString(), number));
        // Keeps n - 1 a valid screen index. With two screens, an entry "desk 3" gets no number
        // window.
        if (n < 1 || n > screens)
            continue;
        const QRect screen = ScreenInfo::geometry(n - 1);
        auto* window = new KivoScreenIdentyfyWindow;
        // Changing the flags hides a widget, so this has to come before show().
        window->setWindowFlags(window->windowFlags() | Qt::WindowStaysOnTopHint);
        KivoMacUtils::setSharingTypeNone(window);
        window->setNumber(n);
        window->show();
        // On a second screen whose corner is at (1920, 0), the number window lands at (1950, 30).
        window->move(screen.topLeft() + QPoint(kScreenNumberInset, kScreenNumberInset));
        window->raise();
        // The windows delete themselves on closing, hence guarded pointers: one that has already
        // gone reads as null.
        m_screenNumbers << window;
    }
}

void KivoShareThumbnailController::closeScreenIdentifyWindow() {
    for (const QPointer<KivoScreenIdentyfyWindow>& window : qAsConst(m_screenNumbers)) {
        if (window)
            window->close();
    }
    // Emptying the list makes a repeated call harmless; the destructor, for one, gets here twice
    // when a picker is open.
    m_screenNumbers.clear();
}

void KivoShareThumbnailController::onPickerDestroyed(QObject*) {
    // Connected only for the current picker (an older one is disconnected
    // when it is replaced), whose guard is already cleared here.
    releasePicker();
}

void KivoShareThumbnailController::releasePicker() {
    closeScreenIdentifyWindow();
    if (ITScreenCaptureService* service = captureService()) {
        // Notifications stop before the windows are unregistered and the list goes.
        service->disconnectThumbnailStatusChange();
        for (const QVariantMap& entry : qAsConst(m_windowInfoList)) {
            // Only windows were registered for live thumbnails.
            if (entry.value(kHandle).toLongLong() < kFirstWindowHandle)
                continue;
            const quint32 id = entry.value(kThumbnailId).toUInt();
            // Entries with this ID are passed over, as there is no thumbnail to unregister.
            if (id == kNoThumbnail)
                continue;
            if (!service->unRegisterThumbnailWindow(static_cast<int>(id)))
                HALLA_WARN_LINE(kTag, "unRegisterThumbnailWindow failed srcHandle: %u", id);
        }
    }
    // Cleared after the loop that reads it. A second release then finds nothing to unregister.
    m_windowInfoList.clear();
    m_picker = nullptr;
}
