/*
 * Turns requests into engine and document service calls, and their queued answers into the
 * manager's signals. A request gets its own number, and tables map the engine and load numbers
 * back to it. Models become visible through publish() or a list answer, which fill the table that
 * lookups, canvas routing and ID queries read. A spreadsheet needs several engine whiteboards for
 * one model, so local creations wait in pendingCreates and remote ones in remoteSheetModels until
 * the model is valid. The modelUpdated signal then retries waiting ID queries in a later turn.
 */
#include "manager/kivo_whiteboard_manager_p.h"

#include <QSize>
#include <QTimer>

#include "log/kivo_whiteboard_log.h"
#include "model/kivo_file_model.h"
#include "model/kivo_file_model_p.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas_p.h"
#include "model/whiteboard/kivo_whiteboard.h"
#include "model/whiteboard/kivo_whiteboard_model.h"
#include "model/whiteboard/kivo_whiteboard_model_p.h"
#include "service/docs/kivo_convert_doc_error.h"
#include "service/docs/kivo_next_seq.h"

namespace KIVOWHITEBOARDVIEW {

namespace {

// Compared with attribute.fileType and docsType(); a match means one engine whiteboard per sheet
// instead of one per document.
constexpr int kSpreadsheet = 4;
// The attribute mode of whiteboards that show a document; createPlain() sends 0 instead.
constexpr int kDocumentAttribute = 2;

#define MANAGER_LOG() KIVO_WB_INFO(Log::WhiteboardManager())

using ModelPointer = KivoWhiteboardManagerPrivate::ModelPointer;

KivoWhiteboardModelPrivate* modelPrivate(const ModelPointer& model) {
    return KivoWhiteboardModelPrivate::get(model.data());
}

// Null for a plain whiteboard, whose model has no file model. Callers that use the result
// unchecked must hold a model made with makeModel(true).
KivoFileModelPrivate* filePrivate(const ModelPointer& model) {
    KivoFileModel* file = model->fileModel();
    return file ? file->d_func() : nullptr;
}

// The new model is in no table yet. The caller has to store it in pendingCreates,
// remoteSheetModels or models, or it is deleted with the last shared pointer.
ModelPointer makeModel(bool document) {
    ModelPointer model(new KivoWhiteboardModel);
    if (document)
        modelPrivate(model)->fileModel.reset(new KivoFileModel);
    return model;
}

// Whiteboard and canvas are stored as a pair, so that one ID or sheet name leads to both. The
// returned pair shares them with the model: what the caller fills in through it is what later
// lookups on the model see.
KivoWhiteboardModelPrivate::Pair addWhiteboard(const ModelPointer& model) {
    KivoWhiteboardModelPrivate::Pair pair(QSharedPointer<KivoWhiteboard>(new KivoWhiteboard),
                                          QSharedPointer<KivoWhiteboardCanvas>(
                                              new KivoWhiteboardCanvas));
    modelPrivate(model)->whiteboards.append(pair);
    return pair;
}

// ID and name are passed separately because they can differ from the whiteboard's fields at that
// moment: a creation answer for a single document calls this before storing the ID, and one for a
// spreadsheet passes the sheet name instead of the whiteboard's name.
void initCanvas(KivoWhiteboardCanvas* canvas, const KivoWhiteboard& whiteboard, quint64 id,
                const QString& name) {
    KivoWhiteboardCanvasPrivate* canvasPrivate = canvas->d_func();
    canvasPrivate->init(id, name);
    canvasPrivate->setAspectRatio(
        QSize(static_cast<int>(whiteboard.aspectWidth), static_cast<int>(whiteboard.aspectHeight)),
        false);
}

// A whiteboard as an engine attribute describes it.
void takeAttribute(KivoWhiteboard& whiteboard, const KivoWhiteboardAttribute& attribute) {
    whiteboard.name = attribute.name;
    whiteboard.pageCount = attribute.pageCount;
    whiteboard.id = attribute.whiteboardId;
    whiteboard.mode = attribute.mode;
    whiteboard.createTime = attribute.createTime;
    whiteboard.aspectWidth = attribute.aspectWidth;
    whiteboard.aspectHeight = attribute.aspectHeight;
}

// Needs a document model. It runs again for each further sheet of a workbook, overwriting the same
// file's description; the sheet's own name travels in attribute.fileName and is stored on the
// whiteboard instead.
void describeDocument(const ModelPointer& model, const KivoWhiteboardAttribute& attribute) {
    KivoFileModelPrivate* file = filePrivate(model);
    file->setDocsId(attribute.fileId);
    file->setFileName(attribute.name);
    file->setDocumentType(attribute.fileType);
}

}  // namespace

KivoWhiteboardManagerPrivate::KivoWhiteboardManagerPrivate(KivoWhiteboardManager* owner)
    : QObject(nullptr), q(owner) {
    registerWhiteboardErrorType();
    // The in-room library carries modes through queued calls by this name.
    qRegisterMetaType<WhiteboardMode>("KIVOWHITEBOARDVIEW::WhiteboardMode");
    // Queued delivery is what lets a request call the service first and record the returned number
    // afterwards: the answer slot cannot run before control is back in the event loop. With direct
    // delivery an answer emitted inside the call would find no table entry and be dropped.
    const auto queued = static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection);
    KivoDocsService* docs = KivoDocsService::instance();
    connect(docs, &KivoDocsService::loadNotify, this, &KivoWhiteboardManagerPrivate::onLoadNotify,
            queued);
    KivoWhiteboardService* service = KivoWhiteboardService::instance();
    connect(service, &KivoWhiteboardService::queryWhiteboardListResponse, this,
            &KivoWhiteboardManagerPrivate::onQueryWhiteboardListResponse, queued);
    connect(service, &KivoWhiteboardService::createWhiteboardModelResponse, this,
            &KivoWhiteboardManagerPrivate::onCreateWhiteboardModelResponse, queued);
    connect(service, &KivoWhiteboardService::destoryWhiteboardModelResponse, this,
            &KivoWhiteboardManagerPrivate::onDestoryWhiteboardModelResponse, queued);
    connect(service, &KivoWhiteboardService::whiteboardAddNotify, this,
            &KivoWhiteboardManagerPrivate::onWhiteboardAddNotify, queued);
    connect(service, &KivoWhiteboardService::whiteboardRemoveNotify, this,
            &KivoWhiteboardManagerPrivate::onWhiteboardRemoveNotify, queued);
    connect(service, &KivoWhiteboardService::sigClearCanvas, this,
            &KivoWhiteboardManagerPrivate::onClearCanvas, queued);
    connect(service, &KivoWhiteboardService::sigDeleteItem, this,
            &KivoWhiteboardManagerPrivate::onDeleteItem, queued);
    connect(service, &KivoWhiteboardService::sigMoveItem, this,
            &KivoWhiteboardManagerPrivate::onMoveItem, queued);
    connect(service, &KivoWhiteboardService::sigUpdateItem, this,
            &KivoWhiteboardManagerPrivate::onUpdateItem, queued);
    connect(service, &KivoWhiteboardService::sigChangeItemZorder, this,
            &KivoWhiteboardManagerPrivate::onChangeItemZorder, queued);
    // The private object listens to its own signal through the queue, so emitting modelUpdated in
    // the middle of a change never answers ID queries there and then; they see the tables as they
    // are one turn later.
    connect(this, &KivoWhiteboardManagerPrivate::modelUpdated, this,
            &KivoWhiteboardManagerPrivate::onModelUpdated, queued);
}

