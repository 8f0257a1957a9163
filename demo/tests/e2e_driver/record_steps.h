// The scripted user's local-recording steps, with the recorder the program
// starts (KivoRecord beside it):
//   record_clicked <where>    "record <where>": the record button of the
//                             bottom tool bar ("toolbar") or of the screen
//                             share's floating bar ("floating") clicked
//   record_state <0|1>        the recording manager's state, on a change
//   record_button <text>      the text of the record button last clicked (at
//                             first the bottom tool bar's), on a change
//   record_timer <0|1>        whether the room shows the recording's timer
//   record_tip <key> <text>   a notice of the room shown, once per text, with
//                             the key of its text (placeholders filled; "other"
//                             for the rest)
//   record_tip_ms <key> <ms>  how long such a notice of the room window stays
//   record_question <text>    "stop_record <where>": that button clicked
//                             again, its question shown; then its confirm
//                             button clicked
//   record_question_behind <text>  the question waits behind another dialog
//                             (a notice) that shows that text, once; a person
//                             answers that one first
//   record_file <path>        the recording's file, once its end was told
//   record_opened <path>      a folder the desktop's handler was asked to open
//   record_shot <file>        the window of a notice or a question, saved
//   record_time <time> <ms>   "record_time": the time the room's recording
//                             indicator shows and the milliseconds since the
//                             epoch when it was read; "record_time none"
//                             while none shows
// The pictures are also kept as <role>_record_<n>_<language>.png where
// KIVO_SHOT_DIR names a folder. Main thread.
#pragma once

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QLabel>
#include <QSet>
#include <QUrl>

#include "common/context/context_helper.h"
#include "e2e_driver/dialog_questions.h"
#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"
#include "interfaces/managers/it_record_mgr.h"
#include "platform/widget_toolkit/kivo_indicator.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "sorvelbase/tests/support/kept_shots.h"
#include "ui/in_room/screen_share/t_screen_share_tool_bar.h"

namespace record_steps {

// Where the desktop's handler is asked to open a folder: noted, not opened.
// With DEMO_E2E_NO_FILE_MANAGER set the desktop has no handler: nothing
// opens a folder.
class FolderOpener : public QObject {
    Q_OBJECT
  public:
    explicit FolderOpener(ResultFile* out) : m_out(out) {
        if (!qEnvironmentVariableIsSet("DEMO_E2E_NO_FILE_MANAGER"))
            QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
    }
    ~FolderOpener() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

  public slots:
    void open(const QUrl& url) { m_out->write("record_opened " + url.toLocalFile()); }

  private:
    ResultFile* m_out;
};

// A text of the in-room library's table in the language it loaded.
inline QString text(const char* key) {
    return QCoreApplication::translate("sorvel", key);
}

// The key of a recording notice's text.
inline QString tipKey(const QString& shown) {
    for (const char* key :
         {"start_record", "end_record", "record_ended_by_itself", "disk_space_insufficient",
          "tool_record_failed_room_not_start"}) {
        if (shown == text(key))
            return QString::fromLatin1(key);
    }
    // Texts with a code or a path in them, by what comes before it.
    for (const char* key : {"record_ended_saved_to_p", "record_ended_by_itself_saved_to_p",
                            "record_folder_not_opened_p", "record_error_occured"}) {
        const QString head = text(key).section("%1", 0, 0);
        if (!head.isEmpty() && shown.startsWith(head))
            return QString::fromLatin1(key);
    }
    return QStringLiteral("other");
}

// Whether a notice tells a recording's end.
inline bool tellsTheEnd(const QString& shown) {
    static const QStringList kEnds{"end_record", "record_ended_by_itself", "record_ended_saved_to_p",
                                   "record_ended_by_itself_saved_to_p", "record_folder_not_opened_p"};
    return kEnds.contains(tipKey(shown));
}

inline QString timeLine() {
    if (QWidget* view = room_watch::findShown(QStringLiteral("record_view"))) {
        auto* time = view->findChild<QLabel*>(QStringLiteral("record_number"));
        if (view->isVisible() && time != nullptr && time->isVisible())
            return QStringLiteral("record_time %1 %2")
                .arg(time->text())
                .arg(QDateTime::currentMSecsSinceEpoch());
    }
    return QStringLiteral("record_time none");
}

inline KivoToolButton* recordButton(const QString& where) {
    if (where == QLatin1String("floating")) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* bar = qobject_cast<sorvel::inroom::ui::TScreenShareToolBar*>(window);
            if (bar != nullptr && bar->isVisible())
                return qobject_cast<KivoToolButton*>(bar->toCentralToolButton("record"));
        }
        return nullptr;
    }
    KivoToolButton* button = room_watch::findShown<KivoToolButton>(QStringLiteral("record"));
    return button != nullptr && qobject_cast<sorvel::inroom::ui::TScreenShareToolBar*>(
                                    button->window()) == nullptr
               ? button
               : nullptr;
}

