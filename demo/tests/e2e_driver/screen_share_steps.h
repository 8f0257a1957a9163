// The scripted user's screen-share steps, over the capture stand-in's
// generated screen (its pattern in the hue of
// KIVO_SCREENCAPTURE_FAKE_SCREEN_NAME):
//   screen_picker <file>    "share_screen" (host): the share menu's screen
//                           item opened the picker, saved with its tiles
//                           once its tile was clicked (screen_picker_<kind>
//                           for a region's or a window's)
//   screen_picked           the first tile, then Share, clicked; with
//                           "share_screen region" the region entry's tile,
//                           with "share_screen window" the first window's
//   screen_pick_missing <kind>  the picker offers no tile of that kind
//   screen_pick_unchosen <clicked> <chosen>  the clicked tile is not the
//                           picker's choice after the click: Share not
//                           pressed
//   screen_sharing <0|1>    whether the own screen is shared, on a change
//   screen_stop_confirmed   "stop_screen" (host): the floating bar's stop
//                           button pressed in its middle as a person does,
//                           and its dialog confirmed ("stop_screen ask":
//                           pressed only, "screen_stop_asked" once its
//                           question shows; "stop_screen confirm" then
//                           confirms it)
//   stop_question_clear <0|1>  while that question and a busy notice of the
//                           share show together, whether the notice lies
//                           clear of the question's window, on a change
//   screen_paints           another member's screen share moves in the
//                           sharing area's screen page (again after it went)
//   screen_shot <file>      the room window saved while it paints, once
//   open_shares <list>      the open-shares list's rows, "<type> <title>"
//                           joined by "|" ("none" when empty), on a change
//                           ("shares_now": it and screen_sharing written at
//                           the next tick even where unchanged)
//   screen_dialog <text>    a notice of the share on the desktop (a tip
//                           dialog) shows, once each
//   capture_window_status <n>  the capture reported a status of the window
//                           it follows (from the first share on), after
//                           any notice that report brought
// The two pictures are also kept as <role>_<kind>_<language>.png where
// KIVO_SHOT_DIR names a folder. Main thread.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QList>
#include <QPointer>
#include <QStringList>

#include "common/context/context_helper.h"
#include "common/models/share_model.h"
#include "e2e_driver/dialog_questions.h"
#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"
#include "e2e_driver/share_steps.h"
#include "testing/pattern_probe.h"
#include "interfaces/managers/it_share_screen_mgr.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_list.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_list_model.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_share_thumbnail_ns_window.h"
#include "old_controllers/room_scene/sharing/screen_share/thumbnail/kivo_thumbnail_view_item.h"
#include "platform/screen_capture/kivo_screen_capture_fake.h"
#include "interfaces/services/screen_capture/it_screen_capture_service.h"
#include "platform/widget_toolkit/kivo_indicator.h"
#include "platform/widget_toolkit/kivo_tip_dialog.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "sorvelbase/tests/support/mouse_clicks.h"
#include "ui/in_room/normal_sharing/t_screen_share_zoom_ability_page.h"
#include "ui/in_room/screen_share/t_screen_share_tool_bar.h"

namespace screen_share_steps {

template <class Widget>
Widget* shownTopLevel() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<Widget*>(window); found && found->isVisible())
            return found;
    }
    return nullptr;
}

// The rows of the first open-shares list with a model, shown or not: the
// header shows the current one, the drop-down the rest.
inline QString openShares() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        for (auto* list : window->findChildren<KivoCurrentSharingModuleList*>()) {
            auto* model = qobject_cast<KivoCurrentSharingModuleListModel*>(list->model());
            if (model == nullptr)
                continue;
            QStringList rows;
            for (int row = 0; row < model->rowCount(); ++row) {
                if (const QSharedPointer<TShareModel> share = model->at(row))
                    rows << QStringLiteral("%1 %2").arg(share->getContentType()).arg(share->getTitle());
            }
            return rows.isEmpty() ? QStringLiteral("none") : rows.join('|');
        }
    }
    return QString();
}

// Each shown tip dialog's text, once.
class DialogWatch {
  public:
    explicit DialogWatch(ResultFile* out) : m_out(out) {}
    void look() {
        m_told.removeAll(nullptr);
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<KivoTipDialog*>(window);
            if (dialog == nullptr || !dialog->isVisible() || m_told.contains(dialog))
                continue;
            m_told.append(dialog);
            m_out->write("screen_dialog " + dialog->text());
        }
    }

  private:
    ResultFile* m_out;
    QList<QPointer<QWidget>> m_told;
};

