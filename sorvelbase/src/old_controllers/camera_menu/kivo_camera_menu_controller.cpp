/*
 * Runs the camera popup: a live preview, the camera list, a settings button and the camera switch.
 * The window's own Show and Hide events, caught in eventFilter(), drive the preview through
 * enabledRender(), while device errors and camera changes go through onDeviceError(), which picks
 * between the preview page and the error page. The preview is kept apart from the member's own
 * camera: both use the same device, so it is turned off only when neither needs it. buildTree()
 * has to run before the loading steps, which attach the source and the list to the widgets it
 * makes.
 */
#include "old_controllers/camera_menu/kivo_camera_menu_controller.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsProxyWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "common/models/member_model.h"
#include "common/wordings/kivo_wordings.h"
#include "entry/installed_neighbours.h"
#include "interfaces/managers/it_self_av_mgr.h"
#include "interfaces/services/device/it_device_service.h"
#include "interfaces/services/entrance/it_room_entrance_service.h"
#include "interfaces/services/member/it_member_list_service.h"
#include "interfaces/services/stream/it_stream_service.h"
#include "interfaces/widgets/ikivo_video_source_player.h"
#include "old_controllers/camera_menu/kivo_camera_menu_surface.h"
#include "old_controllers/settings/kivo_device_model.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/settings/kivo_settings_page_parts.h"
#include "old_controllers/video_player/source/kivo_tovrin_source_model.h"
#include "platform/widget_toolkit/kivo_owned_style.h"
#include "platform/widget_toolkit/kivo_phrase_breaks.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_window.h"

namespace {

constexpr char kTag[] = "CameraMenu";
const QString kCamera = QStringLiteral("camera");
const QString kDeviceServiceId = QStringLiteral("Sorvel.ITDeviceService");
// Any value but 0 counts as an error, so having no camera needs no case of its own where the state
// is tested.
constexpr int kNoCamera = -1;

// Null when the neighbours supply no settings model or one of another class; each caller tests for
// it.
KivoSettingsModel* settingsModel() {
    return qobject_cast<KivoSettingsModel*>(installed_neighbours::current()->settingsModelObject());
}

const char* text(bool value) {
    return value ? "true" : "false";
}

// A missing service or member counts as camera off.
bool currentMemberCameraOn() {
    auto* members = context_helper::servicesInstance<ITMemberListService>();
    const TMemberModelSharedPointer member =
        members ? members->currentMember() : TMemberModelSharedPointer();
    return member && member->cameraEnabled();
}

// -1 without any camera, else the device service's error state (0: none).
int cameraErrorState() {
    KivoSettingsModel* model = settingsModel();
    // The camera list is asked first: with an empty list the result is -1 even if the device
    // service reports 0.
    if (model == nullptr || model->availableCameras().isEmpty())
        return kNoCamera;
    auto* device = context_helper::servicesInstance<ITDeviceService>();
    return device ? device->queryDeviceErrorState(kCamera) : 0;
}

}  // namespace

KivoCameraMenuController::KivoCameraMenuController(QObject* parent)
    : KivoRoomController(QStringLiteral("camera_menu"), parent) {
    HALLA_LINE(kTag, "[new controller]");
    setMainViewProfile({{kProfileMainViewTitle, false}, {kProfileMainViewFlags, 2}}, false);
}

KivoCameraMenuController::~KivoCameraMenuController() {
    HALLA_LINE(kTag, "[delete controller]");
    // Closing while going away tells nobody: the listeners may be gone first.
    if (QWidget* view = mainView(false))
        view->removeEventFilter(this);
    closeMainView();
}

void KivoCameraMenuController::registerViewVisibleChangeFunc(std::function<void(bool)> callback) {
    // An empty callback is replaced by one that does nothing, so eventFilter() can call it without
    // a test.
    m_visibleChanged = callback ? std::move(callback) : [](bool) {};
}

