// The scripted user's sharing steps and what it reads of the room's share:
//   share_mode <1|2>        the room's mode (1 video, 2 share), on a change
//   sharing_tool <type> <id>  the top toolbar's sharing tool page shows, with
//                           the current share's content type and ID
//                           ("hidden" when not; a whiteboard's title is empty)
//   sharing_header <text>   what the sharing tool page's title row reads:
//                           its label and its screen title as shown, each
//                           "-" when hidden ("hidden" when the page is not
//                           shown), on a change
//   courseware <id>         the whiteboard ID of the whiteboard view shown in
//                           the room window's sharing area ("none"), on a change
//   share_close_offered <0|1>  whether the sharing area shows its close
//                           button, on a change
//   page_tools <page>/<count>  the sharing tool page's page tools as they
//                           read ("hidden" when not shown), on a change
//   share_shot <file>       the room window saved in share mode, once (a
//                           paged share once its page tools count pages)
//   share_clicked           "share_whiteboard" (host): the bottom toolbar's
//                           share tool, then its whiteboard item, clicked
//   share_close_confirmed   "share_close" (host): the share manager asked to
//                           close the current share once one is current,
//                           and its dialog (a board's or a file's question)
//                           confirmed
//   page_next_clicked       "page_next": the page tools' next-page button
//                           clicked ("page_next_missing" when none shows)
//   sharings_rows <names>   "switch_share <row>" (host): the share tool's
//                           open shares as its list names them, newest
//                           first, joined with "|", once its list shows
//   share_switched <row>    then that row of the list clicked
//   menus_shown <0|1>       whether a menu or the list of open shares shows,
//                           on a change
//   board_question_answered <cancel|open>  "board_question <cancel|open>":
//                           the question a new board asks over a shared one,
//                           answered with that button once it shows
// When the room goes back to video mode the tiles are watched again, so
// that "paints <uid>" is written anew once the member's picture moves.
// Main thread.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QTableView>

#include "common/context/context_helper.h"
#include "common/models/share_model.h"
#include "common/widgets/message_dialog.h"
#include "e2e_driver/dialog_questions.h"
#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"
#include "interfaces/managers/it_share_mgr.h"
#include "interfaces/services/status/it_room_status_service.h"
#include "sorvelbase/tests/support/kept_shots.h"
#include "sorvelbase/tests/support/mouse_clicks.h"
#include "ui/in_room/top_toolbar/pagination/t_courseware_page_toolbar.h"
#include "ui/in_room/top_toolbar/sharing_tool_page/t_room_sharing_tool_page.h"
#include "ui/in_room/top_toolbar/sharing_tool_page/t_scree_share_title.h"
#include "view/kivo_whiteboard_view.h"

namespace share_steps {

// A button of that name that is itself visible (the bottom toolbar keeps a
// page for each mode, only one of them shown).
inline QAbstractButton* visibleButton(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>(name)) {
            if (button->isVisible() && button->isEnabled())
                return button;
        }
    }
    return nullptr;
}

// The bottom toolbar's share tool, then its menu's item `item`, clicked
// over two calls (the menu opens in between); true once the item was.
// `menuOpened` carries the first click over, false to start.
inline bool clickShareMenuItem(const QString& item, bool* menuOpened) {
    if (!*menuOpened) {
        if (QAbstractButton* tool = visibleButton(QStringLiteral("room_share"))) {
            sorvel_test::leftClick(tool);
            *menuOpened = true;
        }
        return false;
    }
    QAbstractButton* entry = visibleButton(item);
    if (entry == nullptr)
        return false;
    sorvel_test::leftClick(entry);
    *menuOpened = false;
    return true;
}

// The share tool's list of open shares while it shows, or null.
inline QTableView* shownSharingsList() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        auto* container = window->findChild<QWidget*>(QStringLiteral("container_sharings_list"));
        if (container == nullptr) {
            if (window->objectName() != QLatin1String("container_sharings_list"))
                continue;
            container = window;
        }
        auto* list = container->findChild<QTableView*>();
        if (container->isVisible() && list != nullptr && list->isVisible() && list->model())
            return list;
    }
    return nullptr;
}

// A window saved as SHOTS/<role>_<kind>.png, also kept as
// <role>_<kind>_<language>.png where KIVO_SHOT_DIR names a folder, and
// written as "<kind> <file>".
class PictureKeeper {
  public:
    PictureKeeper(ResultFile* out, const QString& shots, const QString& role,
                  const QString& language)
        : m_out(out), m_shots(shots), m_role(role), m_language(language) {}

