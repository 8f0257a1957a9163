// What the file dialogs of the room open with: the folder they start in and
// the name filter they offer, its label from the text table.
#pragma once

#include <QString>
#include <QStringList>

namespace file_dialog_parts {

// `remembered` while that folder exists, else the user's documents, else the
// home folder: a dialog started in a folder that is gone shows that folder's
// name as the file name.
QString startFolder(const QString& remembered = QString());

// `label` with "%1" (a text-table text) filled with one "*.suffix" pattern per
// suffix, for QFileDialog: "Documents (*.pdf *.txt)".
QString nameFilter(const QString& label, const QStringList& suffixes);

}  // namespace file_dialog_parts
