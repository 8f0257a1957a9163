// The scripted user's steps in the settings window as a user reaches it from
// the class list (the name menu's settings entry) or, before any login, from
// the join window (its settings button), then the general-settings button of
// the demo's settings window.
//   language <name>            the interface language the library loaded,
//                              once its windows show
//   general_settings_shown     "general_settings": that settings window shows
//   language_confirmed <index> "choose_language <index>": the accessibility
//                              page's language list set to that entry and the
//                              restart it asks for confirmed
//   camera_current <name>      "tell_camera": the camera page's current camera
//                              (the settings window opened when none shows)
// Main thread.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QPushButton>

#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"
#include "e2e_driver/settings_steps.h"
#include "kivo_halla/kivo_halla.h"
#include "old_controllers/settings/kivo_settings_camera_page.h"
#include "premeeting/kivo_pre_meeting_mgr.h"
#include "windows/kivo_login_dialog.h"
#include "windows/kivo_meeting_list.h"
#include "windows/kivo_setting_mgr.h"
#include "windows/kivo_setting_widget.h"

namespace class_list_settings_steps {

// Turns text commands into clicks on the demo's own widgets, spread over timer ticks. A command
// only picks the first step; each later tick tries the current step once, and a step whose window
// or widget is not there yet returns with the step unchanged, so it is tried again. Steps hand
// over through one shared step variable, so a new command replaces an unfinished one. Results go
// to the result file, and the language line is reported apart from the steps, with no command
// needed.
class ClassListSettingsSteps {
  public:
    ClassListSettingsSteps(KivoPreMeetingMgr* manager, ResultFile* out)
        : m_manager(manager), m_out(out) {}

    // Commands of this file; false for any other.
    bool handle(const QByteArray& command) {
        if (command == "general_settings") {
            m_step = kOpenNameMenu;
        } else if (command.startsWith("choose_language ")) {
            // The prefix with its space is 16 characters, so "choose_language 3" gives 3; text
            // that is not a number gives 0, the first entry.
            m_language = command.mid(16).toInt();
            m_step = kChooseLanguage;
        } else if (command == "tell_camera") {
            m_step = kTellCamera;
        } else {
            return false;
        }
        return true;
    }

    // Every 100 ms.
    void tick() {
        // Runs whatever the step, so the language is told even while no command is under way.
        tellLanguage();
        switch (m_step) {
            case kOpenNameMenu:
                openNameMenu();
                break;
            case kOpenSettings:
                openSettings();
                break;
            case kOpenGeneral:
                openGeneral();
                break;
            case kWaitForWindow:
                waitForWindow();
                break;
            case kChooseLanguage:
                chooseLanguage();
                break;
            case kConfirmLanguage:
                confirmLanguage();
                break;
            case kTellCamera:
                tellCamera();
                break;
            case kIdle:
                break;
        }
    }

  private:
    // From the class list, "general_settings" runs kOpenNameMenu, kOpenSettings, kOpenGeneral,
    // kWaitForWindow, then kIdle; from the join window kOpenSettings is left out.
    enum Step {
        kIdle,
        kOpenNameMenu,
        kOpenSettings,
        kOpenGeneral,
        kWaitForWindow,
        kChooseLanguage,
        kConfirmLanguage,
        kTellCamera
    };

    void tellLanguage() {
        // Latched for the life of this object: hiding and showing the windows again writes no
        // second line.
        if (m_languageTold)
            return;
        const bool shown = (m_manager->loginDialog() && m_manager->loginDialog()->isVisible()) ||
                           (m_manager->meetingList() && m_manager->meetingList()->isVisible());
        if (!shown)
            return;
        m_languageTold = true;
        m_out->write("language " +
                     QString::fromUtf8(kivo_halla::KivoHalla::instance()->language().constData()));
    }

    // A visible join window takes precedence: while its button is not found, the step waits rather
    // than turning to the class list.
    void openNameMenu() {
        KivoLoginDialog* join = m_manager->loginDialog();
        if (join != nullptr && join->isVisible()) {
            if (auto* settings = join->findChild<QPushButton*>(QStringLiteral("globalFont12"))) {
                settings->click();
                m_step = kOpenGeneral;
            }
            return;
        }
        KivoArrangeMeetingWidget* list = m_manager->meetingList();
        if (list == nullptr || !list->isVisible())
            return;
        list->nicknameButton()->click();
        m_step = kOpenSettings;
    }

    void openSettings() {
        KivoAuxiliary* menu = m_manager->meetingList()->menu();
        // The click on the name was made in an earlier tick, so the menu may need further ticks to
        // show.
        if (!menu->isVisible())
            return;
        // Its first button is the settings entry.
        const QList<QPushButton*> entries = menu->findChildren<QPushButton*>();
        if (entries.isEmpty())
            return;
        entries.first()->click();
        m_step = kOpenGeneral;
    }

    void openGeneral() {
        KivoSettingWidget* demo = KivoSettingMgr::instance()->getSettingWidget();
        if (demo == nullptr || !demo->isVisible())
            return;
        demo->findChild<QPushButton*>(QStringLiteral("KivoSettingLeftTabGeneral"))->click();
        m_step = kWaitForWindow;
    }

    // The line is written once the container shows, not when the button was clicked, so a reader
    // of the results can rely on the window being up.
    void waitForWindow() {
        if (settings_steps::shownContainer() == nullptr)
            return;
        m_step = kIdle;
        m_out->write("general_settings_shown");
    }

    void chooseLanguage() {
        KivoSettingsContainer* container = settings_steps::shownContainer();
        // The container may still be null here and is dereferenced below, so this relies on a
        // false return for null.
        if (!settings_steps::choosePage(container, QStringLiteral("accessibility")))
            return;
        auto* list = container->pageOf(QStringLiteral("accessibility"))
                         ->findChild<QComboBox*>(QStringLiteral("language_combo"));
        // Entries count from zero: index 2 needs at least three entries, so a list still filling
        // is tried again next tick.
        if (list == nullptr || list->count() <= m_language)
            return;
        list->setCurrentIndex(m_language);
        m_step = kConfirmLanguage;
    }

    void confirmLanguage() {
        QAbstractButton* confirm = room_watch::shownButtonWithText(room_watch::roomText("confirm"));
        if (confirm == nullptr)
            return;
        // Written, and the step ended, before the click: click() runs its connected slots before
        // returning, and what they start, such as a restart, could keep later lines from running.
        m_out->write(QStringLiteral("language_confirmed %1").arg(m_language));
        m_step = kIdle;
        confirm->click();
    }

    void tellCamera() {
        KivoSettingsContainer* container = settings_steps::shownContainer();
        // The flag keeps the following ticks from asking for the window again while it is still
        // coming up.
        if (container == nullptr && !m_windowAsked) {
            m_windowAsked = true;
            kivo_halla::KivoHalla::instance()->showSettingsWindow();
            return;
        }
        if (!settings_steps::choosePage(container, QStringLiteral("camera")))
            return;
        auto* page = container->pageAs<KivoSettingsCameraPage>(QStringLiteral("camera"));
        // An empty list has no current text, so writing now would report a blank camera name.
        if (page->cameraList()->count() == 0)
            return;
        m_out->write("camera_current " + page->cameraList()->currentText());
        m_step = kIdle;
    }

  private:
    // Neither pointer is deleted here; both objects must outlive this one, since ticks use them.
    KivoPreMeetingMgr* m_manager;
    ResultFile* m_out;
    Step m_step = kIdle;
    int m_language = 0;
    bool m_languageTold = false;
    bool m_windowAsked = false;
};

}  // namespace class_list_settings_steps
