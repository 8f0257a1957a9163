// The engine's connection to the loopback media relay for one room login,
// on its own thread "strata_net".
//
// It joins (hello, then "joined"), reports what the relay sends through the
// server reports of room_flow.h and the media deliveries of the pumps, and
// keeps the link: a lost link is reported once, then it reconnects every
// second until the room's retry window has passed. A relay that announced
// a heartbeat and then stays silent for five of its beats has stalled (its
// process stopped, say, while the connection stays open): the link is
// aborted and treated as lost. A rejoin that the relay has accepted waits
// for its answer until the window ends, so that a relay waking up finds one
// hello of this member, not a row of stale ones that push each other out.
//
// What goes on the wire is whole messages: sends never block, a message
// partly written is finished before the next begins, and what is dropped
// is dropped whole before it starts. Control is never dropped; a control
// backlog past 8 MiB means the relay does not read, and the link is aborted.
// Media keeps at most two video frames and fifty audio blocks waiting per
// stream, dropping the oldest; a message the wire cannot carry (over 16 MiB)
// is dropped. A frame's pixels go on the wire from their owner's buffer.
// Reads take what the socket holds into a small staging buffer beside the
// message being read, so small messages arrive many to a read and are
// handled where they lie; frames land in pooled buffers (message_pool.h),
// read once they are (nearly) whole. A joined link reads at most every
// 5 ms, and media queued meanwhile goes out then, so that a room's many
// small blocks cost a wake-up per batch rather than each; control goes at
// once. The thread sleeps until its next deadline (join, stall) or work.
// Thread-safe; Stop must not be called with the engine mutex held.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include "platform/strata_engine/src/message_pool.h"
#include "platform/strata_engine/src/relay_wire.h"

namespace kivo {
namespace strata {

class RelayLink : public std::enable_shared_from_this<RelayLink> {
  public:
    struct Identity {
        unsigned int app_id = 0;
        std::string room_id;
        std::string user_id;
        std::string user_name;
    };

    // "127.0.0.1:PORT" or "[::1]:PORT"; anything else is refused (logged).
    static bool ParseAddress(const std::string& text, std::string* host, int* port);

    RelayLink(std::string host, int port, Identity identity, uint64_t session, int retry_window_ms);
    ~RelayLink();
    RelayLink(const RelayLink&) = delete;
    RelayLink& operator=(const RelayLink&) = delete;

    void Start();
    // Sends "leave" when joined, closes and joins the thread. On the link's
    // own thread it only asks the thread to end.
    void Stop();

    // One control message (a JSON object text).
    void SendControl(const std::string& json);
    // A stream's "publish" and "unpublish" control messages. The relay takes
    // a stream's media only after its "publish" on the same connection, so
    // media goes from the "publish" on, and a new connection sends none
    // until the stream is published on it again.
    void SendPublish(const std::string& stream_id, const std::string& json);
    void SendUnpublish(const std::string& stream_id, const std::string& json);
    // One media message (type and body, without the length); `stream_id`
    // picks the queue, and a stream's two video layers queue apart.
    void SendVideo(const std::string& stream_id, WireMessage message);
    void SendAudio(const std::string& stream_id, WireMessage message);

    uint64_t session() const { return session_; }

  private:
    void Run();
    // Connects and queues the hello; false when the relay is not there.
    bool Connect();
    // One round of reading and writing; false when the link is gone.
    bool Pump(int timeout_ms);
    // How long the thread may sleep before a deadline of the link (-1: none).
    int WaitMs() const;
    // Reads what the socket holds, then sets its low-water mark for the
    // message being read.
    bool ReadAvailable();
    bool ReadSome();
    // Wakes the next poll only once the rest of a big message is there.
    void AwaitBodyRest();
    // Handles the whole messages staged and starts the next one; false when
    // the link is to close.
    bool TakeStaged();
    bool WriteAvailable();
    // `owner` holds `message` (null: the bytes are staged and go away).
    bool HandleMessage(std::string_view message, std::shared_ptr<MessageBuffer> owner);
    bool NextOutgoingLocked(WireMessage* message);
    // Puts `message` in writing_ with its length prefix.
    void BeginWriting(WireMessage message);
    // Writes the rest of writing_; true once it is all on the wire, false
    // while the socket is full. `*failed` on a broken socket.
    bool WriteCurrent(bool* failed);
    // At Stop: the message being written, then "leave", for a short while.
    void FinishAndLeave();
    // Why a joined link that still reads must be given up, or null.
    const char* StallLocked(int64_t now) const;
    // Closes with a reset, so that what waits in the socket is thrown away.
    void AbortSocket();
    using MediaQueues = std::map<std::string, std::deque<WireMessage>>;
    // Queues one media message, dropping the oldest of its stream when full.
    void QueueMedia(MediaQueues* queues,
                    const std::string& stream_id,
                    const std::string& queue_key,
                    size_t limit,
                    WireMessage message);
    // Queues one control message; true when it may go.
    bool QueueControlLocked(WireMessage message);
    // Whether a message just queued must wake the thread: not while it
    // already waits to write.
    bool NeedsWakeLocked();
    // Waits for `events` on `fd` (or only for a wake-up when fd < 0).
    bool WaitInterruptible(int fd, short events, int timeout_ms);
    void CloseSocket();
    void Wake();

    const std::string host_;
    const int port_;
    const Identity identity_;
    const uint64_t session_;
    const int retry_window_ms_;

    std::thread thread_;
    std::atomic<bool> stopping_{false};
    int wake_fd_ = -1;
    int fd_ = -1;
    bool joined_ = false;
    bool ended_ = false;
    int64_t join_deadline_ = 0;
    int heartbeat_ms_ = 0;  // the relay's beat from "joined"; 0: it does not beat
    int64_t heard_at_ = 0;  // when the relay last sent anything
    int64_t read_at_ = 0;   // when the socket was last read

    std::mutex mutex_;
    std::deque<WireMessage> control_;
    size_t control_bytes_ = 0;
    bool write_wanted_ = false;  // the thread waits to write (or will look)
    MediaQueues video_;
    MediaQueues audio_;
    std::set<std::string> published_;  // on this connection
    std::string next_media_key_;  // round robin over the media queues
    std::atomic<bool> too_large_logged_{false};

    // Owned by the link's thread.
    std::optional<WireMessage> writing_;
    bool socket_full_ = false;  // until poll says it takes more
    unsigned char write_header_[4] = {0, 0, 0, 0};
    size_t written_ = 0;
    // Bytes read beyond the message being read: [staged_begin_, staged_end_).
    std::unique_ptr<char[]> staged_;
    size_t staged_begin_ = 0;
    size_t staged_end_ = 0;
    std::shared_ptr<MessageBuffer> read_body_;
    size_t read_body_have_ = 0;
    int low_water_ = 1;  // the socket's SO_RCVLOWAT
    MessagePool pool_;
};

}  // namespace strata
}  // namespace kivo
