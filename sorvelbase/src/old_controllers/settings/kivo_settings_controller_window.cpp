// The settings window: building it, showing and placing it, page changes
// and hiding.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "common/models/member_model.h"
#include "common/utils/kivo_cache_manager.h"
#include "common/wordings/kivo_wordings.h"
#include "core_service/kivo_app_function_authorizer.h"
#include "core_service/kivo_app_misc_service.h"
#include "core_service/kivo_core_service.h"
#include "core_service/kivo_preference.h"
#include "interfaces/services/device/it_device_service.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/stream/it_stream_service.h"
#include "old_controllers/settings/kivo_settings_container.h"
#include "old_controllers/settings/kivo_settings_controller.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/settings/kivo_settings_model_p.h"
#include "old_controllers/settings/kivo_settings_page.h"
#include "old_controllers/settings/kivo_settings_window_frame.h"
#include "old_controllers/video_player/source/kivo_tovrin_source_model.h"
#include "platform/widget_toolkit/kivo_owned_dialog.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_window.h"
#include "platform/widget_toolkit/kivo_window_placement.h"

namespace {

// Builds the settings window on first use and then shows and hides that same window. showMainView
// gets it from mainView, lets onShowRequest prepare the engine, devices and pages, places it and
// brings it to the front. onCurrentPageChanged starts what the entered page needs and stops what
// the left page used, and onMainViewHidden undoes the rest. Outside a room the engine is enabled
// on showing and disabled on hiding, so these two must stay a pair.
constexpr char kTag[] = "Settings";
constexpr quint32 kWindowFlags = 2;
constexpr int kTitleBarHeight = 30;
const QString kDeviceService = QStringLiteral("Sorvel.ITDeviceService");

// An empty setting counts as visible, so an entry shows unless its text says otherwise. The
// comparison is exact: "true" and "1" show the page, while "0", "no" or "TRUE" hide it.
bool isVisibleText(const QString& visible) {
    return visible.isEmpty() || visible == QLatin1String("true") || visible == QLatin1String("1");
}

bool inRoom() {
    return KivoCoreService::instance()->roomService() != nullptr;
}

// Outside a room the window's device lists and preview need an engine.
void enableEngineOutsideRoom(bool enabled) {
    if (auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>())
        entrance->enableEngineOutsideRoom(enabled);
}

// The private part is found as a child object of the model. The result is null for a null model or
// one without such a child, so callers test it.
KivoSettingsModelPrivate* privateOf(KivoSettingsModel* model) {
    return model != nullptr ? model->findChild<KivoSettingsModelPrivate*>() : nullptr;
}

}  // namespace

// Builds the window on the first call and returns the same one later. The order matters:
// m_mainWindow is set before buildContent, which connects the close button to it and puts the
// content into it.
KivoWindow* KivoSettingsController::mainView() {
    if (m_mainWindow != nullptr)
        return m_mainWindow;
    auto* window = new KivoWindow(QStringLiteral("settings"), kWindowFlags, nullptr, 1);
    // The controller is a QObject, not a widget: the window is parentless
    // and goes with the controller.
    connect(this, &QObject::destroyed, window, &QObject::deleteLater);
    window->setFixedSize(kWindowWidth, kWindowHeight);
    window->setWindowTitle(KivoWordings::m_setting);
    window->setWindowModality(Qt::ApplicationModal);
    window->setDragable(true);
    window->setMovable(true);
    window->setBoundingRect(QRect());
    // Sends the window's events through eventFilter, which needs the activation and the hiding.
    window->installEventFilter(this);
    QString sheet;
    if (KivoThemer::instance()->queryStyleSheet(QStringLiteral("settings_window"), sheet))
        window->setStyleSheet(sheet);
    window->hide();
    m_mainWindow = window;
    connect(window, &KivoWindow::hiddenRequest, this, &KivoSettingsController::onMainViewHidden);
    // Called ahead of buildContent because connectUi gives up with an error while m_model is null.
    model();
    if (m_container == nullptr)
        buildContent();
    return m_mainWindow;
}

