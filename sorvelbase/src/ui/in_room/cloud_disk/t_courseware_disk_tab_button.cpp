/*
 * Paints a tab's label through a function registered with the button's style, in place of an
 * override of the paint event. The style calls it with the contents rectangle and icon mode, and
 * the private part draws the line and then the text from the two stored line sizes. The setters
 * only store a size and ask for a repaint.
 */
#include "ui/in_room/cloud_disk/t_courseware_disk_tab_button.h"

#include <QPainter>
#include <QStyle>

namespace sorvel {
namespace inroom {
namespace ui {

class TCoursewareDiskTabButtonPrivate {
  public:
    explicit TCoursewareDiskTabButtonPrivate(TCoursewareDiskTabButton* button) : q_ptr(button) {}

    bool drawLabel(QPainter* painter,
                   const QRect& contents,
                   QIcon::Mode mode,
                   const QString& text,
                   int flags,
                   const QPalette& palette) const;

    int bottomLineWidth = 42;
    int bottomLineSize = 2;
    TCoursewareDiskTabButton* q_ptr;
    Q_DECLARE_PUBLIC(TCoursewareDiskTabButton)
};

bool TCoursewareDiskTabButtonPrivate::drawLabel(QPainter* painter,
                                                const QRect& contents,
                                                QIcon::Mode mode,
                                                const QString& text,
                                                int flags,
                                                const QPalette& palette) const {
    Q_Q(const TCoursewareDiskTabButton);
    painter->save();
    if (mode == QIcon::Selected) {
        // Cut to the contents: in a button 30 px wide the default line is 30 px long, not 42.
        const QSize line(qMin(contents.width(), bottomLineWidth), qMin(contents.height(), bottomLineSize));
        // In contents of 100 by 40 px at the origin, a 42 by 2 line lands at x 29, y 38.
        painter->fillRect(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignHCenter | Qt::AlignBottom, line, contents),
            palette.color(QPalette::Text));
    }
    if (!text.isEmpty()) {
        // Going through proxy() lets a style wrapped around this one draw the text its own way.
        q->style()->proxy()->drawItemText(painter, contents, flags | Qt::AlignHCenter | Qt::AlignVCenter,
                                          palette, mode != QIcon::Disabled, text, QPalette::ButtonText);
    }
    painter->restore();
    return true;
}

TCoursewareDiskTabButton::TCoursewareDiskTabButton(QWidget* parent)
    : KivoToolButton(QString(), parent), d_ptr(new TCoursewareDiskTabButtonPrivate(this)) {
    if (KivoButtonStyle* style = buttonStyle()) {
        // The function holds a bare `this` and reads the private part, so it must not be called
        // once the button is being destroyed. The icon size is ignored, as no icon is drawn.
        style->registerDrawFunc([this](QPainter* painter, const QRect& contents, QIcon::Mode mode,
                                       const QSize&, const QString& text, int flags,
                                       const QPalette& palette) {
            return d_func()->drawLabel(painter, contents, mode, text, flags, palette);
        });
    }
}

TCoursewareDiskTabButton::~TCoursewareDiskTabButton() = default;

void TCoursewareDiskTabButton::setBottomLineWidth(int width) {
    d_func()->bottomLineWidth = width;
    // The line does not affect the button's size, so a repaint is enough and no new layout is
    // needed.
    update();
}

void TCoursewareDiskTabButton::setBottomLineSize(int size) {
    d_func()->bottomLineSize = size;
    update();
}

int TCoursewareDiskTabButton::bottomLineWidth() const {
    // The length as it was set; the cut to the button's width happens only while drawing.
    return d_func()->bottomLineWidth;
}

int TCoursewareDiskTabButton::bottomLineSize() const {
    return d_func()->bottomLineSize;
}

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