KivoWhiteboardManagerPrivate::~KivoWhiteboardManagerPrivate() = default;

// Drops all state without emitting anything, so requests waiting in these tables get no answer.
// Engine and load answers that arrive later find no entry for their number and are ignored, and a
// query timer that fires later finds no query.
void KivoWhiteboardManagerPrivate::uninitialize() {
    MANAGER_LOG() << "models:" << models.size() << "pending:" << pendingCreates.size();
    pendingEngineSeqs.clear();
    pendingLoadSeqs.clear();
    pendingCreates.clear();
    pendingDestroys.clear();
    models.clear();
    sheetBySeq.clear();
    remoteSheetModels.clear();
    idQueries.clear();
}

// Matches the one ID a model goes by. For an ID that may belong to any sheet of a workbook, use
// findModelHolding().
ModelPointer KivoWhiteboardManagerPrivate::findModel(quint64 modelId) const {
    for (const ModelPointer& model : models) {
        if (model->id() == modelId)
            return model;
    }
    return ModelPointer();
}

// Matches any whiteboard within a model, so each sheet's engine ID leads to the workbook that
// contains it. Models still being created or collected are not searched, as they are not in
// models.
ModelPointer KivoWhiteboardManagerPrivate::findModelHolding(quint64 whiteboardId) const {
    for (const ModelPointer& model : models) {
        if (modelPrivate(model)->getWhiteboard(whiteboardId) != nullptr)
            return model;
    }
    return ModelPointer();
}

// From here on lookups, canvas notifications and ID queries can find the model. Publishing a model
// twice leaves a single entry.
void KivoWhiteboardManagerPrivate::publish(const ModelPointer& model) {
    if (!models.contains(model))
        models.append(model);
}

QList<KivoWhiteboardCanvas*> KivoWhiteboardManagerPrivate::getAllCanvasList() const {
    QList<KivoWhiteboardCanvas*> all;
    for (const ModelPointer& model : models)
        all += modelPrivate(model)->getWhiteboardCanvasList();
    return all;
}

bool KivoWhiteboardManagerPrivate::modelIsContainsWhiteboardId(quint64 whiteboardId) const {
    return !findModelHolding(whiteboardId).isNull();
}

