// The scripted user reads windows and menus as a person does: whether each
// caption is whole (testing/text_fit.h) and leaves no character alone on a
// line, and each ticked check box shows a tick. "read_texts <what>" opens, reads and closes one of:
//   demo_settings  the demo's settings window
//   settings       the room's settings window, page by page
//   upload_menu    the cloud disk's upload menu (the share menu opens the
//                  cloud disk)
//   member_more    the member list's control pop-up (its more button)
//   member_panel   the member list with its buttons under the rows
//   camera_menu    the camera button's menu (its arrow)
//   end_dialog     the dialog the top bar's quit opens (a host's asks
//                  whether to end the class for all), cancelled
//   language_dialog the question the accessibility page's language list
//                  asks before the restart a new language needs, cancelled
//                  (the list shows outside a room)
//   class_list     the class list window, its user's name in its top bar
//   disk_tips      every sentence of the cloud-disk window, each told in its
//                  tip as its lists tell it and read there (the share menu
//                  opens the window; a tip read is put away for the next)
// and writes
//   text_fault <what>: <fault>   one line for each caption that is not whole
//   ticks <what> <ticked> <drawn> the ticked check boxes, and those of them
//                                whose indicator shows a light tick on it
//   corners <what> <light>       of the pop-up's four corner pixels, those
//                                lighter than its dark body
//   cut_probe <what> <faults>    the question's text given one pixel less
//                                height than it has, read again: its faults
//                                (language_dialog)
//   texts_read <what> <faults>
// Pictures are kept as <role>_texts_<what>_<language>.png where KIVO_SHOT_DIR
// names a folder. Main thread.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QStyleOptionButton>
#include <QTextLayout>

#include "e2e_driver/camera_menu_steps.h"
#include "e2e_driver/cloud_disk_tip_fit.h"
#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"
#include "e2e_driver/settings_steps.h"
#include "e2e_driver/share_steps.h"
#include "kivo_halla/kivo_halla.h"
#include "platform/widget_toolkit/kivo_indicator.h"
#include "sorvelbase/tests/support/kept_shots.h"
#include "sorvelbase/tests/support/mouse_clicks.h"
#include "testing/text_fit.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_page.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_popup_widget.h"
#include "ui/in_room/member_list/meeting/kivo_member_list_widget.h"
#include "windows/kivo_meeting_list.h"
#include "windows/kivo_setting_mgr.h"
#include "windows/kivo_setting_widget.h"

namespace text_fit_steps {

// Whether a ticked box's indicator carries a light tick over its fill: a
// few light pixels among darker ones.
inline bool showsTick(QCheckBox* box) {
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    const QImage picture = box->grab(indicator).toImage();
    int light = 0;
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int lightness = picture.pixelColor(x, y).lightness();
            light += lightness > 200 ? 1 : 0;
            dark += lightness < 170 ? 1 : 0;
        }
    }
    return light > 0 && dark > light;
}

// A wrapped label whose last line holds one character alone ("音频高级设" over
// "置"): the text of that line, else "".
inline QString loneLastCharacter(const QLabel* label) {
    if (!label->wordWrap() || label->textFormat() == Qt::RichText || label->text().size() < 2)
        return QString();
    QTextLayout layout(label->text(), label->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    int lines = 0;
    QString last;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label->contentsRect().width());
        ++lines;
        last = label->text().mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines > 1 && last.size() == 1 ? last : QString();
}

class TextFitSteps {
  public:
    TextFitSteps(ResultFile* out, const QString& role, const QString& language)
        : m_out(out), m_role(role), m_language(language) {}

    bool handle(const QByteArray& command) {
        if (!command.startsWith("read_texts "))
            return false;
        m_what = QString::fromUtf8(command.mid(11));
        m_step = kOpen;
        m_faults = 0;
        return true;
    }

    // Every 100 ms.
    void tick() {
        if (m_step == kIdle)
            return;
        if (m_what == QLatin1String("demo_settings"))
            readDemoSettings();
        else if (m_what == QLatin1String("settings"))
            readSettings();
        else if (m_what == QLatin1String("upload_menu"))
            readUploadMenu();
        else if (m_what == QLatin1String("member_more"))
            readMemberMore();
        else if (m_what == QLatin1String("member_panel"))
            readMemberPanel();
        else if (m_what == QLatin1String("camera_menu"))
            readCameraMenu();
        else if (m_what == QLatin1String("end_dialog"))
            readEndDialog();
        else if (m_what == QLatin1String("language_dialog"))
            readLanguageDialog();
        else if (m_what == QLatin1String("class_list"))
            readClassList();
        else if (m_what == QLatin1String("disk_tips"))
            readDiskTips();
        else
            finish();
    }

