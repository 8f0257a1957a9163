// The state of one room controller and the steps the registry runs on it.
// Steps: 1 will, 2 do, 3 did. Main thread only.
#pragma once

#include <functional>

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QVariant>

#include "platform/widget_toolkit/kivo_window.h"

class KivoRoomController;

class KivoRoomControllerPrivate {
  public:
    explicit KivoRoomControllerPrivate(KivoRoomController* owner);

    void load(int reason, int code, int step);
    void unload(int reason, int code, int step);
    void loadInner(int reason, int code, int step);
    void uninitialize(int step);
    void addEnterCount();
    quint32 enterCount() const { return m_enterCount; }
    void roomNetworkStateChanged(bool broken, int code);
    // Replaces any earlier check. An empty function is stored as it is, and calling one throws
    // std::bad_function_call, so test the member before use.
    void setCheckIfPreparedFunc(std::function<bool()> check) { m_preparedCheck = std::move(check); }
    QWidget* mainViewInner();
    void loadConfig();
    void resetFlags();
    // Only marks the reason and loads nothing; repeated requests for one reason collapse into a
    // single true entry.
    void requestLoad(int reason) { m_loadRequested[reason] = true; }

    // The default main view window.
    void buildWindow();

    QObject* m_mainViewParent = nullptr;
    int m_windowFlags = 1;
    QString m_skin;
    bool m_showTitle = false;
    QSize m_aspectRatio = QSize(0, 0);
    bool m_customLayout = false;
    // Turns null by itself when the window is deleted elsewhere, so test it before each use.
    QPointer<KivoWindow> m_mainView;
    bool m_configLoaded = false;
    QMap<int, bool> m_loaded;
    QMap<int, bool> m_loadRequested;
    QList<QVariant> m_configParams;
    quint32 m_enterCount = 0;
    std::function<bool()> m_preparedCheck;
    // Has no default value, unlike the pointer and the numbers above, so the constructor must set
    // it.
    KivoRoomController* q;
};
