// The shipped text tables in a Qt test program, installed as the product
// installs them, so that a test reads the texts a user reads.
//
// A library that holds a table registers it at static initialisation (an
// object library linked into its test programs); RunQtTests installs every
// registered table in simplified Chinese once the application exists. A test
// switches to another language with ScopedTextLanguage, which puts the one
// before back when it ends. Main thread.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace kivo {
namespace testing {

struct TextTable {
    // The translation files the product loads for `language` ("zh_CN",
    // "en", "zh_TW", "ja", "ko"); a file that is not there is skipped, as the
    // product skips it.
    std::function<QStringList(const QString& language)> files;
    // Reads the table's texts again from the installed translators.
    std::function<void()> refill;
};

// Adds `table`; returns true, for a static initialiser to hold.
bool RegisterTextTable(const TextTable& table);

// The language RunQtTests installs before the tests.
QString DefaultTextLanguage();

// Installs every registered table in `language` in place of the one this
// helper installed before (translators the test or the product installed
// stay), then refills the tables. An empty `language` installs none: the
// tables read their keys. Returns how many files loaded.
int UseTextLanguage(const QString& language);

// The language UseTextLanguage installed last; empty before.
QString CurrentTextLanguage();

class ScopedTextLanguage {
  public:
    explicit ScopedTextLanguage(const QString& language);
    ~ScopedTextLanguage();
    // Whether any file of the language loaded.
    bool loaded() const { return m_loaded > 0; }
    ScopedTextLanguage(const ScopedTextLanguage&) = delete;
    ScopedTextLanguage& operator=(const ScopedTextLanguage&) = delete;

  private:
    QString m_previous;
    int m_loaded = 0;
};

}  // namespace testing
}  // namespace kivo