  private:
    enum Step { kIdle, kOpen, kChoose, kWait, kRead };

    void read(QWidget* root, const QString& where) {
        QStringList faults = text_fit::faults(root, m_what + ' ' + where);
        for (const QLabel* label : root->findChildren<QLabel*>()) {
            const QString alone = label->isVisible() ? loneLastCharacter(label) : QString();
            if (!alone.isEmpty())
                faults << QStringLiteral("%1 %2: '%3' leaves '%4' alone on its last line")
                              .arg(m_what, where, label->text(), alone);
        }
        faults << emptyCaptions(root, where);
        for (QString fault : faults) {
            // One line each: a wrapped text's breaks written as "\n".
            m_out->write("text_fault " + fault.replace(QLatin1Char('\n'), QLatin1String("\\n")));
            ++m_faults;
        }
        sorvel_test::keepShot(root->grab().toImage(),
                              QStringLiteral("%1_texts_%2_%3.png")
                                  .arg(m_role, QString(m_what + '_' + where).replace(' ', '_'),
                                       m_language));
    }

    // Form rows whose caption shows nothing.
    QStringList emptyCaptions(QWidget* root, const QString& where) const {
        QStringList found;
        for (const QFormLayout* form : root->findChildren<QFormLayout*>()) {
            for (int row = 0; row < form->rowCount(); ++row) {
                QLayoutItem* caption = form->itemAt(row, QFormLayout::LabelRole);
                auto* label = caption ? qobject_cast<QLabel*>(caption->widget()) : nullptr;
                QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
                if (label != nullptr && label->isVisible() && label->text().isEmpty() &&
                    label->pixmap(Qt::ReturnByValue).isNull())
                    found << QStringLiteral("%1 %2: the caption of row %3 (%4) is empty")
                                 .arg(m_what, where)
                                 .arg(row)
                                 .arg(field && field->widget() ? text_fit::nameOf(field->widget())
                                                               : QStringLiteral("a layout"));
            }
        }
        return found;
    }

    void finish() {
        m_out->write(QStringLiteral("texts_read %1 %2").arg(m_what).arg(m_faults));
        m_step = kIdle;
    }

    void readDemoSettings() {
        KivoSettingWidget* window = KivoSettingMgr::instance()->getSettingWidget();
        if (m_step == kOpen) {
            KivoSettingMgr::instance()->showSettingWidget();
            m_step = kRead;
            return;
        }
        read(window, QStringLiteral("window"));
        window->hide();
        finish();
    }

    void readSettings() {
        if (m_step == kOpen) {
            kivo_halla::KivoHalla::instance()->showSettingsWindow();
            m_step = kWait;
            m_page = 0;
            return;
        }
        KivoSettingsContainer* container = settings_steps::shownContainer();
        if (container == nullptr)
            return;
        QListWidget* rows = container->pageList();
        // One page a tick: the page lays itself out once it shows.
        if (m_step == kRead) {
            read(container->window(), container->currentPage());
            ++m_page;
            m_step = kWait;
        }
        while (m_page < rows->count() && rows->item(m_page)->isHidden())
            ++m_page;
        if (m_page >= rows->count()) {
            container->window()->hide();
            finish();
            return;
        }
        container->setCurrentPage(pageKey(container, m_page));
        m_step = kRead;
    }

    // The key of the page in row `row` of the page list.
    static QString pageKey(KivoSettingsContainer* container, int row) {
        for (const QString& key :
             {QStringLiteral("audio"), QStringLiteral("camera"), QStringLiteral("video_quality"),
              QStringLiteral("network"), QStringLiteral("record"), QStringLiteral("accessibility"),
              QStringLiteral("statistics"), QStringLiteral("watermark"), QStringLiteral("security"),
              QStringLiteral("about")}) {
            if (container->pageStack()->indexOf(container->pageOf(key)) == row)
                return key;
        }
        return QString();
    }

