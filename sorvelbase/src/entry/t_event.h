// A QEvent whose Qt event type is the program's event number.
#pragma once

#include <QEvent>

class TEvent : public QEvent {
  public:
    explicit TEvent(int type) : QEvent(static_cast<QEvent::Type>(type)) {}
    TEvent(const TEvent&) = default;
    TEvent& operator=(const TEvent&) = default;
    ~TEvent() override = default;
};