// The capture's reports of its window, told after the share manager had
// them (connected after it, both queued to this thread).
class WindowStatusWatch : public QObject {
    Q_OBJECT

  public:
    WindowStatusWatch(ResultFile* out, DialogWatch* dialogs) : m_out(out), m_dialogs(dialogs) {}
    void follow() {
        auto* service = dynamic_cast<QObject*>(
            context_helper::servicesInstance<ITScreenCaptureService>());
        if (service == nullptr || service == m_service)
            return;
        m_service = service;
        connect(service, SIGNAL(screenCaptureWindowStateChanged(KivoScreenCaptureWindowStatus, WId, QRect)),
                this, SLOT(onStatus(KivoScreenCaptureWindowStatus)));
    }

  public slots:
    void onStatus(KivoScreenCaptureWindowStatus status) {
        m_dialogs->look();
        m_out->write(QStringLiteral("capture_window_status %1").arg(int(status)));
    }

  private:
    ResultFile* m_out;
    DialogWatch* m_dialogs;
    QPointer<QObject> m_service;
};

class ScreenShareSteps {
  public:
    ScreenShareSteps(ResultFile* out, const QString& shots, const QString& role,
                     const QString& language)
        : m_out(out), m_sharing(out, "screen_sharing"), m_shares(out, "open_shares"),
          m_questionClear(out, "stop_question_clear"),
          m_pictures(out, shots, role, language), m_dialogs(out), m_windowStatus(out, &m_dialogs) {}

    // "screen", "region" or "window": the picker's tile to choose.
    void shareScreen(const QString& kind = QStringLiteral("screen")) {
        m_kind = kind;
        m_share = kOpenMenu;
    }
    // `confirm` false: the question is left open for "confirmStop".
    void stopScreen(bool confirm = true) {
        m_stop = kClickStop;
        m_confirmStop = confirm;
    }
    void confirmStop() { m_stop = kConfirm; }
    void tellSharesNow() {
        m_sharing.forget();
        m_shares.forget();
    }

    // Every 100 ms; the picture of the sharing area every fifth.
    void tick() {
        if (auto* screens = context_helper::inMeetingInstance<ITShareScreenMgr>()) {
            const bool own = screens->isCurrentMemberSharingScreen();
            m_sharing.set(own ? "1" : "0");
            if (own)
                m_windowStatus.follow();
        }
        m_dialogs.look();
        m_shares.set(openShares());
        stepShare();
        stepStop();
        watchStopQuestion();
        if (++m_ticks % 5 == 0)
            watchScreenPage();
    }

    static QString screenName() { return QStringLiteral(KIVO_SCREENCAPTURE_FAKE_SCREEN_NAME); }

  private:
    static constexpr int kThumbnailWaitMs = 10000;
    enum Step { kIdle, kOpenMenu, kPickTile, kClickStop, kAsked, kConfirm };

    void stepShare() {
        if (m_share == kOpenMenu) {
            if (share_steps::clickShareMenuItem(QStringLiteral("room_share__screen_share"),
                                                &m_menuOpened))
                m_share = kPickTile;
        } else if (m_share == kPickTile) {
            auto* picker = shownTopLevel<KivoShareThumbnailNSWindow>();
            if (picker == nullptr || picker->items().isEmpty())
                return;
            // The tile's thumbnail comes a moment after the list.
            if (!m_pickerClock.isValid())
                m_pickerClock.start();
            if (pattern_probe::patternArea(picker->grab().toImage(), screenName()).isEmpty() &&
                m_pickerClock.elapsed() < kThumbnailWaitMs)
                return;
            KivoThumbnailViewItem* tile = tileOfKind(picker);
            if (tile == nullptr) {
                m_share = kIdle;
                m_out->write("screen_pick_missing " + m_kind);
                return;
            }
            tile->itemBtn()->click();
            // Each kind's picture apart: a later pick keeps this one's.
            m_pictures.keep(picker, m_kind == QLatin1String("screen")
                                        ? QStringLiteral("screen_picker")
                                        : QStringLiteral("screen_picker_") + m_kind);
            if (picker->selectedId() != tile->itemId()) {
                // Share would start what the picker holds, not the tile clicked.
                m_share = kIdle;
                m_pickerClock.invalidate();
                m_out->write(QStringLiteral("screen_pick_unchosen %1 %2")
                                 .arg(tile->itemId())
                                 .arg(picker->selectedId()));
                return;
            }
            picker->shareButton()->click();
            m_share = kIdle;
            m_pickerClock.invalidate();
            m_out->write("screen_picked");
        }
    }

