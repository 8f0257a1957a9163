// The room controller of the window and screen picker of a local screen
// share. Found, or made, by the entry's neighbours
// (shareThumbnailController); owned by the room-controller registry, so
// callers hold it through asObject() in a QPointer. Main thread.
#pragma once

#include <QObject>

class IKivoShareThumbnailController {
  public:
    virtual ~IKivoShareThumbnailController() = default;

    virtual QObject* asObject() = 0;
    // Closes the picker when there is one; with `cancel` and a visible
    // picker the pending share request is cancelled first.
    virtual void closeThumbNailWindow(bool cancel) = 0;
};

Q_DECLARE_INTERFACE(IKivoShareThumbnailController, "Sorvel.IKivoShareThumbnailController")