void KivoCameraMenuController::onInitView() {
    KivoRoomController::onInitView();
    QWidget* view = mainView(false);
    if (view == nullptr)
        return;
    buildTree(view);
}

void KivoCameraMenuController::buildTree(QWidget* view) {
    auto* window = qobject_cast<KivoWindow*>(view);
    // Nothing is built in a view of another class; the tile and button pointers then stay null,
    // and the methods using them return early or skip that step.
    if (window == nullptr)
        return;
    window->setMovable(false);
    // A popup closes on a click outside it. Changing the flags hides a visible window, so this
    // belongs here, before the menu is first shown.
    window->setWindowFlags(window->windowFlags() | Qt::FramelessWindowHint | Qt::Popup);
    window->setFixedSize(240, 280);
    // This filter is what starts and stops the preview; without it the menu would open with a dead
    // tile.
    window->installEventFilter(this);
    // A window of its own among the room's menus: it takes their dark look.
    window->setProperty("menu_panel", true);
    QString sheet;
    if (KivoThemer::instance()->queryStyleSheet(QStringLiteral("kivo_menu"), sheet))
        window->setStyleSheet(sheet);

    auto* console = new QWidget(window->centralWidget());
    console->setObjectName(QStringLiteral("container_device_console"));
    console->setFixedSize(240, 280);
    auto* holder = new QVBoxLayout(window->centralWidget());
    holder->setContentsMargins(0, 0, 0, 0);
    holder->addWidget(console);

    auto* title = new QLabel(console);
    title->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title->setText(KivoWordings::m_camera);
    title->setFixedHeight(20);

    auto* playerArea = new QWidget(console);
    // showDeviceErrorView() finds the page stack through this object name, so the two have to
    // change together.
    playerArea->setObjectName(QStringLiteral("container_player"));
    playerArea->setFixedSize(208, 117);
    auto* stack = new QStackedLayout(playerArea);
    stack->setSpacing(0);
    stack->setContentsMargins(0, 0, 0, 0);
    m_errorView = new QWidget(playerArea);
    m_errorView->setFixedSize(206, 117);
    auto* errorRow = new QHBoxLayout(m_errorView);
    errorRow->setContentsMargins(0, 0, 0, 0);
    errorRow->setSpacing(0);
    auto* errorLabel = new QLabel(m_errorView);
    errorLabel->setObjectName(QStringLiteral("tip_camera_device_error"));
    errorLabel->setFixedWidth(185);
    errorLabel->setWordWrap(true);
    errorLabel->setAlignment(Qt::AlignCenter);
    // Wrapped between words (a label's own wrapping splits Japanese ones).
    errorLabel->ensurePolished();
    // The breaks are measured with the label's font, which is final only after the polishing above
    // has applied the style sheet.
    errorLabel->setText(phrase_breaks::breakAtPhrases(KivoWordings::m_camera_preview_error,
                                                      QFontMetrics(errorLabel->font()),
                                                      errorLabel->width()));
    errorRow->addStretch();
    errorRow->addWidget(errorLabel);
    errorRow->addStretch();
    // The order of the pages is fixed: the error view is index 0 and the preview index 1, as
    // showDeviceErrorView() expects.
    stack->addWidget(m_errorView);

    // Made without a parent, so the branch without a tile has to delete it.
    auto* surface = new KivoCameraMenuSurface;
    KivoSettingsModel* model = settingsModel();
    m_tileInterface = installed_neighbours::current()->createVideoSourcePlayer(playerArea, surface);
    m_tile = m_tileInterface ? m_tileInterface->asWidget() : nullptr;
    if (m_tile.isNull()) {
        m_tileInterface = nullptr;
        delete surface;
        HALLA_LINE(kTag, "no preview tile: the video tile component is absent");
        // An empty page takes the tile's place, so index 1 exists either way and leaving the error
        // page still works.
        stack->addWidget(new QWidget(playerArea));
    } else {
        m_tileInterface->enableRadius(true);
        m_tile->setFixedSize(208, 117);
        m_tileInterface->setFitMode(model && model->isCameraFillEnabled()
                                        ? IKivoVideoSourcePlayer::kFitModeFill
                                        : IKivoVideoSourcePlayer::kFitModeFit);
        stack->addWidget(m_tile);
        connect(surface, &KivoCameraMenuSurface::mirrorClicked, this,
                &KivoCameraMenuController::onMirrorClicked);
        connect(surface, &KivoCameraMenuSurface::flipClicked, this,
                &KivoCameraMenuController::onFlipClicked);
    }
    stack->setCurrentIndex(1);

    auto* list = new QComboBox(console);
    // cameraList() looks the combo box up by this name.
    list->setObjectName(QStringLiteral("menu_combo_camera_list"));
    kivo_owned_style::give(list, QStringLiteral("Windows"));
    list->setFixedSize(208, 30);
    list->setView(new QListView(list));

    auto* separator = new QFrame(console);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Plain);
    separator->setFixedHeight(1);
    separator->setFixedWidth(380);

    auto* buttons = new QWidget(console);
    buttons->setObjectName(QStringLiteral("container_device_more"));
    buttons->setFixedSize(208, 62);
    // The sizes fill the container exactly: 100 + 8 + 100 is its width of 208, and 16 + 30 + 16
    // its height of 62. fitSwitchWidth() therefore only shifts width between the buttons and keeps
    // their sum at 200.
    auto* row = new QHBoxLayout(buttons);
    row->setSpacing(0);
    row->setContentsMargins(0, 16, 0, 16);
    auto* settings = new KivoToolButton(QStringLiteral("menu_btn_camera_more"), buttons);
    settings->setIconName(QString());
    settings->setFixedSize(100, 30);
    settings->setText(KivoWordings::m_setting);
    m_cameraButton = new KivoToolButton(QStringLiteral("menu_btn_camera_switch"), buttons);
    m_cameraButton->setIconName(QString());
    m_cameraButton->setFixedSize(100, 30);
    // Resize events of the button are needed to keep its mask at the same size; see eventFilter().
    m_cameraButton->installEventFilter(this);
    row->addStretch();
    row->addWidget(settings);
    row->addSpacing(8);
    row->addWidget(m_cameraButton);
    row->addStretch();

    auto* column = new QVBoxLayout(console);
    column->setSpacing(0);
    // The margins of 16 leave 208 of the 240 pixels, the width of the rows below. Down the column
    // 12 + 20 + 10 + 117 + 12 + 30 + 16 + 62 makes 279, which fits the fixed height of 280 with
    // one pixel left.
    column->setContentsMargins(16, 12, 16, 0);
    column->addWidget(title);
    column->addSpacing(10);
    column->addWidget(playerArea);
    column->addSpacing(12);
    column->addWidget(list);
    column->addSpacing(16);
    column->addWidget(buttons);

    connect(m_cameraButton, &QToolButton::clicked, this,
            &KivoCameraMenuController::onCameraButtonClicked);
    connect(settings, &QToolButton::clicked, this, &KivoCameraMenuController::openCameraSettings);
    if (model != nullptr) {
        connect(model, &KivoSettingsModel::currentCameraMirrorChanged, this,
                &KivoCameraMenuController::onSelfVideoMirrorChanged);
        connect(model, &KivoSettingsModel::currentCameraFillModeChanged, this,
                &KivoCameraMenuController::onCameraFillModeChanged);
    }
    window->hide();
}

