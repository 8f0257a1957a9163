/*
 * Builds a controller's main window on first demand and runs the hooks around its life. The
 * registry drives load, unload and uninitialize in steps 1 to 3, and the private part decides
 * whether a hook runs. A login that comes before the window exists is only noted in
 * m_loadRequested, and mainViewInner replays it once the window is built. Profile and parent are
 * read while building, so they must be set before the first showMainView or mainView(true).
 */
#include "old_controllers/room_controller/kivo_room_controller.h"

#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QStyle>

#include "common/log/preformatted_line.h"
#include "core_service/kivo_core_service.h"
#include "core_service/kivo_room_service.h"
#include "old_controllers/room_controller/kivo_room_controller_manager.h"
#include "old_controllers/room_controller/kivo_room_controller_p.h"
#include "platform/widget_toolkit/kivo_title_bar.h"

namespace {

constexpr char kTag[] = "RoomBaseCtrl";
// Exactly one of the first two is chosen and the third is added to it: 1 or 2 without a custom
// layout, 5 or 6 with one.
constexpr int kAspectRatioNone = 1;
constexpr int kAspectRatioFixed = 2;
constexpr int kAspectRatioCustomLayout = 4;

// A skin names a resource of ours; a path in it would reach others.
bool isPlainSkin(const QString& skin) {
    // "panel.json" passes; "a/b" and "..panel" do not.
    return !skin.contains(QLatin1Char('/')) && !skin.contains(QLatin1String(".."));
}

}  // namespace

const QString KivoRoomController::kProfileMainViewFlags = QStringLiteral("window_flags");
const QString KivoRoomController::kProfileMainViewSkin = QStringLiteral("skin");
const QString KivoRoomController::kProfileMainViewTitle = QStringLiteral("show_title");
const QString KivoRoomController::kProfileMainViewAspectRatio = QStringLiteral("aspect_ratio");
const QString KivoRoomController::kProfileMainViewCustomLayout = QStringLiteral("custom_layout");

KivoRoomControllerPrivate::KivoRoomControllerPrivate(KivoRoomController* owner) : q(owner) {
    resetFlags();
}

KivoRoomController::KivoRoomController() : KivoRoomController(QString(), nullptr) {}

KivoRoomController::KivoRoomController(const QString& skin, QObject* parent)
    : QObject(parent), d(std::make_unique<KivoRoomControllerPrivate>(this)) {
    // Runs while only the base part is constructed, so a virtual hook called from addController
    // would not reach the derived class. With a registry present, it replaces `parent` as the Qt
    // parent.
    if (KivoRoomControllerManager* registry = KivoRoomControllerManager::current())
        registry->addController(this);
    d->m_skin = skin;
}

KivoRoomController::~KivoRoomController() {
    if (!d->m_mainView.isNull()) {
        // The window's destroyed handler captures the private part, which dies with this object.
        // The link must be cut here, as the window may live longer.
        disconnect(d->m_mainView, nullptr, this, nullptr);
        // Also true of a window tied to a parent that is no widget, as it has no Qt parent either.
        // Deletion waits for the event loop, so window code still on the stack can finish.
        if (d->m_mainView->parent() == nullptr) {
            d->m_mainView->hide();
            d->m_mainView->deleteLater();
        }
    }
}

QWidget* KivoRoomController::mainView(bool create) {
    return create ? d->mainViewInner() : d->m_mainView.data();
}

