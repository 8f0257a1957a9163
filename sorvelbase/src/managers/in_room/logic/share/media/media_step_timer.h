// The timers of a media share's timed steps (progress sync, pause repeats,
// the wait for a first picture) and of the screen share's window border. A
// QTimer by default; a test installs a
// factory whose timers it fires itself, so no step waits on the clock.
// Main thread.
#pragma once

#include <functional>

#include <QObject>
#include <QTimer>

namespace sorvel {
namespace inroom {
namespace mgr {

class TMediaStepTimer : public QObject {
    Q_OBJECT
  public:
    explicit TMediaStepTimer(QObject* parent);
    ~TMediaStepTimer() override;

    // Repeating unless single-shot; start() restarts a running timer.
    virtual void setInterval(int ms);
    virtual void setSingleShot(bool singleShot);
    virtual void start();
    virtual void start(int ms);
    virtual void stop();
    virtual bool isActive() const;

    // Null (the default) restores QTimer-backed timers; made timers keep
    // the factory they were made by.
    using Factory = std::function<TMediaStepTimer*(QObject* parent)>;
    static void setFactory(Factory factory);
    static TMediaStepTimer* create(QObject* parent);

  signals:
    void timeout();

  private:
    QTimer m_timer;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
