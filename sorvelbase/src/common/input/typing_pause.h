// typing_pause: holds work that stalls the main thread (a browser page's
// start) while the user types into a native input, and runs it once the
// typing pauses. Input tools type a character the keyboard lacks on a key
// bound for that one press; a press the toolkit reads after the binding is
// gone comes out empty, so nothing long may run while such keys come.
// Main thread.
#pragma once

#include <functional>

class QObject;

namespace typing_pause {

// How long the keys stay quiet before held work runs.
constexpr int kQuietMs = 800;

// The user typed, or reached for an input to type (pointer, press, focus).
void noteTyping();
// Runs `work` at once when nobody typed for kQuietMs and nothing is held,
// else after the pause, in the order asked; never once `context` is gone.
void whenPaused(QObject* context, std::function<void()> work);

}  // namespace typing_pause