void KivoRoomController::setMainViewProfile(const QVariantMap& profile, bool reset) {
    if (!d->m_mainView.isNull())
        return;
    if (reset) {
        d->m_skin.clear();
        d->m_windowFlags = 1;
        d->m_aspectRatio = QSize(0, 0);
        d->m_showTitle = false;
        d->m_customLayout = false;
    }
    // Only keys present in the profile are applied. Without `reset`, the others keep the values of
    // an earlier call.
    if (profile.contains(kProfileMainViewSkin))
        d->m_skin = profile.value(kProfileMainViewSkin).toString();
    if (profile.contains(kProfileMainViewFlags))
        d->m_windowFlags = profile.value(kProfileMainViewFlags).toInt();
    if (profile.contains(kProfileMainViewTitle))
        d->m_showTitle = profile.value(kProfileMainViewTitle).toBool();
    if (profile.contains(kProfileMainViewAspectRatio))
        d->m_aspectRatio = profile.value(kProfileMainViewAspectRatio).toSize();
    if (profile.contains(kProfileMainViewCustomLayout))
        d->m_customLayout = profile.value(kProfileMainViewCustomLayout).toBool();
}

void KivoRoomController::setMainViewParent(QObject* parent) {
    if (d->m_mainView.isNull())
        d->m_mainViewParent = parent;
}

QList<QVariant> KivoRoomController::configParams() const {
    // Loads on demand, so the parameters can be read before the window is built. Later calls don't
    // read the file again.
    d->loadConfig();
    return d->m_configParams;
}

QString KivoRoomController::skin() const {
    return d->m_skin;
}

bool KivoRoomController::isLoaded(RoomService::LoadReason reason) const {
    // A repeated login is recorded under kLoadReasonRoomLogin, so that is the reason to ask for.
    return d->m_loaded.value(reason, false);
}

void KivoRoomController::onInitView() {
    // An override that neither calls this nor builds a window itself leaves mainView(true)
    // returning null.
    d->buildWindow();
}

void KivoRoomController::viewWillInit() {
    d->loadConfig();
}

void KivoRoomController::showMainView(bool maximum) {
    QWidget* view = d->mainViewInner();
    if (view == nullptr)
        return;
    // Only a top-level window that isn't full screen is placed here; a child view is just shown
    // where it is.
    if (view->isWindow() && view->windowHandle() != nullptr && !view->isFullScreen()) {
        const QScreen* screen = view->screen() ? view->screen() : QGuiApplication::primaryScreen();
        const QRect available = screen == nullptr ? QRect() : screen->availableGeometry();
        // Centred in the screen area left free by task bars: a view of 800x600 in an area of
        // 1920x1040 at the origin lands at (560, 220).
        view->setGeometry(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, view->size(), available));
        if (maximum) {
            // The centred geometry set above is what the window returns to when the user restores
            // it.
            view->showMaximized();
            return;
        }
    }
    view->show();
}

void KivoRoomController::showMainView(QWidget* parentWidget) {
    // Same parent and already built: showing is enough, and the window is not parented anew.
    if (parentWidget == d->m_mainViewParent && !d->m_mainView.isNull()) {
        d->m_mainView->show();
        return;
    }
    // Must come before mainViewInner, which hands this parent to the new window.
    if (d->m_mainView.isNull())
        d->m_mainViewParent = parentWidget;
    KivoWindow* view = qobject_cast<KivoWindow*>(d->mainViewInner());
    if (view == nullptr)
        return;
    // setParent without flags would reset them and turn the window into a plain child. It also
    // hides the widget, so show() has to follow.
    view->setParent(parentWidget, view->windowFlags());
    view->show();
    view->keepInBoundingCenter(true);
}

void KivoRoomController::hideMainView() {
    if (!d->m_mainView.isNull())
        d->m_mainView->hide();
}

void KivoRoomController::closeMainView() {
    if (!d->m_mainView.isNull())
        d->m_mainView->close();
}

// -- private part --

