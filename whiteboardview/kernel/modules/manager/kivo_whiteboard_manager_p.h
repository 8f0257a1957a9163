// The whiteboard manager's tables and handlers. Every bridge signal reaches
// a handler through a queued, unique connection, so handlers run on the
// manager's thread in a later turn and never inside the call that caused
// them; the tables are touched there only.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QSharedPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QVector>

#include "engine/kivo_whiteboard_error.h"
#include "kivo_whiteboard_global.h"
#include "manager/kivo_whiteboard_manager.h"
#include "service/docs/kivo_docs_service.h"
#include "service/whiteboard/kivo_whiteboard_service.h"

namespace KIVOWHITEBOARDVIEW {

class KivoWhiteboard;
class KivoWhiteboardCanvas;
class KivoWhiteboardModel;

class KIVOWHITEBOARDVIEW_EXPORT KivoWhiteboardManagerPrivate : public QObject {
    Q_OBJECT
  public:
    using ModelPointer = QSharedPointer<KivoWhiteboardModel>;

    static constexpr int kDefaultIdQueryTimeoutMs = 30000;

    struct PendingIdQuery {
        bool fromWhiteboardId = false;
        KivoSeq seq = 0;
        quint64 id = 0;
        QString sheetName;
    };

    explicit KivoWhiteboardManagerPrivate(KivoWhiteboardManager* owner);
    ~KivoWhiteboardManagerPrivate() override;

    static KivoWhiteboardManagerPrivate* get(const KivoWhiteboardManager* manager) {
        return manager ? manager->d : nullptr;
    }

    void initialize() {}
    // Forgets every table without a signal; later answers find nothing.
    void uninitialize();
    QList<KivoWhiteboardCanvas*> getAllCanvasList() const;
    bool modelIsContainsWhiteboardId(quint64 whiteboardId) const;
    KivoWhiteboardCanvas* getCanvas(quint64 whiteboardId) const;

    // How long an ID query waits for its model to be published.
    int idQueryTimeoutMs = kDefaultIdQueryTimeoutMs;

    // Request handling of the public calls.
    KivoSeq queryWhiteboardList();
    KivoSeq createWhiteboard(const KivoWhiteboardCreateConfig& config);
    KivoSeq destroyWhiteboard(quint64 whiteboardId);
    KivoWhiteboardModel* whiteboardModel(quint64 whiteboardId) const;
    KivoSeq queueIdQuery(bool fromWhiteboardId, quint64 id, const QString& sheetName);

  signals:
    void modelUpdated();

  private slots:
    void onLoadNotify(KivoSeq seq,
                      KivoDocsErrorCode errorCode,
                      QSharedPointer<KivoDocumentFileDetailInfo> doc);
    void onQueryWhiteboardListResponse(KivoSeq seq,
                                       KivoError errorCode,
                                       QVector<KivoWhiteboardAttribute> model);
    void onCreateWhiteboardModelResponse(KivoSeq seq, int errorCode, KivoWhiteboardId whiteboardId);
    void onDestoryWhiteboardModelResponse(KivoSeq seq,
                                          int errorCode,
                                          KivoWhiteboardId whiteboardId);
    void onWhiteboardAddNotify(KivoWhiteboardAttribute model);
    void onWhiteboardRemoveNotify(KivoWhiteboardId whiteboardId);
    void onClearCanvas(qulonglong whiteboardId, QString operatorId, QString operatorName);
    void onDeleteItem(qulonglong whiteboardId,
                      qulonglong graphicId,
                      QString operatorId,
                      QString operatorName);
    void onMoveItem(qulonglong whiteboardId,
                    qulonglong graphicId,
                    QPoint pos,
                    QString operatorId,
                    QString operatorName);
    void onUpdateItem(qulonglong whiteboardId,
                      qulonglong graphicId,
                      uint graphicType,
                      QVariantMap properties,
                      QVariantList params);
    void onChangeItemZorder(qulonglong whiteboardId, qulonglong graphicId, qulonglong zorder);
    void onModelUpdated();

  private:
    ModelPointer findModel(quint64 modelId) const;
    // The published model one of whose whiteboards has that engine ID.
    ModelPointer findModelHolding(quint64 whiteboardId) const;
    void publish(const ModelPointer& model);
    void createPlain(KivoSeq seq, const KivoWhiteboardCreateConfig& config);
    void createDocument(KivoSeq seq, const KivoWhiteboardCreateConfig& config);
    void sendSheetCreation(KivoSeq seq,
                           const ModelPointer& model,
                           const QString& name,
                           const QString& sheetName);
    // Engine whiteboards of a creation that already failed are not left
    // behind in the room.
    void destroyOrphans(const ModelPointer& model);
    void checkRemoteSheets(const QWeakPointer<KivoWhiteboardModel>& model, int status);
    void expireIdQuery(KivoSeq seq);
    void answerIdQuery(const PendingIdQuery& query, const ModelPointer& model);

    KivoWhiteboardManager* q;
    // Bridge numbers to request numbers, one table per source: engine and
    // document numbers are counted apart and may collide.
    QHash<KivoSeq, KivoSeq> pendingEngineSeqs;
    QHash<KivoSeq, KivoSeq> pendingLoadSeqs;
    QHash<KivoSeq, ModelPointer> pendingCreates;
    // Request number of a destruction to the model ID it reports.
    QHash<KivoSeq, quint64> pendingDestroys;
    // Published models in the order they were filed.
    QList<ModelPointer> models;
    QHash<KivoSeq, QString> sheetBySeq;
    QList<ModelPointer> remoteSheetModels;
    QList<PendingIdQuery> idQueries;
};

}  // namespace KIVOWHITEBOARDVIEW
