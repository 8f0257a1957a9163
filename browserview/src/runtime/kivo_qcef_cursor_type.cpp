/*
 * Maps Qt cursor shapes to the runtime's cursor types with a plain switch that keeps no state.
 */
#include "runtime/kivo_qcef_cursor_type.h"

KivoQCefCursorType kivoQCefCursorTypeForShape(Qt::CursorShape shape) {
    switch (shape) {
        case Qt::CrossCursor:
            return CT_CROSS;
        case Qt::PointingHandCursor:
            return CT_HAND;
        case Qt::IBeamCursor:
            return CT_IBEAM;
        case Qt::WaitCursor:
            return CT_WAIT;
        // Qt names the diagonals by their stroke: BDiag is the "/" line, northeast to southwest,
        // and FDiag the "\" line, northwest to southeast.
        case Qt::SizeBDiagCursor:
            return CT_NORTHEASTRESIZE;
        case Qt::SizeFDiagCursor:
            return CT_NORTHWESTRESIZE;
        case Qt::SizeVerCursor:
            return CT_NORTHSOUTHRESIZE;
        case Qt::SizeHorCursor:
            return CT_EASTWESTRESIZE;
        case Qt::SplitHCursor:
            return CT_COLUMNRESIZE;
        case Qt::SplitVCursor:
            return CT_ROWRESIZE;
        case Qt::SizeAllCursor:
            return CT_MOVE;
        case Qt::BusyCursor:
            return CT_PROGRESS;
        case Qt::ForbiddenCursor:
            return CT_NOTALLOWED;
        case Qt::OpenHandCursor:
            return CT_GRAB;
        case Qt::ClosedHandCursor:
            return CT_GRABBING;
        default:
            // The ordinary arrow also ends here, having no case above.
            return CT_POINTER;
    }
}
