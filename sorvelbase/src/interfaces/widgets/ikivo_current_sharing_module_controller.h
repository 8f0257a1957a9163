// The room controller of the list of open shares, as the bottom toolbar's
// open-shares menu and the top toolbar's sharing tool page use it. Found, or
// made, by the entry's neighbours (currentSharingModuleController); owned by
// the room-controller registry, so callers hold it through asObject() in a
// QPointer. Main thread.
//
// asObject() emits customSizeChanged(bool isMedia, int width) after the list
// view changed its width; isMedia is true while the current share is a media
// file.
#pragma once

#include <QObject>

class QAbstractItemModel;
class QWidget;

class IKivoCurrentSharingModuleController {
  public:
    virtual ~IKivoCurrentSharingModuleController() = default;

    virtual QObject* asObject() = 0;
    // The list widget of the open shares; with `create`, built when absent.
    // More than one container shows it in turn: whoever adds it to a layout
    // takes it.
    virtual QWidget* mainView(bool create) = 0;
    // The open shares, one row each; emits refreshRequest() when its views
    // must read their rows again. Null while the controller has none.
    virtual QAbstractItemModel* currentSharingListModel() = 0;
};

Q_DECLARE_INTERFACE(IKivoCurrentSharingModuleController,
                    "Sorvel.IKivoCurrentSharingModuleController")