// Null while the model is unpublished, which makes the canvas notification slots below ignore
// drawing on whiteboards that are not ready or already gone.
KivoWhiteboardCanvas* KivoWhiteboardManagerPrivate::getCanvas(quint64 whiteboardId) const {
    const ModelPointer model = findModelHolding(whiteboardId);
    return model ? modelPrivate(model)->getWhiteboardCanvasByWhiteboardId(whiteboardId) : nullptr;
}

// Takes a model's ID, not that of just any sheet. The shared pointer used for the search ends
// here, so the raw pointer returned keeps nothing alive; it relies on the reference held in
// models. Null when nothing matches.
KivoWhiteboardModel* KivoWhiteboardManagerPrivate::whiteboardModel(quint64 whiteboardId) const {
    return findModel(whiteboardId).data();
}

// --- list -------------------------------------------------------------------

KivoSeq KivoWhiteboardManagerPrivate::queryWhiteboardList() {
    const KivoSeq seq = getNextSeq();
    const KivoSeq bridgeSeq = KivoWhiteboardService::instance()->queryWhiteboardList();
    // Two numbers are in play: the caller knows seq, the engine answers with bridgeSeq. The entry
    // leads from the second back to the first.
    pendingEngineSeqs.insert(bridgeSeq, seq);
    MANAGER_LOG() << "seq:" << seq << "bridge seq:" << bridgeSeq;
    return seq;
}

// Rebuilds the table of models from the engine's list. Known whiteboards keep their model and
// canvas, new ones get theirs here, and the sheets of one document are gathered under one model.
void KivoWhiteboardManagerPrivate::onQueryWhiteboardListResponse(
    KivoSeq bridgeSeq, KivoError errorCode, QVector<KivoWhiteboardAttribute> list) {
    MANAGER_LOG() << "bridge seq:" << bridgeSeq << "error_code:" << errorCode
                  << "count:" << list.size();
    // The service's signal also reaches this slot for calls made elsewhere or before
    // uninitialize(); only recorded numbers are handled.
    if (!pendingEngineSeqs.contains(bridgeSeq))
        return;
    const KivoSeq seq = pendingEngineSeqs.take(bridgeSeq);
    QList<ModelPointer> listed;
    for (const KivoWhiteboardAttribute& attribute : list) {
        if (attribute.mode == 1)
            continue;
        ModelPointer model = findModelHolding(attribute.whiteboardId);
        if (!model) {
            if (attribute.mode == kDocumentAttribute) {
                // Sheets of the same workbook carry the same file ID, so a new sheet joins the
                // model an earlier entry of this list made or reused. An empty file ID never
                // matches, otherwise unrelated documents without one would be merged.
                for (const ModelPointer& candidate : listed) {
                    KivoFileModel* file = candidate->fileModel();
                    if (file && !attribute.fileId.isEmpty() && file->fileId() == attribute.fileId) {
                        model = candidate;
                        break;
                    }
                }
                if (!model)
                    model = makeModel(true);
                describeDocument(model, attribute);
            } else {
                model = makeModel(false);
            }
            // Only whiteboards not held by a published model get here. takeAttribute() has to
            // store the ID and aspect ratio before initCanvas() reads the ratio and before the
            // lookup by ID below.
            KivoWhiteboardModelPrivate::Pair pair = addWhiteboard(model);
            if (attribute.fileType == kSpreadsheet && attribute.mode == kDocumentAttribute) {
                pair.first->fileName = attribute.fileName;
                filePrivate(model)->appendSheetName(attribute.fileName);
            }
            takeAttribute(*pair.first, attribute);
            initCanvas(pair.second.data(), *pair.first, attribute.whiteboardId, attribute.name);
        }
        // Found in both cases: either findModelHolding() matched this ID or takeAttribute() has
        // just stored it. Position and step are refreshed for known whiteboards too, so a reused
        // model catches up with the engine without losing its canvas.
        KivoWhiteboard* whiteboard = modelPrivate(model)->getWhiteboard(attribute.whiteboardId);
        whiteboard->horizontal = attribute.horizontalPercent;
        whiteboard->vertical = attribute.verticalPercent;
        whiteboard->step = attribute.step;
        whiteboard->updateDataToView();
        if (!listed.contains(model))
            listed.append(model);
    }
    // Replaces the table instead of adding to it, so a model the engine no longer lists is
    // dropped. With A and B published and a list naming A and a new C, the result is A and C, in
    // list order. A workbook counts once, however many of its sheets were listed.
    models = listed;
    QVector<quint64> ids;
    for (const ModelPointer& model : models)
        ids.append(model->id());
    emit modelUpdated();
    emit q->queryWhiteboardListFinished(seq, ids);
}

// --- creation ---------------------------------------------------------------

