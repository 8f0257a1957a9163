// The scripted user's Escape in the room's settings window, pressed on the X
// display as a person presses it (XTEST, through the server):
//   device_list_escape       "device_list_escape": on the shown settings
//                            window's camera page, a click on the camera
//                            list, then Escape at once, went to the server
//   device_list_closed <0|1> the list's pop-up closed again; the settings
//                            window still shows (1) or not (0) once that key
//                            is handled
//   settings_escape          "settings_escape": Escape alone went to the
//                            server
// X11 only. Main thread.
#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QTimer>

#include "e2e_driver/result_file.h"
#include "e2e_driver/room_key_steps.h"
#include "e2e_driver/settings_steps.h"
#include "old_controllers/settings/kivo_settings_camera_page.h"

namespace device_list_key_steps {

constexpr xcb_keysym_t kEscapeSym = 0xff1b;

class DeviceListKeySteps : public QObject {
  public:
    explicit DeviceListKeySteps(ResultFile* out) : m_out(out) {}

    bool handle(const QByteArray& command) {
        if (command == "device_list_escape")
            m_listEscape = true;
        else if (command == "settings_escape")
            m_escape = true;
        else
            return false;
        return true;
    }

    // Every 100 ms.
    void tick() {
        if (!m_listEscape && !m_escape)
            return;
        if (m_display == nullptr)
            m_display.reset(new room_key_steps::Display);
        if (!m_display->usable())
            return;
        if (m_escape) {
            m_display->press(kEscapeSym);
            m_out->write(QStringLiteral("settings_escape"));
            m_escape = false;
        }
        KivoSettingsContainer* container = settings_steps::shownContainer();
        auto* page = container ? container->pageAs<KivoSettingsCameraPage>("camera") : nullptr;
        if (!m_listEscape || page == nullptr ||
            !settings_steps::choosePage(container, QStringLiteral("camera")) ||
            !page->cameraList()->isVisible())
            return;
        QComboBox* list = page->cameraList();
        m_settings = container->window();
        m_popup = list->view()->window();
        m_popup->installEventFilter(this);
        m_display->click(list->mapToGlobal(list->rect().center()));
        m_display->press(kEscapeSym);
        m_out->write(QStringLiteral("device_list_escape"));
        m_listEscape = false;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_popup && event->type() == QEvent::Hide) {
            m_popup->removeEventFilter(this);
            // After the key that closed the list is handled whole.
            QTimer::singleShot(0, this, [this] {
                const bool shown = !m_settings.isNull() && m_settings->isVisible();
                m_out->write(QStringLiteral("device_list_closed %1").arg(shown ? 1 : 0));
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    ResultFile* m_out;
    QScopedPointer<room_key_steps::Display> m_display;
    QPointer<QWidget> m_settings;
    QPointer<QWidget> m_popup;
    bool m_listEscape = false;
    bool m_escape = false;
};

}  // namespace device_list_key_steps
