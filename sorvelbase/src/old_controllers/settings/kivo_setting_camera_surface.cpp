#include "old_controllers/settings/kivo_setting_camera_surface.h"

#include <QHBoxLayout>

#include "common/wordings/kivo_wordings.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace {

constexpr int kButtonSize = 28;
constexpr int kCornerMargin = 7;

KivoToolButton* makeButton(const char* name,
                           const char* icon,
                           const QString& tip,
                           bool checked,
                           QPoint tipOffset,
                           QWidget* parent) {
    auto* button = new KivoToolButton(QString::fromLatin1(name), parent);
    button->setIconName(QString::fromLatin1(icon));
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setCheckable(true);
    button->setChecked(checked);
    button->setToolTip(tip);
    button->enableCustomStyleTooltip(true, tipOffset);
    return button;
}

}  // namespace

KivoSettingCameraSurface::KivoSettingCameraSurface(KivoSettingsModel* model, QWidget* parent)
    : QWidget(parent) {
    m_controlContainer = new QWidget(this);
    m_controlContainer->setObjectName(QStringLiteral("control_container"));
    m_controlContainer->setStyleSheet(
        QStringLiteral("#control_container { background-color: transparent;}"));
    auto* row = new QHBoxLayout(m_controlContainer);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    KivoToolButton* mirror =
        makeButton("btn_mirror", Theme::Icon::kVideoMirror,
                   KivoWordings::m_system_settings_video_mirror,
                   model != nullptr && model->isCameraMirrorEnabled(), QPoint(30, 0),
                   m_controlContainer);
    KivoToolButton* fill = makeButton("btn_fill", Theme::Icon::kVideoFill,
                                      KivoWordings::m_system_settings_video_fill,
                                      model != nullptr && model->isCameraFillEnabled(), QPoint(0, 0),
                                      m_controlContainer);
    row->addWidget(mirror);
    row->addSpacing(6);
    row->addWidget(fill);
    connect(mirror, &KivoToolButton::clicked, this, &KivoSettingCameraSurface::mirrorClicked);
    connect(fill, &KivoToolButton::clicked, this, &KivoSettingCameraSurface::flipClicked);
    if (model != nullptr) {
        connect(model, &KivoSettingsModel::currentCameraMirrorChanged, this,
                &KivoSettingCameraSurface::onSelfVideoMirrorChanged);
        connect(model, &KivoSettingsModel::currentCameraFillModeChanged, this,
                &KivoSettingCameraSurface::onCameraFillModeChanged);
    }
}

void KivoSettingCameraSurface::setButtonChecked(const char* name, bool checked) {
    if (auto* button = findChild<KivoToolButton*>(QString::fromLatin1(name))) {
        const bool blocked = button->blockSignals(true);
        button->setChecked(checked);
        button->blockSignals(blocked);
    }
}

void KivoSettingCameraSurface::onSelfVideoMirrorChanged(bool enabled) {
    setButtonChecked("btn_mirror", enabled);
}

void KivoSettingCameraSurface::onCameraFillModeChanged(bool enabled) {
    setButtonChecked("btn_fill", enabled);
}

void KivoSettingCameraSurface::onDeviceError(bool error) {
    if (m_controlContainer != nullptr)
        m_controlContainer->setVisible(!error);
}

void KivoSettingCameraSurface::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_controlContainer == nullptr)
        return;
    m_controlContainer->adjustSize();
    m_controlContainer->move(width() - m_controlContainer->width() - kCornerMargin, kCornerMargin);
}
