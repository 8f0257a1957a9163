// The notice a local recording's end leaves in the room: where its file
// was saved, and, where the folder was to be opened and could not be, that
// it was not. A text of the table with the path filled in, a line break
// allowed after each of its separators. Main thread.
#pragma once

#include <QString>

namespace record_end_notice {

enum class FolderOpening { kNotAsked, kOpened, kFailed };

// `savePath` is the file's; empty where no file is known (the room left),
// and the notice then names none.
QString text(bool endedByItself, const QString& savePath, FolderOpening opening);

}  // namespace record_end_notice
