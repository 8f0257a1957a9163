/*
 * Notes each setting as text in `calls` and then passes it to the real view model, so a test can
 * check both the order of the requests and their effect on the view. The note comes first and does
 * not depend on what the base call achieves.
 */
#include "support/whiteboard_view_adapter.h"

#include "managers/in_room/ui/normal_sharing/t_share_whiteboard_view_model_p.h"

using sorvel::inroom::mgr::TShareWhiteboardViewModel;
using sorvel::inroom::mgr::TWhiteboardViewModelPrivate;

namespace sorvel_test {

WhiteboardViewAdapter::WhiteboardViewAdapter(KIVOWHITEBOARDVIEW::KivoWhiteboardView* view) {
    TWhiteboardViewModelPrivate::get(this)->attachWhiteboardView(view);
}

void WhiteboardViewAdapter::setWhiteboardId(quint64 whiteboardId) {
    calls << QStringLiteral("id %1").arg(whiteboardId);
    TShareWhiteboardViewModel::setWhiteboardId(whiteboardId);
}

void WhiteboardViewAdapter::setScaleFactor(double factor) {
    // arg() formats a double with up to six significant digits: 2 becomes "2", 0.5 becomes "0.5"
    // and 1.23456789 becomes "1.23457".
    calls << QStringLiteral("scale %1").arg(factor);
    // The class name in front is needed: without it the override would call itself.
    TShareWhiteboardViewModel::setScaleFactor(factor);
}

void WhiteboardViewAdapter::setScaleXOffset(double offset) {
    calls << QStringLiteral("x %1").arg(offset);
    TShareWhiteboardViewModel::setScaleXOffset(offset);
}

void WhiteboardViewAdapter::setScaleYOffset(double offset) {
    calls << QStringLiteral("y %1").arg(offset);
    TShareWhiteboardViewModel::setScaleYOffset(offset);
}

bool WhiteboardViewAdapter::switchExcelSheet(const QString& sheetName) {
    calls << QStringLiteral("sheet ") + sheetName;
    return TShareWhiteboardViewModel::switchExcelSheet(sheetName);
}

void WhiteboardViewAdapter::enableCanvas(bool enable) {
    calls << QStringLiteral("canvas %1").arg(enable);
    TShareWhiteboardViewModel::enableCanvas(enable);
}

}  // namespace sorvel_test
