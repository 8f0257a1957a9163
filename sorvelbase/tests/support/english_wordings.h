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

class TableWordings {
  public:
    explicit TableWordings(const QString& language) {
        if (m_translator.load(QStringLiteral(":/_sorvel_base_internal/locale/class/sorvel_") + language))
            QCoreApplication::installTranslator(&m_translator);
        KivoWordings::translate();
    }
    ~TableWordings() {
        QCoreApplication::removeTranslator(&m_translator);
        KivoWordings::translate();
    }
    TableWordings(const TableWordings&) = delete;
    TableWordings& operator=(const TableWordings&) = delete;

    bool loaded() const { return !m_translator.isEmpty(); }

  private:
    QTranslator m_translator;
};

class EnglishWordings : public TableWordings {
  public:
    EnglishWordings() : TableWordings(QStringLiteral("en")) {}
};

class LanguageLookTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        m_wordings = std::make_unique<TableWordings>(QString::fromUtf8(GetParam()));
        ASSERT_TRUE(m_wordings->loaded()) << GetParam();
    }
    void TearDown() override { m_wordings.reset(); }

  private:
    std::unique_ptr<TableWordings> m_wordings;
};

}  // namespace sorvel_test
