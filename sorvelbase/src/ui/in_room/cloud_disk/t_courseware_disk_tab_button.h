// TCoursewareDiskTabButton: the tool button of one cloud-disk tab. It draws
// its text centred and, while checked (icon mode Selected), a short line
// along its bottom edge in the palette's text colour. Main thread only.
#pragma once

#include <QScopedPointer>

#include "platform/widget_toolkit/kivo_tool_button.h"

namespace sorvel {
namespace inroom {
namespace ui {

class TCoursewareDiskTabButtonPrivate;

class TCoursewareDiskTabButton : public KivoToolButton {
    Q_OBJECT
    Q_DECLARE_PRIVATE(TCoursewareDiskTabButton)

  public:
    explicit TCoursewareDiskTabButton(QWidget* parent);
    ~TCoursewareDiskTabButton() override;

    // The line's length (default 42 px) and thickness (default 2 px); both
    // are kept within the button.
    void setBottomLineWidth(int width);
    void setBottomLineSize(int size);
    int bottomLineWidth() const;
    int bottomLineSize() const;

  private:
    QScopedPointer<TCoursewareDiskTabButtonPrivate> d_ptr;
};

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
