// The media page's seek slider (horizontal): a left press on the groove
// puts the handle's middle under the pointer at once, which seeks there as
// one value change, and a drag goes on from it; a press on the handle drags
// as any slider's does. Main thread.
#pragma once

#include <QSlider>

namespace sorvel::inroom::ui {

class TMediaSeekSlider : public QSlider {
    Q_OBJECT

  public:
    explicit TMediaSeekSlider(QWidget* parent = nullptr);

  protected:
    void mousePressEvent(QMouseEvent* event) override;

  private:
    QRect handleRect() const;
};

}  // namespace sorvel::inroom::ui
