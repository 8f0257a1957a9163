// The UI text table in one of its languages (EnglishWordings: English) for
// as long as the object lives, so that tests measure and compare real texts
// rather than empty ones; LanguageLookTest gives each case of a
// parameterised test the table in the language it is given ("en", "zh_CN").
#pragma once

#include <memory>

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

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

class LanguageLookTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        m_wordings = std::make_unique<LanguageWordings>(GetParam());
        ASSERT_TRUE(m_wordings->loaded()) << GetParam();
    }
    void TearDown() override { m_wordings.reset(); }

  private:
    std::unique_ptr<LanguageWordings> m_wordings;
};

}  // namespace sorvel_test
