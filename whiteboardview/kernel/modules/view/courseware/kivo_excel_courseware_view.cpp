/*
 * Narrows the standard view to one sheet of a spreadsheet: m_currentSheet is the key with which
 * whiteboard() and canvas() look into the model, so changing it redirects the inherited code that
 * calls them. initFromModel builds the layers and waits for the document to report Ready; then the
 * whiteboard of each listed sheet gets a forwarder that passes scroll notices on while that sheet
 * is shown. A switch sets the name first, then tells the document and swaps the canvas scene.
 */
#include "view/courseware/kivo_excel_courseware_view.h"

#include "model/kivo_file_model.h"
#include "model/kivo_file_model_p.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"
#include "model/whiteboard/kivo_whiteboard.h"
#include "model/whiteboard/kivo_whiteboard_model.h"
#include "model/whiteboard/kivo_whiteboard_model_p.h"
#include "service/whiteboard/kivo_whiteboard_service.h"
#include "view/courseware/kivo_courseware_base_ui_data.h"

namespace KIVOWHITEBOARDVIEW {

KivoExcelCoursewareView::KivoExcelCoursewareView(QWidget* parent)
    : KivoStandardCourseView(parent) {}

KivoExcelCoursewareView::~KivoExcelCoursewareView() = default;

void KivoExcelCoursewareView::switchExcelSheet(const QString& sheetName) {
    if (sheetName.isEmpty() || sheetName == m_currentSheet) {
        return;
    }
    KivoFileModel* file = fileModel();
    if (!file || !file->sheetList().contains(sheetName, Qt::CaseSensitive)) {
        return;
    }
    // Set before updateCanvas, which asks canvas() for the scene and would otherwise put the old
    // sheet back.
    m_currentSheet = sheetName;
    file->d_func()->onCurrentFileChange(sheetName);
    updateCanvas();
    emit sheetChanged(sheetName);
}

QString KivoExcelCoursewareView::currentExcelSheet() {
    return m_currentSheet;
}

KivoWhiteboardCanvas* KivoExcelCoursewareView::canvas() {
    KivoWhiteboardModelPrivate* d = KivoWhiteboardModelPrivate::get(m_model.data());
    return d ? d->getWhiteboardCanvas(m_currentSheet) : nullptr;
}

KivoWhiteboard* KivoExcelCoursewareView::whiteboard() {
    KivoWhiteboardModelPrivate* d = KivoWhiteboardModelPrivate::get(m_model.data());
    return d ? d->getWhiteboard(m_currentSheet) : nullptr;
}

void KivoExcelCoursewareView::onCanvasViewSizeChanged(const QSize& size) {
    KivoWhiteboardModelPrivate* d = KivoWhiteboardModelPrivate::get(m_model.data());
    if (!d) {
        return;
    }
    // Sheets not on display get the size too, so they are not left with an old viewport when they
    // are switched to.
    for (quint64 id : d->whiteboardIds()) {
        KivoWhiteboardService::instance()->setWhiteboardViewViewportSize(id, size);
    }
}

void KivoExcelCoursewareView::initFromModel(KivoWhiteboardModel* model) {
    // The forwarders hang on the old model's whiteboards, and resetViewFromModel cuts only the
    // document and the one whiteboard the base class remembers.
    dropScrollForwarders();
    resetViewFromModel(model);
    if (!model || !model->fileModel()) {
        return;
    }
    for (KivoWhiteboardCanvas* sheetCanvas :
         KivoWhiteboardModelPrivate::get(model)->getWhiteboardCanvasList()) {
        sheetCanvas->setContentDirection(Qt::Vertical);
    }
    KivoFileModelPrivate* file = model->fileModel()->d_func();
    connect(file, &KivoFileModelPrivate::statusChanged_doc, this,
            &KivoExcelCoursewareView::onStatusChanged_doc, Qt::UniqueConnection);
    // A document that is already Ready may send no further status signal, so the present status is
    // handled here by hand; any other status returns at once.
    onStatusChanged_doc(file->status());
}

void KivoExcelCoursewareView::resetCanvasDirection() {
    KivoWhiteboardModelPrivate* d = KivoWhiteboardModelPrivate::get(m_model.data());
    if (!d) {
        return;
    }
    for (KivoWhiteboardCanvas* sheetCanvas : d->getWhiteboardCanvasList()) {
        sheetCanvas->setContentDirection(Qt::Vertical);
    }
    uiData()->adjustCanvasViewSize();
}

void KivoExcelCoursewareView::onStatusChanged_doc(int status) {
    if (status != KivoFileModelPrivate::Ready || !m_model || !m_model->fileModel()) {
        return;
    }
    // Ready can come more than once, and Qt::UniqueConnection does not work for lambdas, so the
    // old forwarders go first or one notice would be handled twice.
    dropScrollForwarders();
    KivoWhiteboardModelPrivate* d = KivoWhiteboardModelPrivate::get(m_model.data());
    for (const QString& sheet : m_model->fileModel()->sheetList()) {
        KivoWhiteboard* board = d->getWhiteboard(sheet);
        if (!board) {
            continue;
        }
        // Only the sheet shown moves the view (the first one until a switch).
        m_scrollForwarders << connect(
            board, &KivoWhiteboard::scrolledNotify, this,
            [this, board](float horizontal, float vertical, bool changedByRemote) {
                // Compared when the notice arrives, so switchExcelSheet has nothing to reconnect.
                if (board == whiteboard()) {
                    onWhiteboardScrollValueChanged(horizontal, vertical, changedByRemote);
                }
            });
    }
}

void KivoExcelCoursewareView::dropScrollForwarders() {
    for (const QMetaObject::Connection& forwarder : m_scrollForwarders) {
        disconnect(forwarder);
    }
    m_scrollForwarders.clear();
}

}  // namespace KIVOWHITEBOARDVIEW
