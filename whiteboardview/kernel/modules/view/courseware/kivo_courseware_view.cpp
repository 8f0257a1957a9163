/*
 * Connects a courseware view to a whiteboard model and passes scroll position, zoom, canvas
 * commands and load results between them. setModel cuts the old model's connections, lets the
 * concrete view set itself up through initFromModel and then starts the file load, whose result
 * leaves as loadFileFinished. Canvas and whiteboard are looked up through the model at each use,
 * so the methods test for null and do nothing or return a neutral value. Local scrolling goes out
 * through scroll, and whiteboard changes come in through onWhiteboardScrollValueChanged. Offsets
 * and scale factor are clamped and announced only when they change, which keeps view and scroll
 * bars from calling each other endlessly.
 */
#include "view/courseware/kivo_courseware_view.h"

#include <QtGlobal>

#include "log/kivo_whiteboard_log.h"
#include "model/kivo_file_model.h"
#include "model/kivo_file_model_p.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas_p.h"
#include "model/whiteboard/kivo_whiteboard.h"
#include "model/whiteboard/kivo_whiteboard_model.h"
#include "model/whiteboard/kivo_whiteboard_model_p.h"
#include "service/docs/kivo_convert_doc_error.h"
#include "service/whiteboard/kivo_whiteboard_service.h"