QWidget* KivoRoomControllerPrivate::mainViewInner() {
    if (!m_mainView.isNull())
        return m_mainView;
    // Fixed order: the configuration is loaded first, then the window is built, then viewDidInit
    // can use both.
    q->viewWillInit();
    q->onInitView();
    q->viewDidInit();
    const KivoCoreService* core = KivoCoreService::instance();
    // Catches up with a login that load() could only note because there was no window. All three
    // steps run in a row here, for this controller alone.
    if (m_loadRequested.value(RoomService::kLoadReasonRoomLogin) &&
        core->roomService() != nullptr) {
        for (int step = 1; step <= 3; ++step)
            loadInner(RoomService::kLoadReasonRoomLogin, 0, step);
        // Counted after the replay, so this login is handed over as a first one and the next as a
        // repeated one.
        addEnterCount();
        if (m_preparedCheck && m_preparedCheck()) {
            for (int step = 1; step <= 3; ++step)
                loadInner(RoomService::kLoadReasonRoomPrepared, 0, step);
        }
    }
    return m_mainView;
}

void KivoRoomControllerPrivate::buildWindow() {
    if (!m_mainView.isNull())
        return;
    const bool hasRatio = m_aspectRatio.width() > 0 && m_aspectRatio.height() > 0;
    // Both sides must be positive for a fixed ratio: 16x9 gives 2, while 16x0 counts as no ratio
    // and gives 1.
    int ratioFlag = hasRatio ? kAspectRatioFixed : kAspectRatioNone;
    if (m_customLayout)
        ratioFlag += kAspectRatioCustomLayout;
    auto* window = new KivoWindow(m_skin, static_cast<KivoWindow::Flags>(m_windowFlags),
                                  qobject_cast<QWidget*>(m_mainViewParent), ratioFlag);
    // A widget's Qt parent must be a widget (Qt walks parents as widgets, and
    // a plain object there crashes the window's destruction): a parent that
    // is no widget owns the window by deleting it when it goes.
    if (m_mainViewParent != nullptr && window->parent() == nullptr) {
        // The window is the connection's context, so if it goes first the connection goes with it
        // and nothing is deleted twice.
        QObject::connect(m_mainViewParent, &QObject::destroyed, window,
                         [window] { delete window; });
    }
    m_mainView = window;
    KivoRoomController* owner = q;
    // m_mainView may already read null when destroyed arrives, hence the two tests. If it points
    // to a newer window by then, it is left alone.
    QObject::connect(window, &QObject::destroyed, owner, [this, owner](QObject* gone) {
        HALLA_LINE(kTag, "[destroyed] main view of %s", owner->metaObject()->className());
        if (gone == m_mainView.data() || m_mainView.isNull())
            m_mainView = nullptr;
    });
    if (KivoTitleBar* bar = window->titleBar()) {
        bar->setVisible(m_showTitle);
        bar->setMoveable(true);
    }
    if (hasRatio)
        window->setFixedAspectRatio(m_aspectRatio);
    // Building never shows the window; that is left to showMainView.
    window->hide();
}

void KivoRoomControllerPrivate::load(int reason, int code, int step) {
    // Only a success is remembered for replay. A failed login without a window leaves no trace.
    if (code == 0)
        m_loadRequested[reason] = true;
    if (!m_mainView.isNull())
        loadInner(reason, code, step);
}

void KivoRoomControllerPrivate::loadInner(int reason, int code, int step) {
    // m_loaded is set in step 3, so all steps of one pass get through and a further pass for the
    // same reason is skipped until unload clears the mark.
    if (m_loaded.value(reason) || m_mainView.isNull())
        return;
    // The first successful login is handed on as kLoadReasonRoomLogin; once it is counted, a later
    // one in the same controller becomes kLoadReasonRepeatedLogin. A failed login keeps its own
    // reason.
    const bool repeated =
        reason == RoomService::kLoadReasonRoomLogin && code == 0 && m_enterCount >= 1;
    const auto handed = static_cast<RoomService::LoadReason>(
        repeated ? RoomService::kLoadReasonRepeatedLogin : reason);
    switch (step) {
        case 1:
            q->viewWillLoad(handed, code);
            break;
        case 2:
            q->loadView(handed, code);
            break;
        case 3:
            q->viewDidLoad(handed, code);
            // A failed load stays unmarked, so the next attempt runs the hooks again.
            if (code == 0)
                m_loaded[reason] = true;
            break;
        default:
            break;
    }
}

