// A row that keeps one widget horizontally centred between two stretches,
// with no spacing or margins of its own. The caller adds it to a layout,
// which then owns it.
#pragma once

#include <QHBoxLayout>
#include <QWidget>

namespace kivo_layouts {

inline QHBoxLayout* centredRow(QWidget* widget) {
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(widget);
    row->addStretch();
    return row;
}

}  // namespace kivo_layouts
