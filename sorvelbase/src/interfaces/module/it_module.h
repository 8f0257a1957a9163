// One of the five top modules of the in-room library. Modules are QObjects
// that implement this interface; the module entry owns them.
#pragma once

class TInRoomEvent;

class ITModule {
  public:
    virtual ~ITModule() = default;
    // Called synchronously on the main thread, in the module entry's order.
    virtual void roomEvent(const TInRoomEvent& event) = 0;
};
