// The 4-pixel blue frame put around a shared screen, window or region. Its
// owner gives it the target's frame grown by 4 pixels on each side and
// shows, raises, hides and closes it as one window; mouse input passes
// through it and it deletes itself when closed.
// Without a parent it stays off the screen itself and shows its frame as
// four edge windows, one along each side, that follow its place, its
// visibility and its window flags: no window lies over what it surrounds,
// so the target shows and takes its clicks with or without a compositing
// manager, and also in pictures of the screen read window by window (which
// show a shaped window's whole rectangle, the inside its shape leaves out
// black). With a parent it draws the frame itself. Main thread only.
#pragma once

#include <QList>
#include <QScopedPointer>
#include <QWidget>

class KivoScreenshotBorderViewPrivate;

class KivoScreenshotBorderView : public QWidget {
    Q_OBJECT
  public:
    explicit KivoScreenshotBorderView(QWidget* parent = nullptr);
    ~KivoScreenshotBorderView() override;

    // The border window's geometry for a target frame.
    static QRect borderGeometry(const QRect& target);

    // The edge windows (top, bottom, left, right); none with a parent.
    QList<QWidget*> edges() const;

  protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    QScopedPointer<KivoScreenshotBorderViewPrivate> d;
};
