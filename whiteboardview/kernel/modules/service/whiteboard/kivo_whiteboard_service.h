// The bridge to the engine's whiteboard module: the only caller of its
// kivo_whiteboard_* requests and the receiver of its callbacks.
//
// Requests are made on the main thread and pass straight to the engine; an
// asynchronous one returns the engine's KivoSeq, answered later by the signal
// that carries it. The engine calls back on its own threads: there the
// handlers only copy what they were given (records and texts live for the
// call only) and hand it to the main thread, where the service updates its
// tables and emits. So every signal comes on the main thread, after the
// request that caused it has returned.
//
// Graphic properties travel as a QVariantMap with the keys "color" (uint),
// "size" (uint), "zorder" (quint64), "pos" (QPointF), "operator_id",
// "operator_name" (QString), "bold" and "itatic" (bool); points as a
// QVariantList of QPoint (a text item: its position, then the text).
//
// One service per process, made on first use and never destroyed.
#pragma once

#include <functional>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QSize>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

#include "kivo_whiteboard_global.h"
#include "service/whiteboard/kivo_whiteboard_types.h"

class KivoThreadHandOff;

namespace KIVOWHITEBOARDVIEW {

class KIVOWHITEBOARDVIEW_EXPORT KivoWhiteboardService : public QObject {
    Q_OBJECT

  public:
    static KivoWhiteboardService* instance();

    // Registers every handler and starts the engine's module; `callback`
    // receives the init result (0 success) once, on the main thread.
    bool initialize(const std::function<void(int)>& callback);
    // Clears every registration but the init callback's, then stops the
    // module. The tables keep their contents.
    void uninitialize();

    KivoSeq queryWhiteboardList();
    KivoSeq createWhiteboardModel(const KivoWhiteboardAttribute& attribute);
    KivoSeq destroyWhiteboardModel(KivoWhiteboardId whiteboardId);
    // The content JSON of a whiteboard made from the attribute.
    static QByteArray attributeToJson(KivoWhiteboardAttribute attribute);

    void setWhiteboardViewSize(KivoWhiteboardId whiteboardId, QSize size);
    void setWhiteboardViewViewportSize(KivoWhiteboardId whiteboardId, QSize size);
    void loadCurrentGraphics(KivoWhiteboardId whiteboardId, float horizontal, float vertical);
    KivoSeq scroll(KivoWhiteboardId whiteboardId, float horizontal, float vertical,
                   unsigned step);

    void undo(KivoWhiteboardId whiteboardId);
    void redo(KivoWhiteboardId whiteboardId);
    void clear(KivoWhiteboardId whiteboardId);
    void moveGraphic(KivoWhiteboardId whiteboardId, KivoWhiteboardGraphicId graphicId, int x,
                     int y);
    void moveGraphics(KivoWhiteboardId whiteboardId, KivoWhiteboardMoveInfo* moves, int count);
    void deleteGraphic(KivoWhiteboardId whiteboardId, KivoWhiteboardGraphicId graphicId);
    // Nothing reaches the engine for an empty vector.
    void deleteGraphics(KivoWhiteboardId whiteboardId,
                        const QVector<KivoWhiteboardGraphicId>& graphicIds);

    // Points are truncated toward zero. beginDraw answers the new item's ID
    // (0 when the engine refused).
    KivoWhiteboardGraphicId beginDraw(KivoWhiteboardId whiteboardId,
                                      KivoWhiteboardGraphic graphic, const QPointF& point);
    void drawPath(KivoWhiteboardId whiteboardId, const QPointF& point);
    void drawLine(KivoWhiteboardId whiteboardId, const QPointF& point);
    void drawRect(KivoWhiteboardId whiteboardId, const QPointF& point);
    void drawEillpse(KivoWhiteboardId whiteboardId, const QPointF& point);
    void drawText(KivoWhiteboardId whiteboardId, const QString& text);
    void endDraw(KivoWhiteboardId whiteboardId);

    // At most one engine update bracket is open per whiteboard, however
    // often these are called.
    void begineUpdate(KivoWhiteboardId whiteboardId);
    void endUpdate(KivoWhiteboardId whiteboardId);
    bool isUpdating(KivoWhiteboardId whiteboardId) const;
    // An edit in a bracket of its own, outside the one above.
    void updateText(KivoWhiteboardId whiteboardId, KivoWhiteboardGraphicId graphicId,
                    const QString& text);

    KivoSeq setContent(KivoWhiteboardId whiteboardId, const QString& content);
    KivoSeq appendH5Extra(KivoWhiteboardId whiteboardId, const QString& h5Extra);
    QString h5Extra(KivoWhiteboardId whiteboardId);

