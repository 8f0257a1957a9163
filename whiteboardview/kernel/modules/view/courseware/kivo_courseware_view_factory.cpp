/*
 * Turns a whiteboard model into a bound courseware view, keeping the view passed in when
 * modelTypeCompare finds its current model of the same kind, so that a caller moving between such
 * models keeps one widget.
 */
#include "view/courseware/kivo_courseware_view_factory.h"

#include "model/kivo_file_model.h"
#include "model/whiteboard/kivo_whiteboard_model.h"
#include "view/courseware/dynamic_ppt/kivo_dynamic_ppt_view.h"
#include "view/courseware/kivo_excel_courseware_view.h"
#include "view/courseware/standard/kivo_standard_course_view.h"

namespace KIVOWHITEBOARDVIEW {

KivoCoursewareView* KivoCoursewareViewFactory::courseViewFromModel(KivoWhiteboardModel* model,
                                                                   KivoCoursewareView* view,
                                                                   bool useOpenGL) {
    if (!model) {
        return nullptr;
    }
    if (view && view->model() && modelTypeCompare(view->model(), model)) {
        view->setModel(model);
        return view;
    }
    // Also reached when the view's old model is gone, since model() is then null and there is
    // nothing to compare. The caller's old pointer is dead from here on, so it must take the
    // returned one.
    delete view;
    KivoCoursewareView* made = nullptr;
    // A plain whiteboard has no file model and gets type 0, which ends in the standard view.
    const int type = model->fileModel() ? model->fileModel()->docsType() : 0;
    if (type == kDocsTypeDynamicPresentation) {
        made = new KivoDynamicPPTView(useOpenGL);
    } else if (type == kDocsTypeSpreadsheet) {
        made = new KivoExcelCoursewareView();
    } else {
        made = new KivoStandardCourseView();
    }
    made->setModel(model);
    return made;
}

bool KivoCoursewareViewFactory::modelTypeCompare(KivoWhiteboardModel* lhs,
                                                 KivoWhiteboardModel* rhs) {
    if (!lhs || !rhs) {
        return !lhs && !rhs;
    }
    KivoFileModel* left = lhs->fileModel();
    KivoFileModel* right = rhs->fileModel();
    if (!left || !right) {
        return !left && !right;
    }
    return (left->docsType() == kDocsTypeSpreadsheet) ==
           (right->docsType() == kDocsTypeSpreadsheet);
}

}  // namespace KIVOWHITEBOARDVIEW