void KivoCameraMenuController::openCameraSettings() {
    hideMainView();
    KivoEntryNeighbours* neighbours = installed_neighbours::current();
    // The page is selected before the view is shown, so the settings do not appear on another page
    // first.
    neighbours->selectSettingsPage(kSettingsItemKeyCamera);
    neighbours->showSettingsView(true);
}

QWidget* KivoCameraMenuController::surfaceWidget() const {
    // The interface pointer is used only while the tile widget lives; the QPointer tells when it
    // no longer does.
    return m_tile.isNull() ? nullptr : m_tileInterface->surface();
}

QSharedPointer<KivoVideoSourceModel> KivoCameraMenuController::videoPlayerSource() {
    // Made on first use and kept, so the source attached to the tile in viewDidLoad() is the one
    // enabledRender() starts and stops.
    if (m_previewSource.isNull()) {
        // No Qt parent: tiles share the source and may outlive the controller.
        m_previewSource = QSharedPointer<KivoTovrinSourceModel>::create(
            QStringLiteral("self_preview"), QStringLiteral("self_preview"), nullptr, false, true);
        m_previewSource->setSourceState(KivoVideoSourceModel::kSourceStateInitial);
        m_previewSource->setBackgroundIconName(Theme::Icon::kCameraDisabled);
    }
    return m_previewSource;
}