KivoSeq KivoWhiteboardManagerPrivate::createWhiteboard(const KivoWhiteboardCreateConfig& config) {
    const KivoSeq seq = getNextSeq();
    MANAGER_LOG() << "seq:" << seq << "mode:" << config.whiteboardMode()
                  << "file id:" << config.fileId();
    switch (config.whiteboardMode()) {
    case WhiteboardModeNormal:
        createPlain(seq, config);
        break;
    case WhiteboardModeFile:
        createDocument(seq, config);
        break;
    default:
        // Answered like every request, in a later turn.
        QMetaObject::invokeMethod(
            q,
            [this, seq] {
                emit q->createWhiteboardFinished(seq, kWhiteboardUnknownDocsError, 0);
            },
            Qt::QueuedConnection);
        break;
    }
    return seq;
}

// The values go into two places: the attribute for the engine, and a local whiteboard that waits
// for its ID. The engine's answer carries only an ID, so the local copy is what the canvas is
// later set up from.
void KivoWhiteboardManagerPrivate::createPlain(KivoSeq seq,
                                               const KivoWhiteboardCreateConfig& config) {
    const KivoWhiteboardCreateConfig::WhiteboardData data = config.whiteboardRawData();
    KivoWhiteboardAttribute attribute;
    attribute.mode = 0;
    attribute.name = data.name;
    attribute.aspectWidth = data.aspectWidth;
    attribute.aspectHeight = data.aspectHeight;
    attribute.pageCount = data.pageCount;
    const KivoSeq bridgeSeq = KivoWhiteboardService::instance()->createWhiteboardModel(attribute);

    const ModelPointer model = makeModel(false);
    KivoWhiteboard& whiteboard = *addWhiteboard(model).first;
    whiteboard.name = data.name;
    whiteboard.aspectWidth = data.aspectWidth;
    whiteboard.aspectHeight = data.aspectHeight;
    whiteboard.pageCount = data.pageCount;
    pendingCreates.insert(seq, model);
    pendingEngineSeqs.insert(bridgeSeq, seq);
}

// Nothing is sent to the engine yet. The number chain is longer than for a plain whiteboard:
// loadSeq leads to seq here, and onLoadNotify() then adds one engine number per whiteboard, each
// leading to the same seq.
void KivoWhiteboardManagerPrivate::createDocument(KivoSeq seq,
                                                  const KivoWhiteboardCreateConfig& config) {
    const KivoSeq loadSeq = KivoDocsService::instance()->load(config.fileId(), QString());
    const ModelPointer model = makeModel(true);
    filePrivate(model)->setDocsId(config.fileId());
    pendingCreates.insert(seq, model);
    pendingLoadSeqs.insert(loadSeq, seq);
}

// Second step of a document creation: the load result decides how many engine whiteboards are
// needed. No document means failure, and the load error is converted for the caller.
void KivoWhiteboardManagerPrivate::onLoadNotify(KivoSeq loadSeq,
                                                KivoDocsErrorCode errorCode,
                                                QSharedPointer<KivoDocumentFileDetailInfo> doc) {
    MANAGER_LOG() << "load seq:" << loadSeq << "error_code:" << errorCode;
    if (!pendingLoadSeqs.contains(loadSeq))
        return;
    const KivoSeq seq = pendingLoadSeqs.take(loadSeq);
    const ModelPointer model = pendingCreates.value(seq);
    if (!model)
        return;
    if (!doc) {
        pendingCreates.remove(seq);
        emit q->createWhiteboardFinished(seq, ConvertDocError(errorCode), 0);
        return;
    }
    KivoFileModelPrivate* file = filePrivate(model);
    // Has to come first: the sheet names, sizes and page counts used below and in
    // sendSheetCreation() are read from the file model this fills.
    file->setDocument(*doc);
    if (doc->docsType == kSpreadsheet) {
        const QStringList sheets = file->getFileNameList();
        if (sheets.isEmpty()) {
            // Nothing to create: answered rather than left pending.
            pendingCreates.remove(seq);
            emit q->createWhiteboardFinished(seq, kWhiteboardCreateFailed, 0);
            return;
        }
        // Set to the full number of sheets before the first is sent, as the answers use
        // whiteboardIsValid() to decide whether the whole workbook is there.
        modelPrivate(model)->expectedCount = sheets.size();
        for (const QString& sheet : sheets)
            sendSheetCreation(seq, model, doc->fileName, sheet);
    } else {
        sendSheetCreation(seq, model, doc->fileName, QString());
    }
}

