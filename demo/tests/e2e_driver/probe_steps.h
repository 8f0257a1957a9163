// What a walker outside the process needs to act on the windows through the
// X server and to judge what they show:
//   where <name> <x> <y> <w> <h> <window>  "where <name>": the first shown
//                           widget of that object name (else class), in screen
//                           coordinates, and its window's X ID ("where
//                           <name> none" when none shows); "<name>><part>"
//                           the first shown widget of that class or name
//                           in it
//   repainted <n>           "repaint": each of the n shown top-level windows
//                           painted again after an update was asked of it
//   repaint_missing <names> not all of them did within the deadline
//   windows <name> <w>x<h>|...  "windows": the shown top-level windows, by
//                           name (else class) and size, sorted (not those
//                           kept off the screen, as pages drawn off it)
//   screen_frame <file> <w> <h>  "screen_frame": the screen-share page of
//                           another member's share saved as shown, with its
//                           size ("screen_frame none" while none shows)
//   share_target <kind> ... "share_target": what this client's capture takes:
//                           "rect <x> <y> <w> <h>" (screen coordinates),
//                           "window <X ID>", "screen <ID>" or "none"
// Main thread.
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"
#include "platform/screen_capture/kivo_screen_capture_fake.h"
#include "ui/in_room/normal_sharing/t_screen_share_zoom_ability_page.h"

namespace probe_steps {

constexpr int kRepaintDeadlineMs = 20000;

inline QString windowName(const QWidget* window) {
    return window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                          : window->objectName();
}

class ProbeSteps : public QObject {
  public:
    ProbeSteps(ResultFile* out, const QString& shots, const QString& role)
        : m_out(out), m_shots(shots), m_role(role) {
        m_deadline.setSingleShot(true);
        QObject::connect(&m_deadline, &QTimer::timeout, [this] { reportMissing(); });
    }

    bool handle(const QByteArray& command) {
        if (command.startsWith("where ")) {
            where(QString::fromUtf8(command.mid(6)));
            return true;
        }
        if (command == "repaint") {
            repaint();
            return true;
        }
        if (command == "screen_frame") {
            screenFrame();
            return true;
        }
        if (command == "share_target") {
            shareTarget();
            return true;
        }
        if (command == "windows") {
            shownWindows();
            return true;
        }
        return false;
    }

  protected:
    // A window counts once it or a widget in it painted (opaque children
    // may leave it nothing of its own to paint), or once it went.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint && event->type() != QEvent::Hide)
            return false;
        if (auto* widget = qobject_cast<QWidget*>(watched)) {
            if (event->type() == QEvent::Paint)
                settle(widget->window());
            else if (widget->isWindow())
                settle(widget);
        }
        return false;
    }

