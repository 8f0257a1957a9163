// The sharer's media controls used as a person uses them, through the
// window system's pointer, and what each member's media page shows:
//   media_state <playing|paused>  the shown media page's play state as it
//                           shows it: the sharer's centre play button, a
//                           watcher's pause tip or the waiting text it shows
//                           before the first picture (neither: playing); on
//                           a change
//   media_second <s>        the position it shows: the sharer's seek slider, a
//                           watcher's progress line; on a change
//   media_footer <shown|hidden>  the sharer's footer, on a change
//   media_texts <a|b|...>   the texts shown over the media page (its shown
//                           labels, top to bottom), "none" without; on a change
//   media_texts_over <a|b>  two of them lie over each other, once each pair
//   media_text_cut <text>: <why>  one of them is not whole where it stands
//                           (testing/text_fit.h), once each text
//   media_done <n>          "media <action,...> <gap ms>" (the sharer): the
//                           actions done one after the other, at once (gap 0)
//                           or one each gap; n counts them
//   media_missed <action>   that action found nothing to press
// Actions: "play", "pause", "forward", "rewind" pick that item of the page's
// context menu (a right click on the picture); "hover" moves the pointer over
// the picture; "footer_play", "footer_forward", "footer_rewind" click that
// footer button, after moving the pointer over the picture; "slider_<n>"
// clicks the footer's slider n % of its width from its left end, after the
// same move. Main thread.
#pragma once

#include <algorithm>

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QSlider>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"
#include "old_controllers/video_player/player/kivo_video_source_player.h"
#include "testing/text_fit.h"
#include "ui/in_room/normal_sharing/video_module_window/t_sharing_media_page.h"

namespace media_control_steps {

using sorvel::inroom::ui::TSharingMediaPage;

class MediaControlSteps {
  public:
    explicit MediaControlSteps(ResultFile* out)
        : m_out(out), m_state(out, "media_state"), m_second(out, "media_second"),
          m_footer(out, "media_footer"), m_texts(out, "media_texts") {
        QObject::connect(&m_gap, &QTimer::timeout, [this] { next(); });
    }

    // "media <actions> <gap ms>"; false for another command.
    bool handle(const QByteArray& command) {
        if (!command.startsWith("media "))
            return false;
        const QStringList parts = QString::fromUtf8(command.mid(6)).split(' ');
        m_actions = parts.value(0).split(',', Qt::SkipEmptyParts);
        m_done = 0;
        const int gap = parts.value(1).toInt();
        if (gap <= 0) {
            while (!m_actions.isEmpty())
                next();
            return true;
        }
        next();
        m_gap.start(gap);
        return true;
    }

    void tick() {
        TSharingMediaPage* page = room_watch::shownOfType<TSharingMediaPage>();
        if (page == nullptr) {
            // The next media shown is told whole, also where it repeats the last.
            if (m_pageShown) {
                for (ChangeLine* line : {&m_state, &m_second, &m_footer, &m_texts})
                    line->forget();
                m_pageShown = false;
            }
            return;
        }
        m_pageShown = true;
        watchTexts(page);
        if (page->isOperable()) {
            auto* centre = page->findChild<QWidget*>(QStringLiteral("center_play_btn"));
            m_state.set(centre != nullptr && centre->isVisible() ? QStringLiteral("paused")
                                                                 : QStringLiteral("playing"));
            auto* footer = page->findChild<QWidget*>(QStringLiteral("footer_view"));
            m_footer.set(footer != nullptr && footer->isVisible() ? QStringLiteral("shown")
                                                                  : QStringLiteral("hidden"));
            if (QSlider* slider = seekSlider(page))
                m_second.set(QString::number(slider->value()));
        } else {
            auto* tip = page->findChild<QWidget*>(QStringLiteral("pause_container"));
            auto* waiting = page->videoPlayer()
                                ? qobject_cast<QLabel*>(page->videoPlayer()->backgroundView())
                                : nullptr;
            const bool paused = (tip != nullptr && tip->isVisible()) ||
                                (waiting != nullptr && waiting->isVisible() && !waiting->text().isEmpty());
            m_state.set(paused ? QStringLiteral("paused") : QStringLiteral("playing"));
            if (QSlider* line = progressLine(page))
                m_second.set(QString::number(line->value()));
        }
    }