// Starts or stops the preview. Starting turns the device on, starts the preview stream, binds it
// to the source and presents it; stopping ends the stream and the source first and lets go of the
// device last. Outside a room neither direction does anything.
void KivoCameraMenuController::enabledRender(bool enable) {
    HALLA_LINE(kTag, "enabled:%s", text(enable));
    auto* entrance = context_helper::servicesInstance<ITRoomEntranceService>();
    if (entrance == nullptr || !entrance->isInRoom())
        return;
    auto* device = context_helper::servicesInstance<ITDeviceService>();
    auto* stream = context_helper::servicesInstance<ITStreamService>();
    const QSharedPointer<KivoVideoSourceModel> source = videoPlayerSource();
    if (enable) {
        QWidget* view = mainView(false);
        // A hidden menu must not open the camera: onDeviceError() also asks for rendering when it
        // runs from loadView(), with the popup not yet shown.
        if (view == nullptr || !view->isVisible())
            return;
        if (device != nullptr)
            device->enableCamera(true);
        if (stream != nullptr) {
            stream->startPreview();
            if (auto* tovrin = qobject_cast<KivoTovrinSourceModel*>(source.data())) {
                // The status is read after startPreview(), so the source is bound to the state of
                // the stream just started.
                tovrin->attachDefaultStream(stream->previewStreamStatus());
                tovrin->startPresent();
            }
        }
        // An empty name removes the camera-disabled icon the source was created with; in the error
        // state the error icon replaces it.
        source->setBackgroundIconName(source->sourceState() ==
                                              KivoVideoSourceModel::kSourceStateError
                                          ? QString::fromLatin1(Theme::Icon::kCameraError)
                                          : QString());
        source->startPresent();
        return;
    }
    if (stream != nullptr)
        stream->stopPreview();
    source->stopPresent();
    // The device is shared with the member's video. With the member's camera on, closing the menu
    // ends only the preview; turning the device off here would cut the member's picture too.
    if (!currentMemberCameraOn() && device != nullptr)
        device->enableCamera(false);
}

void KivoCameraMenuController::onDeviceError(const QString& device, int errorCode) {
    HALLA_LINE(kTag, "device:%s, error code:%d", device.toUtf8().constData(), errorCode);
    if (device != kCamera)
        return;
    KivoSettingsModel* model = settingsModel();
    // An empty camera list overrides the reported code: code 0 without a camera becomes -1, which
    // stops the preview and shows the error page.
    if (model == nullptr || model->availableCameras().isEmpty())
        errorCode = kNoCamera;
    enabledRender(errorCode == 0);
    showDeviceErrorView(errorCode != 0);
}

