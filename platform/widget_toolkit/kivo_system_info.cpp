/*
 * Adds up the sizes of the files under a path and reports the system's language as a number. The
 * language comes from a process-wide override if one is set, otherwise from QLocale.
 */
#include "platform/widget_toolkit/kivo_system_info.h"

#include <atomic>
#include <filesystem>
#include <system_error>

#include <QFile>
#include <QLocale>

namespace {

// -1 means no override; atomic, so it can be set and read from different threads.
std::atomic<int> g_languageOverride{-1};

}  // namespace

double KivoSystemInfo::direcotrySize(const QString& path) {
    namespace fs = std::filesystem;
    const fs::path root(QFile::encodeName(path).toStdString());
    std::error_code error;
    // Does not follow a link, so a path that is itself a link counts as 0.
    const fs::file_status status = fs::symlink_status(root, error);
    if (error)
        return 0;
    if (fs::is_regular_file(status)) {
        const auto size = fs::file_size(root, error);
        return error ? 0 : static_cast<double>(size);
    }
    if (!fs::is_directory(status))
        return 0;
    double total = 0;
    fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        // Separate from `error`, so a file that cannot be read is left out without ending the
        // walk. An error in the walk itself ends it with the total so far.
        std::error_code entryError;
        // is_regular_file follows links, hence the second test to leave linked files out.
        if (it->is_regular_file(entryError) && !it->is_symlink(entryError)) {
            const auto size = it->file_size(entryError);
            if (!entryError)
                total += static_cast<double>(size);
        }
    }
    return total;
}

int KivoSystemInfo::getSystemLanguage() {
    const int forced = g_languageOverride.load();
    if (forced >= 0)
        return forced;
    const QLocale locale = QLocale::system();
    // QLocale has one language value for both Chinese scripts, so script and country decide:
    // Taiwan gives kTraditionalChinese, mainland China the plain QLocale::Chinese value.
    if (locale.language() == QLocale::Chinese) {
        const QLocale::Country country = locale.country();
        if (locale.script() == QLocale::TraditionalChineseScript || country == QLocale::Taiwan ||
            country == QLocale::HongKong || country == QLocale::Macau) {
            return kTraditionalChinese;
        }
    }
    return static_cast<int>(locale.language());
}

void KivoSystemInfo::setSystemLanguageOverride(int code) {
    // Any negative code removes the override.
    g_languageOverride.store(code < 0 ? -1 : code);
}
