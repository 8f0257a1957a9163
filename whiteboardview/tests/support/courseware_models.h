// Whiteboard models as the manager builds them, made directly for view
// tests: a plain whiteboard of some pages, or a document whiteboard (one
// whiteboard and canvas per sheet) whose file model holds a loaded document.
// Main thread.
#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "model/whiteboard/kivo_whiteboard_model.h"

namespace KIVOWHITEBOARDVIEW {
class KivoFileModelPrivate;
class KivoWhiteboard;
class KivoWhiteboardCanvas;
}  // namespace KIVOWHITEBOARDVIEW

namespace courseware_testing {

struct Sheet {
    QString name;
    int pages = 1;
};

struct DocumentSpec {
    int docsType = 8;
    QList<Sheet> sheets{Sheet{}};
    int pageWidth = 800;
    int pageHeight = 600;
    // The converted page of a dynamic presentation.
    QString url;
    // False leaves the file model Loading; finishLoading() completes it.
    bool loaded = true;
};

std::unique_ptr<KIVOWHITEBOARDVIEW::KivoWhiteboardModel> plainModel(quint64 id, int pages);
std::unique_ptr<KIVOWHITEBOARDVIEW::KivoWhiteboardModel> documentModel(quint64 firstId,
                                                                       const DocumentSpec& spec);
// Hands the document of `spec` to a model made with loaded = false.
void finishLoading(KIVOWHITEBOARDVIEW::KivoWhiteboardModel* model, const DocumentSpec& spec);

KIVOWHITEBOARDVIEW::KivoWhiteboard* whiteboardOf(KIVOWHITEBOARDVIEW::KivoWhiteboardModel* model,
                                                 const QString& sheet = QString());
KIVOWHITEBOARDVIEW::KivoWhiteboardCanvas* canvasOf(KIVOWHITEBOARDVIEW::KivoWhiteboardModel* model,
                                                   const QString& sheet = QString());
KIVOWHITEBOARDVIEW::KivoFileModelPrivate* fileOf(KIVOWHITEBOARDVIEW::KivoWhiteboardModel* model);

}  // namespace courseware_testing
