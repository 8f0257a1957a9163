/*
 * Runs one shared helper in each constructor body, after the Qt base is built; values a caller
 * sets later replace the zeros.
 */
#include "common/widgets/box_layouts.h"

namespace {

void makeTight(QBoxLayout* layout) {
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

}  // namespace

THBoxLayout::THBoxLayout() {
    makeTight(this);
}

THBoxLayout::THBoxLayout(QWidget* parent) : QHBoxLayout(parent) {
    makeTight(this);
}

TVBoxLayout::TVBoxLayout() {
    makeTight(this);
}

TVBoxLayout::TVBoxLayout(QWidget* parent) : QVBoxLayout(parent) {
    makeTight(this);
}
