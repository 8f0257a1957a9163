// The canvas tools' keys: each key's text and the canvas tool it picks
// ("selection", "path", "text", "rect", "ellipse", "eraser", or "undo").
// Main thread.
#pragma once

#include <QString>
#include <QVector>

namespace canvas_hot_keys {

struct HotKey {
    QString key;
    QString tool;
};

const QVector<HotKey>& all();

}  // namespace canvas_hot_keys
