/*
 * Keeps a process-wide list of text tables and swaps the Qt translators behind them. Registering
 * only stores a table; UseTextLanguage later drops its earlier translators, loads the new files
 * and refills the tables. ScopedTextLanguage makes that switch on entry and again on exit.
 */
#include "testing/text_language.h"

#include <QCoreApplication>
#include <QTranslator>

#include <memory>
#include <vector>

namespace kivo {
namespace testing {
namespace {

// Built on first call, so static initialisers in other files can register in whatever order they
// run.
std::vector<TextTable>& tables() {
    static std::vector<TextTable> registered;
    return registered;
}

std::vector<std::unique_ptr<QTranslator>>& installed() {
    static std::vector<std::unique_ptr<QTranslator>> translators;
    return translators;
}

QString& current() {
    static QString language;
    return language;
}

}  // namespace

bool RegisterTextTable(const TextTable& table) {
    tables().push_back(table);
    return true;
}

QString DefaultTextLanguage() {
    return QStringLiteral("zh_CN");
}

int UseTextLanguage(const QString& language) {
    for (const std::unique_ptr<QTranslator>& translator : installed())
        QCoreApplication::removeTranslator(translator.get());
    installed().clear();
    for (const TextTable& table : tables()) {
        if (language.isEmpty())
            break;
        for (const QString& file : table.files(language)) {
            auto translator = std::make_unique<QTranslator>();
            if (!translator->load(file))
                continue;
            // Qt searches the newest translator first, so a later file wins where two translate
            // the same text.
            QCoreApplication::installTranslator(translator.get());
            installed().push_back(std::move(translator));
        }
    }
    current() = language;
    for (const TextTable& table : tables())
        table.refill();
    return static_cast<int>(installed().size());
}

QString CurrentTextLanguage() {
    return current();
}

// m_previous is declared before m_loaded, so it copies the old language before UseTextLanguage
// overwrites it.
ScopedTextLanguage::ScopedTextLanguage(const QString& language)
    : m_previous(current()), m_loaded(UseTextLanguage(language)) {}

ScopedTextLanguage::~ScopedTextLanguage() {
    UseTextLanguage(m_previous);
}

}  // namespace testing
}  // namespace kivo
