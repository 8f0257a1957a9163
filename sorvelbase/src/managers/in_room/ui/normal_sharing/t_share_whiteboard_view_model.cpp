/*
 * Joins the room's whiteboard commands to a view widget that may arrive late and vanish early.
 * Commands go from the model through d->view() to the widget, and each one checks that pointer
 * first. Changes come back as widget signals into the private object's slots, which emit the
 * model's signals with a whiteboard ID added. The two directions share two pieces of state in the
 * private object: the remembered whiteboard ID, pushed to a view on attaching, and switchingSheet,
 * which mutes the echo of a sheet switch.
 */
#include "managers/in_room/ui/normal_sharing/t_share_whiteboard_view_model.h"

#include "managers/in_room/ui/normal_sharing/t_share_whiteboard_view_model_p.h"
#include "view/kivo_whiteboard_view.h"

using KIVOWHITEBOARDVIEW::KivoWhiteboardError;
using KIVOWHITEBOARDVIEW::KivoWhiteboardView;

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

// The view's signals and the private slots they reach, in one list so that
// attaching and the destructor's clean-up cannot drift apart.
template <typename Act>
void forEachConnection(KivoWhiteboardView* view, TWhiteboardViewModelPrivate* d, Act act) {
    // Both callers get sender, signal, receiver and slot in the order that QObject::connect and
    // disconnect take them. A signal added here is hooked up and unhooked without further changes.
    act(view, &KivoWhiteboardView::currentPageChanged, d,
        &TWhiteboardViewModelPrivate::onCurrentPageChanged);
    act(view, &KivoWhiteboardView::sheetChanged, d,
        &TWhiteboardViewModelPrivate::onCurrentSheetChanged);
    act(view, &KivoWhiteboardView::scaleChanged, d, &TWhiteboardViewModelPrivate::onScaleChanged);
    act(view, &KivoWhiteboardView::scaleXOffsetChanged, d,
        &TWhiteboardViewModelPrivate::onScaleXOffsetChanged);
    act(view, &KivoWhiteboardView::scaleYOffsetChanged, d,
        &TWhiteboardViewModelPrivate::onScaleYOffsetChanged);
    act(view, &KivoWhiteboardView::loadFileFinished, d,
        &TWhiteboardViewModelPrivate::onLoadFileFinished);
}

}  // namespace

TWhiteboardViewModelPrivate::TWhiteboardViewModelPrivate(TShareWhiteboardViewModel* model)
    : m_model(model) {}

TWhiteboardViewModelPrivate::~TWhiteboardViewModelPrivate() = default;

TWhiteboardViewModelPrivate* TWhiteboardViewModelPrivate::get(TShareWhiteboardViewModel* model) {
    return model == nullptr ? nullptr : model->d_func();
}

// Passing null only detaches: the old view is disconnected and m_view becomes null, while the
// remembered whiteboard ID stays for the next view.
void TWhiteboardViewModelPrivate::attachWhiteboardView(KivoWhiteboardView* view) {
    if (!m_view.isNull())
        m_view->disconnect(this);
    if (view != nullptr) {
        // Qt::UniqueConnection works here because the slots are member functions; Qt cannot
        // recognise duplicates among lambdas or other functors.
        forEachConnection(view, this, [](auto* sender, auto signal, auto* receiver, auto slot) {
            QObject::connect(sender, signal, receiver, slot, Qt::UniqueConnection);
        });
    }
    // Stored before the ID is pushed below, because the offset slots read m_view and would tag a
    // signal raised during that push with the wrong view's ID.
    m_view = view;
    // 0 stands for no whiteboard bound yet. If the room set 42 before any view existed, a view
    // reporting 0 is given 42 here, while one already reporting 42 is left alone.
    if (view != nullptr && whiteboardId != 0 && view->whiteboardId() != whiteboardId)
        view->setWhiteboardId(whiteboardId);
}

// sender() is only valid while a slot runs on behalf of a signal, so this must be called directly
// from a slot and not from deferred code.
quint64 TWhiteboardViewModelPrivate::senderId() const {
    const auto* view = qobject_cast<const KivoWhiteboardView*>(sender());
    return view == nullptr ? 0 : view->whiteboardId();
}

void TWhiteboardViewModelPrivate::onCurrentPageChanged(int page) {
    if (sender() != nullptr)
        emit m_model->currentPageChanged(senderId(), page);
}

void TWhiteboardViewModelPrivate::onCurrentSheetChanged(const QString& sheet) {
    // The room's own switch is no choice of the user's: echoing it would
    // send the room back the sheet it just set.
    if (sender() != nullptr && !switchingSheet)
        emit m_model->currentSheetChanged(senderId(), sheet);
}

void TWhiteboardViewModelPrivate::onScaleChanged(double factor) {
    if (sender() != nullptr)
        emit m_model->scaleChanged(senderId(), factor);
}

void TWhiteboardViewModelPrivate::onScaleXOffsetChanged(double offset) {
    // The ID comes from the attached view here, not from the sender. The two agree because
    // attaching a new view first disconnects the old one.
    if (sender() != nullptr)
        emit m_model->scaleXOffsetChanged(m_view.isNull() ? 0 : m_view->whiteboardId(), offset);
}

