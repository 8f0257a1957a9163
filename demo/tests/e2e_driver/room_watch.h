// What the scripted user sees of the room window, read from the real widgets
// as a person would read the screen:
//   room_control start|quit   the top toolbar's control: the start button of
//                             a large class, or the quit button
//   class not_begun|begun     the top toolbar's class status (large class)
//   camera 0|1, mic 0|1       whether the bottom toolbar's switches are enabled
//   seat_cells <shown>/<held>:<covered>,…  each shown seat page: the cells
//                             that show, the cells its layout holds, and the
//                             percentage of the page the shown cells cover
// and the room's tiles, from grabs of every visible window:
//   paints <uid>     the member's generated picture changes between grabs
//                    (again after the member left and came back, and
//                    after the own room was entered again)
//   tile_gone <uid>  after the member left, no window shows that picture
//                    (in three grabs in a row)
//   own_moves        after that, the own picture still changes
//   pictures_now <uid,...|none> <label>|<label>...  "tiles_now": whose
//                    generated pictures the windows show right now (the own
//                    one too), and the name labels of the shown tiles
//   pictures_seen_at <uid> in <window> at <x,y wxh> under <widget<parent...>; ...
//                    after it, where each of those pictures was found
//   hue_clash <uid>  the member's picture and the own one share a hue, so a
//                    grab can not tell them apart (nor judge the two above)
// Each line is written when it first holds (the first three when they change).
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QStackedLayout>
#include <QStringList>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include "e2e_driver/result_file.h"
#include "sorvelbase/tests/support/kept_shots.h"
#include "testing/pattern_probe.h"
#include "ui/in_room/plugin/teaching_tool_view.h"

namespace room_watch {

constexpr int kProbeIntervalMs = 500;
constexpr int kShotDeadlineMs = 25000;
// A tile is gone when that many grabs in a row lack it.
constexpr int kGoneGrabs = 3;

// An in-room text by its key, in the language the library loaded.
inline QString roomText(const char* key) {
    return QCoreApplication::translate("sorvel", key);
}

// The menu that shows now, if any.
inline QMenu* shownMenu() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* menu = qobject_cast<QMenu*>(window); menu && menu->isVisible())
            return menu;
    }
    return nullptr;
}

// The first widget of that name in a visible window.
template <class Widget = QWidget>
Widget* findShown(const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (auto* found = window->findChild<Widget*>(name))
            return found;
    }
    return nullptr;
}

// The chat's own window while it shows (a window of its own, or held by
// another), else null.
inline TeachingToolView* shownChatPopup() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        if (window->objectName() == QLatin1String("chat_popup_window"))
            return qobject_cast<TeachingToolView*>(window);
        if (auto* found = window->findChild<TeachingToolView*>(QStringLiteral("chat_popup_window")))
            return found;
    }
    return nullptr;
}

// The first visible widget of that type in a visible window.
template <class Widget>
Widget* shownOfType() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (Widget* found : window->findChildren<Widget*>()) {
            if (found->isVisible())
                return found;
        }
    }
    return nullptr;
}

// The current page of a container whose layout is a stack; -1 when none.
inline int stackIndex(const QString& containerName) {
    QWidget* container = findShown(containerName);
    auto* stack = container ? qobject_cast<QStackedLayout*>(container->layout()) : nullptr;
    return stack ? stack->currentIndex() : -1;
}

// "class_time" written as "class_time <hh:mm:ss> <ms>": the class time a
// top toolbar shows and the milliseconds since the epoch when it was read;
// "class_time none" while no toolbar shows one.
inline QString classTimeLine() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (const QLabel* label : window->findChildren<QLabel*>(QStringLiteral("label_time_text"))) {
            if (label->isVisible())
                return QStringLiteral("class_time %1 %2")
                    .arg(label->text())
                    .arg(QDateTime::currentMSecsSinceEpoch());
        }
    }
    return QStringLiteral("class_time none");
}

// The seat pages' cells, as "seat_cells" says; empty when none shows.
inline QString seatCells() {
    QStringList pages;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (QWidget* page : window->findChildren<QWidget*>(QStringLiteral("video_seats_view"))) {
            auto* stack = qobject_cast<QStackedLayout*>(page->layout());
            QWidget* grid = stack && stack->count() > 1 ? stack->widget(1) : nullptr;
            if (!page->isVisible() || grid == nullptr || !grid->isVisible() || !grid->layout() ||
                grid->rect().isEmpty())
                continue;
            int shown = 0;
            qint64 covered = 0;
            for (QWidget* cell : grid->findChildren<QWidget*>(QStringLiteral("video_cell"),
                                                              Qt::FindDirectChildrenOnly)) {
                if (!cell->isVisible())
                    continue;
                ++shown;
                const QRect inside = cell->geometry().intersected(grid->rect());
                covered += static_cast<qint64>(inside.width()) * inside.height();
            }
            const qint64 area = static_cast<qint64>(grid->width()) * grid->height();
            pages << QStringLiteral("%1/%2:%3")
                         .arg(shown)
                         .arg(grid->layout()->count())
                         .arg(covered * 100 / area);
        }
    }
    return pages.join(',');
}

