// The mirror and fill toggles over a camera preview (the settings page's and
// the camera drop-down's): a transparent box "control_container" holding
// "btn_mirror" and "btn_fill", 28 x 28 each with 6 px between them, checked
// from the settings model. Main thread only.
#pragma once

class QWidget;
class KivoSettingsModel;
class KivoToolButton;

namespace camera_toggles {

struct Toggles {
    QWidget* box = nullptr;
    KivoToolButton* mirror = nullptr;
    KivoToolButton* fill = nullptr;
};

// A null model leaves both unchecked.
Toggles build(QWidget* parent, const KivoSettingsModel* model);
// Sets the toggle named `name` below `root` without emitting its click.
void setChecked(QWidget* root, const char* name, bool checked);

}  // namespace camera_toggles