void KivoCameraMenuController::showDeviceErrorView(bool show) {
    HALLA_LINE(kTag, "show:%s", text(show));
    QWidget* view = mainView(true);
    // The stack is looked up at each call and not stored; if a part of the tree is absent, the
    // page switch is skipped.
    auto* player = view ? view->findChild<QWidget*>(QStringLiteral("container_player")) : nullptr;
    auto* stack = player ? qobject_cast<QStackedLayout*>(player->layout()) : nullptr;
    if (stack != nullptr)
        stack->setCurrentIndex(show ? 0 : 1);
    if (auto* surface = qobject_cast<KivoCameraMenuSurface*>(surfaceWidget()))
        surface->onDeviceError(show);
}

void KivoCameraMenuController::onCurrentCameraChanged(QString) {
    HALLA_LINE(kTag, "entry");
    // The new camera is taken as working until deviceError says otherwise. If the change came from
    // the last camera going away, the list test in onDeviceError() still leads to the error page.
    onDeviceError(kCamera, 0);
}

// The switch's own words: nothing here fills the placeholder of the table's
// menu texts (turn_on_camera_p and its twin).
// A text longer than the button is shortened, whole in its tool tip.
void KivoCameraMenuController::setCameraButtonText(bool cameraOn) {
    // Null until buildTree() has run and again once the button is destroyed, while member signals
    // can arrive at either time.
    if (m_cameraButton.isNull())
        return;
    // The caption names what a click will do, not the present state: with the camera on it offers
    // to close it.
    const QString text =
        cameraOn ? KivoWordings::m_close_camera : KivoWordings::m_conference_advanced_camera_on;
    m_cameraButton->ensurePolished();
    constexpr int kTextPadding = 8;
    // The widths are settled before the text is shortened, since the room for the text comes from
    // the button's width. A button of 120 pixels leaves 112 for it.
    fitSwitchWidth(kTextPadding);
    const QString shown =
        QFontMetrics(m_cameraButton->font())
            .elidedText(text, Qt::ElideRight, m_cameraButton->width() - kTextPadding);
    m_cameraButton->setText(shown);
    m_cameraButton->setToolTip(shown == text ? QString() : text);
}

// The row holds both buttons at 100 pixels each; a switch whose longer
// caption needs more takes it from the settings button, down to what the
// settings caption needs, so the width stays put as the state changes.
void KivoCameraMenuController::fitSwitchWidth(int padding) {
    constexpr int kNarrowest = 100;
    constexpr int kRowWidth = 2 * kNarrowest;
    auto* settings = m_cameraButton->parentWidget()->findChild<KivoToolButton*>(
        QStringLiteral("menu_btn_camera_more"));
    if (settings == nullptr)
        return;
    settings->ensurePolished();
    const QFontMetrics metrics(m_cameraButton->font());
    // Both captions are measured, not just the one shown, so switching the camera does not move
    // the buttons.
    const int wanted = qMax(metrics.horizontalAdvance(KivoWordings::m_close_camera),
                            metrics.horizontalAdvance(KivoWordings::m_conference_advanced_camera_on)) +
                       padding;
    const int settingsNeeds = QFontMetrics(settings->font()).horizontalAdvance(settings->text()) + padding;
    // If the longer caption wants 130 and the settings button needs 60, the upper limit is 140 and
    // the split is 130 to 70. A wish of 170 stops at 140, and setCameraButtonText() shortens the
    // text.
    const int width = qBound(kNarrowest, wanted, kRowWidth - settingsNeeds);
    m_cameraButton->setFixedWidth(width);
    settings->setFixedWidth(kRowWidth - width);
    // Lays the row out now and not at the next pass of the event loop, so both buttons already
    // stand in place when the caller goes on.
    if (QLayout* row = m_cameraButton->parentWidget()->layout())
        row->activate();
}

void KivoCameraMenuController::onVideoStateChanged(TMemberModelSharedPointer user, bool enabled) {
    if (!user)
        return;
    setCameraButtonText(enabled);
    QWidget* view = mainView(false);
    // The preview needs the device although the member's camera has gone off, so an open menu
    // starts rendering again.
    if (!enabled && view != nullptr && view->isVisible())
        enabledRender(true);
}