void KivoSettingsController::buildContent() {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("settings_content"));
    // The panel's white is the style sheet's, over the translucent window.
    content->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(content);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    auto* titleBar = new QWidget(content);
    titleBar->setObjectName(QStringLiteral("title_container"));
    titleBar->setFixedHeight(kTitleBarHeight);
    m_closeButton = setupSettingsTitleBar(titleBar, KivoWordings::m_setting);
    connect(m_closeButton, &KivoToolButton::clicked, m_mainWindow.data(), &QWidget::hide);

    m_container = new KivoSettingsContainer(content);
    m_container->setObjectName(QStringLiteral("settings_container"));
    // Stays null when the controller's parent is not the app service; the feedback page is then
    // left out.
    KivoPreference* preference = nullptr;
    if (auto* app = qobject_cast<KivoAppMiscService*>(parent()))
        preference = app->preference();
    for (const ItemVisibleConfig& entry : m_pageConfigs) {
        bool visible = isVisibleText(entry.visible);
        // The feedback page needs more than its visible text: there must be a preference object,
        // and its build control for feedback must be on.
        if (entry.key == kSettingsItemFeedBack && (preference == nullptr || !preference->testBuildControl(KivoPreference::kBuildControlFeedback)))
            visible = false;
        if (!visible)
            continue;
        KivoSettingsPage* page = m_container->addPage(entry.key);
        // Only a page that exists can be the first one shown.
        if (page == nullptr)
            continue;
        // Holds the first page that was really built. If the first entry is hidden and the second
        // is shown, this is the second entry's key.
        if (m_firstPageKey.isEmpty())
            m_firstPageKey = entry.key;
        connectUi(page);
    }
    m_container->retranslateUi();
    // Connected after the pages are added and before the first page is chosen, so a change
    // reported by setCurrentPage below reaches onCurrentPageChanged, while one reported during
    // adding does not.
    connect(m_container, &KivoSettingsContainer::currentPageChanged, this,
            &KivoSettingsController::onCurrentPageChanged);

    column->addWidget(titleBar);
    column->addWidget(m_container);
    setupShadowedBody(m_mainWindow, content);
    m_container->setCurrentPage(m_firstPageKey);
}

// An empty hint is replaced by one that returns a null point, so updateMainViewPos can call it
// without a test and then falls back to the centre of the screen.
void KivoSettingsController::registerPosHint(PositionHint hint) {
    m_positionHint = hint ? std::move(hint) : PositionHint([](QSize) { return QPoint(); });
}

void KivoSettingsController::showMainView(bool onTop) {
    HALLA_LINE(kTag, "entry");
    KivoWindow* window = mainView();
    if (window->isVisible()) {
        HALLA_LINE(kTag, "mainview is visible");
        raiseMainView();
        return;
    }
    // Comes before owning and placing, so a refused request leaves the window as it was.
    if (!onShowRequest())
        return;
    // The window it is opened from (its button's) is its owner.
    QWidget* opener = QApplication::activeWindow();
    // The window cannot own itself, and a hidden opener gives nothing to stand over. In both cases
    // the window is placed as if there were no opener.
    if (opener == window || (opener != nullptr && !opener->isVisible()))
        opener = nullptr;
    if (opener != nullptr)
        kivo_owned_dialog::own(window, opener, Qt::ApplicationModal);
    updateMainViewPos(onTop, opener);
    // Every way of opening it puts it over the window it was opened from.
    kivo_window_placement::bringToFront(window);
}

