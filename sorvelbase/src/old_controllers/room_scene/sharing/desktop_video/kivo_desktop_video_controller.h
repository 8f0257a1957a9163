// KivoDesktopVideoController: owns the floating window of member videos that
// stands in for the room window while the local user shares the screen. Its
// main view is a frameless, always-on-top window around the desktop video
// window, kept out of the shared picture; it feeds that window the room's
// video sources with the own source first, and makes exactly the sources
// the window shows the played ones (small tiles: the base layer).
//
// An older room controller: the registry makes it on demand for the desktop
// view manager and keeps it; the main view and the window are built on the
// first request for the view and go when it closes (delete on close). Room
// changes are followed from the first load after a further entry or a
// prepared room. Main thread only.
#pragma once

#include <memory>

#include "old_controllers/room_controller/kivo_room_controller.h"

class KivoDesktopVideoControllerPrivate;

class KivoDesktopVideoController : public KivoRoomController {
    Q_OBJECT
  public:
    explicit KivoDesktopVideoController(QObject* parent = nullptr);
    ~KivoDesktopVideoController() override;

    // Refreshes, shows the view at the top right of its screen's available
    // area (10 px in from both edges) and plays the shown sources.
    void showMainView();
    void closeMainView();

    // For the desktop view manager's tests and this controller's own.
    KivoDesktopVideoControllerPrivate* d_func() const { return d.get(); }

  public slots:
    // Exactly these sources become the visible (played) ones, in this order.
    void onAdjustPullStreamStrategyRequest(const QStringList& ids);

  protected:
    void onInitView() override;
    void viewDidInit() override;
    void viewDidLoad(RoomService::LoadReason reason, int code) override;

  private:
    std::unique_ptr<KivoDesktopVideoControllerPrivate> d;
};
