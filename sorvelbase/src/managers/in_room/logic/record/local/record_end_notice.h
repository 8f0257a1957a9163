// The notice a local recording's end leaves in the room: where its file
// was saved, and, where the folder was to be opened and could not be, that
// it was not. A text of the table with the path filled in, a line break
// allowed after each of its separators, shown for as long as the path takes
// to read. Main thread.
#pragma once

#include <QString>

namespace record_end_notice {

enum class FolderOpening { kNotAsked, kOpened, kFailed };

// `savePath` is the file's; empty where no file is known (the room left),
// and the notice then names none.
QString text(bool endedByItself, const QString& savePath, FolderOpening opening);

// How long the notice `shown` stays: a notice that gives a path stays long
// enough to read it, about 20 characters a second on top of the room's
// usual 2 s, at most 15 s; 0 (the room's usual time) for one that gives none.
int shownForMs(const QString& savePath, const QString& shown);

}  // namespace record_end_notice