// Adds one local whiteboard and asks the engine for its counterpart. An empty sheetName means a
// document with a single whiteboard, a filled one a sheet of a spreadsheet.
void KivoWhiteboardManagerPrivate::sendSheetCreation(KivoSeq seq,
                                                     const ModelPointer& model,
                                                     const QString& name,
                                                     const QString& sheetName) {
    KivoFileModelPrivate* file = filePrivate(model);
    const QSize size = file->documentSize(sheetName);
    KivoWhiteboard& whiteboard = *addWhiteboard(model).first;
    whiteboard.name = name;
    // The key by which the creation answer finds this whiteboard again. It stays empty for a
    // single document, although the engine is sent the current file name below, because the answer
    // then looks it up by the empty name.
    whiteboard.fileName = sheetName;
    // A default QSize is -1 by -1, and -1 converted to quint32 would become 4294967295; the lower
    // bound turns it into 0.
    whiteboard.aspectWidth = static_cast<quint32>(qMax(0, size.width()));
    whiteboard.aspectHeight = static_cast<quint32>(qMax(0, size.height()));
    whiteboard.pageCount = file->pageCount(sheetName);
    whiteboard.mode = kDocumentAttribute;

    KivoWhiteboardAttribute attribute;
    attribute.mode = kDocumentAttribute;
    attribute.name = name;
    attribute.aspectWidth = whiteboard.aspectWidth;
    attribute.aspectHeight = whiteboard.aspectHeight;
    attribute.pageCount = whiteboard.pageCount;
    attribute.fileType = file->documentType();
    attribute.fileName = sheetName.isEmpty() ? file->getCurrentFileName() : sheetName;
    attribute.fileId = model->fileModel()->fileId();
    const KivoSeq bridgeSeq = KivoWhiteboardService::instance()->createWhiteboardModel(attribute);
    pendingEngineSeqs.insert(bridgeSeq, seq);
    // All sheets of a workbook share seq, and the engine's answer brings only an ID, so the engine
    // number has to lead to the sheet as well.
    if (!sheetName.isEmpty())
        sheetBySeq.insert(bridgeSeq, sheetName);
}

// Undoes the part of a failed creation the engine has already carried out. An ID of 0 stands for
// no engine whiteboard and is skipped. The numbers of these calls are not recorded, so their
// answers are ignored and no destroy signal reaches the caller.
void KivoWhiteboardManagerPrivate::destroyOrphans(const ModelPointer& model) {
    for (quint64 id : modelPrivate(model)->whiteboardIds()) {
        if (id != 0)
            KivoWhiteboardService::instance()->destroyWhiteboardModel(id);
    }
}

// Final step of both creations. For three sheets sent under seq 7, suppose the first answer brings
// ID 11 and the second brings 0: seq 7 leaves pendingCreates, the caller is told of the failure
// once, and 11 is destroyed. If the third then brings ID 13, it finds no model for seq 7 and 13 is
// destroyed too.
void KivoWhiteboardManagerPrivate::onCreateWhiteboardModelResponse(KivoSeq bridgeSeq,
                                                                   int errorCode,
                                                                   KivoWhiteboardId whiteboardId) {
    MANAGER_LOG() << "bridge seq:" << bridgeSeq << "error_code:" << errorCode
                  << "id:" << whiteboardId;
    if (!pendingEngineSeqs.contains(bridgeSeq))
        return;
    const KivoSeq seq = pendingEngineSeqs.take(bridgeSeq);
    // Empty for a plain whiteboard or single document, for which nothing was stored.
    const QString sheetName = sheetBySeq.take(bridgeSeq);
    const ModelPointer model = pendingCreates.value(seq);
    if (whiteboardId == 0) {
        // Only the first failing sheet answers; the whiteboards the others
        // made go again.
        if (!model)
            return;
        pendingCreates.remove(seq);
        emit q->createWhiteboardFinished(seq, kWhiteboardCreateFailed, 0);
        destroyOrphans(model);
        return;
    }
    if (!model) {
        // A sheet of a creation that already failed.
        KivoWhiteboardService::instance()->destroyWhiteboardModel(whiteboardId);
        return;
    }
    KivoWhiteboardModelPrivate* state = modelPrivate(model);
    KivoFileModel* file = model->fileModel();
    if (file && file->docsType() == kSpreadsheet) {
        KivoWhiteboard* whiteboard = state->getWhiteboard(sheetName);
        KivoWhiteboardCanvas* canvas = state->getWhiteboardCanvas(sheetName);
        if (whiteboard == nullptr || sheetName.isEmpty())
            return;
        // The ID is stored before the validity check, so that the sheet answered last completes
        // the model. Until then the model stays in pendingCreates, and the caller gets one signal
        // for the whole workbook.
        whiteboard->id = whiteboardId;
        initCanvas(canvas, *whiteboard, whiteboardId, sheetName);
        if (state->whiteboardIsValid()) {
            pendingCreates.remove(seq);
            publish(model);
            emit q->createWhiteboardFinished(seq, kWhiteboardNoError, model->id());
        }
    } else {
        // Plain whiteboards and single documents have an empty fileName, so the empty name finds
        // their only whiteboard.
        KivoWhiteboard* whiteboard = state->getWhiteboard(QString());
        initCanvas(state->getWhiteboardCanvas(QString()), *whiteboard, whiteboardId,
                   whiteboard->name);
        // Stored before publish() and the signal, so a receiver that looks the whiteboard up by
        // its ID at once finds it.
        whiteboard->id = whiteboardId;
        publish(model);
        pendingCreates.remove(seq);
        emit q->createWhiteboardFinished(seq, kWhiteboardNoError, model->id());
    }
    // Also sent when a workbook is still incomplete. Waiting ID queries stay waiting then, as they
    // search published models only.
    emit modelUpdated();
}

