// A path filled into a text of the table so that a notice narrower than the
// path wraps it after a separator, never past the notice's edges.
#pragma once

#include <QString>

namespace path_in_text {

// `text` with its "%1" replaced by `path` and a zero-width space after each
// of the path's separators. Not arg(): a path may hold "%1" itself.
QString fill(const QString& text, const QString& path);

}  // namespace path_in_text
