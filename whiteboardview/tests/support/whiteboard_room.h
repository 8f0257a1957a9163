// The engine stand-in joined to an in-process room, with its whiteboard
// module started through the library's whiteboard service: what the
// manager and whiteboard tests talk to. Another member of the room acts
// through the stand-in's kivo_strata_fake_whiteboard_remote_* calls with
// kRoomId. Main thread; one at a time.
#pragma once

#include <functional>

#include <QtGlobal>

namespace KIVOWHITEBOARDVIEW {
class KivoWhiteboardCreateConfig;
}

namespace kivo_whiteboard_testing {

class WhiteboardRoom {
  public:
    static constexpr const char* kRoomId = "wb-room";

    WhiteboardRoom() = default;
    ~WhiteboardRoom();
    WhiteboardRoom(const WhiteboardRoom&) = delete;
    WhiteboardRoom& operator=(const WhiteboardRoom&) = delete;

    // A fresh stand-in, joined, the whiteboard module's init answered.
    // False (with a failure added) when a step did not finish in time.
    bool start();
    void stop();

  private:
    bool started_ = false;
};

// Creates a whiteboard through the library's manager and waits for it;
// `answer` runs right after the request (a document load to fire, say).
// Its library ID, 0 (with a failure added) when none came in time.
quint64 createWhiteboard(const KIVOWHITEBOARDVIEW::KivoWhiteboardCreateConfig& config,
                         const std::function<void()>& answer = {});

}  // namespace kivo_whiteboard_testing
