// The share service's door to the whiteboard library: brings the library's
// engine up with the room's whiteboard token, tells its owner once the
// room's whiteboard list is known (initFinished, each time a list answer
// arrives), and creates and destroys whiteboards for callers, pairing each
// answer of the library with the caller's callbacks.
//
// A failed engine initialisation leaves the handler not ready: no list
// query goes out and whiteboard creation answers false until an init
// succeeds. The token is never logged.
//
// Requests answer true when the library took them; then at most one of the
// callbacks runs later, and only while the caller lives. Main thread.
#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QPointer>
#include <QString>

#include "engine/kivo_whiteboard_error.h"

namespace sorvel {
namespace services {

using WhiteboardSuccessCallBack = std::function<void(quint64 whiteboardId)>;
using WhiteboardFailCallBack = std::function<void(KIVOWHITEBOARDVIEW::KivoWhiteboardError error)>;

class TWhiteboardHandlerPrivate;

class TWhiteboardHandler : public QObject {
    Q_OBJECT

  public:
    explicit TWhiteboardHandler(QObject* parent = nullptr);
    ~TWhiteboardHandler() override;

    // The engine's folders are <app data>/data and <app data>/cache.
    void init(const QString& token);
    void uninit();
    // True once a list answer arrived after a successful init.
    bool isInited() const;
    // Before the engine is up the query waits for it (once).
    void refreshWhiteboardList();

    // A 6400 × 720 whiteboard of 5 pages.
    bool createWhiteboard(const QPointer<QObject>& caller, const WhiteboardSuccessCallBack& success,
                          const WhiteboardFailCallBack& fail);
    bool createFileWhiteboard(const QString& fileId, const QPointer<QObject>& caller,
                              const WhiteboardSuccessCallBack& success,
                              const WhiteboardFailCallBack& fail);
    bool destroyWhiteboard(quint64 whiteboardId, const QPointer<QObject>& caller,
                           const WhiteboardSuccessCallBack& success,
                           const WhiteboardFailCallBack& fail);

  signals:
    void initFinished();

  private:
    friend class TWhiteboardHandlerPrivate;
    std::unique_ptr<TWhiteboardHandlerPrivate> d;
};

}  // namespace services
}  // namespace sorvel
