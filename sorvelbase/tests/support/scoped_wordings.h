// The UI text table in one of its languages ("en", "zh_CN", ...) for as
// long as the object lives; the table is read again on either side.
#pragma once

#include <QCoreApplication>
#include <QTranslator>

#include "common/wordings/kivo_wordings.h"

namespace sorvel_test {

class ScopedWordings {
  public:
    explicit ScopedWordings(const char* language) {
        m_loaded = m_translator.load(
            QStringLiteral(":/_sorvel_base_internal/locale/class/sorvel_%1").arg(language));
        if (m_loaded)
            QCoreApplication::installTranslator(&m_translator);
        KivoWordings::translate();
    }
    ~ScopedWordings() {
        QCoreApplication::removeTranslator(&m_translator);
        KivoWordings::translate();
    }
    ScopedWordings(const ScopedWordings&) = delete;
    ScopedWordings& operator=(const ScopedWordings&) = delete;

    bool loaded() const { return m_loaded; }

  private:
    QTranslator m_translator;
    bool m_loaded = false;
};

}  // namespace sorvel_test
