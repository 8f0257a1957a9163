// MomentaryKeyTexts: a key press on a key the X keyboard map held only for a
// moment (input tools type a character the keyboard lacks that way) reaches
// its widget with the text it had when it was made, however late the main
// thread handles it. The toolkit reads the map when it handles the press; a
// busy main thread read it already put back and the character was lost (or
// taken for the next one). KeyMapWatcher tells what each such press meant;
// a press whose text differs is handed on again with that text in its place.
//
// Install once, after the application exists; only under the xcb platform
// (elsewhere, or without a display, nothing happens). Main thread.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <memory>

class KeyMapWatcher;

class MomentaryKeyTexts : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

  public:
    // Installs one for the application's lifetime, under xcb only.
    static void installForApplication();
    // The same with a watcher of the caller's, which it may keep reading
    // (a test paces its typing by it); it lives as long as the application.
    static void installForApplication(std::unique_ptr<KeyMapWatcher> watcher);

    ~MomentaryKeyTexts() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, long* result) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit MomentaryKeyTexts(std::unique_ptr<KeyMapWatcher> watcher);

    std::unique_ptr<KeyMapWatcher> m_watcher;
    // While the press with its meant text is handed on.
    bool m_handingOn = false;
};
