// Owner of the browser runtime (Qt WebEngine) for the whole process.
//
// A process-wide singleton living on the Qt main thread (instance() may be
// called from any thread). initCef() starts the runtime once; later calls and
// calls after shutdownCef() do nothing. shutdownCef() closes every browser
// and stops the runtime for good; it must run while the QApplication exists.
// The runtime runs on the Qt event loop itself, so no message pump is driven
// from here.
#pragma once

#include <QObject>
#include <QList>
#include <QScopedPointer>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

#include "kivo_qcef_export.h"

class KivoQCefManagerPrivate;
class QTimerEvent;

class KIVO_QCEF_API KivoQCefManager : public QObject {
    Q_OBJECT
  public:
    struct KIVO_QCEF_API InitSettings {
        InitSettings();
        int argc;
        char** argv;
        QString subprocessDir;  // folder of the helper executable; empty: beside the program
        QString cachePath;      // a temporary cache folder is made under it; empty: memory only
        bool disableGpu;
        bool disableSoftwareRasterizer;
        // Hosts of the plug-in pages: their https pages may use the objects a
        // view publishes and the media devices (kivo_qcef_origin.h). None by
        // default.
        QStringList pluginHosts;
    };

    static KivoQCefManager* instance();
    ~KivoQCefManager() override;

    // Writes into the process environment what the runtime reads when it
    // starts (its switches, the helper's path); initCef writes the same.
    // Growing the environment frees the variable array that a getenv on
    // another thread may be walking (libcurl reads its proxy variables on
    // every connection), so a host calls this before it starts any other
    // thread: initCef, later, then only replaces values in place. Does
    // nothing once initCef ran or after shutdownCef.
    void prepareEnvironment(const InitSettings& settings);
    void initCef(const InitSettings& settings);
    void shutdownCef();
    bool canSafeShutdown() const;
    // The plug-in hosts initCef was given (none before it).
    QStringList pluginHosts() const;
    // Authorities trusted beside the system's, replacing those set before:
    // a page whose server certificate they issued loads (see
    // runtime/kivo_qcef_certificate_trust.h); any other certificate error is
    // refused. None by default. May be set before or after initCef.
    void setTrustedAuthorities(const QList<QSslCertificate>& authorities);
    QList<QSslCertificate> trustedAuthorities() const;

  signals:
    void cefBeginShutdown();
    void cefCanSafeShutdownStateChanged(bool canSafeShutdown);
    void sendMessage(const QString& message);

  protected:
    void timerEvent(QTimerEvent* event) override;

  private:
    KivoQCefManager();
    Q_DECLARE_PRIVATE(KivoQCefManager)
    QScopedPointer<KivoQCefManagerPrivate> d_ptr;
    friend class KivoQCefManagerPrivate;
};
