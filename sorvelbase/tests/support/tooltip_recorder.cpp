/*
 * Puts the recorder's own tooltip manager into the global context, gives it one main window, and
 * appends each text it signals to a list that take() empties.
 */
#include "support/tooltip_recorder.h"

#include "common/context/context_engine.h"

namespace sorvel_test {

TooltipRecorder::TooltipRecorder() {
    TContextEngine::context(TContextEngine::kContextTypeGlobal)
        ->addInterface(QStringLiteral("Sorvel.ITTooltipUIMgr"), &m_tooltips);
    m_tooltips.addWindow(&m_window, ITTooltipUIMgr::kWindowPrimaryMain);
    QObject::connect(&m_tooltips, &sorvel::global::mgr::TTooltipUIMgr::showTipToScreenShareWindow,
                     [this](const QString& text) { m_shown << text; });
}

// Swapping with an empty local list returns and clears in one step, so a second call straight
// after yields nothing.
QStringList TooltipRecorder::take() {
    QStringList texts;
    texts.swap(m_shown);
    return texts;
}

}  // namespace sorvel_test
