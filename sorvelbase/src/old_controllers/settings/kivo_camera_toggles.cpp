#include "old_controllers/settings/kivo_camera_toggles.h"

#include <QHBoxLayout>
#include <QSignalBlocker>

#include "common/widgets/style_property.h"
#include "common/wordings/kivo_wordings.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace {

KivoToolButton* toggle(QWidget* parent,
                       const char* name,
                       const char* icon,
                       bool checked,
                       const QString& tip,
                       const QPoint& offset) {
    auto* button = new KivoToolButton(QString::fromLatin1(name), parent);
    button->setIconName(QString::fromLatin1(icon));
    button->setFixedSize(28, 28);
    button->setCheckable(true);
    button->setChecked(checked);
    button->setToolTip(tip);
    button->enableCustomStyleTooltip(true, offset);
    return button;
}

}  // namespace

namespace camera_toggles {

Toggles build(QWidget* parent, const KivoSettingsModel* model) {
    Toggles toggles;
    toggles.box = new QWidget(parent);
    toggles.box->setObjectName(QStringLiteral("control_container"));
    // Their own look: the window they lie in may be light or dark, the
    // picture under them anything.
    sorvel_style::applyThemeSheet(toggles.box, QStringLiteral("camera_toggles"));
    auto* row = new QHBoxLayout(toggles.box);
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    toggles.mirror = toggle(toggles.box, "btn_mirror", Theme::Icon::kVideoMirror,
                            model != nullptr && model->isCameraMirrorEnabled(),
                            KivoWordings::m_system_settings_video_mirror, QPoint(30, 0));
    toggles.fill = toggle(toggles.box, "btn_fill", Theme::Icon::kVideoFill,
                          model != nullptr && model->isCameraFillEnabled(),
                          KivoWordings::m_system_settings_video_fill, QPoint(0, 0));
    row->addWidget(toggles.mirror);
    row->addSpacing(6);
    row->addWidget(toggles.fill);
    return toggles;
}

void setChecked(QWidget* root, const char* name, bool checked) {
    if (auto* button = root->findChild<KivoToolButton*>(QString::fromLatin1(name))) {
        const QSignalBlocker blocker(button);
        button->setChecked(checked);
    }
}

}  // namespace camera_toggles
