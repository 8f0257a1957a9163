/*
 * Shows one whiteboard inside a frame by building a courseware view for its model and passing
 * calls through to it. Binding an ID looks up the model, makes sure a layout exists, then replaces
 * the old view with a new one that receives the stored zoom settings and has its signals
 * connected. Scale and offset changes can start with the caller or in the view; either way they
 * pass through the same setters, which clamp, compare, store, tell the view and then signal. With
 * no view, forwarded requests are dropped and queries give a default.
 */
#include "view/kivo_whiteboard_view.h"

#include <QHBoxLayout>
#include <QtGlobal>

#include "engine/kivo_whiteboard_view_engine.h"
#include "log/kivo_whiteboard_log.h"
#include "manager/kivo_whiteboard_manager.h"
#include "model/kivo_file_model.h"
#include "model/kivo_file_model_p.h"
#include "model/whiteboard/kivo_whiteboard_model.h"
#include "view/courseware/kivo_courseware_view.h"
#include "view/courseware/kivo_courseware_view_factory.h"
#include "view/kivo_whiteboard_view_p.h"

namespace KIVOWHITEBOARDVIEW {

KivoWhiteboardViewPrivate::KivoWhiteboardViewPrivate(KivoWhiteboardView::RenderFlag flag,
                                                     KivoWhiteboardView* owner)
    : QObject(owner), renderFlag(flag), q(owner) {}

void KivoWhiteboardViewPrivate::setModel(KivoWhiteboardModel* bound) {
    if (bound != model.data()) {
        model = bound;
    }
}

void KivoWhiteboardViewPrivate::initUi() {
    // The first layout stays; later calls make none that would be refused.
    if (!q->layout()) {
        // Given the widget as parent, the box becomes its layout, so attachCourseView finds it
        // through q->layout().
        auto* box = new QHBoxLayout(q);
        box->setSpacing(0);
        box->setContentsMargins(0, 0, 0, 0);
    }
    q->setContentsMargins(0, 0, 0, 0);
}

void KivoWhiteboardViewPrivate::attachCourseView() {
    // The old view goes first and takes its connections with it, so it cannot report into the
    // widget while the new one is made. The zoom settings survive because they are kept in this
    // object.
    delete courseView.data();
    // No parent is passed; adding the view to the layout below makes the widget its parent.
    courseView = KivoCoursewareViewFactory::courseViewFromModel(
        model.data(), nullptr, renderFlag == KivoWhiteboardView::kOpenGLRender);
    if (!courseView) {
        KIVO_WB_WARNING(Log::WhiteboardView()) << "new view create error!!";
        return;
    }
    // The stored settings go in before the connections are made, so applying them does not come
    // back as change signals from the widget.
    courseView->setScaleViewAnchor(scaleViewAnchor);
    courseView->setScaleFactor(scaleFactor);
    courseView->setScaleXOffset(scaleXOffset, false);
    courseView->setScaleYOffset(scaleYOffset, false);
    courseView->enableWheelScale(wheelScaleEnabled);

    // A change made inside the view enters the same setter a caller uses, which also keeps it for
    // the next view.
    connect(courseView.data(), &KivoCoursewareView::scaleXOffsetChanged, this,
            [this](double offset) { setScaleXOffset(offset); });
    connect(courseView.data(), &KivoCoursewareView::scaleYOffsetChanged, this,
            [this](double offset) { setScaleYOffset(offset); });
    connect(courseView.data(), &KivoCoursewareView::scaleFactorChanged, q,
            &KivoWhiteboardView::setScaleFactor);
    connect(courseView.data(), &KivoCoursewareView::loadFileFinished, q,
            &KivoWhiteboardView::loadFileFinished, Qt::UniqueConnection);
    if (QLayout* box = q->layout()) {
        box->addWidget(courseView.data());
    }

    // What the view reported before these connections existed.
    if (model->mode() == 0) {
        // Mode 0 counts as loaded straight away, without looking at a file.
        emit q->loadFileFinished(kWhiteboardNoError);
    } else if (KivoFileModel* file = model->fileModel();
               file && file->d_func()->status() == KivoFileModelPrivate::Ready) {
        // Covers a file that was ready before this view was connected; in another state the report
        // is left to the view's own signal.
        emit q->loadFileFinished(kWhiteboardNoError);
    }
}

void KivoWhiteboardViewPrivate::setScaleXOffset(double offset) {
    const double clamped = KivoCoursewareView::clampOffset(offset);
    if (qFuzzyCompare(clamped, scaleXOffset)) {
        return;
    }
    // Stored before the view is told: if the view answers with its change signal, the call comes
    // back here with the same value and ends at the comparison above. Without a view the value is
    // still kept and signalled.
    scaleXOffset = clamped;
    if (courseView) {
        courseView->setScaleXOffset(clamped, false);
    }
    emit q->scaleXOffsetChanged(clamped);
}

void KivoWhiteboardViewPrivate::setScaleYOffset(double offset) {
    const double clamped = KivoCoursewareView::clampOffset(offset);
    if (qFuzzyCompare(clamped, scaleYOffset)) {
        return;
    }
    // Same order as for the X offset; if the view were told first, its echo would find the old
    // value and start another round.
    scaleYOffset = clamped;
    if (courseView) {
        courseView->setScaleYOffset(clamped, false);
    }
    emit q->scaleYOffsetChanged(clamped);
}

KivoWhiteboardView::KivoWhiteboardView(QWidget* parent)
    : KivoWhiteboardView(0, kOpenGLRender, parent) {}

KivoWhiteboardView::KivoWhiteboardView(RenderFlag renderFlag, QWidget* parent)
    : KivoWhiteboardView(0, renderFlag, parent) {}

KivoWhiteboardView::KivoWhiteboardView(quint64 whiteboardId, QWidget* parent)
    : KivoWhiteboardView(whiteboardId, kOpenGLRender, parent) {}

KivoWhiteboardView::KivoWhiteboardView(quint64 whiteboardId, RenderFlag renderFlag, QWidget* parent)
    : QFrame(parent), d(new KivoWhiteboardViewPrivate(renderFlag, this)) {
    // Listeners may queue the scroll signal under any of its names.
    static const bool registered = [] {
        qRegisterMetaType<ScrollValue>("KIVOWHITEBOARDVIEW::KivoWhiteboardScrollValue");
        qRegisterMetaType<ScrollValue>("KIVOWHITEBOARDVIEW::KivoWhiteboardView::ScrollValue");
        qRegisterMetaType<ScrollValue>("KivoWhiteboardView::ScrollValue");
        registerWhiteboardErrorType();
        return true;
    }();
    Q_UNUSED(registered);
    if (whiteboardId != 0) {
        setWhiteboardId(whiteboardId);
    }
}

KivoWhiteboardView::~KivoWhiteboardView() {
    // Deleted explicitly although it is a child object, so that it is gone, with the offset
    // lambdas bound to it, before the frame's destructor deletes the child widgets.
    delete d;
}

void KivoWhiteboardView::setWhiteboardId(quint64 id) {
    if (d->model && d->model->id() == id) {
        KIVO_WB_INFO(Log::WhiteboardView()) << id << "already exist..";
        return;
    }
    KIVO_WB_INFO(Log::WhiteboardView()) << "setWhiteboardId:" << id;
    KivoWhiteboardManager* manager = KivoWhiteboardViewEngine::instance()->whiteboardMananger();
    // No manager or no match leaves null, and the steps below still run with it, so the previous
    // whiteboard's view is removed.
    KivoWhiteboardModel* found = manager ? manager->whiteboardModel(id) : nullptr;
    if (found && found->fileModel()) {
        KIVO_WB_INFO(Log::WhiteboardView()) << "has file, file id:" << found->fileModel()->fileId();
        KIVO_WB_INFO(Log::WhiteboardView()) << "file Name:" << found->fileModel()->fileName();
    }
    // The order matters: attachCourseView reads the model and needs the layout to put the view in.
    d->setModel(found);
    d->initUi();
    d->attachCourseView();
    if (KivoCoursewareView* view = d->courseView.data()) {
        // Made again for each new view, since deleting the previous one dropped its connections.
        connect(view, &KivoCoursewareView::scrollChanged, this, &KivoWhiteboardView::scrollChanged,
                Qt::UniqueConnection);
        connect(view, &KivoCoursewareView::currentPageChanged, this,
                &KivoWhiteboardView::currentPageChanged, Qt::UniqueConnection);
        connect(view, &KivoCoursewareView::sheetChanged, this, &KivoWhiteboardView::sheetChanged,
                Qt::UniqueConnection);
    }
}

quint64 KivoWhiteboardView::whiteboardId() const {
    return d->model ? d->model->id() : 0;
}

void KivoWhiteboardView::scroll(const ScrollValue& value) {
    if (d->courseView) {
        d->courseView->scroll(float(value.horizontal), float(value.vertical));
    }
}

KivoWhiteboardView::ScrollValue KivoWhiteboardView::currentScroll() const {
    if (!d->courseView) {
        return ScrollValue{};
    }
    return ScrollValue{d->courseView->horizontalScrollValue(),
                       d->courseView->verticalScrollValue()};
}

int KivoWhiteboardView::pageCount() const {
    return d->courseView ? int(d->courseView->pageCount()) : 0;
}

int KivoWhiteboardView::currentPage() const {
    return d->courseView ? d->courseView->currentPage() : 0;
}

void KivoWhiteboardView::nextPage() {
    if (d->courseView) {
        d->courseView->nextPage();
    }
}

void KivoWhiteboardView::prevPage() {
    if (d->courseView) {
        d->courseView->prevPage();
    }
}

void KivoWhiteboardView::flipPage(unsigned page) {
    if (d->courseView) {
        d->courseView->flipPage(page);
    }
}

void KivoWhiteboardView::nextStep() {
    if (d->courseView) {
        d->courseView->nextStep();
    }
}

void KivoWhiteboardView::prevStep() {
    if (d->courseView) {
        d->courseView->prevStep();
    }
}

void KivoWhiteboardView::stopPlay() {
    if (d->courseView) {
        d->courseView->stopPlay();
    }
}

void KivoWhiteboardView::switchExcelSheet(const QString& sheetName) {
    if (d->courseView) {
        d->courseView->switchExcelSheet(sheetName);
    }
}

QString KivoWhiteboardView::currentExcelSheet() const {
    return d->courseView ? d->courseView->currentExcelSheet() : QString();
}

bool KivoWhiteboardView::canvasEnabled() const {
    return d->courseView && d->courseView->canvasEnabled();
}

// Reaches the current view only. Like the background colour and the scroll bar switches, it is not
// stored here and so is not handed to the next whiteboard's view.
void KivoWhiteboardView::setCanvasEnabled(bool enable) {
    if (d->courseView) {
        d->courseView->setCanvasEnabled(enable);
    }
}

QColor KivoWhiteboardView::backgroundColor() const {
    return d->courseView ? d->courseView->backgroundColor() : QColor(Qt::white);
}

void KivoWhiteboardView::setBackgroundColor(const QColor& color) {
    if (d->courseView) {
        d->courseView->setBackgroundColor(color);
    }
}

bool KivoWhiteboardView::scrollBarEnabled(Qt::Orientation orientation) const {
    return d->courseView && d->courseView->scrollBarEnabled(orientation);
}

void KivoWhiteboardView::setScrollBarEnabled(Qt::Orientation orientation, bool enabled) {
    if (d->courseView) {
        d->courseView->setScrollBarEnabled(orientation, enabled);
    }
}

double KivoWhiteboardView::scaleFactor() const {
    return d->scaleFactor;
}

void KivoWhiteboardView::setScaleFactor(double factor) {
    KIVO_WB_INFO(Log::WhiteboardView()) << factor;
    const double clamped = KivoCoursewareView::clampScaleFactor(factor);
    // A request of 5.0 becomes 3.0, and nothing more happens if 3.0 is already set. With no view
    // the factor is not stored either, whereas the offsets are.
    if (qFuzzyCompare(clamped, d->scaleFactor) || !d->courseView) {
        return;
    }
    // Stored first because the view's scaleFactorChanged leads back into this slot; the repeated
    // value then ends at the comparison, and scaleChanged goes out once.
    d->scaleFactor = clamped;
    d->courseView->setScaleFactor(clamped);
    emit scaleChanged(d->scaleFactor);
}

void KivoWhiteboardView::setScaleViewAnchor(KivoScaleViewAnchor anchor) {
    d->scaleViewAnchor = anchor;
}

void KivoWhiteboardView::enableWheelScale(bool enable) {
    // Kept even without a view, so that attachCourseView can apply it to the next one.
    d->wheelScaleEnabled = enable;
    if (d->courseView) {
        d->courseView->enableWheelScale(enable);
    }
}

void KivoWhiteboardView::setScaleXOffset(double offset) {
    d->setScaleXOffset(offset);
}

void KivoWhiteboardView::setScaleYOffset(double offset) {
    d->setScaleYOffset(offset);
}

// This slot and the three after it can stay connected to buttons while no whiteboard is bound; a
// click then does nothing.
void KivoWhiteboardView::undo() {
    if (d->courseView) {
        d->courseView->undo();
    }
}

void KivoWhiteboardView::redo() {
    if (d->courseView) {
        d->courseView->redo();
    }
}

void KivoWhiteboardView::clear() {
    if (d->courseView) {
        d->courseView->clear();
    }
}

void KivoWhiteboardView::reloadFile() {
    if (d->courseView) {
        d->courseView->reloadFile();
    }
}

}  // namespace KIVOWHITEBOARDVIEW
