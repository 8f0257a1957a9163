#include "common/wordings/path_in_text.h"

#include <QDir>

namespace path_in_text {

QString fill(const QString& text, const QString& path) {
    const QString separator(QDir::separator());
    const QString breakable = QString(path).replace(separator, separator + QChar(0x200B));
    return QString(text).replace(QStringLiteral("%1"), breakable);
}

}  // namespace path_in_text