void KivoCameraMenuController::onCurrentMemberCameraEnableChanged(QSharedPointer<TMemberModel>,
                                                                  bool enabled,
                                                                  QMap<QString, QVariant>) {
    setCameraButtonText(enabled);
}

void KivoCameraMenuController::onSelfVideoMirrorChanged(bool enabled) {
    // Without a tile the surface is null and the cast gives null, so the call is skipped.
    if (auto* surface = qobject_cast<KivoCameraMenuSurface*>(surfaceWidget()))
        surface->onSelfVideoMirrorChanged(enabled);
}

void KivoCameraMenuController::onCameraFillModeChanged(bool enabled) {
    if (m_tile.isNull())
        return;
    if (auto* surface = qobject_cast<KivoCameraMenuSurface*>(surfaceWidget()))
        surface->onCameraFillModeChanged(enabled);
    m_tileInterface->setFitMode(enabled ? IKivoVideoSourcePlayer::kFitModeFill
                                        : IKivoVideoSourcePlayer::kFitModeFit);
}

void KivoCameraMenuController::onMirrorClicked(bool checked) {
    // Only the model is told. The surface follows when the model signals
    // currentCameraMirrorChanged.
    if (KivoSettingsModel* model = settingsModel())
        model->enableVideoMirror_fromui(checked);
}

void KivoCameraMenuController::onFlipClicked(bool checked) {
    // The tile is switched directly, so the click takes effect at once and also without a settings
    // model.
    if (!m_tile.isNull())
        m_tileInterface->setFitMode(checked ? IKivoVideoSourcePlayer::kFitModeFill
                                            : IKivoVideoSourcePlayer::kFitModeFit);
    if (KivoSettingsModel* model = settingsModel())
        model->enableVideoFill_fromui(checked);
}

void KivoCameraMenuController::onCameraButtonClicked(bool checked) {
    auto* self = context_helper::inMeetingInstance<ITSelfAVMgr>();
    // The new state is the opposite of the member's real one, not of the button's check mark,
    // which may be out of step.
    if (self != nullptr && !self->enableCamera(!currentMemberCameraOn()) &&
        !m_cameraButton.isNull()) {
        // When the change is refused, the check mark goes back: a click that set it to true
        // returns it to false. The signals are blocked so that this correction does not look like
        // another change to listeners.
        const QSignalBlocker blocker(m_cameraButton.data());
        m_cameraButton->setChecked(!checked);
    }
    enabledRender(true);
}

QComboBox* KivoCameraMenuController::cameraList() const {
    // The const_cast is needed because mainView() cannot be called on a const object; the lookup
    // itself changes nothing here.
    QWidget* view = const_cast<KivoCameraMenuController*>(this)->mainView(false);
    return view ? view->findChild<QComboBox*>(QStringLiteral("menu_combo_camera_list")) : nullptr;
}

void KivoCameraMenuController::attachCameraListModel(KivoDeviceStringListModel* model) {
    // The slot is passed by name, so renaming setCameraListIndex() or changing its parameter
    // breaks this without a compile error.
    settings_page_parts::attachDeviceList(cameraList(), model, this, SLOT(setCameraListIndex(int)));
}

void KivoCameraMenuController::setCameraListIndex(int index) {
    settings_page_parts::selectSilently(cameraList(), index);
}

