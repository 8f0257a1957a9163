// Base of the older room controllers: a QObject that owns one lazily built
// top-level window (its main view, made from a view profile), reads an
// optional configuration resource named after its skin, and follows the
// room through hooks the registry calls: init and uninit of the view, load
// (login, repeated login, room prepared) and unload (disconnect, kick-out,
// leaving) in will/do/did steps, and the room-state handlers.
//
// A controller made while the room service has a registry registers itself
// there (the registry becomes its parent). Main thread only.
#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "old_controllers/room_controller/room_service_reasons.h"

class QWidget;
class KivoRoomControllerPrivate;

class KivoRoomController : public QObject {
    Q_OBJECT
  public:
    static const QString kProfileMainViewFlags;         // "window_flags", int
    static const QString kProfileMainViewSkin;          // "skin", text
    static const QString kProfileMainViewTitle;         // "show_title", bool
    static const QString kProfileMainViewAspectRatio;   // "aspect_ratio", QSize
    static const QString kProfileMainViewCustomLayout;  // "custom_layout", bool

    KivoRoomController();
    KivoRoomController(const QString& skin, QObject* parent);
    // Releases a main view without a parent (nobody else would); a view with
    // a parent stays with it.
    ~KivoRoomController() override;

    // With `create`, builds the view first when absent (and catches up with a
    // login that happened before).
    QWidget* mainView(bool create);
    // Ignored once the main view exists; `reset` first restores the defaults
    // (empty skin, flags 1, no ratio, no title, no custom layout).
    void setMainViewProfile(const QVariantMap& profile, bool reset);
    // Kept only while no main view exists.
    void setMainViewParent(QObject* parent);
    QList<QVariant> configParams() const;
    QString skin() const;

    virtual bool isLoaded(RoomService::LoadReason reason) const;

  public slots:
    void showMainView(bool maximum = false);
    void showMainView(QWidget* parentWidget);
    void hideMainView();
    void closeMainView();

  protected:
    virtual void onInitView();
    virtual void viewWillInit();
    virtual void viewDidInit() {}
    virtual void onUninitView() {}
    virtual void viewWillUninit() {}
    virtual void viewDidUninit() {}
    virtual void loadView(RoomService::LoadReason, int) {}
    virtual void viewWillLoad(RoomService::LoadReason, int) {}
    virtual void viewDidLoad(RoomService::LoadReason, int) {}
    virtual void unloadView(RoomService::UnloadReason, int) {}
    virtual void viewWillUnload(RoomService::UnloadReason, int) {}
    virtual void viewDidUnload(RoomService::UnloadReason, int) {}

  public:
    // Room-state handlers, called by the registry.
    virtual void onWaitingChanged(bool) {}
    virtual void handleBeginPreparing() {}
    virtual void handleNetworkBroken(int) {}
    virtual void handleReconnect(int) {}
    virtual void handlePreferenceUpdated() {}
    virtual void handleConferenceEnd(const QString&) {}

    // The registry's side; not for other callers.
    KivoRoomControllerPrivate* d_func() const { return d.get(); }

  private:
    friend class KivoRoomControllerPrivate;
    std::unique_ptr<KivoRoomControllerPrivate> d;
};