    void keep(QWidget* window, const QString& kind) const {
        const QImage picture = window->grab().toImage();
        const QString file = QStringLiteral("%1/%2_%3.png").arg(m_shots, m_role, kind);
        picture.save(file);
        sorvel_test::keepShot(picture,
                              QStringLiteral("%1_%2_%3.png").arg(m_role, kind, m_language));
        m_out->write(QStringLiteral("%1 %2").arg(kind, file));
    }

  private:
    ResultFile* m_out;
    QString m_shots;
    QString m_role;
    QString m_language;
};

// What the shown page tools read: the flip buttons' page field and count,
// or the read-only label.
inline QString pageToolsText() {
    auto* tools = room_watch::shownOfType<sorvel::inroom::ui::TCoursewarePageToolBar>();
    if (tools == nullptr || tools->pageStackIndex() > 1)
        return QStringLiteral("hidden");
    if (tools->pageStackIndex() == 1) {
        auto* label = tools->findChild<QLabel*>(QStringLiteral("label_display_page"));
        return label && label->isVisible() ? label->text() : QStringLiteral("hidden");
    }
    auto* page = tools->findChild<QAbstractButton*>(QStringLiteral("page_current"));
    auto* count = tools->findChild<QAbstractButton*>(QStringLiteral("page_count"));
    if (page == nullptr || count == nullptr || !page->isVisible())
        return QStringLiteral("hidden");
    return page->text() + '/' + count->text();
}

// The whiteboard the room window's sharing area shows, 0 for none.
inline quint64 shownCoursewareWhiteboard(QWidget* roomWindow) {
    for (auto* view : roomWindow->findChildren<KIVOWHITEBOARDVIEW::KivoWhiteboardView*>()) {
        if (view->isVisible())
            return view->whiteboardId();
    }
    return 0;
}

inline sorvel::inroom::ui::TRoomSharingToolPage* shownSharingToolPage() {
    return room_watch::shownOfType<sorvel::inroom::ui::TRoomSharingToolPage>();
}

inline QString sharingHeaderText() {
    auto* page = shownSharingToolPage();
    if (page == nullptr)
        return QStringLiteral("hidden");
    const auto shown = [](QLabel* label) {
        return label->isVisible() && !label->text().isEmpty() ? label->text() : QStringLiteral("-");
    };
    return shown(page->sharingLabel()) + ' ' + shown(page->screenShareTitle()->titleLabel());
}

// The confirmation dialog's button, in the language the in-room library
// loaded.
inline QString confirmText() {
    return QCoreApplication::translate("sorvel", "confirm");
}

// Whether the sharing area's close button shows.
inline bool closeOffered() {
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->objectName() == QLatin1String("btn_end_sharing") && widget->isVisible())
            return true;
    }
    return false;
}

// The confirm button of the shown dialog that asks `asking` in its title or
// its message (the close question asks in its title, over the share's name).
inline QAbstractButton* closeQuestionAnswer(const QString& asking) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<TMessageDialog*>(top);
        if (dialog == nullptr || !dialog->isVisible())
            continue;
        bool asks = dialog->message().startsWith(asking) || dialog->title().startsWith(asking);
        for (QLabel* label : dialog->findChildren<QLabel*>())
            asks = asks || (label->isVisible() && label->text().startsWith(asking));
        if (!asks)
            continue;
        for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
            if (button->text() == confirmText() && button->isVisible())
                return button;
    }
    return nullptr;
}

class ShareSteps {
  public:
    ShareSteps(ResultFile* out, const QString& shots, const QString& role, room_watch::Tiles* tiles)
        : m_out(out), m_mode(out, "share_mode"), m_tool(out, "sharing_tool"),
          m_pageTools(out, "page_tools"), m_header(out, "sharing_header"),
          m_courseware(out, "courseware"), m_closeOffered(out, "share_close_offered"),
          m_menusShown(out, "menus_shown"),
          m_shots(shots),
          m_role(role), m_tiles(tiles) {}

    void shareWhiteboard() { m_share = kOpenMenu; }
    void closeShare() { m_close = kAskManager; }
    void answerBoardQuestion(const QString& button) { m_boardAnswer = button; }
    void switchShare(int row) {
        m_switchRow = row;
        m_switch = kOpenMenu;
    }
    void nextPage() {
        QAbstractButton* next = visibleButton(QStringLiteral("page_next"));
        if (next == nullptr) {
            m_out->write("page_next_missing");
            return;
        }
        next->click();
        m_out->write("page_next_clicked");
    }

    void tick() {
        readRoom();
        stepShare();
        stepClose();
        stepBoardQuestion();
        stepSwitch();
    }

  private:
    enum Step { kIdle, kOpenMenu, kAskManager, kConfirm, kPickRow };

