// TCoursewareDiskPage: the cloud-disk window's central widget, a stack of
// disk views (one per tab) showing one at a time. An attached view becomes
// the page's child; a detached one is given back without a parent. The
// page never deletes a view itself: one still attached dies with it, and a
// view destroyed elsewhere leaves the page's list. Main thread only.
#pragma once

#include <QScopedPointer>

#include "platform/widget_toolkit/kivo_widget.h"

class KivoWindow;

namespace sorvel {
namespace inroom {
namespace ui {

class TCoursewareDiskPagePrivate;

class TCoursewareDiskPage : public KivoWidget {
    Q_OBJECT
    Q_DECLARE_PRIVATE(TCoursewareDiskPage)

  public:
    explicit TCoursewareDiskPage(QWidget* parent);
    ~TCoursewareDiskPage() override;

    // The view's index in the stack; -1 for null or a view already attached.
    int attachTabView(KivoWindow* view);
    // Null when the stack has no view at `index`.
    KivoWindow* tabView(int index) const;
    bool detachTabView(KivoWindow* view);
    // Shows the view at `index`; an index outside the attached views does
    // nothing.
    void onTabChanged(int index);

    void retranslateUi() override {}

  private:
    QScopedPointer<TCoursewareDiskPagePrivate> d_ptr;
};

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