// A visible button of a top-level window (a dialog) showing `text`.
inline QAbstractButton* shownButtonWithText(const QString& text) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (button->isVisible() && button->text() == text)
                return button;
        }
    }
    return nullptr;
}

inline QString enabledFlag(const QString& buttonName) {
    const QToolButton* button = findShown<QToolButton>(buttonName);
    return button ? QString::number(button->isEnabled() ? 1 : 0) : QString();
}

class Controls {
  public:
    explicit Controls(ResultFile* out)
        : m_control(out, "room_control"), m_class(out, "class"), m_camera(out, "camera"),
          m_mic(out, "mic"), m_seats(out, "seat_cells") {}

    void tick() {
        const int control = stackIndex("container_room_control");
        m_control.set(control == 0 ? "start" : control == 1 ? "quit" : QString());
        const int status = stackIndex("container_large_room");
        m_class.set(status == 0 ? "not_begun" : status == 1 ? "begun" : QString());
        m_camera.set(enabledFlag("camera_device"));
        m_mic.set(enabledFlag("microphone_device"));
        m_seats.set(seatCells());
    }

    // Clicks the start button while the control shows it; true once clicked.
    bool clickStart() {
        auto* start = findShown<QToolButton>("start_room_btn");
        if (m_control.value() != "start" || start == nullptr || !start->isEnabled())
            return false;
        start->click();
        return true;
    }

  private:
    ChangeLine m_control;
    ChangeLine m_class;
    ChangeLine m_camera;
    ChangeLine m_mic;
    ChangeLine m_seats;
};

// Saves `picture` as <folder>/<name>.png, keeps it as <name>_<language>.png
// (sorvel_test::keepShot) and writes "<line> <file>".
inline void saveShot(const QImage& picture, const QString& folder, const QString& name,
                     const QString& language, ResultFile* out, const QString& line) {
    const QString file = QStringLiteral("%1/%2.png").arg(folder, name);
    picture.save(file);
    sorvel_test::keepShot(picture, QStringLiteral("%1_%2.png").arg(name, language));
    out->write(line + ' ' + file);
}

inline void saveWindows(const QString& folder, const QString& name, ResultFile* out) {
    int index = 0;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        const QString title =
            window->objectName().isEmpty() ? QString::number(index) : window->objectName();
        const QString file = QStringLiteral("%1/%2_%3.png").arg(folder, name, title);
        if (window->grab().save(file))
            out->write("shot " + file);
        ++index;
    }
}

// Where the window's video players paint, in the window's grab.
inline QVector<QRect> playerRects(QWidget* window) {
    QVector<QRect> rects;
    for (QWidget* player : window->findChildren<QWidget*>(QStringLiteral("video_player"))) {
        if (player->isVisible())
            rects << QRect(player->mapTo(window, QPoint(0, 0)), player->size());
    }
    return rects;
}

