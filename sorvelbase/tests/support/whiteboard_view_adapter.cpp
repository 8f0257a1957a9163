#include "support/whiteboard_view_adapter.h"

using KIVOWHITEBOARDVIEW::KivoWhiteboardError;
using KIVOWHITEBOARDVIEW::KivoWhiteboardView;

namespace sorvel_test {

WhiteboardViewAdapter::WhiteboardViewAdapter(KivoWhiteboardView* view) : m_view(view) {
    connect(view, &KivoWhiteboardView::currentPageChanged, this,
            [this](int page) { emit currentPageChanged(id(), page); });
    connect(view, &KivoWhiteboardView::sheetChanged, this,
            [this](const QString& sheet) {
                if (!m_switching)
                    emit currentSheetChanged(id(), sheet);
            });
    connect(view, &KivoWhiteboardView::scaleChanged, this,
            [this](double factor) { emit scaleChanged(id(), factor); });
    connect(view, &KivoWhiteboardView::scaleXOffsetChanged, this,
            [this](double offset) { emit scaleXOffsetChanged(id(), offset); });
    connect(view, &KivoWhiteboardView::scaleYOffsetChanged, this,
            [this](double offset) { emit scaleYOffsetChanged(id(), offset); });
    connect(view, &KivoWhiteboardView::loadFileFinished, this,
            [this](KivoWhiteboardError error) { emit loadFileFinished(id(), error); });
}

void WhiteboardViewAdapter::setWhiteboardId(quint64 whiteboardId) {
    calls << QStringLiteral("id %1").arg(whiteboardId);
    if (m_view)
        m_view->setWhiteboardId(whiteboardId);
}

quint64 WhiteboardViewAdapter::whiteboardId() const {
    return id();
}

void WhiteboardViewAdapter::setScaleFactor(double factor) {
    calls << QStringLiteral("scale %1").arg(factor);
    if (m_view)
        m_view->setScaleFactor(factor);
}

void WhiteboardViewAdapter::setScaleXOffset(double offset) {
    calls << QStringLiteral("x %1").arg(offset);
    if (m_view)
        m_view->setScaleXOffset(offset);
}

void WhiteboardViewAdapter::setScaleYOffset(double offset) {
    calls << QStringLiteral("y %1").arg(offset);
    if (m_view)
        m_view->setScaleYOffset(offset);
}

int WhiteboardViewAdapter::getCurrentPage() const {
    return m_view ? m_view->currentPage() : 0;
}

int WhiteboardViewAdapter::getPageCount() const {
    return m_view ? m_view->pageCount() : 0;
}

bool WhiteboardViewAdapter::flipPage(unsigned page) {
    if (m_view)
        m_view->flipPage(page);
    return true;
}

bool WhiteboardViewAdapter::gotoPreviousPage() {
    if (m_view)
        m_view->prevPage();
    return true;
}

bool WhiteboardViewAdapter::gotoNextPage() {
    if (m_view)
        m_view->nextPage();
    return true;
}

bool WhiteboardViewAdapter::gotoPreviousStep() {
    if (m_view)
        m_view->prevStep();
    return true;
}

bool WhiteboardViewAdapter::gotoNextStep() {
    if (m_view)
        m_view->nextStep();
    return true;
}

bool WhiteboardViewAdapter::switchExcelSheet(const QString& sheetName) {
    calls << QStringLiteral("sheet ") + sheetName;
    m_switching = true;
    if (m_view)
        m_view->switchExcelSheet(sheetName);
    m_switching = false;
    return true;
}

void WhiteboardViewAdapter::enableCanvas(bool enable) {
    calls << QStringLiteral("canvas %1").arg(enable);
    if (m_view)
        m_view->setCanvasEnabled(enable);
}

bool WhiteboardViewAdapter::isCanvasEnabled() const {
    return m_view && m_view->canvasEnabled();
}

void WhiteboardViewAdapter::undoCanvas() {
    if (m_view)
        m_view->undo();
}

void WhiteboardViewAdapter::redoCanvas() {
    if (m_view)
        m_view->redo();
}

void WhiteboardViewAdapter::clearCanvas() {
    if (m_view)
        m_view->clear();
}

void WhiteboardViewAdapter::setScrollBarEnabled(Qt::Orientation orientation, bool enabled) {
    if (m_view)
        m_view->setScrollBarEnabled(orientation, enabled);
}

}  // namespace sorvel_test
