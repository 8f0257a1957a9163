// Base of every browser widget: the page API (load, reload, JavaScript,
// published objects, zoom, context menu and console switches) over one client
// handler and one object bridge. Subclasses decide how the browser is made
// (createBrowser) and install their handler in their constructor. Main thread.
#pragma once

#include <QFrame>
#include <QUrl>

#include "kivo_qcef_export.h"
#include "kivo_qcef_global.h"

class KivoQCefAbstractViewPrivate;

class KIVO_QCEF_API KivoQCefAbstractView : public QFrame {
    Q_OBJECT
  public:
    // The runtime's render-process termination status, unchanged.
    enum cefTerminationStatus {
        TS_ABNORMAL_TERMINATION = 0,
        TS_PROCESS_WAS_KILLED,
        TS_PROCESS_CRASHED,
        TS_PROCESS_OOM,
    };

    explicit KivoQCefAbstractView(QWidget* parent = nullptr);
    ~KivoQCefAbstractView() override;

    void load(const QUrl& url);
    QUrl url() const;
    bool runJavaScript(const QString& script);
    void registerObject(const QString& name, QObject* object);
    // Pages of this URL's origin (scheme, host and port) may call the
    // registered objects and use the camera and microphone, as pages of the
    // "qrc" scheme and of the runtime's plug-in hosts may; pages of any other
    // origin get neither. One origin per view; an empty URL names none.
    void setTrustedOrigin(const QUrl& origin);
    double zoomLevel() const;
    void setZoomLevel(double level);
    void setAutoOutputConsoleMessage(bool on);
    void enableMenu(bool on);
    int borwserId() const;

  public slots:
    void reload();

  signals:
    void browserCreated();
    void registerObjectFinished(QString objectId);
    void loadStart();
    void loadEnd();
    void loadError(KivoQCef::CefErrorCode errorCode, QString failedUrl);
    void consoleMessageGenerated(QString meesage, QString source, int line);
    void renderProcessTerminated(cefTerminationStatus status);

  protected:
    KivoQCefAbstractView(KivoQCefAbstractViewPrivate& d, QWidget* parent);
    // Asks the runtime for a browser; false when it refused at once.
    virtual bool createBrowser() = 0;

    KivoQCefAbstractViewPrivate* const d_ptr;

  private:
    Q_DECLARE_PRIVATE(KivoQCefAbstractView)
    friend class KivoQCefAbstractViewPrivate;
};