class Tiles {
  public:
    Tiles(const QString& folder, const QString& role, ResultFile* out)
        : m_folder(folder), m_role(role), m_out(out) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }

    void setOwn(const QString& userId) { m_own.userId = userId; }

    void watch(const QString& userId) {
        if (userId == m_own.userId)
            return;
        if (m_others.contains(userId)) {
            // Back after it left: "paints" again once its picture moves.
            Member& back = m_others[userId];
            if (back.left) {
                back.left = false;
                back.painted = false;
                back.gone = false;
                back.absentGrabs = 0;
            }
            return;
        }
        Member member;
        member.userId = userId;
        m_others.insert(userId, member);
        if (!m_timer.isActive() && !m_paused) {
            m_clock.start();
            m_timer.start(kProbeIntervalMs);
        }
    }

    void left(const QString& userId) {
        if (m_others.contains(userId))
            m_others[userId].left = true;
    }

    // No grabs until resume: a measurement of the client counts none of them.
    void pause() {
        m_paused = true;
        m_timer.stop();
    }
    void resume() {
        m_paused = false;
        if (!m_others.isEmpty())
            m_timer.start(kProbeIntervalMs);
    }

    void tellNow() {
        QHash<QWidget*, QImage> grabs;
        QStringList labels;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            grabs.insert(window, window->grab().toImage());
            for (QWidget* name : window->findChildren<QWidget*>(QStringLiteral("user_displayer"))) {
                auto* label = name->findChild<QLabel*>();
                if (name->isVisible() && label != nullptr)
                    labels << label->text();
            }
        }
        QStringList shownIds;
        QStringList places;
        if (m_own.stream.isEmpty() && !m_own.userId.isEmpty())
            m_own.stream = streamOf("kivo_strata_start_publishing_stream", m_own.userId);
        if (shown(grabs, m_own.stream)) {
            shownIds << m_own.userId;
            places << placeOf(grabs, m_own.userId, m_own.stream);
        }
        for (const Member& member : m_others) {
            if (shown(grabs, member.stream)) {
                shownIds << member.userId;
                places << placeOf(grabs, member.userId, member.stream);
            }
        }
        pattern_probe::forgetGrabs();
        // Where a picture was found, and what the window has there: a reader of
        // a failed check sees what showed it.
        if (!places.isEmpty())
            m_out->write(QStringLiteral("pictures_seen_at ") + places.join(QStringLiteral("; ")));
        m_out->write(QStringLiteral("pictures_now %1 %2")
                         .arg(shownIds.isEmpty() ? QStringLiteral("none") : shownIds.join(','),
                              labels.join('|')));
    }

    // After the window changed what it shows: each member's "paints" line
    // is written again once its picture moves there.
    void watchAgain() {
        for (Member& member : m_others)
            member.painted = false;
    }

  private:
    struct Member {
        QString userId;
        QString stream;
        bool painted = false;
        bool left = false;
        bool gone = false;
        bool clashReported = false;
        int absentGrabs = 0;
    };

    static QString streamOf(const char* function, const QString& userId) {
        return pattern_probe::mainStreamOf(pattern_probe::calledStreams(function), userId);
    }

    void tick() {
        QHash<QWidget*, QImage> grabs;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                grabs.insert(window, window->grab().toImage());
        }
        if (m_own.stream.isEmpty() && !m_own.userId.isEmpty())
            m_own.stream = streamOf("kivo_strata_start_publishing_stream", m_own.userId);
        bool anyPainted = false;
        bool anyGone = false;
        for (Member& member : m_others) {
            if (member.stream.isEmpty())
                member.stream = streamOf("kivo_strata_start_playing_stream", member.userId);
            if (!member.clashReported && !member.stream.isEmpty() && !m_own.stream.isEmpty() &&
                pattern_probe::huesClash(member.stream, m_own.stream)) {
                member.clashReported = true;
                m_out->write("hue_clash " + member.userId);
            }
            if (!member.painted && moved(grabs, member.stream)) {
                member.painted = true;
                m_out->write("paints " + member.userId);
            }
            member.absentGrabs = shown(grabs, member.stream) ? 0 : member.absentGrabs + 1;
            if (member.left && member.painted && !member.gone &&
                member.absentGrabs >= kGoneGrabs) {
                member.gone = true;
                m_out->write("tile_gone " + member.userId);
                saveWindows(m_folder, m_role + "_left", m_out);
            }
            anyPainted = anyPainted || member.painted;
            anyGone = anyGone || member.gone;
        }
        // Only grabs taken after a tile went count for the own picture.
        if (anyGone && !m_own.painted && m_sawGone && moved(grabs, m_own.stream)) {
            m_own.painted = true;
            m_out->write("own_moves");
        }
        m_sawGone = anyGone;
        m_previous = grabs;
        pattern_probe::forgetGrabs();
        if (!m_saved && (anyPainted || m_clock.elapsed() > kShotDeadlineMs)) {
            m_saved = true;
            saveWindows(m_folder, m_role, m_out);
        }
    }

    static QRect areaOf(QWidget* window, const QImage& grab, const QString& stream) {
        return pattern_probe::patternAreaInPlayers(grab, stream, playerRects(window));
    }

    bool moved(const QHash<QWidget*, QImage>& grabs, const QString& stream) const {
        if (stream.isEmpty())
            return false;
        for (auto it = grabs.constBegin(); it != grabs.constEnd(); ++it) {
            const QRect area = areaOf(it.key(), it.value(), stream);
            if (pattern_probe::changedWithin(m_previous.value(it.key()), it.value(), area))
                return true;
        }
        return false;
    }

    static QString placeOf(const QHash<QWidget*, QImage>& grabs, const QString& userId,
                           const QString& stream) {
        for (auto it = grabs.constBegin(); it != grabs.constEnd(); ++it) {
            const QRect area = areaOf(it.key(), it.value(), stream);
            if (area.isEmpty())
                continue;
            QWidget* under = it.key()->childAt(area.center());
            QStringList stack;
            for (QWidget* w = under; w != nullptr && w != it.key(); w = w->parentWidget())
                stack << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(':') +
                             w->objectName();
            sorvel_test::keepShot(it.value(), QStringLiteral("pictures-seen-%1.png").arg(userId));
            return QStringLiteral("%1 in %2 at %3,%4 %5x%6 under %7")
                .arg(userId, it.key()->objectName())
                .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height())
                .arg(stack.join(QLatin1Char('<')));
        }
        return userId;
    }

    static bool shown(const QHash<QWidget*, QImage>& grabs, const QString& stream) {
        for (auto it = grabs.constBegin(); it != grabs.constEnd(); ++it) {
            if (!stream.isEmpty() && !areaOf(it.key(), it.value(), stream).isEmpty())
                return true;
        }
        return false;
    }

    QString m_folder;
    QString m_role;
    ResultFile* m_out;
    QHash<QString, Member> m_others;
    Member m_own;
    bool m_sawGone = false;
    bool m_saved = false;
    bool m_paused = false;
    QTimer m_timer;
    QElapsedTimer m_clock;
    QHash<QWidget*, QImage> m_previous;
};

}  // namespace room_watch
