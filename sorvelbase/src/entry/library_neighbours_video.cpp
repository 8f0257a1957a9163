// The video tiles and seats of this library, made for the room frame.
#include "entry/library_neighbours.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "ui/in_room/pure_video/t_pure_video_page.h"
#include "ui/in_room/video_seats/t_room_video_seat_page.h"
#include "ui/in_room/waiting/kivo_room_waiting_sharing_view.h"
#include "ui/in_room/waiting/t_room_waiting_view.h"

// Like the other create methods here, allocates a new object per call and keeps no pointer to it.
IKivoVideoSourcePlayer* KivoLibraryNeighbours::createVideoSourcePlayer(QWidget* parent,
                                                                       QWidget* surface) {
    return new KivoVideoSourcePlayer(parent, surface);
}

// `surfaceMode` has to be the number of a TRoomVideoSeatCell::SurfaceMode value, as the interface
// carries it as a plain int.
sorvel::inroom::ui::ITRoomVideoSeatPage* KivoLibraryNeighbours::createRoomVideoSeatPage(
    int surfaceMode,
    Qt::Orientation orientation,
    QWidget* parent) {
    using sorvel::inroom::ui::TRoomVideoSeatCell;
    // The cast checks nothing: the number reaches the page as it came.
    return new sorvel::inroom::ui::TRoomVideoSeatPage(
        static_cast<TRoomVideoSeatCell::SurfaceMode>(surfaceMode), orientation, parent);
}

sorvel::inroom::ui::ITPureVideoPage* KivoLibraryNeighbours::createPureVideoPage(QWidget* parent) {
    return new sorvel::inroom::ui::TPureVideoPage(parent);
}

// The caller gets the interface pointer, so exchanging the concrete view touches just this method.
sorvel::inroom::ui::ITRoomWaitingView* KivoLibraryNeighbours::createRoomWaitingView(
    QWidget* parent) {
    return new sorvel::inroom::ui::TRoomWaitingView(parent);
}

IKivoRoomWaitingSharingView* KivoLibraryNeighbours::createRoomWaitingSharingView(QWidget* parent) {
    return new KivoRoomWaitingSharingView(parent);
}
