#include "platform/desktop/key_map_watcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// The watcher reads the same server's stream as the toolkit, so it is far
// ahead of a press the main thread handles, unless it never saw that press.
constexpr auto kWatcherWait = std::chrono::milliseconds(200);
// Presses nobody asked about (the toolkit's own reading served) are
// dropped past this many.
constexpr size_t kKeptPresses = 64;

}  // namespace

// The map's changes and the watched presses, in the server's order. An
// event's full sequence is the last of our requests the server had handled
// when it made the event, which orders it against our own readings.
class KeyMapWatcher::Reader {
  public:
    Reader() : m_connection(xcb_connect(nullptr, nullptr)), m_stop(eventfd(0, EFD_CLOEXEC)) {
        if (xcb_connection_has_error(m_connection) != 0 || m_stop < 0)
            return;
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        readMap(setup->min_keycode,
                static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1),
                /*initial=*/true);
        m_thread = std::thread([this] { run(); });
    }

    ~Reader() {
        if (m_thread.joinable()) {
            const uint64_t one = 1;
            (void)!write(m_stop, &one, sizeof(one));
            m_thread.join();
        }
        if (m_stop >= 0)
            close(m_stop);
        xcb_disconnect(m_connection);
    }

    bool usable() const { return m_thread.joinable(); }

    void watch(uint32_t window) {
        const uint32_t mask = XCB_EVENT_MASK_KEY_PRESS;
        xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
    }

    bool changed(uint8_t keycode) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_changed[keycode];
    }

    void lastRead(uint8_t keycode, uint32_t symbols[2]) {
        std::lock_guard<std::mutex> lock(m_mutex);
        symbols[0] = m_readings[keycode].symbols[0];
        symbols[1] = m_readings[keycode].symbols[1];
    }

    bool symbolsAt(uint8_t keycode, uint32_t time, uint32_t symbols[2]) {
        std::unique_lock<std::mutex> lock(m_mutex);
        bool known = false;
        m_decided.wait_for(lock, kWatcherWait, [&] {
            for (auto it = m_presses.begin(); it != m_presses.end(); ++it) {
                if (it->keycode != keycode || it->time != time || !it->decided)
                    continue;
                known = it->known;
                symbols[0] = it->reading.symbols[0];
                symbols[1] = it->reading.symbols[1];
                m_presses.erase(it);
                return true;
            }
            return false;
        });
        return known;
    }

  private:
    struct Reading {
        uint32_t symbols[2] = {0, 0};
        // The request that read it.
        uint32_t sequence = 0;
    };

    struct Press {
        uint8_t keycode = 0;
        uint32_t time = 0;
        uint32_t sequence = 0;
        Reading reading;
        bool decided = false;
        bool known = false;
    };

    void run() {
        pollfd fds[2] = {{xcb_get_file_descriptor(m_connection), POLLIN, 0}, {m_stop, POLLIN, 0}};
        while (xcb_connection_has_error(m_connection) == 0) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                handle(event);
                std::free(event);
            }
            if (poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN) != 0)
                return;
        }
    }

    void handle(const xcb_generic_event_t* event) {
        switch (event->response_type & 0x7f) {
            case XCB_MAPPING_NOTIFY: {
                auto* notify = reinterpret_cast<const xcb_mapping_notify_event_t*>(event);
                if (notify->request == XCB_MAPPING_KEYBOARD)
                    mapChanged(notify->first_keycode, notify->count, event->full_sequence);
                return;
            }
            case XCB_KEY_PRESS: {
                auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
                pressed(key->detail, key->time, event->full_sequence);
                return;
            }
            default:
                return;
        }
    }

    // A press made before our last reading of its key waits for the key's
    // next change: the reading stood for it when it was made before that
    // change. A key read after this change already holds what it brought (a
    // change may come in several notices): it is not read again.
    void mapChanged(uint8_t first, uint8_t count, uint32_t sequence) {
        const int end = first + count;
        int from = end;
        int to = first - 1;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (Press& press : m_presses) {
                if (press.decided || press.keycode < first || press.keycode >= end)
                    continue;
                const Reading& reading = m_readings[press.keycode];
                decide(&press, sequence >= reading.sequence, reading);
            }
            for (int keycode = first; keycode < end; ++keycode) {
                if (sequence < m_readings[keycode].sequence)
                    continue;
                from = std::min(from, keycode);
                to = std::max(to, keycode);
            }
        }
        m_decided.notify_all();
        if (from <= to)
            readMap(static_cast<uint8_t>(from), static_cast<uint8_t>(to - from + 1),
                    /*initial=*/false);
    }

    void pressed(uint8_t keycode, uint32_t time, uint32_t sequence) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_changed[keycode])
            return;
        Press press;
        press.keycode = keycode;
        press.time = time;
        press.sequence = sequence;
        const Reading& reading = m_readings[keycode];
        // Read before the press was made, and no change came between (it
        // would have come before this press and been read).
        if (sequence >= reading.sequence)
            decide(&press, true, reading);
        m_presses.push_back(press);
        while (m_presses.size() > kKeptPresses)
            m_presses.pop_front();
        if (press.decided)
            m_decided.notify_all();
    }

    static void decide(Press* press, bool known, const Reading& reading) {
        press->decided = true;
        press->known = known;
        press->reading = reading;
    }

    void readMap(uint8_t first, uint8_t count, bool initial) {
        const xcb_get_keyboard_mapping_cookie_t cookie =
            xcb_get_keyboard_mapping(m_connection, first, count);
        xcb_get_keyboard_mapping_reply_t* reply =
            xcb_get_keyboard_mapping_reply(m_connection, cookie, nullptr);
        if (reply == nullptr)
            return;
        const int perKey = reply->keysyms_per_keycode;
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (int i = 0; i < count && perKey > 0; ++i) {
                Reading reading;
                reading.symbols[0] = symbols[i * perKey];
                reading.symbols[1] = perKey > 1 ? symbols[i * perKey + 1] : 0;
                reading.sequence = cookie.sequence;
                Reading& kept = m_readings[first + i];
                if (!initial && (kept.symbols[0] != reading.symbols[0] ||
                                 kept.symbols[1] != reading.symbols[1]))
                    m_changed[first + i] = true;
                kept = reading;
            }
        }
        std::free(reply);
    }

    xcb_connection_t* m_connection;
    int m_stop;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_decided;
    Reading m_readings[256];
    bool m_changed[256] = {};
    std::deque<Press> m_presses;
};

KeyMapWatcher::KeyMapWatcher() : m_reader(std::make_unique<Reader>()) {}

KeyMapWatcher::~KeyMapWatcher() = default;

bool KeyMapWatcher::usable() const {
    return m_reader->usable();
}

void KeyMapWatcher::watch(uint32_t window) {
    m_reader->watch(window);
}

bool KeyMapWatcher::changed(uint8_t keycode) const {
    return m_reader->changed(keycode);
}

void KeyMapWatcher::lastRead(uint8_t keycode, uint32_t symbols[2]) const {
    m_reader->lastRead(keycode, symbols);
}

bool KeyMapWatcher::symbolsAt(uint8_t keycode, uint32_t time, uint32_t symbols[2]) {
    return m_reader->symbolsAt(keycode, time, symbols);
}