  private:
    // The first visible widget of that name (a toolbar keeps hidden copies
    // of its buttons for the modes not shown), else of that class.
    static QWidget* visibleNamed(const QString& name) {
        const QByteArray className = name.toLatin1();
        for (const bool byClass : {false, true}) {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (!window->isVisible())
                    continue;
                for (QWidget* widget : window->findChildren<QWidget*>()) {
                    const bool named = byClass ? widget->inherits(className.constData())
                                               : widget->objectName() == name;
                    if (named && widget->isVisible())
                        return widget;
                }
            }
        }
        return nullptr;
    }

    // "<name>" or "<name>><part>": the first visible widget of that class or
    // name inside the one of that name (for parts whose name or class is
    // not their own).
    static QWidget* located(const QString& name) {
        const QStringList parts = name.split('>');
        QWidget* widget = visibleNamed(parts.first());
        if (widget == nullptr || parts.size() < 2)
            return widget;
        for (QWidget* child : widget->findChildren<QWidget*>()) {
            if (child->isVisible() && (child->objectName() == parts.at(1) ||
                                       child->inherits(parts.at(1).toLatin1().constData())))
                return child;
        }
        return nullptr;
    }

    // For a reader of a failed step: each widget of that name in a shown
    // window, with its parents up to its own window, the hidden ones marked.
    void tellWhyHidden(const QString& name) {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            for (QWidget* widget : window->findChildren<QWidget*>(name)) {
                QStringList chain;
                for (QWidget* up = widget; up != nullptr; up = up->parentWidget()) {
                    chain << QStringLiteral("%1:%2%3")
                                 .arg(QString::fromLatin1(up->metaObject()->className()),
                                      up->objectName(),
                                      up->isHidden() ? QStringLiteral("(hidden)") : QString());
                    if (up->isWindow())
                        break;
                }
                m_out->write(QStringLiteral("where_hidden %1 in %2: %3")
                                 .arg(name, window->objectName(), chain.join('<')));
            }
        }
    }

    void where(const QString& name) {
        QWidget* widget = located(name);
        if (widget == nullptr || !widget->isVisible()) {
            tellWhyHidden(name);
            m_out->write(QStringLiteral("where %1 none").arg(name));
            return;
        }
        const QPoint at = widget->mapToGlobal(QPoint(0, 0));
        m_out->write(QStringLiteral("where %1 %2 %3 %4 %5 %6")
                         .arg(name)
                         .arg(at.x())
                         .arg(at.y())
                         .arg(widget->width())
                         .arg(widget->height())
                         .arg(widget->window()->winId()));
    }

    void shownWindows() {
        QStringList shown;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible() && !window->testAttribute(Qt::WA_DontShowOnScreen))
                shown << QStringLiteral("%1 %2x%3")
                             .arg(windowName(window))
                             .arg(window->width())
                             .arg(window->height());
        }
        shown.sort();
        m_out->write("windows " + shown.join('|'));
    }

    void repaint() {
        stopWatching();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || window->isMinimized())
                continue;
            m_waiting.insert(window, windowName(window));
            m_watched << window;
            QObject::connect(window, &QObject::destroyed, this,
                             [this, window] { settle(window); });
            window->update();
        }
        m_asked = m_waiting.size();
        if (m_asked == 0) {
            m_out->write("repainted 0");
            return;
        }
        qApp->installEventFilter(this);
        m_deadline.start(kRepaintDeadlineMs);
    }

    void settle(QWidget* window) {
        if (!m_waiting.remove(window) || !m_waiting.isEmpty())
            return;
        qApp->removeEventFilter(this);
        m_deadline.stop();
        m_out->write(QStringLiteral("repainted %1").arg(m_asked));
    }

    void reportMissing() {
        const QStringList names = m_waiting.values();
        stopWatching();
        m_out->write("repaint_missing " + names.join(','));
    }

    void stopWatching() {
        qApp->removeEventFilter(this);
        for (const QPointer<QWidget>& window : qAsConst(m_watched)) {
            if (window)
                QObject::disconnect(window, &QObject::destroyed, this, nullptr);
        }
        m_watched.clear();
        m_waiting.clear();
    }

    void shareTarget() {
        KivoScreenCaptureRect rect{};
        if (kivo_screencapture_fake_target_rect(&rect)) {
            m_out->write(QStringLiteral("share_target rect %1 %2 %3 %4")
                             .arg(rect.left)
                             .arg(rect.top)
                             .arg(rect.right - rect.left)
                             .arg(rect.bottom - rect.top));
            return;
        }
        // Screens are numbered from 1; windows are X IDs far above them.
        constexpr KivoWindowHandle kFirstWindowId = 0x1000;
        const KivoWindowHandle target = kivo_screencapture_fake_target();
        if (target == 0)
            m_out->write("share_target none");
        else
            m_out->write(QStringLiteral("share_target %1 %2")
                             .arg(target >= kFirstWindowId ? "window" : "screen")
                             .arg(target));
    }

    void screenFrame() {
        auto* page = room_watch::shownOfType<sorvel::inroom::ui::TScreenShareZoomAbilityPage>();
        if (page == nullptr) {
            m_out->write("screen_frame none");
            return;
        }
        QWidget* window = page->window();
        const QImage shown =
            window->grab().toImage().copy(QRect(page->mapTo(window, QPoint(0, 0)), page->size()));
        const QString file =
            QStringLiteral("%1/%2_screen_frame_%3.png").arg(m_shots, m_role).arg(++m_frames);
        if (!shown.save(file)) {
            m_out->write("screen_frame none");
            return;
        }
        m_out->write(QStringLiteral("screen_frame %1 %2 %3").arg(file).arg(shown.width()).arg(
            shown.height()));
    }

    ResultFile* m_out;
    QString m_shots;
    QString m_role;
    // The windows not yet painted again, by name; every window filtered.
    QHash<QWidget*, QString> m_waiting;
    QList<QPointer<QWidget>> m_watched;
    int m_asked = 0;
    int m_frames = 0;
    QTimer m_deadline;
};

}  // namespace probe_steps