    // The list's tiles: the screens (IDs 1, 2, ...), the region entry (ID 0)
    // and the windows (their X window IDs, far above the screens').
    KivoThumbnailViewItem* tileOfKind(KivoShareThumbnailNSWindow* picker) const {
        constexpr int kFirstWindowId = 0x1000;
        for (KivoThumbnailViewItem* tile : picker->items()) {
            const int id = tile->itemId();
            if (m_kind == QLatin1String("region") ? id == 0
                : m_kind == QLatin1String("window") ? id >= kFirstWindowId
                                                     : true)
                return tile;
        }
        return nullptr;
    }

    void stepStop() {
        if (m_stop == kClickStop) {
            if (auto* bar = shownTopLevel<sorvel::inroom::ui::TScreenShareToolBar>()) {
                // Pressed where a person presses: whatever covers its middle.
                QWidget* stop = bar->stopButton();
                QWidget* under = stop->childAt(stop->rect().center());
                sorvel_test::leftClick(under != nullptr ? under : stop);
                m_stop = m_confirmStop ? kConfirm : kAsked;
            }
        } else if (m_stop == kAsked) {
            if (dialog_questions::answer(stopAsking(), share_steps::confirmText()) != nullptr) {
                m_stop = kIdle;
                m_out->write("screen_stop_asked");
            }
        } else if (m_stop == kConfirm) {
            // Its own question: a notice may show beside it with the same 确定.
            if (QAbstractButton* confirm =
                    dialog_questions::answer(stopAsking(), share_steps::confirmText())) {
                confirm->click();
                m_stop = kIdle;
                m_out->write("screen_stop_confirmed");
            }
        }
    }

    static QString stopAsking() {
        return QCoreApplication::translate("sorvel", "make_sure_to_end_screen_sharing");
    }

    // The stop question's window and a busy notice of the share (a window
    // of its own over the shared screen), when both show.
    void watchStopQuestion() {
        QWidget* question = nullptr;
        QWidget* busy = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            if (dialog_questions::asked(top).startsWith(stopAsking()))
                question = top;
            else if (auto* notice = qobject_cast<KivoIndicator*>(top); notice && notice->isBusy())
                busy = top;
        }
        if (question != nullptr && busy != nullptr)
            m_questionClear.set(question->frameGeometry().intersects(busy->frameGeometry())
                                    ? QStringLiteral("0")
                                    : QStringLiteral("1"));
    }

    // The generated screen's picture in another member's screen page: its
    // hue there, changed since the last grab.
    void watchScreenPage() {
        auto* page = room_watch::shownOfType<sorvel::inroom::ui::TScreenShareZoomAbilityPage>();
        if (page == nullptr) {
            m_previous = QImage();
            m_painted = false;
            return;
        }
        QWidget* window = page->window();
        const QImage now =
            window->grab().toImage().copy(QRect(page->mapTo(window, QPoint(0, 0)), page->size()));
        const QRect area = pattern_probe::patternArea(now, screenName());
        if (!m_painted && pattern_probe::changedWithin(m_previous, now, area)) {
            m_painted = true;
            m_out->write("screen_paints");
            if (!m_saved) {
                m_saved = true;
                m_pictures.keep(window, QStringLiteral("screen_shot"));
            }
        }
        m_previous = now;
    }

    ResultFile* m_out;
    ChangeLine m_sharing;
    ChangeLine m_shares;
    ChangeLine m_questionClear;
    share_steps::PictureKeeper m_pictures;
    DialogWatch m_dialogs;
    WindowStatusWatch m_windowStatus;
    bool m_menuOpened = false;
    Step m_share = kIdle;
    Step m_stop = kIdle;
    bool m_confirmStop = true;
    QString m_kind = QStringLiteral("screen");
    QElapsedTimer m_pickerClock;
    int m_ticks = 0;
    bool m_painted = false;
    bool m_saved = false;
    QImage m_previous;
};

}  // namespace screen_share_steps
