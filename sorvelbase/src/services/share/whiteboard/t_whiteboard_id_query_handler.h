// Translates between the engine's sync IDs and the whiteboard library's
// whiteboard IDs, both ways, and asks the library for a cloud file's
// download address. Each owner keeps its own instance; every instance sees
// every answer of the library and acts only on the requests it sent.
//
// Answers arrive from the event loop, never inside the request call. The
// library's manager answers an ID query it cannot resolve empty after its
// own time-out. A query answers false when the library refused it; then no
// callback ever runs. Main thread.
#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

#include "engine/kivo_whiteboard_error.h"

namespace sorvel {
namespace services {

using WhiteboardQuerySyncIDCallBack = std::function<void(const QVector<quint64>& syncIds)>;
using WhiteboardQueryWhiteboardIDCallBack =
    std::function<void(quint64 whiteboardId, const QString& sheetName)>;
using WhiteboardQueryUrlSuccessCallBack = std::function<void(const QString& url)>;
using WhiteboardQueryUrlFailCallBack =
    std::function<void(KIVOWHITEBOARDVIEW::KivoWhiteboardError error)>;

class TWhiteboardIDQueryHandlerPrivate;

class TWhiteboardIDQueryHandler : public QObject {
    Q_OBJECT

  public:
    explicit TWhiteboardIDQueryHandler(QObject* parent = nullptr);
    ~TWhiteboardIDQueryHandler() override;

    // An empty sheet name asks for every sheet's sync ID, in the library's order.
    bool querySyncIdFromSDKId(quint64 whiteboardId, const QString& sheetName,
                              const QPointer<QObject>& caller,
                              const WhiteboardQuerySyncIDCallBack& callback);
    // The callback gets the whiteboard ID and the sync ID's sheet name
    // (empty outside spreadsheets).
    bool querySDKIdFromSyncId(quint64 syncId, const QPointer<QObject>& caller,
                              const WhiteboardQueryWhiteboardIDCallBack& callback);
    bool queryFileIdUrl(const QString& fileId, const QPointer<QObject>& caller,
                        const WhiteboardQueryUrlSuccessCallBack& success,
                        const WhiteboardQueryUrlFailCallBack& fail);

  private:
    friend class TWhiteboardIDQueryHandlerPrivate;
    std::unique_ptr<TWhiteboardIDQueryHandlerPrivate> d;
};

}  // namespace services
}  // namespace sorvel
