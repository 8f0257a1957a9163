// The UI text table in English for as long as the object lives, so that
// tests measure and compare real texts rather than empty ones.
#pragma once

#include <QCoreApplication>
#include <QTranslator>

#include "common/wordings/kivo_wordings.h"

namespace sorvel_test {

class EnglishWordings {
  public:
    EnglishWordings() {
        if (m_translator.load(QStringLiteral(":/_sorvel_base_internal/locale/class/sorvel_en")))
            QCoreApplication::installTranslator(&m_translator);
        KivoWordings::translate();
    }
    ~EnglishWordings() {
        QCoreApplication::removeTranslator(&m_translator);
        KivoWordings::translate();
    }
    EnglishWordings(const EnglishWordings&) = delete;
    EnglishWordings& operator=(const EnglishWordings&) = delete;

    bool loaded() const { return !m_translator.isEmpty(); }

  private:
    QTranslator m_translator;
};

}  // namespace sorvel_test
