#include "old_controllers/settings/kivo_settings_camera_page.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"
#include "old_controllers/settings/kivo_device_model.h"
#include "old_controllers/settings/kivo_setting_camera_surface.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "old_controllers/settings/kivo_settings_model_lookup.h"
#include "old_controllers/settings/kivo_settings_page_parts.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"

namespace {

constexpr char kTag[] = "Settings";
const QSize kPreviewSize(248, 168);

KivoVideoSourcePlayer::FitMode fitModeOf(bool fill) {
    return fill ? KivoVideoSourcePlayer::kFitModeAspectFill : KivoVideoSourcePlayer::kFitModeAspectFit;
}

}  // namespace

KivoSettingsCameraPage::KivoSettingsCameraPage(QWidget* parent) : KivoSettingsPage(parent) {
    m_pageKey = kSettingsItemKeyCamera;
}

KivoSettingsCameraPage::~KivoSettingsCameraPage() {
    HALLA_LINE(kTag, "[destruct] camera page");
}

void KivoSettingsCameraPage::setupUi() {
    KivoSettingsModel* model = applicationSettingsModel();
    QWidget* content = settings_page_parts::scrolledContent(this, settings_page_parts::kPageMargins);

    m_previewLabel = settings_page_parts::rowLabel(content);
    m_previewLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    auto* previewBox = new QWidget(content);
    previewBox->setFixedSize(kPreviewSize);
    auto* surface = new KivoSettingCameraSurface(model, nullptr);
    connect(surface, &KivoSettingCameraSurface::mirrorClicked, this,
            &KivoSettingsCameraPage::onMirrorClicked);
    connect(surface, &KivoSettingCameraSurface::flipClicked, this,
            &KivoSettingsCameraPage::onFlipClicked);
    m_player = new KivoVideoSourcePlayer(previewBox, surface);
    m_player->enableRadius(true);
    m_player->setFitMode(fitModeOf(model != nullptr && model->isCameraFillEnabled()));
    m_player->setFixedSize(kPreviewSize);
    m_player->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_player->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* previewRow = new QHBoxLayout(previewBox);
    previewRow->setSpacing(0);
    previewRow->setContentsMargins(0, 0, 0, 0);
    previewRow->addStretch();
    previewRow->addWidget(m_player);
    previewRow->addStretch();

    m_cameraLabel = settings_page_parts::rowLabel(content);
    m_cameraCombo = settings_page_parts::deviceList(content);

    auto* options = new QWidget(content);
    m_mirrorSyncCheck = new QCheckBox(options);
    m_mirrorSyncCheck->setFixedHeight(16);
    m_mirrorSyncCheck->setChecked(model != nullptr && model->isSyncCameraPushMirror());
    m_disableCameraCheck = new QCheckBox(options);
    m_disableCameraCheck->setFixedHeight(16);
    auto* optionColumn = new QVBoxLayout(options);
    optionColumn->setSpacing(0);
    optionColumn->setContentsMargins(0, 0, 0, 0);
    optionColumn->addWidget(m_mirrorSyncCheck);
    optionColumn->addSpacing(10);
    optionColumn->addWidget(m_disableCameraCheck);

    QFormLayout* form = settings_page_parts::form(18);
    form->addRow(m_previewLabel, previewBox);
    form->addRow(m_cameraLabel, m_cameraCombo);
    form->addRow(options);
    auto* column = static_cast<QVBoxLayout*>(content->layout());
    column->addLayout(form);
    column->addStretch();
    connect(m_mirrorSyncCheck, &QCheckBox::clicked, this, &KivoSettingsCameraPage::onMirrorSyncClicked);
}

void KivoSettingsCameraPage::retranslateUi() {
    m_pageTitle = KivoWordings::m_video_settings;
    if (m_previewLabel != nullptr)
        settings_page_parts::setRowLabelText(m_previewLabel, KivoWordings::m_camera_preview);
    if (m_cameraLabel != nullptr)
        settings_page_parts::setRowLabelText(m_cameraLabel, KivoWordings::m_camera);
    if (m_sharpnessLabel != nullptr)
        m_sharpnessLabel->setText(KivoWordings::m_clarity);
    if (m_mirrorSyncCheck != nullptr)
        m_mirrorSyncCheck->setText(KivoWordings::m_system_settings_publish_video_mirror);
    if (m_disableCameraCheck != nullptr)
        m_disableCameraCheck->setText(KivoWordings::m_join_conference_close_camera);
    if (m_player != nullptr && m_player->surface() != nullptr) {
        if (auto* mirror = m_player->surface()->findChild<QWidget*>(QStringLiteral("btn_mirror")))
            mirror->setToolTip(KivoWordings::m_system_settings_video_mirror);
        if (auto* fill = m_player->surface()->findChild<QWidget*>(QStringLiteral("btn_fill")))
            fill->setToolTip(KivoWordings::m_system_settings_video_fill);
    }
}

void KivoSettingsCameraPage::onMirrorClicked(bool clicked) {
    if (KivoSettingsModel* model = applicationSettingsModel())
        model->enableVideoMirror_fromui(clicked);
}

void KivoSettingsCameraPage::onFlipClicked(bool clicked) {
    if (m_player != nullptr)
        m_player->setFitMode(fitModeOf(clicked));
    if (KivoSettingsModel* model = applicationSettingsModel())
        model->enableVideoFill_fromui(clicked);
}

void KivoSettingsCameraPage::onMirrorSyncClicked(bool clicked) {
    if (KivoSettingsModel* model = applicationSettingsModel())
        model->syncCameraPushMirror(clicked);
}

void KivoSettingsCameraPage::setCameraListModel(KivoDeviceStringListModel* model) {
    settings_page_parts::attachDeviceList(m_cameraCombo, model, this, SLOT(setCameraListIndex(int)));
}

void KivoSettingsCameraPage::setCameraListIndex(int index) {
    settings_page_parts::selectSilently(m_cameraCombo, index);
}

void KivoSettingsCameraPage::attachPlayerSource(QSharedPointer<KivoVideoSourceModel> source) {
    if (m_player != nullptr)
        m_player->attach(source);
}

void KivoSettingsCameraPage::setSharpnessListModel(QStringListModel* model) {
    if (m_sharpnessCombo != nullptr && m_sharpnessCombo->model() != model)
        m_sharpnessCombo->setModel(model);
}

void KivoSettingsCameraPage::setSharpnessListIndex(int index) {
    settings_page_parts::selectSilently(m_sharpnessCombo, index);
}

void KivoSettingsCameraPage::enableMirror(bool enabled) {
    if (m_player == nullptr)
        return;
    if (auto* surface = qobject_cast<KivoSettingCameraSurface*>(m_player->surface()))
        surface->onSelfVideoMirrorChanged(enabled);
}

void KivoSettingsCameraPage::enableVideoFillMode(bool) {}

void KivoSettingsCameraPage::attachDisableCameraEnterRoomAction(QAction* action) {
    settings_page_parts::bindCheckBox(m_disableCameraCheck, action);
}
