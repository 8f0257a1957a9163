// Picks the courseware view for a whiteboard model: the dynamic slide view
// for a dynamic presentation (512), the spreadsheet view for a spreadsheet
// (4), the standard view for everything else, plain whiteboards included.
// Main thread.
#pragma once

#include "kivo_whiteboard_global.h"

namespace KIVOWHITEBOARDVIEW {

class KivoCoursewareView;
class KivoWhiteboardModel;

class KIVOWHITEBOARDVIEW_EXPORT KivoCoursewareViewFactory {
  public:
    static constexpr int kDocsTypeSpreadsheet = 4;
    static constexpr int kDocsTypeDynamicPresentation = 512;

    // Null without a model (a given view is then left alone). A given view
    // bound to a live model of the same kind is rebound and returned;
    // otherwise it is deleted and a new view without parent is bound.
    static KivoCoursewareView* courseViewFromModel(KivoWhiteboardModel* model,
                                                   KivoCoursewareView* view,
                                                   bool useOpenGL);
    // Only spreadsheet or not is told apart among documents.
    static bool modelTypeCompare(KivoWhiteboardModel* lhs, KivoWhiteboardModel* rhs);
};

}  // namespace KIVOWHITEBOARDVIEW