void KivoCameraMenuController::loadView(RoomService::LoadReason reason, int error) {
    if (reason != RoomService::kLoadReasonRoomPrepared || error != 0)
        return;
    auto* device = context_helper::servicesInstance<ITDeviceService>();
    // The deviceError signal, connected further down, tells only of later errors, so the present
    // state is fetched once here. Without the service it counts as 0, though an empty camera list
    // still ends in the error page.
    onDeviceError(kCamera, device ? device->queryDeviceErrorState(kCamera) : 0);
    // Queued, so onCurrentCameraChanged() runs from the event loop, after the code that changed
    // the camera has returned.
    if (KivoSettingsModel* model = settingsModel())
        connect(model, &KivoSettingsModel::currentCameraChanged, this,
                &KivoCameraMenuController::onCurrentCameraChanged, Qt::QueuedConnection);
    context_helper::tconnect(TContextEngine::kContextTypeServices, kDeviceServiceId,
                             SIGNAL(deviceError(const QString&, int)), this,
                             SLOT(onDeviceError(const QString&, int)), Qt::UniqueConnection);
}

void KivoCameraMenuController::viewDidLoad(RoomService::LoadReason reason, int error) {
    if (reason == RoomService::kLoadReasonRoomPrepared && error == 0) {
        if (KivoSettingsModel* model = settingsModel())
            attachCameraListModel(model->cameraListModel());
        auto* members = context_helper::servicesInstance<ITMemberListService>();
        const TMemberModelSharedPointer member =
            members ? members->currentMember() : TMemberModelSharedPointer();
        if (member) {
            // The caption is set from the present state first, because the signal connected below
            // reports only changes.
            onCurrentMemberCameraEnableChanged(member, member->cameraEnabled(), {});
            connect(member.data(), &TMemberModel::cameraEnabledChanged, this,
                    &KivoCameraMenuController::onCurrentMemberCameraEnableChanged,
                    Qt::UniqueConnection);
        }
        if (!m_tile.isNull())
            m_tileInterface->attach(videoPlayerSource());
    }
    if (reason == RoomService::kLoadReasonRoomLogin && !m_cameraButton.isNull()) {
        // Cut before it is made again, so a repeated login leaves one connection. With two, a
        // single click would run the handler twice and could switch the camera on and straight off
        // again.
        disconnect(m_cameraButton, &KivoToolButton::maskClicked, this,
                   &KivoCameraMenuController::onCameraButtonClicked);
        connect(m_cameraButton, &KivoToolButton::maskClicked, this,
                &KivoCameraMenuController::onCameraButtonClicked);
    }
}

void KivoCameraMenuController::onUninitView() {
    // Cut before the source is detached, so no device error starts work on a view being taken
    // down.
    context_helper::tdisconnect(TContextEngine::kContextTypeServices, kDeviceServiceId, this);
    if (!m_tile.isNull())
        m_tileInterface->dettach();
}

bool KivoCameraMenuController::eventFilter(QObject* watched, QEvent* event) {
    QWidget* view = mainView(false);
    if (view != nullptr && watched == view) {
        if (event->type() == QEvent::Show) {
            m_visibleChanged(true);
            // The page is chosen before the preview starts. The window already counts as visible
            // when its Show event arrives, so enabledRender() passes its visibility test.
            showDeviceErrorView(cameraErrorState() != 0);
            enabledRender(true);
        } else if (event->type() == QEvent::Hide) {
            m_visibleChanged(false);
            enabledRender(false);
            // A proxy owns the widget it embeds and would delete it along with itself; letting go
            // here keeps the menu alive for the next opening.
            if (QGraphicsProxyWidget* proxy = view->graphicsProxyWidget())
                proxy->setWidget(nullptr);
        }
    } else if (event->type() == QEvent::Resize &&
               watched->objectName() == QLatin1String("menu_btn_camera_switch")) {
        // The mask is a child outside the button's layout handling here, so it is given the new
        // size by hand, for instance after fitSwitchWidth() has widened the switch.
        if (auto* mask = watched->findChild<QPushButton*>(QStringLiteral("mask_button")))
            mask->resize(static_cast<QResizeEvent*>(event)->size());
    }
    // The events are only watched: the base class still gets each one and decides whether it goes
    // on.
    return KivoRoomController::eventFilter(watched, event);
}