  private:
    void watchTexts(QWidget* page) {
        QList<QLabel*> shown;
        for (QLabel* label : page->findChildren<QLabel*>()) {
            if (label->isVisible() && !label->text().trimmed().isEmpty())
                shown << label;
        }
        const auto place = [](QLabel* label) { return label->mapToGlobal(QPoint(0, 0)); };
        std::sort(shown.begin(), shown.end(), [&](QLabel* a, QLabel* b) {
            return place(a).y() != place(b).y() ? place(a).y() < place(b).y() : place(a).x() < place(b).x();
        });
        QStringList texts;
        for (QLabel* label : shown) {
            texts << label->text();
            const QString misfit = text_fit::labelMisfit(label);
            if (!misfit.isEmpty() && !m_cut.contains(label->text())) {
                m_cut.insert(label->text());
                m_out->write(QStringLiteral("media_text_cut %1: %2").arg(label->text(), misfit));
            }
        }
        m_texts.set(texts.isEmpty() ? QStringLiteral("none") : texts.join('|'));
        for (int i = 0; i < shown.size(); ++i) {
            for (int j = i + 1; j < shown.size(); ++j) {
                const QRect a(place(shown[i]), shown[i]->size());
                const QRect b(place(shown[j]), shown[j]->size());
                const QString pair = texts[i] + '|' + texts[j];
                if (a.intersects(b) && !m_over.contains(pair)) {
                    m_over.insert(pair);
                    m_out->write("media_texts_over " + pair);
                }
            }
        }
    }

    void next() {
        if (m_actions.isEmpty()) {
            m_gap.stop();
            return;
        }
        const QString action = m_actions.takeFirst();
        if (!act(action))
            m_out->write("media_missed " + action);
        ++m_done;
        if (m_actions.isEmpty()) {
            m_gap.stop();
            m_out->write(QStringLiteral("media_done %1").arg(m_done));
        }
    }

    bool act(const QString& action) {
        TSharingMediaPage* page = room_watch::shownOfType<TSharingMediaPage>();
        if (page == nullptr)
            return false;
        if (action == QLatin1String("play"))
            return pickMenuItem(page, room_watch::roomText("media_play"));
        if (action == QLatin1String("pause"))
            return pickMenuItem(page, room_watch::roomText("pause"));
        if (action == QLatin1String("forward"))
            return pickMenuItem(page, room_watch::roomText("play_fast_forward"));
        if (action == QLatin1String("rewind"))
            return pickMenuItem(page, room_watch::roomText("play_rewind"));
        hover(page);
        if (action == QLatin1String("hover"))
            return true;
        if (action == QLatin1String("footer_play"))
            return clickShown(page->findChild<QWidget*>(QStringLiteral("play_button")));
        if (action == QLatin1String("footer_forward"))
            return clickShown(page->findChild<QWidget*>(QStringLiteral("fast_forward_buttons")));
        if (action == QLatin1String("footer_rewind"))
            return clickShown(page->findChild<QWidget*>(QStringLiteral("rewind_button")));
        if (action.startsWith(QLatin1String("slider_")))
            return clickSlider(seekSlider(page), action.mid(7).toInt());
        return false;
    }

    static bool clickSlider(QSlider* slider, int percent) {
        if (slider == nullptr || !slider->isVisible())
            return false;
        QWidget* window = slider->window();
        const QPoint at = slider->mapTo(window, QPoint(slider->width() * percent / 100,
                                                       slider->height() / 2));
        QTest::mouseMove(window->windowHandle(), at);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        return true;
    }

    // Over the middle of the picture, as the pointer comes onto it.
    static void hover(QWidget* page) {
        QWidget* window = page->window();
        const QPoint middle = page->mapTo(window, page->rect().center());
        QTest::mouseMove(window->windowHandle(), middle - QPoint(20, 20));
        QTest::mouseMove(window->windowHandle(), middle);
    }

    static bool clickShown(QWidget* target) {
        if (target == nullptr || !target->isVisible())
            return false;
        QWidget* window = target->window();
        const QPoint at = target->mapTo(window, target->rect().center());
        QTest::mouseMove(window->windowHandle(), at);
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        return true;
    }

    // A right click on the picture, then the item of that text.
    static bool pickMenuItem(QWidget* page, const QString& text) {
        QWidget* window = page->window();
        const QPoint at = page->mapTo(window, page->rect().center());
        QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
        QMenu* menu = room_watch::shownMenu();
        if (menu == nullptr)
            return false;
        for (QAction* item : menu->actions()) {
            if (item->text() != text)
                continue;
            const QPoint middle = menu->actionGeometry(item).center();
            QTest::mouseMove(menu->windowHandle(), middle);
            QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier, middle);
            return true;
        }
        menu->close();
        return false;
    }

    // The footer's slider, and the 2-pixel line watchers see.
    static QSlider* seekSlider(QWidget* page) {
        auto* footer = page->findChild<QWidget*>(QStringLiteral("footer_view"));
        return footer != nullptr ? footer->findChild<QSlider*>() : nullptr;
    }
    static QSlider* progressLine(QWidget* page) {
        for (QSlider* slider : page->findChildren<QSlider*>()) {
            if (slider->maximumHeight() == 2)
                return slider;
        }
        return nullptr;
    }

    ResultFile* m_out;
    ChangeLine m_state;
    ChangeLine m_second;
    ChangeLine m_footer;
    ChangeLine m_texts;
    bool m_pageShown = false;
    QSet<QString> m_over;
    QSet<QString> m_cut;
    QTimer m_gap;
    QStringList m_actions;
    int m_done = 0;
};

}  // namespace media_control_steps
