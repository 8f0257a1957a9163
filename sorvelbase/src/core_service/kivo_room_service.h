// The room service: feature switches (conditions of the features
// configuration evaluated against the room), the manager of the older room
// controllers wired to the room entrance, the region-capture overlay holder
// and the current room's ID.
//
// Created by the core service on an attend; main thread only.
#pragma once

#include <functional>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <QWidget>

class KivoRoomService : public QObject {
    Q_OBJECT
  public:
    static const QString& kFeatureKeyBigRoomMessage;
    static const QString& kFeatureKeyDocument;
    static const QString& kFeatureKeyMemberList;
    static const QString& kFeatureKeyChat;
    static const QString& kFeatureKeyChatSilence;
    static const QString& kFeatureKeyQAA;
    static const QString& kFeatureKeyQAAQuestion;
    static const QString& kFeatureKeyQAAAnswer;
    static const QString& kFeatureKeyQAASilence;
    static const QString& kFeatureKeyLiveOperation;
    static const QString& kFeatureKeyWhiteboard;
    static const QString& kFeatureKeyJoinLiveWindowVisible;

    // Makes the manager of the older room controllers, a child of `parent`.
    using ControllerManagerFactory = std::function<QObject*(QObject* parent)>;
    // The room controllers' component installs it; without one there is no
    // manager and nothing is wired to the room entrance.
    static void setControllerManagerFactory(ControllerManagerFactory factory);

    KivoRoomService();
    ~KivoRoomService() override;

    void initialize(unsigned int appId, const QByteArray& appSign, int bizType);
    void uninitialize();
    void loadFeaturesConfig();
    bool isFeatureSupported(const QString& key, bool defaultValue);
    QVariantMap features() const { return m_features; }
    bool isInitialized() const { return m_initialized; }

    void CloseRoomWindows(bool) {}
    QObject* sharedFileManager() const { return nullptr; }
    QObject* currentSettings() const { return nullptr; }
    QObject* controllerManager() const { return m_controllerManager; }
    // The region overlay; null once it is deleted, by whoever.
    QWidget* screenshotView() const { return m_screenshotView; }
    void setScreenshotView(QWidget* view) { m_screenshotView = view; }
    QString CurrentRoomId();

    // Tests: another features resource.
    static void setFeaturesResource(const QString& path);

  private:
    bool m_initialized = false;
    QVariantMap m_features;
    QPointer<QObject> m_controllerManager;
    QPointer<QWidget> m_screenshotView;
};