    // Readers of engine records, for the thread that holds the record.
    static KivoWhiteboardAttribute getWhiteboardAttribute(const kivo_whiteboard_model* model);
    static QVariantMap convertProperties(const KivoWhiteboardGraphicProperties* properties);

    // The graphic IDs known on each whiteboard, each at most once.
    void saveGraphicId(KivoWhiteboardId whiteboardId, KivoWhiteboardGraphicId graphicId);
    // Removes the first occurrence; a whiteboard without an entry gets none.
    void removeGraphicId(KivoWhiteboardId whiteboardId, KivoWhiteboardGraphicId graphicId);
    QList<KivoWhiteboardGraphicId> graphicIds(KivoWhiteboardId whiteboardId) const;
    bool hasGraphicIdEntry(KivoWhiteboardId whiteboardId) const;
    // The IDs of the whiteboard cleared last.
    QList<KivoWhiteboardGraphicId> clearedGraphicIds() const;

  signals:
    void queryWhiteboardListResponse(KivoSeq seq, KivoError errorCode,
                                     QVector<KivoWhiteboardAttribute> model);
    void createWhiteboardModelResponse(KivoSeq seq, int errorCode,
                                       KivoWhiteboardId whiteboardId);
    void whiteboardAddNotify(KivoWhiteboardAttribute model);
    void destoryWhiteboardModelResponse(KivoSeq seq, int errorCode,
                                        KivoWhiteboardId whiteboardId);
    void whiteboardRemoveNotify(KivoWhiteboardId whiteboardId);
    void scrolledNotify(KivoWhiteboardId whiteboardId, float horizontal, float vertical,
                        uint step, bool bChangedByRemote);
    void scrolledError(KivoWhiteboardId whiteboardId, int errorCode, uint seq, float horizontal,
                       float vertical, uint step);
    // Emitted by the whiteboard object, not by the service.
    void onlyScrolledNotifyByRemote(KivoWhiteboardId whiteboardId);
    void setContentResponse(KivoSeq seq, int errorCode, KivoWhiteboardId whiteboardId);
    void contentChangedNotify(KivoWhiteboardId whiteboardId, QString content);
    void graphicChangedNotify(KivoWhiteboardId whiteboardId, KivoWhiteboardGraphicInfo graphic);
    void sigClearCanvas(qulonglong whiteboardId, QString operatorId, QString operatorName);
    void sigDeleteItem(qulonglong whiteboardId, qulonglong graphicId, QString operatorId,
                       QString operatorName);
    // The engine reports moves by re-sending the item: never emitted.
    void sigMoveItem(qulonglong whiteboardId, qulonglong graphicId, QPoint position,
                     QString operatorId, QString operatorName);
    void sigUpdateItem(qulonglong whiteboardId, qulonglong graphicId, uint type,
                       QVariantMap properties, QVariantList points);
    void sigChangeItemZorder(qulonglong whiteboardId, qulonglong graphicId, qulonglong zorder);
    void h5ExtraChanged(KivoWhiteboardId whiteboardId, QString h5Extra);

  private:
    KivoWhiteboardService();
    ~KivoWhiteboardService() override;

    struct Handlers;
    friend struct Handlers;

    // From any thread: runs `work` on the service's thread, in order.
    void post(std::function<void()> work);

    void onInitResult(KivoSeq seq, int error);
    void onItem(KivoWhiteboardId whiteboardId, KivoWhiteboardGraphicId graphicId, uint type,
                const QVariantMap& properties, const QVariantList& points);
    void onItemDeleted(KivoWhiteboardId whiteboardId, KivoWhiteboardGraphicId graphicId,
                       const QString& operatorId, const QString& operatorName);
    void onCleared(KivoWhiteboardId whiteboardId, const QString& operatorId,
                   const QString& operatorName);
    void onRemoved(KivoWhiteboardId whiteboardId);
    void onDestroyed(KivoSeq seq, int error, KivoWhiteboardId whiteboardId);

    QHash<KivoWhiteboardId, QList<KivoWhiteboardGraphicId>> m_graphicIds;
    QHash<KivoWhiteboardId, bool> m_updating;
    QList<KivoWhiteboardGraphicId> m_clearedGraphicIds;
    // Removed once called.
    QHash<KivoSeq, std::function<void(int)>> m_initCallbacks;
    KivoThreadHandOff* m_handOff;
};

}  // namespace KIVOWHITEBOARDVIEW
