#include "common/wordings/kivo_translation_files.h"

namespace kivo_translation_files {

QStringList names() {
    return {QStringLiteral("sorvel"), QStringLiteral("kivoutil"), QStringLiteral("emoji"),
            QStringLiteral("qt")};
}

QString path(const QString& name, const QString& language) {
    return QStringLiteral(":/_sorvel_base_internal/locale/class/%1_%2").arg(name, language);
}

}  // namespace kivo_translation_files
