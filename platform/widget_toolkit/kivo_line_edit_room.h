// The room a one-line field has for its text: what its style leaves inside
// it (frame, padding), less its text margins and the field's own margin
// beside the text. A text fitted to this width shows whole, unscrolled.
// Header only: the demo's fields use it as the room's do. Main thread.
#pragma once

#include <QLineEdit>
#include <QRect>
#include <QStyle>
#include <QStyleOptionFrame>

namespace kivo_line_edit {

inline QRect textRoom(const QLineEdit* edit) {
    // As the field describes itself to its style when it paints.
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->contentsRect();
    option.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                         : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (edit->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    const QRect contents =
        edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    // The field draws its text two pixels in from either side, one from the
    // top and the bottom.
    return contents.marginsRemoved(edit->textMargins()).adjusted(2, 1, -2, -1);
}

}  // namespace kivo_line_edit
