// KeyMapWatcher: follows the X keyboard map and the presses on the windows
// it is told of, over an X connection and a thread of its own, so that what
// a press meant is known even when the main thread handles it late.
//
// Input tools type a character the keyboard lacks by binding a spare key
// code to it, pressing that key and unbinding it a few milliseconds later.
// The toolkit reads the map only when its main thread handles the change;
// a main thread busy for longer reads the map already put back (or bound to
// the next character) and the press comes out empty or wrong. The watcher
// reads the map the moment it changes and notes, for each press on a
// changed key, the symbols that key had when the press was made: the map's
// changes and the presses come in the server's order on its connection.
//
// Thread safety: every member may be called from any thread; the reading
// runs on the watcher's own thread. Construction connects to $DISPLAY;
// usable() is false when that failed. The destructor ends the thread.
#pragma once

#include <cstdint>
#include <memory>

class KeyMapWatcher {
  public:
    KeyMapWatcher();
    ~KeyMapWatcher();
    KeyMapWatcher(const KeyMapWatcher&) = delete;
    KeyMapWatcher& operator=(const KeyMapWatcher&) = delete;

    bool usable() const;

    // Presses on `window` (a top-level X window) reach the watcher too.
    void watch(uint32_t window);

    // Whether `keycode` changed its symbols since the watcher started.
    bool changed(uint8_t keycode) const;

    // The symbols (unshifted, shifted) `keycode` had at the watcher's latest
    // reading of the map; a caller that changes the map can wait for it.
    void lastRead(uint8_t keycode, uint32_t symbols[2]) const;

    // The symbols (unshifted, shifted) `keycode` had at its press of server
    // time `time`, waiting briefly for the watcher to have read that press.
    // False when it cannot tell: the press was never seen, or the map was
    // read too late to stand for it.
    bool symbolsAt(uint8_t keycode, uint32_t time, uint32_t symbols[2]);

  private:
    class Reader;
    std::unique_ptr<Reader> m_reader;
};
