/*
 * Picks the wording for a finished recording and how long it is shown; both treat an empty save
 * path as no file to name.
 */
#include "managers/in_room/logic/record/local/record_end_notice.h"

#include <QDir>
#include <QFileInfo>

#include "common/wordings/kivo_wordings.h"
#include "common/wordings/path_in_text.h"
#include "platform/widget_toolkit/kivo_indicator_wrapper.h"

namespace record_end_notice {

QString text(bool endedByItself, const QString& savePath, FolderOpening opening) {
    const QString path =
        savePath.isEmpty() ? QString() : QDir::toNativeSeparators(QFileInfo(savePath).absoluteFilePath());
    if (path.isEmpty())
        return endedByItself ? KivoWordings::m_record_ended_by_itself : KivoWordings::m_end_record;
    // Comes before the choice by endedByItself, so a failed opening gives the same text however
    // the recording ended. kNotAsked and kOpened are not told apart.
    if (opening == FolderOpening::kFailed)
        return path_in_text::fill(KivoWordings::m_record_folder_not_opened_p, path);
    return path_in_text::fill(endedByItself ? KivoWordings::m_record_ended_by_itself_saved_to_p
                                            : KivoWordings::m_record_ended_saved_to_p,
                              path);
}

int shownForMs(const QString& savePath, const QString& shown) {
    if (savePath.isEmpty())
        return 0;
    // Timed on the whole shown text, not on the path alone.
    return KivoIndicatorWrapper::readingTimeMs(shown);
}

}  // namespace record_end_notice
