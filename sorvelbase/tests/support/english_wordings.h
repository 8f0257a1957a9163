// The UI text table in one of its languages for as long as the object
// lives, so that tests measure and compare real texts rather than empty
// ones; EnglishWordings is the usual one.
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QTranslator>

#include "common/wordings/kivo_wordings.h"

namespace sorvel_test {

class TableWordings {
  public:
    // `language` as the table names it: "en", "zh_CN", ...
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

}  // namespace sorvel_test
