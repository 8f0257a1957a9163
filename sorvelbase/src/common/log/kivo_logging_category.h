// A named logging category with a minimum Qt message type.
//
// Types use Qt's numbering (debug 0, warning 1, critical 2, fatal 3, info 4);
// a type is enabled when its number is at least the minimum, so info stays
// enabled for every minimum below 5. Plain value type; not synchronised.
#pragma once

#include <QByteArray>
#include <QString>

namespace Log {

class KivoLoggingCategory {
  public:
    KivoLoggingCategory() = default;
    explicit KivoLoggingCategory(const QString& name, int minimumType = 0);

    QString categoryName() const { return m_name; }
    // The name in UTF-8, kept with it.
    const QByteArray& categoryNameUtf8() const { return m_nameUtf8; }
    int minimumType() const { return m_minimumType; }

    bool isDebugEnabled() const { return m_minimumType <= 0; }
    bool isInfoEnabled() const { return m_minimumType < 5; }
    bool isWarningEnabled() const { return m_minimumType < 2; }
    bool isCriticalEnabled() const { return m_minimumType < 3; }
    bool isFatalEnabled() const { return m_minimumType < 4; }

  private:
    QString m_name;
    QByteArray m_nameUtf8;
    int m_minimumType = 0;
};

// The library's one category, "Halla" with minimum 0; created on first use
// (thread-safe), destroyed at process exit.
const KivoLoggingCategory& Halla();

}  // namespace Log
