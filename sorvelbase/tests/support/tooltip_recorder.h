// The real tooltip manager in the global context, over one hidden main
// window: every text shown on all main windows is handed on at once and
// collected here, in order. Main thread; needs the fixture's contexts.
#pragma once

#include <QStringList>
#include <QWidget>

#include "managers/global/ui/tooltip/t_tooltip_ui_mgr.h"

namespace sorvel_test {

class TooltipRecorder {
  public:
    TooltipRecorder();

    // The texts shown since the last call.
    QStringList take();

  private:
    QWidget m_window;
    sorvel::global::mgr::TTooltipUIMgr m_tooltips;
    QStringList m_shown;
};

}  // namespace sorvel_test