void KivoRoomControllerPrivate::unload(int reason, int code, int step) {
    // Cleared even when nothing was loaded; otherwise a window built after leaving would replay
    // the old login.
    m_loadRequested[RoomService::kLoadReasonRoomLogin] = false;
    m_loadRequested[RoomService::kLoadReasonRoomPrepared] = false;
    // The unload hooks run only after a completed login load. The marks stay until step 3, so
    // steps 1 and 2 don't shut out the next one.
    if (!m_loaded.value(RoomService::kLoadReasonRoomLogin))
        return;
    const auto handed = static_cast<RoomService::UnloadReason>(reason);
    switch (step) {
        case 1:
            q->viewWillUnload(handed, code);
            break;
        case 2:
            q->unloadView(handed, code);
            break;
        case 3:
            q->viewDidUnload(handed, code);
            m_loaded[RoomService::kLoadReasonRoomLogin] = false;
            m_loaded[RoomService::kLoadReasonRoomPrepared] = false;
            break;
        default:
            break;
    }
}

void KivoRoomControllerPrivate::uninitialize(int step) {
    switch (step) {
        case 1:
            q->viewWillUninit();
            break;
        case 2:
            // Called while the window still exists, so an override can save or release what hangs
            // on it.
            q->onUninitView();
            if (!m_mainView.isNull()) {
                KivoWindow* view = m_mainView;
                const bool deleteOnClose = view->testAttribute(Qt::WA_DeleteOnClose);
                HALLA_LINE(kTag, "try close main view of %s, deleteOnClose? %d",
                           q->metaObject()->className(), deleteOnClose ? 1 : 0);
                // Cut before the window goes, so its destroyed signal no longer reaches this
                // controller.
                QObject::disconnect(view, nullptr, q, nullptr);
                view->hide();
                if (!deleteOnClose)
                    view->deleteLater();
                m_mainView = nullptr;
            }
            break;
        case 3:
            q->viewDidUninit();
            // Last, so that viewDidUninit can still ask isLoaded() what had been loaded.
            resetFlags();
            break;
        default:
            break;
    }
}

void KivoRoomControllerPrivate::addEnterCount() {
    // A controller without a window has loaded nothing and is not counted; mainViewInner counts it
    // after the replay.
    if (!m_mainView.isNull())
        ++m_enterCount;
}

void KivoRoomControllerPrivate::roomNetworkStateChanged(bool broken, int code) {
    if (m_mainView.isNull())
        return;
    if (broken)
        q->handleNetworkBroken(code);
    else
        q->handleReconnect(code);
}

void KivoRoomControllerPrivate::loadConfig() {
    // An empty skin returns before the mark is set, so a skin given later through the profile is
    // still read.
    if (m_configLoaded || m_skin.isEmpty() || !m_configParams.isEmpty())
        return;
    // Set before the attempt, so a missing or broken resource is not tried again.
    m_configLoaded = true;
    if (!isPlainSkin(m_skin)) {
        HALLA_WARN_LINE(kTag, "skin is no resource name, no configuration read");
        return;
    }
    QFile file(QStringLiteral(":/_sorvel_base_internal/%1").arg(m_skin));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    const QByteArray text = file.readAll();
    file.close();
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return;
    // An array gives one parameter per element; a single object becomes a list holding one map, so
    // callers always get a list.
    if (json.isArray())
        m_configParams = json.array().toVariantList();
    else if (json.isObject())
        m_configParams = QList<QVariant>{QVariant(json.object().toVariantMap())};
}

void KivoRoomControllerPrivate::resetFlags() {
    m_loaded[RoomService::kLoadReasonRoomLogin] = false;
    m_loaded[RoomService::kLoadReasonRoomPrepared] = false;
    m_loadRequested[RoomService::kLoadReasonRoomLogin] = false;
    m_loadRequested[RoomService::kLoadReasonRoomPrepared] = false;
}
