// The 4-pixel blue frame put around a shared screen, window or region. Its
// owner gives it the target's frame grown by 4 pixels on each side; mouse
// input passes through it and it deletes itself when closed. Only the frame
// is part of the window (its shape), so what it surrounds shows and stays
// uncovered with or without a compositing manager. Main thread only.
#pragma once

#include <QScopedPointer>
#include <QWidget>

class KivoScreenshotBorderViewPrivate;

class KivoScreenshotBorderView : public QWidget {
    Q_OBJECT
  public:
    // Without a parent it is a frameless window of its own.
    explicit KivoScreenshotBorderView(QWidget* parent = nullptr);
    ~KivoScreenshotBorderView() override;

    // The border window's geometry for a target frame.
    static QRect borderGeometry(const QRect& target);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QScopedPointer<KivoScreenshotBorderViewPrivate> d;
};
