/*
 * Builds whiteboard models by filling their private parts directly, with no manager or network
 * involved. A plain model gets one whiteboard and canvas, while a document model gets a pair for
 * each sheet plus a file model they share. The file model either receives its document at once or
 * stays in the loading state until finishLoading hands it over. The lookup functions return raw
 * pointers into the model, which keeps ownership, so they are valid only while the model lives.
 */
#include "support/courseware_models.h"

#include <QSharedPointer>

#include "model/kivo_file_model.h"
#include "model/kivo_file_model_p.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas_p.h"
#include "model/whiteboard/kivo_whiteboard.h"
#include "model/whiteboard/kivo_whiteboard_model_p.h"

using namespace KIVOWHITEBOARDVIEW;

namespace courseware_testing {

namespace {

// Whiteboard and canvas are created as a pair under one id, and the private model's list shares
// ownership of both. The returned pointer is for convenience and must not be deleted.
KivoWhiteboard* addWhiteboard(KivoWhiteboardModelPrivate* d,
                              quint64 id,
                              const QString& sheet,
                              int mode,
                              int pages) {
    KivoWhiteboardModelPrivate::Pair pair(
        QSharedPointer<KivoWhiteboard>(new KivoWhiteboard),
        QSharedPointer<KivoWhiteboardCanvas>(new KivoWhiteboardCanvas));
    pair.first->id = id;
    pair.first->fileName = sheet;
    pair.first->name = QStringLiteral("board %1").arg(id);
    // A starting aspect of one 16:9 page whatever the page count. A test that depends on the
    // proportions sets its own afterwards.
    pair.first->aspectWidth = 16;
    pair.first->aspectHeight = 9;
    pair.first->mode = mode;
    pair.first->pageCount = pages;
    pair.second->d_func()->init(id, pair.first->name);
    d->whiteboards.append(pair);
    return pair.first.data();
}

KivoDocumentFileDetailInfo documentOf(const DocumentSpec& spec) {
    KivoDocumentFileDetailInfo doc;
    doc.fileName = QStringLiteral("document");
    doc.docsType = spec.docsType;
    // Page numbers run on across the sheets: sheets of 2 and 3 pages hold pages 1 to 2 and 3 to 5.
    int pageNumber = 0;
    for (const Sheet& sheet : spec.sheets) {
        KivoDocumentSubFileInfo sub;
        sub.name = sheet.name;
        sub.url = spec.url;
        for (int i = 0; i < sheet.pages; ++i) {
            KivoDocumentPageInfo page;
            page.pageNumber = ++pageNumber;
            page.width = spec.pageWidth;
            page.height = spec.pageHeight;
            // Each page consists of a single virtual page with the same number and size.
            page.virtualPages.append(
                KivoDocumentVirtualPage{pageNumber, spec.pageWidth, spec.pageHeight});
            sub.pages.append(page);
        }
        doc.subFiles.append(sub);
    }
    return doc;
}

}  // namespace

std::unique_ptr<KivoWhiteboardModel> plainModel(quint64 id, int pages) {
    auto model = std::make_unique<KivoWhiteboardModel>();
    addWhiteboard(KivoWhiteboardModelPrivate::get(model.get()), id, QString(), 0, pages);
    return model;
}

std::unique_ptr<KivoWhiteboardModel> documentModel(quint64 firstId, const DocumentSpec& spec) {
    auto model = std::make_unique<KivoWhiteboardModel>();
    KivoWhiteboardModelPrivate* d = KivoWhiteboardModelPrivate::get(model.get());
    int total = 0;
    for (const Sheet& sheet : spec.sheets) {
        total += sheet.pages;
    }
    quint64 id = firstId;
    for (const Sheet& sheet : spec.sheets) {
        // Sheets get consecutive ids from firstId on, so firstId 10 with three sheets uses 10, 11
        // and 12. Ids of other models in the same test should stay clear of that run.
        addWhiteboard(d, id++, sheet.name, 2, spec.sheets.size() > 1 ? sheet.pages : total);
    }
    d->fileModel = QSharedPointer<KivoFileModel>(new KivoFileModel);
    KivoFileModelPrivate* file = d->fileModel->d_func();
    file->setDocsId(QStringLiteral("file-%1").arg(firstId));
    file->setFileName(QStringLiteral("document"));
    file->setDocumentType(spec.docsType);
    for (const Sheet& sheet : spec.sheets) {
        // An unnamed sheet, the default of a spec, adds no sheet name, so such a document has an
        // empty list of names.
        if (!sheet.name.isEmpty()) {
            file->appendSheetName(sheet.name);
        }
    }
    // The id, name, type and sheet names are set in either case, so a model that is still loading
    // already knows them and lacks only its pages.
    if (spec.loaded) {
        file->setDocument(documentOf(spec));
    } else {
        file->setStatus(KivoFileModelPrivate::Loading);
    }
    return model;
}

void finishLoading(KivoWhiteboardModel* model, const DocumentSpec& spec) {
    // The model must come from documentModel, since the file model is used without a null check.
    // Pass the spec it was made with, or the pages will not match its whiteboards.
    fileOf(model)->setDocument(documentOf(spec));
}

KivoWhiteboard* whiteboardOf(KivoWhiteboardModel* model, const QString& sheet) {
    return KivoWhiteboardModelPrivate::get(model)->getWhiteboard(sheet);
}

KivoWhiteboardCanvas* canvasOf(KivoWhiteboardModel* model, const QString& sheet) {
    return KivoWhiteboardModelPrivate::get(model)->getWhiteboardCanvas(sheet);
}

KivoFileModelPrivate* fileOf(KivoWhiteboardModel* model) {
    KivoFileModel* file = model->fileModel();
    // Null when the model has no file model; plainModel sets none.
    return file ? file->d_func() : nullptr;
}

}  // namespace courseware_testing
