// A 48 x 48 loading indicator that plays the theme's sprite sheet (96-pixel
// cells at device pixel ratio 2). Main thread only.
#pragma once

#include <QLabel>
#include <QPixmap>

class QTimeLine;

class KivoLogoSpinner : public QLabel {
    Q_OBJECT
  public:
    explicit KivoLogoSpinner(QWidget* parent = nullptr);
    ~KivoLogoSpinner() override;

    // Shows the label and plays from frame 0, endlessly.
    void start();
    void stop();
    QTimeLine* timeLine() const { return m_timeLine; }

  public slots:
    void onFrameChanged(int index);

  private:
    QTimeLine* m_timeLine;
    QPixmap m_sprite;
};
