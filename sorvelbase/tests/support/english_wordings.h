// The UI text table in one of its languages (EnglishWordings: English) for
// as long as the object lives, so that tests measure and compare real texts
// rather than empty ones; LanguageLookTest gives each case of a
// parameterised test the table in the language it is given ("en", "zh_CN").
#pragma once

#include <memory>

#include <gtest/gtest.h>

#include "common/wordings/kivo_wordings.h"
#include "testing/text_language.h"

namespace sorvel_test {

// The table in one of its languages ("en", "zh_CN", "zh_TW", "ja", "ko"),
// installed as the test main installs it.
class LanguageWordings {
  public:
    explicit LanguageWordings(const char* language) : m_language(QString::fromLatin1(language)) {}

    bool loaded() const { return m_language.loaded(); }

  private:
    kivo::testing::ScopedTextLanguage m_language;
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
