#include "ui/in_room/normal_sharing/video_module_window/t_media_seek_slider.h"

#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>

namespace sorvel::inroom::ui {

TMediaSeekSlider::TMediaSeekSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

QRect TMediaSeekSlider::handleRect() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

// The slider's own press on the groove only steps a page towards the
// pointer, which on a short file is its end.
void TMediaSeekSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || handleRect().contains(event->pos())) {
        QSlider::mousePressEvent(event);
        return;
    }
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const int handleWidth = handleRect().width();
    const int at = event->pos().x() - groove.x() - handleWidth / 2;
    setValue(QStyle::sliderValueFromPosition(minimum(), maximum(), at,
                                             groove.width() - handleWidth, option.upsideDown));
    // Under the pointer now, the handle takes the press and any drag after it.
    if (handleRect().contains(event->pos()))
        QSlider::mousePressEvent(event);
    else
        event->accept();
}

}  // namespace sorvel::inroom::ui
