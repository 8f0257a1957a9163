// The in-room library's text table in its test programs: the files its entry
// installs, read again into KivoWordings.
#include "common/wordings/kivo_translation_files.h"
#include "common/wordings/kivo_wordings.h"
#include "testing/text_language.h"

namespace {

QStringList sorvelFiles(const QString& language) {
    QStringList files;
    for (const QString& name : kivo_translation_files::names())
        files << kivo_translation_files::path(name, language);
    return files;
}

const bool registered =
    kivo::testing::RegisterTextTable({sorvelFiles, [] { KivoWordings::translate(); }});

}  // namespace
