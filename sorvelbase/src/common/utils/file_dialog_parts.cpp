/*
 * Picks a start folder by falling back step by step and builds a dialog's filter text.
 */
#include "common/utils/file_dialog_parts.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace file_dialog_parts {

namespace {

bool isFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

}  // namespace

QString startFolder(const QString& remembered) {
    if (isFolder(remembered))
        return remembered;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The home folder is the last resort and is returned unchecked.
    return isFolder(documents) ? documents : QDir::homePath();
}

QString nameFilter(const QString& label, const QStringList& suffixes) {
    QStringList patterns;
    // Suffixes come without their dot: "pdf" gives "*.pdf", while ".pdf" would give "*..pdf".
    for (const QString& suffix : suffixes)
        patterns << QStringLiteral("*.") + suffix;
    return label.arg(patterns.join(QLatin1Char(' ')));
}

}  // namespace file_dialog_parts
