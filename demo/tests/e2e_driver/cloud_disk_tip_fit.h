// The sentences the cloud-disk window tells in its tip, and how a person
// reads one there: whole, inside the window and on its plate, each line
// within the plate, the words unbroken. Main thread.
#pragma once

#include <QFontMetrics>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "e2e_driver/room_watch.h"
#include "platform/widget_toolkit/kivo_indicator.h"
#include "testing/text_breaks.h"
#include "testing/text_fit.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_title_parts.h"

namespace cloud_disk_tip_fit {

// Every sentence the window's lists show in its tip, placeholders filled as
// the lists fill them (the page's 20 MB, a code no sentence names).
inline QStringList sentences() {
    QStringList texts;
    for (const char* key :
         {"file_upload_exceed_limit_count", "delete_file_failed", "delete_file_succeeded",
          "zizizuvAzer_no_permission_tips", "large_room_tips_share_failed", "start_share_failed",
          "file_move_to_failed", "file_move_to_success", "file_move_to_same_folder",
          "file_tips_folder_create_failed",
          "file_tips_folder_create_success", "file_tips_rename_failed", "file_tips_rename_success",
          "file_rename_name_empty", "file_rename_name_taken", "file_tips_refresh_failed",
          "file_save_as_failed_unavailable", "file_save_as_succeeded",
          "file_save_as_failed_download", "file_save_as_failed_folder", "file_existed",
          "cloud_disk_size_full", "file_password_protection", "file_excel_sheet_limit",
          "file_upload_failed_file_content_empty", "upload_file_format_unsupported",
          "upload_file_failed_no_access", "file_upload_failed_convert",
          "file_upload_failed_network", "file_txt_size_limit", "file_excel_size_limit_d",
          "file_excel_size_limit"})
        texts << room_watch::roomText(key);
    texts << room_watch::roomText("file_upload_failed_file_limit").arg(20)
          << room_watch::roomText("file_rename_name_refused_characters_p")
                 .arg(sorvel::inroom::ui::refusedNameCharacters())
          << room_watch::roomText("file_upload_failed_code_p").arg(2030042)
          << room_watch::roomText("file_save_as_renamed_p").arg(QStringLiteral("deck(1).pdf"));
    return texts;
}

// Empty when the tip shows `sentence` whole, else why not.
inline QString tipFault(const KivoIndicator* tip, const QString& sentence) {
    const QString shown = tip->shownText();
    if (QString(shown).remove(QLatin1Char('\n')).remove(QLatin1Char(' ')) !=
        QString(sentence).remove(QLatin1Char(' ')))
        return QStringLiteral("draws '%1'").arg(shown);
    const QRect plate = tip->rect();
    if (text_fit::visiblePart(tip, plate) != plate)
        return QStringLiteral("cut by its window: %1 of %2 shows")
            .arg(text_fit::sizeText(text_fit::visiblePart(tip, plate).size()),
                 text_fit::sizeText(plate.size()));
    const QRect room = tip->contentsRect();
    const QFontMetrics metrics(tip->font());
    const QSize needed = metrics.size(0, shown);
    const QString misfit = text_fit::misfitOf(needed, room.size());
    if (!misfit.isEmpty())
        return QStringLiteral("its lines %1").arg(misfit);
    return text_breaks::breakFault(shown, tip->font(), room.width(), room.width());
}

}  // namespace cloud_disk_tip_fit