    void readRoom() {
        // Outside a room there is no room status to ask for (and asking
        // would log a warning each tick).
        if (TContextEngine::context(TContextEngine::kContextTypeInMeeting) == nullptr)
            return;
        const auto* status = context_helper::servicesInstance<ITRoomStatusService>();
        if (status == nullptr)
            return;
        const QString before = m_mode.value();
        m_mode.set(QString::number(status->roomMode()));
        if (before == "2" && m_mode.value() == "1")
            m_tiles->watchAgain();
        const auto* shares = context_helper::inMeetingInstance<ITShareMgr>();
        const QSharedPointer<TShareModel> current =
            shares != nullptr ? shares->currentShareModel() : QSharedPointer<TShareModel>();
        const bool shown = shownSharingToolPage() != nullptr;
        m_pageTools.set(pageToolsText());
        m_header.set(sharingHeaderText());
        m_closeOffered.set(closeOffered() ? QStringLiteral("1") : QStringLiteral("0"));
        const bool menus = QApplication::activePopupWidget() != nullptr || shownSharingsList();
        m_menusShown.set(menus ? QStringLiteral("1") : QStringLiteral("0"));
        const quint64 whiteboard =
            shown ? shownCoursewareWhiteboard(shownSharingToolPage()->window()) : 0;
        m_courseware.set(whiteboard != 0 ? QString::number(whiteboard) : QStringLiteral("none"));
        m_tool.set(shown && current ? QStringLiteral("%1 %2").arg(current->getContentType()).arg(
                                          current->getID())
                                    : QStringLiteral("hidden"));
        // A paged share is saved once its pages are counted.
        if (shown && current && m_mode.value() == "2" && !m_saved &&
            !m_pageTools.value().endsWith("/0")) {
            m_saved = true;
            QWidget* window = shownSharingToolPage()->window();
            const QString file = QStringLiteral("%1/%2_share.png").arg(m_shots, m_role);
            if (window->grab().save(file))
                m_out->write("share_shot " + file);
        }
    }

    void stepShare() {
        if (m_share == kOpenMenu &&
            clickShareMenuItem(QStringLiteral("room_share__canvas"), &m_menuOpened)) {
            m_share = kIdle;
            m_out->write("share_clicked");
        }
    }

    void stepSwitch() {
        if (m_switch == kOpenMenu &&
            clickShareMenuItem(QStringLiteral("room_share__sharings"), &m_menuOpened)) {
            m_switch = kPickRow;
            return;
        }
        QTableView* list = m_switch == kPickRow ? shownSharingsList() : nullptr;
        if (list == nullptr)
            return;
        QStringList names;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            names << list->model()->index(row, 0).data(Qt::ToolTipRole).toString();
        m_out->write("sharings_rows " + names.join('|'));
        sorvel_test::clickCell(list, list->model()->index(m_switchRow, 0));
        m_out->write(QStringLiteral("share_switched %1").arg(m_switchRow));
        m_switch = kIdle;
    }

    void stepBoardQuestion() {
        if (m_boardAnswer.isEmpty())
            return;
        QAbstractButton* button = dialog_questions::answer(
            QCoreApplication::translate("sorvel", "open_another_whiteboard_tip"),
            QCoreApplication::translate("sorvel", m_boardAnswer.toLatin1().constData()));
        if (button == nullptr)
            return;
        button->click();
        m_out->write("board_question_answered " + m_boardAnswer);
        m_boardAnswer.clear();
    }

    void stepClose() {
        if (m_close == kAskManager) {
            // Asked as soon as a share is current, even while it still loads.
            auto* shares = context_helper::inMeetingInstance<ITShareMgr>();
            if (shares != nullptr && shares->currentShareModel()) {
                shares->closeSharingModel();
                m_close = kConfirm;
            }
        } else if (m_close == kConfirm) {
            // A board's close asks of the board, a document's of its file.
            QAbstractButton* confirm = closeQuestionAnswer(
                QCoreApplication::translate("sorvel", "make_sure_to_end_sharing_current_module"));
            if (confirm == nullptr)
                confirm = closeQuestionAnswer(QCoreApplication::translate("sorvel", "close_file_tip"));
            if (confirm != nullptr) {
                confirm->click();
                m_close = kIdle;
                m_out->write("share_close_confirmed");
            }
        }
    }

    ResultFile* m_out;
    ChangeLine m_mode;
    ChangeLine m_tool;
    ChangeLine m_pageTools;
    ChangeLine m_header;
    ChangeLine m_courseware;
    ChangeLine m_closeOffered;
    ChangeLine m_menusShown;
    QString m_shots;
    QString m_role;
    room_watch::Tiles* m_tiles;
    Step m_share = kIdle;
    Step m_close = kIdle;
    QString m_boardAnswer;
    Step m_switch = kIdle;
    int m_switchRow = 0;
    bool m_menuOpened = false;
    bool m_saved = false;
};

}  // namespace share_steps
