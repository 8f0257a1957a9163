#include "app/kivo_qcef_app.h"

void KivoQCefApp::OnBeforeCommandLineProcessing(QStringList* commandLine) const {
    if (disableGpu_) {
        commandLine->append(QStringLiteral("disable-gpu"));
        commandLine->append(QStringLiteral("disable-gpu-compositing"));
    }
    if (disableSoftwareRasterizer_) {
        commandLine->append(QStringLiteral("disable-software-rasterizer"));
    }
    // The built-in pages come from one origin of our own: one renderer
    // process serves them all, instead of one each.
    commandLine->append(QStringLiteral("process-per-site"));
    commandLine->append(QStringLiteral("enable-media-stream"));
    commandLine->append(QStringLiteral("autoplay-policy=no-user-gesture-required"));
}