// --- destruction ------------------------------------------------------------

KivoSeq KivoWhiteboardManagerPrivate::destroyWhiteboard(quint64 whiteboardId) {
    const ModelPointer model = findModel(whiteboardId);
    MANAGER_LOG() << "id:" << whiteboardId << "known:" << !model.isNull();
    if (!model)
        return 0;
    const KivoSeq seq = getNextSeq();
    for (quint64 id : modelPrivate(model)->whiteboardIds())
        pendingEngineSeqs.insert(KivoWhiteboardService::instance()->destroyWhiteboardModel(id), seq);
    pendingDestroys.insert(seq, whiteboardId);
    return seq;
}

// With three engine numbers for one seq, the first answer takes the pendingDestroys entry and
// emits the signal; the other two only remove their own number and return. The signal carries the
// model's ID as the caller gave it, not the ID of the sheet that answered.
void KivoWhiteboardManagerPrivate::onDestoryWhiteboardModelResponse(
    KivoSeq bridgeSeq, int errorCode, KivoWhiteboardId whiteboardId) {
    MANAGER_LOG() << "bridge seq:" << bridgeSeq << "error_code:" << errorCode
                  << "id:" << whiteboardId;
    if (!pendingEngineSeqs.contains(bridgeSeq))
        return;
    const KivoSeq seq = pendingEngineSeqs.take(bridgeSeq);
    // A spreadsheet's first answer ends the whole destruction.
    if (!pendingDestroys.contains(seq))
        return;
    const quint64 modelId = pendingDestroys.take(seq);
    if (whiteboardId == 0) {
        emit q->destroyWhiteboardFinished(seq, kWhiteboardDestroyRefused, modelId);
        return;
    }
    // This shared pointer keeps the model alive until the slot returns, so a raw pointer held by a
    // directly connected receiver still works during the signal, though whiteboardModel() no
    // longer finds the model.
    const ModelPointer model = findModelHolding(whiteboardId);
    if (model)
        models.removeAll(model);
    // Gone already (another member removed it) is gone all the same.
    emit q->destroyWhiteboardFinished(seq, kWhiteboardNoError, modelId);
    if (model)
        emit modelUpdated();
}

// --- other members ----------------------------------------------------------

void KivoWhiteboardManagerPrivate::onWhiteboardAddNotify(KivoWhiteboardAttribute attribute) {
    MANAGER_LOG() << "id:" << attribute.whiteboardId << "mode:" << attribute.mode
                  << "file type:" << attribute.fileType;
    // A whiteboard that is already known, published here or still being collected in the loop
    // below, is not added a second time.
    if (attribute.mode == 1 || findModelHolding(attribute.whiteboardId))
        return;
    for (const ModelPointer& collecting : remoteSheetModels) {
        if (modelPrivate(collecting)->getWhiteboard(attribute.whiteboardId) != nullptr)
            return;
    }
    ModelPointer model;
    if (attribute.mode == 0) {
        model = makeModel(false);
    } else if (attribute.mode == kDocumentAttribute) {
        // Joins a sheet to the workbook being collected under the same file ID. Without a file ID
        // there is nothing to match, and the whiteboard gets a model of its own.
        for (const ModelPointer& candidate : remoteSheetModels) {
            if (!attribute.fileId.isEmpty() && candidate->fileModel()->fileId() == attribute.fileId) {
                model = candidate;
                break;
            }
        }
        if (!model)
            model = makeModel(true);
        describeDocument(model, attribute);
    } else {
        return;
    }
    KivoWhiteboardModelPrivate::Pair pair = addWhiteboard(model);
    takeAttribute(*pair.first, attribute);
    pair.first->horizontal = attribute.horizontalPercent;
    pair.first->vertical = attribute.verticalPercent;
    initCanvas(pair.second.data(), *pair.first, attribute.whiteboardId, attribute.name);

    // The second condition covers a plain whiteboard whose attribute names the spreadsheet type:
    // it has no file model and so no sheets to wait for.
    if (attribute.fileType != kSpreadsheet || !model->fileModel()) {
        publish(model);
        emit modelUpdated();
        emit q->whiteboardAddedFromRemote(model->id());
        return;
    }
    pair.first->fileName = attribute.fileName;
    KivoFileModelPrivate* file = filePrivate(model);
    // Reached with success when the file was loaded before the last sheet came. Say a workbook has
    // three sheets: the first starts the load, the second arrives, the load ends and records 3 as
    // the expected count, and the third completes the model here. If all three come before the
    // load ends, checkRemoteSheets() publishes instead.
    if (file->status() == KivoFileModelPrivate::Ready && modelPrivate(model)->whiteboardIsValid()) {
        publish(model);
        remoteSheetModels.removeAll(model);
        emit modelUpdated();
        emit q->whiteboardAddedFromRemote(model->id());
        return;
    }
    // Must precede load(): checkRemoteSheets() ignores models missing from this list, and the
    // status may change during the call.
    if (!remoteSheetModels.contains(model))
        remoteSheetModels.append(model);
    // Only a file not yet asked for is loaded; further sheets arriving during the load just join
    // the model.
    if (file->status() == KivoFileModelPrivate::Null) {
        // The connection belongs to the model's own file. A strong pointer captured in it would
        // make the model keep itself alive, even after it has left every table.
        const QWeakPointer<KivoWhiteboardModel> weak = model;
        connect(file, &KivoFileModelPrivate::statusChanged_doc, this,
                [this, weak](int status) { checkRemoteSheets(weak, status); });
        file->load();
    }
}

