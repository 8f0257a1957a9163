/*
 * Joins the two toggle buttons to the settings model in both directions: clicks leave as this
 * widget's signals, and the model's changes come back through the slots to set the checked state.
 * The surface itself never writes to the model; whoever receives the signals does that.
 */
#include "old_controllers/settings/kivo_setting_camera_surface.h"

#include "old_controllers/settings/kivo_camera_toggles.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace {

// The toggles sit this far from the preview's top and right edges.
constexpr int kCornerMargin = 7;

}  // namespace

KivoSettingCameraSurface::KivoSettingCameraSurface(KivoSettingsModel* model, QWidget* parent)
    : QWidget(parent) {
    const camera_toggles::Toggles toggles = camera_toggles::build(this, model);
    m_controlContainer = toggles.box;
    KivoToolButton* mirror = toggles.mirror;
    KivoToolButton* fill = toggles.fill;
    connect(mirror, &KivoToolButton::clicked, this, &KivoSettingCameraSurface::mirrorClicked);
    connect(fill, &KivoToolButton::clicked, this, &KivoSettingCameraSurface::flipClicked);
    // Without a model the clicks are still passed on, but no change signal is connected.
    if (model != nullptr) {
        connect(model, &KivoSettingsModel::currentCameraMirrorChanged, this,
                &KivoSettingCameraSurface::onSelfVideoMirrorChanged);
        connect(model, &KivoSettingsModel::currentCameraFillModeChanged, this,
                &KivoSettingCameraSurface::onCameraFillModeChanged);
    }
}

void KivoSettingCameraSurface::onSelfVideoMirrorChanged(bool enabled) {
    camera_toggles::setChecked(this, "btn_mirror", enabled);
}

void KivoSettingCameraSurface::onCameraFillModeChanged(bool enabled) {
    camera_toggles::setChecked(this, "btn_fill", enabled);
}

// Hides both buttons together through their container while the device is in error, and shows them
// again when it recovers.
void KivoSettingCameraSurface::onDeviceError(bool error) {
    if (m_controlContainer != nullptr)
        m_controlContainer->setVisible(!error);
}

void KivoSettingCameraSurface::resizeEvent(QResizeEvent*) {
    if (m_controlContainer == nullptr)
        return;
    // Sized first, since the position depends on the width: on a surface 400 wide, a container of
    // 60 goes to x = 400 - 60 - 7 = 333, y = 7.
    m_controlContainer->adjustSize();
    m_controlContainer->move(width() - m_controlContainer->width() - kCornerMargin, kCornerMargin);
}
