// The state of the preference and its (unused) data-centre event channel.
#pragma once

#include <functional>

#include <QHash>
#include <QObject>
#include <QVariant>

class KivoPreference;

// Lives and dies with its KivoPreference, which reads and writes the fields directly.
class KivoPreferencePrivate : public QObject {
    Q_OBJECT
  public:
    using LocalDataCallback =
        std::function<void(quint32 seq, int error, const QString& key, const QString& data)>;

    KivoPreferencePrivate(KivoPreference* q, const QString& name);
    ~KivoPreferencePrivate() override;

    void connectCallback();
    void disconnectCallback();
    // The static callbacks fit a C interface: `context` carries the object, and a null one is
    // ignored.
    static void kivo_halladc_preference_update_callback(quint32 seq, int error, void* context);
    static void kivo_halladc_base_get_local_data_callback(unsigned seq,
                                                          int error,
                                                          const char* key,
                                                          const char* localData,
                                                          void* context);
    static void kivo_halladc_base_get_server_config_callback(unsigned seq,
                                                             int error,
                                                             const char* json,
                                                             void* context);

    // Not owned; it is also the QObject parent, so it outlives this object.
    KivoPreference* q_ptr;
    QString appName;
    // 0 means not deciphered yet.
    quint32 defaultAppId = 0;
    QString defaultAppSignature;
    // Server values by name, empty until a configuration event has been parsed.
    QVariantMap serverConfig;
    // Callbacks waiting for local data, by request sequence number; an entry is removed just
    // before its callback runs.
    QHash<quint32, LocalDataCallback> pendingLocalData;
    // The three flags stay false until advertisements() works them out.
    bool weekDayAdvertisementShows = false;
    bool homeAdvertisementShows = false;
    bool accountAdvertisementShows = false;

  signals:
    // `key` selects the kind of event and with it the content of `value`: nothing for 0, a map for
    // 1, JSON text for 2.
    void preferenceEvent(quint32 seq, int errorCode, int key, const QVariant& value);

  public slots:
    void onPreferenceEvent(quint32 seq, int errorCode, int key, const QVariant& value);
};
