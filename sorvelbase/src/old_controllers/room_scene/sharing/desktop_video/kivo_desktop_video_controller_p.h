// The desktop video controller's window and its refresh from the room.
#pragma once

#include <QObject>
#include <QPointer>

class KivoDesktopVideoController;
class KivoDesktopVideoWindow;

class KivoDesktopVideoControllerPrivate : public QObject {
    Q_OBJECT
  public:
    explicit KivoDesktopVideoControllerPrivate(KivoDesktopVideoController* controller)
        : q(controller) {}

    // Null until built and after it was destroyed.
    QPointer<KivoDesktopVideoWindow> window;
    KivoDesktopVideoController* q;

  public slots:
    // The room's sources, the own one first, to the window.
    void onVideoSourcesChanged();

  protected:
    // The view takes the window's width only once the window's state machine
    // runs, after it was placed: a width change keeps its right edge.
    bool eventFilter(QObject* watched, QEvent* event) override;
};
