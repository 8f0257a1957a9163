/*
 * Each constructor runs the same helper once, replacing the style's margins and spacing with zero;
 * a caller can still set its own afterwards.
 */
#include "widgets/kivo_box_layouts.h"

#include <QLabel>

namespace {

void tighten(QBoxLayout* layout) {
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

}  // namespace

KivoHBoxLayout::KivoHBoxLayout() {
    tighten(this);
}

KivoHBoxLayout::KivoHBoxLayout(QWidget* parent) : QHBoxLayout(parent) {
    tighten(this);
}

KivoVBoxLayout::KivoVBoxLayout() {
    tighten(this);
}

KivoVBoxLayout::KivoVBoxLayout(QWidget* parent) : QVBoxLayout(parent) {
    tighten(this);
}

void KivoVBoxLayout::addSeparator() {
    // Needs no parent here: addWidget() gives it to the widget the layout manages.
    auto* line = new QLabel;
    line->setFrameShape(QFrame::HLine);
    addWidget(line);
}