    void readUploadMenu() {
        if (m_step == kOpen) {
            if (share_steps::clickShareMenuItem(QStringLiteral("room_share__coursewares_disk"),
                                                &m_menuOpened))
                m_step = kWait;
            return;
        }
        if (m_step == kWait) {
            auto* page = room_watch::shownOfType<sorvel::inroom::ui::TCoursewareListPage>();
            auto* button = page ? page->findChild<QAbstractButton*>("list_upload_button") : nullptr;
            if (button == nullptr || !button->isVisible() || !page->isEnabled())
                return;
            sorvel_test::leftClick(button);
            m_step = kRead;
            m_ticksWaited = 0;
            return;
        }
        QMenu* menu = room_watch::shownMenu();
        if (menu == nullptr) {
            // A pop-up an X server took the click's release for a click
            // outside of closes at once: the button is clicked again.
            if (++m_ticksWaited >= kTicksBeforeClickAgain)
                m_step = kWait;
            return;
        }
        read(menu, QStringLiteral("menu"));
        menu->hide();
        if (QWidget* disk = room_watch::findShown(QStringLiteral("courseware_disk"))) {
            if (auto* close = disk->findChild<QAbstractButton*>("title_close_button"))
                close->click();
        }
        finish();
    }

    void readDiskTips() {
        if (m_step == kOpen) {
            if (share_steps::clickShareMenuItem(QStringLiteral("room_share__coursewares_disk"),
                                                &m_menuOpened)) {
                m_step = kWait;
                m_page = 0;
            }
            return;
        }
        auto* list = room_watch::shownOfType<sorvel::inroom::ui::TCoursewareListPage>();
        if (list == nullptr || !list->isEnabled())
            return;
        const QStringList sentences = cloud_disk_tip_fit::sentences();
        if (m_page >= sentences.size()) {
            if (auto* close = list->window()->findChild<QAbstractButton*>("title_close_button"))
                close->click();
            finish();
            return;
        }
        const QString& sentence = sentences.at(m_page);
        if (m_step == kWait) {
            list->showTextHUD(sentence, false);
            m_step = kRead;
            return;
        }
        for (KivoIndicator* tip : list->window()->findChildren<KivoIndicator*>()) {
            if (!tip->isVisible() || tip->text() != sentence)
                continue;
            const QString fault = cloud_disk_tip_fit::tipFault(tip, sentence);
            if (!fault.isEmpty()) {
                m_out->write(QStringLiteral("text_fault %1 '%2': %3")
                                 .arg(m_what, sentence, fault)
                                 .replace(QLatin1Char('\n'), QLatin1String("\\n")));
                ++m_faults;
            }
            sorvel_test::keepShot(list->window()->grab().toImage(),
                                  QStringLiteral("%1_texts_disk_tip_%2_%3.png")
                                      .arg(m_role)
                                      .arg(m_page)
                                      .arg(m_language));
            // Put away: the window's next tip shows at once.
            tip->deleteLater();
            ++m_page;
            m_step = kWait;
            return;
        }
    }

    // The bottom toolbar's members button opens the member list.
    void openMembers() {
        if (auto* members = room_watch::findShown<QAbstractButton>("member")) {
            members->click();
            m_step = kWait;
        }
    }

    void readMemberMore() {
        if (m_step == kOpen) {
            openMembers();
            return;
        }
        if (m_step == kWait) {
            auto* list = room_watch::shownOfType<KivoMemberListWidget>();
            if (list == nullptr || !list->moreBtn()->isVisible())
                return;
            sorvel_test::leftClick(list->moreBtn());
            m_step = kRead;
            return;
        }
        auto* popup = room_watch::shownOfType<KivoMemberListPopupWidget>();
        if (popup == nullptr)
            return;
        read(popup, QStringLiteral("pop-up"));
        int ticked = 0;
        int drawn = 0;
        for (QCheckBox* box : popup->findChildren<QCheckBox*>()) {
            if (!box->isChecked())
                continue;
            ++ticked;
            drawn += showsTick(box) ? 1 : 0;
        }
        m_out->write(QStringLiteral("ticks %1 %2 %3").arg(m_what).arg(ticked).arg(drawn));
        m_out->write(QStringLiteral("corners %1 %2").arg(m_what).arg(lightCorners(popup)));
        popup->hide();
        if (auto* members = room_watch::findShown<QAbstractButton>("member"))
            members->click();
        finish();
    }

    // The member list as it opens, its buttons under the rows included.
    void readMemberPanel() {
        if (m_step == kOpen) {
            openMembers();
            return;
        }
        auto* list = room_watch::shownOfType<KivoMemberListWidget>();
        if (list == nullptr || !list->moreBtn()->isVisible())
            return;
        read(list->window(), QStringLiteral("panel"));
        if (auto* members = room_watch::findShown<QAbstractButton>("member"))
            members->click();
        finish();
    }

