/*
 * Builds a category together with its UTF-8 name and hands out one shared constant instance.
 */
#include "common/log/kivo_logging_category.h"

namespace Log {

KivoLoggingCategory::KivoLoggingCategory(const QString& name, int minimumType)
    : m_name(name), m_nameUtf8(name.toUtf8()), m_minimumType(minimumType) {}

const KivoLoggingCategory& Halla() {
    static const KivoLoggingCategory category(QStringLiteral("Halla"));
    return category;
}

}  // namespace Log