namespace KIVOWHITEBOARDVIEW {

namespace {

const char* flagText(bool on) {
    return on ? "true" : "false";
}

}  // namespace

KivoCoursewareView::KivoCoursewareView(QWidget* parent) : QFrame(parent) {}

KivoCoursewareView::~KivoCoursewareView() = default;

void KivoCoursewareView::setModel(KivoWhiteboardModel* model) {
    // Null is let through even if the stored pointer is null already. When a model is destroyed,
    // the QPointer is cleared before the destroyed signal arrives, and initFromModel(nullptr) must
    // still run then.
    if (model && model == m_model.data()) {
        return;
    }
    if (m_model) {
        KivoWhiteboardModel* previous = m_model.data();
        // This drops every connection from the model to this view, including those a concrete view
        // made and the destroyed hook below. Otherwise the late deletion of an old model would
        // reset the view while it shows a new one.
        disconnect(previous, nullptr, this, nullptr);
        disconnect(this, nullptr, previous, nullptr);
        if (KivoWhiteboardModelPrivate* d = KivoWhiteboardModelPrivate::get(previous)) {
            disconnect(d, nullptr, this, nullptr);
            disconnect(this, nullptr, d, nullptr);
        }
        // The old document's late load result is not this view's any more.
        if (KivoFileModel* file = previous->fileModel()) {
            disconnect(file->d_func(), &KivoFileModelPrivate::loadFinished, this,
                       &KivoCoursewareView::onFileModelLoadFinished);
        }
    }
    m_model = model;
    // Runs before the load starts, so the concrete view is set up when the result arrives. It is
    // also called with null, which is how a view learns that its model is gone.
    initFromModel(m_model.data());
    if (!m_model) {
        return;
    }
    connect(m_model.data(), &QObject::destroyed, this, [this] { setModel(nullptr); });
    if (KivoFileModel* file = m_model->fileModel()) {
        KivoFileModelPrivate* filePrivate = file->d_func();
        // Connected before load(), so a result reported during that call is not missed.
        // UniqueConnection keeps a load from being reported twice if the connection already
        // exists.
        connect(filePrivate, &KivoFileModelPrivate::loadFinished, this,
                &KivoCoursewareView::onFileModelLoadFinished, Qt::UniqueConnection);
        filePrivate->load();
    }
}

KivoWhiteboardModel* KivoCoursewareView::model() const {
    return m_model.data();
}

void KivoCoursewareView::scroll(float horizontal, float vertical) {
    // While m_syncingScrollToView is set, the position is not sent to the whiteboard; the graphics
    // for it are loaded all the same.
    if (KivoWhiteboard* board = whiteboard(); board && !m_syncingScrollToView) {
        KIVO_WB_INFO(Log::Course()) << "horizontal:" << horizontal << ", vertical:" << vertical;
        board->scroll(horizontal, vertical);
    }
    if (KivoWhiteboardCanvas* scene = canvas()) {
        scene->loadGraphics(horizontal, vertical);
    }
}

float KivoCoursewareView::horizontalScrollValue() const {
    // The cast is needed because whiteboard() is not const; the whiteboard is only read here.
    KivoWhiteboard* board = const_cast<KivoCoursewareView*>(this)->whiteboard();
    return board ? board->horizontal : 0.0f;
}

float KivoCoursewareView::verticalScrollValue() const {
    KivoWhiteboard* board = const_cast<KivoCoursewareView*>(this)->whiteboard();
    return board ? board->vertical : 0.0f;
}

void KivoCoursewareView::scrollWhiteboardToModel(const std::function<float(float)>& mapping) {
    KivoWhiteboard* board = whiteboard();
    if (!mapping || !board) {
        return;
    }
    float horizontal = board->horizontal;
    float vertical = board->vertical;
    // Only the axis the pages run along is mapped, and the other keeps its value. A mapping that
    // turns 0.3 into 0.4 moves on by a tenth of the document; a result of 1.2 is cut to 1.
    if (whiteboardIsHorizontal()) {
        horizontal = qBound(0.0f, mapping(horizontal), 1.0f);
    } else {
        vertical = qBound(0.0f, mapping(vertical), 1.0f);
    }
    scroll(horizontal, vertical);
}

bool KivoCoursewareView::storeOffset(double& stored, double offset, bool fromUi) {
    const double clamped = clampOffset(offset);
    // Returns whether the value changed, and the setters emit only then. The comparison comes
    // after clamping, so a request beyond the limit changes nothing once the limit is stored.
    if (qFuzzyCompare(clamped, stored)) {
        return false;
    }
    KIVO_WB_INFO(Log::Course()) << clamped << flagText(fromUi);
    stored = clamped;
    return true;
}

void KivoCoursewareView::setScaleXOffset(double offset, bool fromUi) {
    if (storeOffset(m_scaleXOffset, offset, fromUi)) {
        emit scaleXOffsetChanged(m_scaleXOffset, fromUi);
    }
}

void KivoCoursewareView::setScaleYOffset(double offset, bool fromUi) {
    if (storeOffset(m_scaleYOffset, offset, fromUi)) {
        emit scaleYOffsetChanged(m_scaleYOffset, fromUi);
    }
}

void KivoCoursewareView::loadGraphicsWithCurrentScroll() {
    KivoWhiteboardCanvas* scene = canvas();
    KivoWhiteboard* board = whiteboard();
    if (scene && board) {
        scene->loadGraphics(board->horizontal, board->vertical);
    }
}

void KivoCoursewareView::onWhiteboardScrollValueChanged(float horizontal,
                                                        float vertical,
                                                        bool changedByRemote) {
    // The concrete view applies the position and decides by its return value whether scrollChanged
    // is sent.
    if (syncWhiteboardScrollValueToView(horizontal, vertical, changedByRemote)) {
        emit scrollChanged(KivoWhiteboardScrollValue{horizontal, vertical});
    }
}

unsigned KivoCoursewareView::pageCount() {
    KivoWhiteboard* board = whiteboard();
    // A negative count would turn into a huge number as unsigned, so anything not above 0 becomes
    // 0.
    return board && board->pageCount > 0 ? unsigned(board->pageCount) : 0u;
}

void KivoCoursewareView::switchExcelSheet(const QString&) {}

QString KivoCoursewareView::currentExcelSheet() {
    return QString();
}

bool KivoCoursewareView::canvasEnabled() {
    KivoWhiteboardCanvas* scene = canvas();
    return scene && scene->isEnable();
}

QColor KivoCoursewareView::backgroundColor() {
    return m_backgroundColor;
}

bool KivoCoursewareView::scrollBarEnabled(Qt::Orientation orientation) {
    switch (orientation) {
        case Qt::Horizontal:
            return m_horizontalScrollBarEnabled;
        case Qt::Vertical:
            return m_verticalScrollBarEnabled;
    }
    return false;
}

void KivoCoursewareView::setScrollBarEnabled(Qt::Orientation orientation, bool enabled) {
    switch (orientation) {
        case Qt::Horizontal:
            m_horizontalScrollBarEnabled = enabled;
            break;
        case Qt::Vertical:
            m_verticalScrollBarEnabled = enabled;
            break;
    }
}

int KivoCoursewareView::currentPage() {
    KivoWhiteboard* board = whiteboard();
    if (!board) {
        return 1;
    }
    const float fraction = whiteboardIsHorizontal() ? board->horizontal : board->vertical;
    // The fraction is the start of the page and pages count from 1: 0.3 of 10 pages is page 4.
    // Rounding keeps a float slightly below 0.3 from falling back to page 3.
    return qRound(double(fraction) * double(pageCount()) + 1.0);
}

KivoWhiteboardCanvas* KivoCoursewareView::canvas() {
    KivoWhiteboardModelPrivate* d = KivoWhiteboardModelPrivate::get(m_model.data());
    return d ? d->getWhiteboardCanvas(QString()) : nullptr;
}

KivoWhiteboard* KivoCoursewareView::whiteboard() {
    KivoWhiteboardModelPrivate* d = KivoWhiteboardModelPrivate::get(m_model.data());
    return d ? d->getWhiteboard(QString()) : nullptr;
}

void KivoCoursewareView::setScaleFactor(double factor) {
    const double clamped = clampScaleFactor(factor);
    // An unchanged factor ends here, so the content frame is not resized for nothing. The log line
    // below shows the requested factor, while the signal carries the clamped one.
    if (qFuzzyCompare(clamped, m_scaleFactor)) {
        return;
    }
    KIVO_WB_INFO(Log::Course()) << factor;
    m_scaleFactor = clamped;
    emit scaleFactorChanged(m_scaleFactor);
}

void KivoCoursewareView::onCanvasViewSizeChanged(const QSize& size) {
    if (KivoWhiteboard* board = whiteboard()) {
        KivoWhiteboardService::instance()->setWhiteboardViewViewportSize(board->id, size);
    }
}

void KivoCoursewareView::setBackgroundColor(const QColor& color) {
    // The colour is kept even without a canvas, so backgroundColor() can return it; the brush is
    // set only on a canvas that exists now.
    m_backgroundColor = color;
    if (KivoWhiteboardCanvas* scene = canvas()) {
        scene->setBackgroundBrush(QBrush(color, Qt::SolidPattern));
    }
}

void KivoCoursewareView::setCanvasEnabled(bool enable) {
    KIVO_WB_INFO(Log::Course()) << "setEnable entrance";
    KivoWhiteboardCanvas* scene = canvas();
    if (!scene) {
        return;
    }
    KIVO_WB_INFO(Log::Course()) << "enable:" << flagText(enable);
    scene->d_func()->enableOperate(enable);
}

void KivoCoursewareView::undo() {
    if (KivoWhiteboardCanvas* scene = canvas()) {
        scene->undo();
    }
}

void KivoCoursewareView::redo() {
    if (KivoWhiteboardCanvas* scene = canvas()) {
        scene->redo();
    }
}

void KivoCoursewareView::clear() {
    if (KivoWhiteboardCanvas* scene = canvas()) {
        scene->clearGraphics();
    }
}

void KivoCoursewareView::reloadFile() {
    if (KivoFileModel* file = fileModel()) {
        // For the model's own file, the result comes back through the loadFinished connection made
        // in setModel.
        file->d_func()->load();
    }
}

void KivoCoursewareView::onFileModelLoadFinished(KivoDocsErrorCode errorCode) {
    // The plain error code is wrapped in a ConvertDocError, the form in which listeners of the
    // view receive it.
    emit loadFileFinished(ConvertDocError(errorCode));
}

}  // namespace KIVOWHITEBOARDVIEW
