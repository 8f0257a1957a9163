/*
 * Passes share notices to the global tooltip manager, or does nothing without one. A notice is
 * withdrawn by its text, so end() needs the same string that show() was given.
 */
#include "managers/in_room/logic/share/share_state_tip.h"

#include "common/context/context_helper.h"
#include "interfaces/managers/it_tooltip_ui_mgr.h"

namespace sorvel {
namespace inroom {
namespace mgr {
namespace share_state_tip {

void show(const QString& text) {
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->showToolTipForAllMainWindow(text, false);
}

void end(const QString& text) {
    if (auto* tooltips = context_helper::globalInstance<ITTooltipUIMgr>())
        tooltips->withdrawTooltip(text);
}

}  // namespace share_state_tip
}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