    void readCameraMenu() {
        if (m_step == kOpen) {
            QAbstractButton* arrow = share_steps::visibleButton(QStringLiteral("camera_device_extern"));
            if (arrow == nullptr)
                return;
            arrow->click();
            m_step = kWait;
            return;
        }
        QWidget* menu = camera_menu_steps::shownMenu();
        if (menu == nullptr)
            return;
        // Read a tick after it shows: its captions are laid out by then.
        if (m_step == kWait) {
            m_step = kRead;
            return;
        }
        read(menu, QStringLiteral("menu"));
        menu->hide();
        finish();
    }

    // The shown question: a window with a cancel button, and its button.
    static QWidget* shownQuestion(QAbstractButton** cancel) {
        const QString text = room_watch::roomText("cancel");
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            for (QAbstractButton* button : top->findChildren<QAbstractButton*>()) {
                if (button->isVisible() && button->text() == text) {
                    *cancel = button;
                    return button->window();
                }
            }
        }
        return nullptr;
    }

    // The shown question, read a tick after it shows, then cancelled.
    bool readAndCancelQuestion() {
        QAbstractButton* cancel = nullptr;
        QWidget* dialog = shownQuestion(&cancel);
        if (dialog == nullptr)
            return false;
        if (m_step != kRead) {
            m_step = kRead;
            return false;
        }
        read(dialog, QStringLiteral("dialog"));
        cancel->click();
        return true;
    }

    void readEndDialog() {
        if (m_step == kOpen) {
            if (auto* quit = room_watch::findShown<QAbstractButton>(QStringLiteral("quit_room_btn"))) {
                quit->click();
                m_step = kWait;
            }
            return;
        }
        if (readAndCancelQuestion())
            finish();
    }

    void readClassList() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && qobject_cast<KivoArrangeMeetingWidget*>(window) != nullptr)
                read(window, QStringLiteral("window"));
        }
        finish();
    }

    void readLanguageDialog() {
        if (m_step == kOpen) {
            kivo_halla::KivoHalla::instance()->showSettingsWindow();
            m_step = kChoose;
            return;
        }
        KivoSettingsContainer* container = settings_steps::shownContainer();
        if (m_step == kChoose) {
            if (!settings_steps::choosePage(container, QStringLiteral("accessibility")))
                return;
            auto* list = container->pageOf(QStringLiteral("accessibility"))
                             ->findChild<QComboBox*>(QStringLiteral("language_combo"));
            if (list == nullptr || !list->isVisible() || list->count() < 2)
                return;
            list->setCurrentIndex((list->currentIndex() + 1) % list->count());
            m_step = kWait;
            return;
        }
        if (m_step == kRead)
            probeOnePixelCut();
        if (!readAndCancelQuestion())
            return;
        if (container != nullptr)
            container->window()->hide();
        finish();
    }

    // The shown question's text one pixel lower than its window gives it:
    // the check that reads it whole must find it cut.
    void probeOnePixelCut() {
        QAbstractButton* cancel = nullptr;
        QWidget* dialog = shownQuestion(&cancel);
        auto* text = dialog ? dialog->findChild<QLabel*>(QStringLiteral("indicator_dialog_text"))
                            : nullptr;
        if (text == nullptr)
            return;
        const QSize given = text->size();
        const QSize least = text->minimumSize();
        const QSize most = text->maximumSize();
        text->setFixedSize(given.width(), given.height() - 1);
        const int faults = text_fit::faults(dialog, m_what).size();
        text->setMinimumSize(least);
        text->setMaximumSize(most);
        text->resize(given);
        m_out->write(QStringLiteral("cut_probe %1 %2").arg(m_what).arg(faults));
    }

    // The corners of a window as the screen shows it: what a light pixel
    // there shows is the window's own background around a rounded body.
    static int lightCorners(QWidget* window) {
        const QImage picture = window->grab().toImage();
        int light = 0;
        for (const QPoint corner : {QPoint(0, 0), QPoint(picture.width() - 1, 0),
                                    QPoint(0, picture.height() - 1),
                                    QPoint(picture.width() - 1, picture.height() - 1)})
            light += picture.pixelColor(corner).lightness() > 128 ? 1 : 0;
        return light;
    }

    ResultFile* m_out;
    QString m_role;
    QString m_language;
    QString m_what;
    Step m_step = kIdle;
    int m_faults = 0;
    int m_page = 0;
    bool m_menuOpened = false;
    int m_ticksWaited = 0;
    static constexpr int kTicksBeforeClickAgain = 20;
};

}  // namespace text_fit_steps
