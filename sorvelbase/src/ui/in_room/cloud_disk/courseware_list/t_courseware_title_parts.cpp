/*
 * Splits a name for editing, checks a new one, and lists the refused characters for display. The
 * check and the list both read kRefused, so they cannot disagree.
 */
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_title_parts.h"

namespace sorvel::inroom::ui {

namespace {

const QString kRefused = QStringLiteral("\\/:*?\"<>|");

}  // namespace

TitleParts splitTitle(const QString& title, bool isFolder) {
    const int dot = title.lastIndexOf(QLatin1Char('.'));
    // "a.tar.gz" gives "a.tar" and ".gz"; without a dot lastIndexOf returns -1, and the title
    // stays whole.
    if (isFolder || dot <= 0 || dot == title.size() - 1)
        return {title, QString()};
    return {title.left(dot), title.mid(dot)};
}

NameRefusal nameRefusal(const QString& base, const QString& name, const QStringList& siblings) {
    if (base.trimmed().isEmpty())
        return NameRefusal::kEmpty;
    for (const QChar c : name) {
        if (kRefused.contains(c) || c.category() == QChar::Other_Control)
            return NameRefusal::kRefusedCharacter;
    }
    // The comparison minds case: "A.pdf" is not taken by "a.pdf".
    return siblings.contains(name) ? NameRefusal::kTaken : NameRefusal::kNone;
}

QString refusedNameCharacters() {
    QStringList shown;
    for (const QChar c : kRefused)
        shown << QString(c);
    return shown.join(QLatin1Char(' '));
}

}  // namespace sorvel::inroom::ui
