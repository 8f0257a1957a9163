// The engine's state and its init steps. The whiteboard module's result
// arrives on an engine thread and is handed to the main thread before the
// engine acts on it, so every state change and every signal happens there.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QApplication>

#include "engine/kivo_init_param.h"
#include "engine/kivo_whiteboard_error.h"
#include "engine/kivo_whiteboard_view_engine.h"
#include "service/docs/kivo_docs_service.h"

namespace KIVOWHITEBOARDVIEW {

class KivoFileManager;
class KivoWhiteboardManager;

class KivoWhiteboardViewEnginePrivate : public QObject {
    Q_OBJECT
  public:
    enum InitState : qint32 {
        kNotInitialised = 0,
        kInitialising = 1,
        kInitialised = 2,
    };

    explicit KivoWhiteboardViewEnginePrivate(KivoWhiteboardViewEngine* owner);

    static KivoWhiteboardViewEnginePrivate* get(const KivoWhiteboardViewEngine* engine) {
        return engine ? engine->d : nullptr;
    }

    void setLogFolder(const QString& folder);
    // Without an application: initFinished(3000002) at once, nothing else.
    void start(InitParam param, QApplication* application);
    void init(const InitParam& param);
    void unInit();
    void setInitState(InitState state) { m_initState = state; }

    QString m_logFolder;
    QList<QPair<QByteArray, QByteArray>> m_docsCustomConfig;
    InitState m_initState = kNotInitialised;
    KivoWhiteboardViewEngine* q;
    KivoWhiteboardManager* m_whiteboardManager;
    KivoFileManager* m_fileManager;

  public slots:
    void onInitFinished(KivoDocsErrorCode errorCode);

  private:
    QPointer<QApplication> m_application;
    // Tells a module result of an earlier init (answered after unInit)
    // from the current one.
    quint32 m_initGeneration = 0;

    void startBrowser(const InitParam& param);
    // On the main thread, with the whiteboard module's result.
    void onModuleInitialised(quint32 generation, int code, const InitParam& param);
    void finish(KivoWhiteboardError error);
};

}  // namespace KIVOWHITEBOARDVIEW