// Runs on status changes of a collected workbook's file. Once the file is ready, the number of
// sheets is known and sheets that arrived earlier can be judged; if some are still to come,
// onWhiteboardAddNotify() publishes the model later.
void KivoWhiteboardManagerPrivate::checkRemoteSheets(const QWeakPointer<KivoWhiteboardModel>& weak,
                                                     int status) {
    if (status != KivoFileModelPrivate::Ready)
        return;
    const ModelPointer model = weak.toStrongRef();
    // The workbook may have been removed, or state cleared, while the file was loading; such a
    // model must not be published.
    if (!model || !remoteSheetModels.contains(model))
        return;
    KivoWhiteboardModelPrivate* state = modelPrivate(model);
    state->expectedCount = filePrivate(model)->getFileNameList().size();
    if (!state->whiteboardIsValid())
        return;
    publish(model);
    emit modelUpdated();
    remoteSheetModels.removeAll(model);
    emit q->whiteboardAddedFromRemote(model->id());
}

// Removing one sheet removes its whole workbook, and the signal names the model's ID.
// Notifications for the remaining sheets then find no model and end quietly, so receivers hear of
// a workbook once.
void KivoWhiteboardManagerPrivate::onWhiteboardRemoveNotify(KivoWhiteboardId whiteboardId) {
    MANAGER_LOG() << "id:" << whiteboardId;
    // Walks backwards because removeAt() shifts the later entries down, which would make a forward
    // loop skip one. No signal is sent for these, since their arrival was never announced.
    for (int i = remoteSheetModels.size() - 1; i >= 0; --i) {
        if (modelPrivate(remoteSheetModels.at(i))->getWhiteboard(whiteboardId) != nullptr)
            remoteSheetModels.removeAt(i);
    }
    const ModelPointer model = findModelHolding(whiteboardId);
    if (!model)
        return;
    models.removeAll(model);
    emit modelUpdated();
    emit q->whiteboardRemovedFromRemote(model->id());
}

// --- canvas notifications ---------------------------------------------------

void KivoWhiteboardManagerPrivate::onClearCanvas(qulonglong whiteboardId,
                                                 QString operatorId,
                                                 QString operatorName) {
    MANAGER_LOG() << "id:" << whiteboardId << "operator:" << operatorId << operatorName;
    if (KivoWhiteboardCanvas* canvas = getCanvas(whiteboardId))
        canvas->d_func()->clear();
}

void KivoWhiteboardManagerPrivate::onDeleteItem(qulonglong whiteboardId,
                                                qulonglong graphicId,
                                                QString operatorId,
                                                QString operatorName) {
    MANAGER_LOG() << "id:" << whiteboardId << "graphic:" << graphicId << "operator:" << operatorId
                  << operatorName;
    if (KivoWhiteboardCanvas* canvas = getCanvas(whiteboardId))
        canvas->d_func()->deleteItem(graphicId);
}

void KivoWhiteboardManagerPrivate::onMoveItem(qulonglong whiteboardId,
                                              qulonglong graphicId,
                                              QPoint pos,
                                              QString operatorId,
                                              QString operatorName) {
    MANAGER_LOG() << "id:" << whiteboardId << "graphic:" << graphicId << pos
                  << "operator:" << operatorId << operatorName;
    if (KivoWhiteboardCanvas* canvas = getCanvas(whiteboardId))
        canvas->d_func()->moveItem(graphicId, pos);
}

// Unlike the other canvas slots it has no operator parameter; the operator is read from the
// properties, which are passed on whole.
void KivoWhiteboardManagerPrivate::onUpdateItem(qulonglong whiteboardId,
                                                qulonglong graphicId,
                                                uint graphicType,
                                                QVariantMap properties,
                                                QVariantList params) {
    MANAGER_LOG() << "id:" << whiteboardId << "graphic:" << graphicId << "type:" << graphicType
                  << "operator:" << properties.value(QStringLiteral("operator_id")).toString();
    if (KivoWhiteboardCanvas* canvas = getCanvas(whiteboardId))
        canvas->d_func()->updateItem(graphicId, graphicType, properties,
                                                             params);
}

