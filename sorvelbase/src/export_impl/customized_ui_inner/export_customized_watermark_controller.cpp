#include "export_impl/customized_ui_inner/export_customized_watermark_controller.h"

#include <QString>

#include "common/context/context_helper.h"
#include "interfaces/managers/it_normal_sharing_ui_mgr.h"

namespace sorvel {
namespace export_impl {
namespace mgr {

TExportCustomizedWatermarkController::TExportCustomizedWatermarkController(QObject* parent)
    : QObject(parent) {}

TExportCustomizedWatermarkController::~TExportCustomizedWatermarkController() = default;

void TExportCustomizedWatermarkController::setWatermark(const std::string& text) {
    m_watermark = text;
    if (auto* sharing = context_helper::inMeetingInstance<ITNormalSharingUIMgr>()) {
        sharing->setCustomWatermark(QString::fromStdString(text));
    }
}

std::string TExportCustomizedWatermarkController::watermark() {
    return m_watermark;
}

}  // namespace mgr
}  // namespace export_impl
}  // namespace sorvel