class RecordSteps {
  public:
    RecordSteps(ResultFile* out, const QString& shots, const QString& role, const QString& language)
        : m_out(out),
          m_opener(out),
          m_button(out, "record_button"),
          m_timer(out, "record_timer"),
          m_shots(shots),
          m_role(role),
          m_language(language) {}

    void start(const QString& where) {
        m_where = where;
        m_step = kClickStart;
    }
    void stop(const QString& where) {
        m_where = where;
        m_step = kClickStop;
    }

    // Every 100 ms.
    void tick() {
        watchState();
        watchTips();
        switch (m_step) {
            case kClickStart:
            case kClickStop:
                if (KivoToolButton* button = recordButton(m_where)) {
                    button->click();
                    m_out->write("record_clicked " + m_where);
                    m_step = m_step == kClickStart ? kIdle : kConfirm;
                }
                break;
            case kConfirm: {
                QString question;
                if (QAbstractButton* confirm =
                        dialog_questions::answer(text("close_record"), text("confirm"), &question)) {
                    m_out->write("record_question " + question);
                    save(confirm->window());
                    confirm->click();
                    m_step = kIdle;
                    m_behindNoted = false;
                } else if (!m_behindNoted) {
                    const QString other = dialog_questions::shownInstead(text("close_record"));
                    m_behindNoted = !other.isEmpty();
                    if (m_behindNoted)
                        m_out->write("record_question_behind " + other);
                }
                break;
            }
            default:
                break;
        }
    }

  private:
    enum Step { kIdle, kClickStart, kClickStop, kConfirm };

    void watchState() {
        auto* record = context_helper::inMeetingInstance<ITRecordMgr>();
        const int state = record ? int(record->state()) : 0;
        if (state != m_state) {
            m_out->write(QStringLiteral("record_state %1").arg(state));
            if (m_state == ITRecordMgr::kRecordStateRecording)
                m_recordedPath = record ? record->currentSavePath() : QString();
            m_state = state;
        }
        if (KivoToolButton* button =
                recordButton(m_where.isEmpty() ? QStringLiteral("toolbar") : m_where))
            m_button.set(button->text());
        QWidget* timer = room_watch::findShown(QStringLiteral("record_view"));
        m_timer.set(timer != nullptr && timer->isVisible() ? "1" : "0");
    }

    // The notices: each new text, with the window it shows over. The room
    // window's are indicators; while the screen is shared they show on the
    // floating bar as its toasts.
    void watchTips() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (KivoIndicator* tip : top->findChildren<KivoIndicator*>())
                noteTip(tip, tip->text());
            for (QLabel* toast : top->findChildren<QLabel*>(QStringLiteral("text_hud")))
                noteTip(toast, toast->text());
        }
    }

    void noteTip(QWidget* tip, const QString& shown) {
        if (!tip->isVisible() || shown.isEmpty())
            return;
        if (!m_tips.contains(shown)) {
            m_tips.insert(shown);
            m_out->write("record_tip " + tipKey(shown) + ' ' + shown);
            if (auto* indicator = qobject_cast<KivoIndicator*>(tip))
                m_out->write(QStringLiteral("record_tip_ms %1 %2")
                                 .arg(tipKey(shown))
                                 .arg(indicator->hudDuration()));
            save(tip->window());
        }
        // Each recording's end says so, as asked for or by itself: its file
        // once each.
        if (tellsTheEnd(shown) && !m_recordedPath.isEmpty() && m_recordedPath != m_reportedPath) {
            m_reportedPath = m_recordedPath;
            m_out->write("record_file " + m_recordedPath);
        }
    }

    void save(QWidget* window) {
        room_watch::saveShot(window->grab().toImage(), m_shots,
                             QStringLiteral("%1_record_%2").arg(m_role).arg(++m_shotCount),
                             m_language, m_out, QStringLiteral("record_shot"));
    }

    ResultFile* m_out;
    FolderOpener m_opener;
    ChangeLine m_button;
    ChangeLine m_timer;
    QString m_shots;
    QString m_role;
    QString m_language;
    QString m_where;
    Step m_step = kIdle;
    bool m_behindNoted = false;
    int m_state = 0;
    QString m_recordedPath;
    QString m_reportedPath;
    QSet<QString> m_tips;
    int m_shotCount = 0;
};

}  // namespace record_steps
