// The UI text table in English for as long as the object lives, so that
// tests measure and compare real texts rather than empty ones.
#pragma once

#include <QCoreApplication>
#include <QTranslator>

#include "common/wordings/kivo_wordings.h"

namespace sorvel_test {

// The table in one of its languages ("en", "zh_CN", "zh_TW", "ja", "ko").
class LanguageWordings {
  public:
    explicit LanguageWordings(const char* language) {
        if (m_translator.load(
                QStringLiteral(":/_sorvel_base_internal/locale/class/sorvel_%1").arg(language)))
            QCoreApplication::installTranslator(&m_translator);
        KivoWordings::translate();
    }
    ~LanguageWordings() {
        QCoreApplication::removeTranslator(&m_translator);
        KivoWordings::translate();
    }
    LanguageWordings(const LanguageWordings&) = delete;
    LanguageWordings& operator=(const LanguageWordings&) = delete;

    bool loaded() const { return !m_translator.isEmpty(); }

  private:
    QTranslator m_translator;
};

class EnglishWordings : public LanguageWordings {
  public:
    EnglishWordings() : LanguageWordings("en") {}
};

}  // namespace sorvel_test