void KivoWhiteboardManagerPrivate::onChangeItemZorder(qulonglong whiteboardId,
                                                      qulonglong graphicId,
                                                      qulonglong zorder) {
    MANAGER_LOG() << "id:" << whiteboardId << "graphic:" << graphicId << "zorder:" << zorder;
    if (KivoWhiteboardCanvas* canvas = getCanvas(whiteboardId))
        canvas->d_func()->changeItemZorder(graphicId, zorder);
}

// --- ID queries -------------------------------------------------------------

KivoSeq KivoWhiteboardManagerPrivate::queueIdQuery(bool fromWhiteboardId,
                                                   quint64 id,
                                                   const QString& sheetName) {
    const KivoSeq seq = getNextSeq();
    PendingIdQuery query;
    query.fromWhiteboardId = fromWhiteboardId;
    query.seq = seq;
    query.id = id;
    query.sheetName = sheetName;
    idQueries.append(query);
    // Captures the number instead of a position, since the list changes while the timer runs. With
    // this object as context, the timer does nothing once the object is gone.
    QTimer::singleShot(idQueryTimeoutMs, this, [this, seq] { expireIdQuery(seq); });
    // Starts a check in the next turn, so a query on a published model need not wait for some
    // later change; the caller already has seq by then.
    emit modelUpdated();
    MANAGER_LOG() << "seq:" << seq << "id:" << id << "sheet:" << sheetName
                  << "from whiteboard id:" << fromWhiteboardId;
    return seq;
}

// A null model means time-out and gives an empty answer. Take a model with ID 11 whose sheets are
// 11 "A" and 12 "B". Whiteboard ID 11 with no sheet name gives (11, "A") and (12, "B"); with "B"
// it gives (12, "B"), and with an unknown name an empty list. In the other direction, sync ID 12
// gives (11, "B").
void KivoWhiteboardManagerPrivate::answerIdQuery(const PendingIdQuery& query,
                                                 const ModelPointer& model) {
    KivoWhiteboardModelPrivate* state = model ? modelPrivate(model) : nullptr;
    if (query.fromWhiteboardId) {
        QVector<QPair<quint64, QString>> syncIds;
        if (state && !query.sheetName.isEmpty()) {
            if (KivoWhiteboard* whiteboard = state->getWhiteboard(query.sheetName))
                syncIds.append(qMakePair(whiteboard->id, query.sheetName));
        } else if (state) {
            for (KivoWhiteboard* whiteboard : state->getAllWhitebaord())
                syncIds.append(qMakePair(whiteboard->id, whiteboard->fileName));
        }
        emit q->querySyncIdFromWhiteboardIdFinished(query.seq, syncIds);
        return;
    }
    QPair<quint64, QString> answer(0, QString());
    if (state) {
        answer.first = model->id();
        // Used unchecked because a model passed for this direction was found by findModelHolding()
        // with the same ID, so it holds that whiteboard.
        answer.second = state->getWhiteboard(query.id)->fileName;
    }
    emit q->queryWhiteboadIdFromSyncIdFinished(query.seq, answer);
}

// Retries each waiting query against the published models; those without a match stay in the list
// for the next change or their time-out.
void KivoWhiteboardManagerPrivate::onModelUpdated() {
    // A receiver may queue a further query while this walks.
    const QList<PendingIdQuery> queries = idQueries;
    for (const PendingIdQuery& query : queries) {
        // A whiteboard ID names a model, while a sync ID may be that of any sheet inside one.
        const ModelPointer model =
            query.fromWhiteboardId ? findModel(query.id) : findModelHolding(query.id);
        if (!model)
            continue;
        // Searched again by number, because a receiver of an earlier answer may have changed the
        // list since the copy was taken. The entry is removed before answering, so a nested run of
        // this slot cannot answer it twice, and the loop ends there as the list may have changed
        // again.
        for (int i = 0; i < idQueries.size(); ++i) {
            if (idQueries.at(i).seq == query.seq) {
                idQueries.removeAt(i);
                answerIdQuery(query, model);
                break;
            }
        }
    }
}

// Does nothing if the query has been answered meanwhile, since its number is then no longer in the
// list; the timer is never cancelled.
void KivoWhiteboardManagerPrivate::expireIdQuery(KivoSeq seq) {
    for (int i = 0; i < idQueries.size(); ++i) {
        if (idQueries.at(i).seq == seq) {
            const PendingIdQuery query = idQueries.takeAt(i);
            MANAGER_LOG() << "seq:" << seq << "id:" << query.id << "timed out";
            answerIdQuery(query, ModelPointer());
            return;
        }
    }
}

}  // namespace KIVOWHITEBOARDVIEW
