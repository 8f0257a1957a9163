#include "managers/global/ui/tooltip/notice_column.h"

#include <memory>

#include <QWidget>

#include "common/context/context_helper.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"
#include "platform/widget_toolkit/kivo_indicator.h"

namespace sorvel {
namespace global {
namespace mgr {

namespace {

constexpr int kNoticeGap = 8;

// A notice made as the tooltip manager makes it, never shown, so that the
// window's style sheet sizes it as it sizes the real ones.
int oneLineNoticeHeight(QWidget* window) {
    std::unique_ptr<KivoIndicator> probe(KivoIndicator::createInstanceForToolTip(
        KivoIndicator::kLevelInformation, KivoIndicator::kStyleToolTip, window));
    probe->setText(QStringLiteral("M"));
    probe->ensurePolished();
    return probe->sizeHint().height();
}

}  // namespace

int noticeColumnBottom(QWidget* window) {
    return ITTooltipUIMgr::TooltipParam().offset + oneLineNoticeHeight(window) + kNoticeGap;
}

int topClearOfNotices(QWidget* window, int top, int height) {
    const auto* notices = context_helper::globalInstance<ITTooltipUIMgr>();
    if (notices == nullptr || !notices->showsNoticesOver(window))
        return top;
    const int bandTop = ITTooltipUIMgr::TooltipParam().offset - kNoticeGap;
    const int bandBottom = noticeColumnBottom(window);
    if (top + height <= bandTop || top >= bandBottom)
        return top;
    return bandBottom;
}

}  // namespace mgr
}  // namespace global
}  // namespace sorvel
