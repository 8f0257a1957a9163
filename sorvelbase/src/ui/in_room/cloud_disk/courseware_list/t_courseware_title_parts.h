// The parts of a cloud-disk name a rename edits apart, and the names the
// disk refuses: empty, with a character no file system takes, or taken by
// another entry of the same folder. Pure functions; any thread.
#pragma once

#include <QString>
#include <QStringList>

namespace sorvel::inroom::ui {

struct TitleParts {
    QString base;
    // From the last dot on (".pdf"); empty for a folder, and for a name
    // whose only dot is its first or last character.
    QString extension;
};

TitleParts splitTitle(const QString& title, bool isFolder);

enum class NameRefusal { kNone, kEmpty, kRefusedCharacter, kTaken };

// `name` is the whole name asked for, `base` the part the user typed (blank
// counts as empty), `siblings` the other names of the folder.
NameRefusal nameRefusal(const QString& base, const QString& name, const QStringList& siblings);

// The characters the disk refuses in a name, as a person reads them
// ("\ / : * ? " < > |"); control characters are refused too.
QString refusedNameCharacters();

}  // namespace sorvel::inroom::ui