void TWhiteboardViewModelPrivate::onScaleYOffsetChanged(double offset) {
    if (sender() != nullptr)
        emit m_model->scaleYOffsetChanged(m_view.isNull() ? 0 : m_view->whiteboardId(), offset);
}

void TWhiteboardViewModelPrivate::onLoadFileFinished(KivoWhiteboardError error) {
    if (sender() != nullptr)
        emit m_model->loadFileFinished(senderId(), error);
}

TShareWhiteboardViewModel::TShareWhiteboardViewModel(QObject* parent)
    : TWhiteboardViewModel(parent), d(std::make_unique<TWhiteboardViewModelPrivate>(this)) {}

// The view can outlive the model. The body runs before the member d is destroyed, so the slots are
// unhooked while the receiver and its back pointer to the model are still valid.
TShareWhiteboardViewModel::~TShareWhiteboardViewModel() {
    if (KivoWhiteboardView* view = d->view()) {
        forEachConnection(view, d.get(), [](auto* sender, auto signal, auto* receiver, auto slot) {
            QObject::disconnect(sender, signal, receiver, slot);
        });
    }
}

// The ID is remembered even without a view, so that attaching can apply it later. The getter below
// asks the view instead: after setting 42 with no view it returns 0, and 42 only once a view has
// taken it.
void TShareWhiteboardViewModel::setWhiteboardId(quint64 whiteboardId) {
    d->whiteboardId = whiteboardId;
    if (KivoWhiteboardView* view = d->view())
        view->setWhiteboardId(whiteboardId);
}

quint64 TShareWhiteboardViewModel::whiteboardId() const {
    const KivoWhiteboardView* view = d->view();
    return view == nullptr ? 0 : view->whiteboardId();
}

void TShareWhiteboardViewModel::setScaleFactor(double factor) {
    if (KivoWhiteboardView* view = d->view())
        view->setScaleFactor(factor);
}

void TShareWhiteboardViewModel::setScaleXOffset(double offset) {
    if (KivoWhiteboardView* view = d->view())
        view->setScaleXOffset(offset);
}

void TShareWhiteboardViewModel::setScaleYOffset(double offset) {
    if (KivoWhiteboardView* view = d->view())
        view->setScaleYOffset(offset);
}

// 1.0 is the neutral zoom, so a caller that multiplies by it needs no special case for a missing
// view.
double TShareWhiteboardViewModel::scaleFactor() const {
    const KivoWhiteboardView* view = d->view();
    return view == nullptr ? 1.0 : view->scaleFactor();
}

int TShareWhiteboardViewModel::getCurrentPage() const {
    const KivoWhiteboardView* view = d->view();
    return view == nullptr ? 0 : view->currentPage();
}

int TShareWhiteboardViewModel::getPageCount() const {
    const KivoWhiteboardView* view = d->view();
    return view == nullptr ? 0 : view->pageCount();
}

// The result is true whether or not a view was there to turn, so callers cannot use it to learn if
// the page changed; currentPageChanged reports that. The same holds for the other page and step
// methods.
bool TShareWhiteboardViewModel::flipPage(unsigned page) {
    if (KivoWhiteboardView* view = d->view())
        view->flipPage(page);
    return true;
}

bool TShareWhiteboardViewModel::gotoPreviousPage() {
    if (KivoWhiteboardView* view = d->view())
        view->prevPage();
    return true;
}

bool TShareWhiteboardViewModel::gotoNextPage() {
    if (KivoWhiteboardView* view = d->view())
        view->nextPage();
    return true;
}

bool TShareWhiteboardViewModel::gotoPreviousStep() {
    if (KivoWhiteboardView* view = d->view())
        view->prevStep();
    return true;
}

bool TShareWhiteboardViewModel::gotoNextStep() {
    if (KivoWhiteboardView* view = d->view())
        view->nextStep();
    return true;
}

bool TShareWhiteboardViewModel::switchExcelSheet(const QString& sheetName) {
    if (KivoWhiteboardView* view = d->view()) {
        // The flag covers just the signals the view emits before the call returns. For a switch to
        // "Sheet2", a sheetChanged raised inside the call finds the flag set and is dropped; the
        // user picking "Sheet2" later finds it cleared and is reported.
        d->switchingSheet = true;
        view->switchExcelSheet(sheetName);
        d->switchingSheet = false;
    }
    return true;
}

void TShareWhiteboardViewModel::enableCanvas(bool enable) {
    if (KivoWhiteboardView* view = d->view())
        view->setCanvasEnabled(enable);
}

bool TShareWhiteboardViewModel::isCanvasEnabled() const {
    const KivoWhiteboardView* view = d->view();
    return view != nullptr && view->canvasEnabled();
}

void TShareWhiteboardViewModel::undoCanvas() {
    if (KivoWhiteboardView* view = d->view())
        view->undo();
}

void TShareWhiteboardViewModel::redoCanvas() {
    if (KivoWhiteboardView* view = d->view())
        view->redo();
}

void TShareWhiteboardViewModel::clearCanvas() {
    if (KivoWhiteboardView* view = d->view())
        view->clear();
}

void TShareWhiteboardViewModel::setScrollBarEnabled(Qt::Orientation orientation, bool enabled) {
    if (KivoWhiteboardView* view = d->view())
        view->setScrollBarEnabled(orientation, enabled);
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