// Picks one of three places: over the opener, at the hinted point, or at the centre of the
// cursor's screen. Qt hides a window whose flags are changed, so this runs before bringToFront;
// showMainView has already returned for a visible window.
void KivoSettingsController::updateMainViewPos(bool onTop, const QWidget* opener) {
    const QSize size(kWindowWidth, kWindowHeight);
    if (onTop && opener != nullptr) {
        // Centred on the window it is opened from, wherever that now stands.
        m_mainWindow->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        m_mainWindow->move(kivo_window_placement::centredOn(opener, size) +
                           shadowInset(m_mainWindow, size));
        return;
    }
    QPoint target;
    if (!onTop) {
        m_mainWindow->setWindowFlag(Qt::WindowStaysOnTopHint, false);
        // The hint is given the size of the body without its shadow. QPoint::isNull() is true for
        // (0, 0), so that point too means that there is no hint.
        target = m_positionHint(size);
    }
    if (onTop || target.isNull()) {
        // The screen's true centre less half the size, rounded (251, 205).
        QScreen* under = QGuiApplication::screenAt(QCursor::pos());
        // No screen may lie under the cursor, in which case the primary one is used. With no
        // screen at all the rectangle below is empty and its centre is (0, 0).
        if (under == nullptr)
            under = QGuiApplication::primaryScreen();
        // QRectF gives the exact centre. For a 1920 by 1080 screen at the origin it is (960, 540),
        // so the target becomes (709, 335); QRect::center() would give (959, 539) and shift the
        // window by a pixel.
        const QRectF screen = under != nullptr ? QRectF(under->geometry()) : QRectF();
        target = (screen.center() - QPointF(qRound(size.width() / 2.0), qRound(size.height() / 2.0)))
                     .toPoint();
        // This also overrides the false set above when the hint gave no point. Only a hinted place
        // without onTop leaves the window without the stay-on-top flag.
        m_mainWindow->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    // The places are those of the window with its shadow; the body stays
    // where it would stand in it.
    m_mainWindow->move(target + shadowInset(m_mainWindow, size));
}

void KivoSettingsController::raiseMainView() {
    if (m_mainWindow == nullptr || m_mainWindow->isHidden())
        return;
    kivo_window_placement::bringToFront(m_mainWindow);
}

// Hides the window without destroying it, so its pages and their connections are there for the
// next showMainView.
void KivoSettingsController::closeMainView() {
    HALLA_LINE(kTag, "entry");
    if (m_mainWindow != nullptr)
        m_mainWindow->hide();
}

// Prepares everything the window shows and returns false only while the room window is changing.
// It runs at each opening, not just the first, so its steps have to bear repetition.
bool KivoSettingsController::onShowRequest() {
    if (m_roomWindowChanging) {
        HALLA_LINE(kTag, "room window is creating or destorying, ignore show request");
        return false;
    }
    HALLA_LINE(kTag, "entry");
    KivoSettingsModel* settings = model();
    KivoSettingsModelPrivate* d = privateOf(settings);
    // The engine comes first, since the device steps below rely on it outside a room.
    // onMainViewHidden switches it off again.
    if (!inRoom())
        enableEngineOutsideRoom(true);
    if (!inRoom() && d != nullptr) {
        // The device signals are cut during the initialisation and joined again after it, so the
        // private part does not react to changes that belong to the setup.
        d->connectDeviceSignals(false);
        d->initVirtualStreamManager();
        d->connectDeviceSignals(true);
    }
    if (d != nullptr)
        d->updateDeviceList();
    // Disconnecting first keeps one connection however often the window is opened; otherwise
    // onDeviceError would run once for each earlier connect.
    context_helper::tdisconnect(TContextEngine::kContextTypeServices, kDeviceService,
                                SIGNAL(deviceError(QString, int)), this,
                                SLOT(onDeviceError(QString, int)));
    context_helper::tconnect(TContextEngine::kContextTypeServices, kDeviceService,
                             SIGNAL(deviceError(QString, int)), this,
                             SLOT(onDeviceError(QString, int)));
    updateDeviceParams();
    initPageParams();
    // With a single camera its sharpness is refreshed here. The controller's own slot is taken off
    // meanwhile, so that it does not answer this update as if it were a change of setting, and is
    // put back afterwards.
    if (d != nullptr && settings->cameraListModel()->rowCount() == 1) {
        disconnect(settings, &KivoSettingsModel::currentCameraSharpnessChanged, this,
                   &KivoSettingsController::onCurrentCameraSharpnessChanged);
        d->updateCameraSharpness(settings->currentCamera());
        d->updatePreviewPlayParams();
        connect(settings, &KivoSettingsModel::currentCameraSharpnessChanged, this,
                &KivoSettingsController::onCurrentCameraSharpnessChanged);
    }
    if (m_container == nullptr)
        return true;
    // Two made-up page changes restart the shown page. The first leaves the camera page and stops
    // any preview; the second enters the current page. If that is the camera page, its preview
    // starts anew; if it is the audio page, the microphone is enabled.
    onCurrentPageChanged(kSettingsItemKeyCamera, QString());
    onCurrentPageChanged(QString(), m_container->currentPage());
    callPage(kSettingsItemKeyAudio, "updateTestButtonText");
    // The language row can be used only outside a room.
    callPage(kSettingsItemKeyAccessibility, "enableLanguageRow", Q_ARG(bool, !inRoom()));
    callPage(kSettingsItemKeyAccessibility, "enableMultiScreen",
             Q_ARG(bool, KivoAppFunctionAuthorizer::instance()->can(
                             KivoAppFunctionAuthorizer::MultiScreen)));
    m_container->enablePage(kSettingsItemSecurity, false);
    enableStatisticsPage(inRoom());
    // The statistics page may still be current from the last time the window was open in a room.
    // It is disabled outside one, so the camera page takes its place.
    if (!inRoom() && m_container->currentPage() == kSettingsItemKeyStatistics)
        m_container->setCurrentPage(kSettingsItemKeyCamera);
    m_container->updateUpgradePageIndex();
    HALLA_LINE(kTag, "exit");
    return true;
}

// Handles leaving first and entering second, so that what the old page used is stopped before the
// new page starts. onShowRequest passes an empty name for the side that should do nothing.
void KivoSettingsController::onCurrentPageChanged(QString fromItem, QString toItem) {
    HALLA_LINE(kTag, "from:%s, to:%s", fromItem.toUtf8().constData(), toItem.toUtf8().constData());
    auto* stream = context_helper::servicesInstance<ITStreamService>();
    if (fromItem == kSettingsItemKeyCamera && stream != nullptr)
        stream->stopPreview();
    if (fromItem == kSettingsItemKeyAudio) {
        enableMicrophoneVolumeTest(false);
        enableSpeakerVolumeTest(false);
    }
    KivoSettingsModel* settings = model();
    if (toItem == kSettingsItemKeyCamera) {
        if (auto* devices = context_helper::servicesInstance<ITDeviceService>()) {
            // The chosen camera is set before it is enabled and before the preview starts, so the
            // preview does not begin with another device.
            devices->setCurrentCamera(settings->currentCamera());
            devices->enableCamera(true);
        }
        if (stream != nullptr)
            stream->startPreview();
        if (KivoSettingsModelPrivate* d = privateOf(settings)) {
            QSharedPointer<KivoVideoSourceModel> source = d->videoPlayerSource();
            // Only a source of this kind can take the preview stream. It is attached before
            // startPresent, so that there is something to present; other kinds go to the page as
            // they are.
            if (auto* bound = qobject_cast<KivoTovrinSourceModel*>(source.data());
                bound != nullptr && stream != nullptr) {
                bound->attachDefaultStream(stream->previewStreamStatus());
                bound->startPresent();
            }
            callPage(kSettingsItemKeyCamera, "attachPlayerSource",
                     Q_ARG(QSharedPointer<KivoVideoSourceModel>, source));
        }
    } else if (toItem == kSettingsItemKeyAudio) {
        callPage(kSettingsItemKeyAudio, "updateTestButtonText");
        // Entering the page turns the microphone on, even for a user who is muted in a room;
        // onMainViewHidden puts the member's own state back.
        settings->enableMicrophone(true);
    } else if (toItem == kSettingsItemKeyAccessibility) {
        callPage(kSettingsItemKeyAccessibility, "setCacheSize",
                 Q_ARG(QString, KivoCacheManager::instance()->readableDiskSize()));
    } else if (toItem == kSettingsItemSecurity) {
        updateDevicesInfo();
    }
}

void KivoSettingsController::onMainViewHidden() {
    auto* stream = context_helper::servicesInstance<ITStreamService>();
    // Without a camera page there is no player source to stop here and no preview that this page
    // could have started.
    if (m_container != nullptr && m_container->pageOf(kSettingsItemKeyCamera) != nullptr) {
        if (KivoSettingsModelPrivate* d = privateOf(m_model))
            d->videoPlayerSource()->stopPresent();
        if (stream != nullptr)
            stream->stopPreview();
    }
    enableMicrophoneVolumeTest(false);
    enableSpeakerVolumeTest(false);
    context_helper::tdisconnect(TContextEngine::kContextTypeServices, kDeviceService,
                                SIGNAL(deviceError(QString, int)), this,
                                SLOT(onDeviceError(QString, int)));
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    auto* members = context_helper::servicesInstance<ITMemberListService>();
    if (entrance != nullptr && entrance->isInRoom() && members != nullptr) {
        // Restores the state the room knows. If the member is muted and the audio page had turned
        // the microphone on, microphoneEnabled() is false and it goes off again.
        if (QSharedPointer<TMemberModel> self = members->currentMember())
            model()->enableMicrophone(self->microphoneEnabled());
    }
    // The engine goes last, after the preview and the volume tests that use it. In a room it stays
    // on, because the room needs it too.
    if (!inRoom())
        enableEngineOutsideRoom(false);
}

bool KivoSettingsController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_mainWindow) {
        // When the settings window is activated, an open hot key window is shown again so that it
        // does not stay behind it.
        if (event->type() == QEvent::WindowActivate && m_hotKeyWindow != nullptr &&
            m_hotKeyWindow->isVisible())
            showHotKeyWindow();
        else if (event->type() == QEvent::Hide)
            callPage(kSettingsItemFeedBack, "reset");
    }
    // The event is passed on and not swallowed, so the window still handles its own activation and
    // hiding.
    return QObject::eventFilter(watched, event);
}
