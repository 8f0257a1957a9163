// The scripted user's steps in the demo's own settings window:
//   feedback_clicked          "feedback": the settings window opened, its
//                             feedback button clicked
//   feedback_window <0|1>     whether the feedback window shows, on a change
//   feedback_page <0|1>       whether its page finished loading, on a change
//   feedback_shot <file>      the feedback window saved once its page loaded
//   feedback_close <percent>  then, how much of its close button is dark
//                             (its icon's lines are a small part of it)
//   feedback_submitted        "feedback_submit": the page's submit button pressed
//   upload_clicked            "upload_log": its upload-log button clicked
//   upload_result <code>      the SDK's upload result
//   upload_tip <text>         the tip the demo showed for it
// The picture is also kept as <role>_feedback_<language>.png where
// KIVO_SHOT_DIR names a folder. Main thread.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QSet>

#include "e2e_driver/result_file.h"
#include "kivo_halla/kivo_halla.h"
#include "sorvelbase/tests/support/kept_shots.h"
#include "view/kivo_qcef_osr_view.h"
#include "widgets/kivo_tip_item.h"
#include "windows/kivo_setting_feedback_view.h"
#include "windows/kivo_setting_mgr.h"
#include "windows/kivo_setting_widget.h"

namespace demo_settings_steps {

class DemoSettingsSteps : public kivo_halla::KivoHallaNotify {
  public:
    DemoSettingsSteps(ResultFile* out,
                      const QString& shots,
                      const QString& role,
                      const QString& language)
        : m_out(out),
          m_window(out, "feedback_window"),
          m_page(out, "feedback_page"),
          m_shots(shots),
          m_role(role),
          m_language(language) {
        kivo_halla::KivoHalla::instance()->installNotify(this);
    }
    ~DemoSettingsSteps() { kivo_halla::KivoHalla::instance()->removeNotify(this); }
    DemoSettingsSteps(const DemoSettingsSteps&) = delete;
    DemoSettingsSteps& operator=(const DemoSettingsSteps&) = delete;

    void openFeedback() { clickSettingsButton("KivoSettingLeftTabFeedback", "feedback_clicked"); }
    void submitFeedback() {
        KivoSettingWidget* settings = KivoSettingMgr::instance()->getSettingWidget();
        KivoSettingFeedbackView* feedback = settings ? settings->feedbackView() : nullptr;
        auto* page = feedback ? feedback->findChild<KivoQCefOsrView*>() : nullptr;
        if (page && page->runJavaScript("document.getElementById('submit').click()"))
            m_out->write("feedback_submitted");
    }
    void uploadLog() { clickSettingsButton("KivoSettingLeftTabUploadLog", "upload_clicked"); }

    void onInit(kivo_halla::KivoHallaError) override {}
    void onUploadLog(kivo_halla::KivoHallaError error) override {
        m_out->write(QStringLiteral("upload_result %1").arg(error));
    }

    // Every 100 ms.
    void tick() {
        KivoSettingWidget* settings = KivoSettingMgr::instance()->getSettingWidget();
        KivoSettingFeedbackView* feedback = settings ? settings->feedbackView() : nullptr;
        const bool shown = feedback != nullptr && feedback->isVisible();
        m_window.set(shown ? "1" : "0");
        const bool loaded = shown && !feedback->isLoading();
        m_page.set(loaded ? "1" : "0");
        if (loaded && !m_saved) {
            // The page paints a moment after it loaded.
            if (!m_loadedClock.isValid())
                m_loadedClock.start();
            const QImage picture = feedback->grab().toImage();
            if (!paintsBelowBar(picture) && m_loadedClock.elapsed() < kPaintDeadlineMs)
                return;
            m_saved = true;
            const QString file = QStringLiteral("%1/%2_feedback.png").arg(m_shots, m_role);
            picture.save(file);
            sorvel_test::keepShot(picture,
                                  QStringLiteral("%1_feedback_%2.png").arg(m_role, m_language));
            m_out->write("feedback_shot " + file);
            if (auto* close = feedback->findChild<QPushButton*>("globalSettingCloseBtn"))
                m_out->write(QStringLiteral("feedback_close %1")
                                 .arg(darkPercent(picture.copy(
                                     QRect(close->mapTo(feedback, QPoint(0, 0)), close->size())))));
        }
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* tip = dynamic_cast<KivoTipItem*>(top);
            if (tip == nullptr || !tip->isVisible() || m_tips.contains(tip))
                continue;
            m_tips.insert(tip);
            // A later tip may be made at a closed one's address.
            QObject::connect(tip, &QObject::destroyed, &m_guard, [this, tip] { m_tips.remove(tip); });
            m_out->write("upload_tip " + tip->tip());
        }
    }

  private:
    static constexpr int kPaintDeadlineMs = 15000;

    // Anything but white under the window's top bar (30 pixels).
    static bool paintsBelowBar(const QImage& picture) {
        for (int y = 40; y < picture.height(); y += 4) {
            for (int x = 0; x < picture.width(); x += 4) {
                if (picture.pixelColor(x, y).lightness() < 200)
                    return true;
            }
        }
        return false;
    }

    // The share of a picture's pixels that are dark.
    static int darkPercent(const QImage& picture) {
        int dark = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                dark += picture.pixelColor(x, y).lightness() < 100 ? 1 : 0;
        }
        const int all = picture.width() * picture.height();
        return all > 0 ? dark * 100 / all : 0;
    }

    void clickSettingsButton(const char* name, const char* line) {
        KivoSettingMgr::instance()->showSettingWidget();
        KivoSettingWidget* settings = KivoSettingMgr::instance()->getSettingWidget();
        if (auto* button = settings->findChild<QPushButton*>(QString::fromLatin1(name))) {
            button->click();
            m_out->write(QString::fromLatin1(line));
        }
    }

    ResultFile* m_out;
    ChangeLine m_window;
    ChangeLine m_page;
    QString m_shots;
    QString m_role;
    QString m_language;
    bool m_saved = false;
    QElapsedTimer m_loadedClock;
    QSet<QObject*> m_tips;
    QObject m_guard;  // ends the tips' connections with these steps
};

}  // namespace demo_settings_steps
