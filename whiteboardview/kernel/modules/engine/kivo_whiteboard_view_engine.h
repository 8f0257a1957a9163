// The whiteboard library's entry point: one per process, made on the first
// instance() call and never destroyed. It takes the log folder, brings up
// in order the engine's whiteboard module, the browser runtime and the
// document library, reports the outcome once through initFinished, owns the
// whiteboard manager and the file manager, and uninitialises again.
//
// Public calls on the main thread; initFinished and unInitFinished are
// emitted there too.
#pragma once

#include <QObject>
#include <QString>

#include "engine/kivo_whiteboard_error.h"
#include "kivo_whiteboard_global.h"

class QApplication;

namespace KIVOWHITEBOARDVIEW {

class KivoFileManager;
class KivoWhiteboardManager;
class KivoWhiteboardViewEnginePrivate;

class KIVOWHITEBOARDVIEW_EXPORT KivoWhiteboardViewEngine : public QObject {
    Q_OBJECT
  public:
    struct InitConfig {
        quint64 appID = 0;
        QString appSign;  // hexadecimal, two characters a byte
        QString dataFolder;
        QString cacheFolder;
        bool testEnv = false;
    };

    struct InitConfigWithToken {
        QString token;
        QString dataFolder;
        QString cacheFolder;
        bool testEnv = false;
    };

    static KivoWhiteboardViewEngine* instance();
    ~KivoWhiteboardViewEngine() override;

    // Only the first non-empty folder takes effect.
    void setLogFolder(const QString& logFolder);
    // A deployment's document-library setting ("preference_url",
    // "root_certificate"), given to the library before every later init: it
    // forgets its custom settings at each uninit. An empty value removes it.
    void setDocsCustomConfig(const QByteArray& key, const QByteArray& value);
    // Without an application object: initFinished(3000002) at once. While
    // initialising or initialised: a warning, no signal.
    void init(const InitConfig& config, QApplication* application);
    void initWithToken(const InitConfigWithToken& config, QApplication* application);
    void unInit();
    bool isInit() const;
    const char* version() const;

    KivoWhiteboardManager* whiteboardMananger() const;
    KivoFileManager* fileManager() const;

  signals:
    void initFinished(KIVOWHITEBOARDVIEW::KivoWhiteboardError errorCode);
    void unInitFinished(KIVOWHITEBOARDVIEW::KivoWhiteboardError errorCode);

  private:
    KivoWhiteboardViewEngine();
    friend class KivoWhiteboardViewEnginePrivate;
    KivoWhiteboardViewEnginePrivate* d;
};

}  // namespace KIVOWHITEBOARDVIEW
