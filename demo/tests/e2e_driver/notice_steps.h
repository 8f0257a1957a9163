// The scripted user reads the room window's reconnect notice (the join
// mask's loading page with a text) as a person sees it, once each time it
// shows, and writes
//   reconnect_notice whole=<0|1> above=<0|1> backing=<0|1> spinner=<0|1> <text>
//   notice_fault <fault>   before it, one for each caption that is not whole
// whole: every caption of the notice is whole (testing/text_fit.h); above:
// at every point of the notice the window shows the notice, no tile or tile
// button; backing: the notice lies on one plate of its own (the ring just
// inside it has one colour); spinner: the busy sign lies whole inside what
// its parents show. The picture is kept as <role>_reconnect_notice_<language>.png
// where KIVO_SHOT_DIR names a folder, and saved as SHOTS/<role>_reconnect_notice.png.
// Each tip over a demo window and each notice over a room window, as it
// lay when last seen, once it has gone:
//   tip_place clear|<what> <text>      a demo tip
//   room_notice clear|<what> <text>    a room notice
//   room_notice_shown <text>           a room notice, when it first shows
//   room_notice_under_mask <text>      a room notice stacked under the shown
//                                      join mask where the mask lies over it,
//                                      once each
// <what>: the object name and text of a heading, field or button of the
// window under it that it covers; for a room notice else a list's row, a
// name badge, a bar or a tile beside a shared page (coveredRoomPart). A tip's
// or a room notice's window with it over it is kept as
// <role>_tip_place_<n>_<language>.png or <role>_room_notice_<n>_<language>.png.
// Main thread.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QHash>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSet>
#include <QStackedLayout>

#include "e2e_driver/result_file.h"
#include "e2e_driver/room_watch.h"
#include "old_controllers/login_mask/kivo_login_mask_page.h"
#include "old_controllers/login_mask/kivo_login_mask_view.h"
#include "platform/widget_toolkit/kivo_indicator.h"
#include "platform/widget_toolkit/kivo_title_bar.h"
#include "sorvelbase/tests/support/kept_shots.h"
#include "testing/text_fit.h"
#include "ui/global/t_main_window.h"

namespace notice_steps {

// The shown join mask whose loading page shows a text, if any (not while
// it fades out).
inline KivoLoginMaskView* shownReconnectNotice() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (KivoLoginMaskView* mask : window->findChildren<KivoLoginMaskView*>()) {
            auto* tip = mask->loadingPage()->findChild<QLabel*>(QStringLiteral("tip"));
            if (mask->isVisible() && !mask->isFading() &&
                mask->stack()->currentWidget() == mask->loadingPage() && tip != nullptr &&
                !tip->text().isEmpty())
                return mask;
        }
    }
    return nullptr;
}

// The part of the loading page a person reads: the plate when it has one,
// else its icon and tip together; in the window's coordinates.
inline QRect noticeArea(KivoLoginMaskPage* page, QWidget* window) {
    if (auto* plate = page->findChild<QWidget*>(QStringLiteral("plate")); plate && plate->isVisible())
        return QRect(plate->mapTo(window, QPoint(0, 0)), plate->size());
    QRect area;
    for (const char* name : {"icon", "tip"}) {
        auto* part = page->findChild<QLabel*>(QString::fromLatin1(name));
        if (part != nullptr && part->isVisible())
            area |= QRect(part->mapTo(window, QPoint(0, 0)), part->size());
    }
    return area;
}

// Whether every point of `area` on a 4-pixel grid shows the mask (it, or a
// widget inside it, is what the window has there), and no other window lies
// over it.
inline bool showsAbove(QWidget* window, KivoLoginMaskView* mask, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); y += 4) {
        for (int x = area.left(); x <= area.right(); x += 4) {
            QWidget* at = window->childAt(x, y);
            if (at == nullptr || (at != mask && !mask->isAncestorOf(at)))
                return false;
        }
    }
    const QRect global(window->mapToGlobal(area.topLeft()), area.size());
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() && window->isAncestorOf(other) &&
            other->frameGeometry().intersects(global))
            return false;
    }
    return true;
}

// One colour all round just inside `area` of the picture.
inline bool onOnePlate(const QImage& picture, const QRect& area) {
    // Inside a rounded plate's corners.
    const QRect ring = area.adjusted(3, 3, -4, -4);
    if (ring.width() < 4 || ring.height() < 4)
        return false;
    const QRgb colour = picture.pixel(ring.topLeft());
    for (int x = ring.left(); x <= ring.right(); ++x) {
        if (picture.pixel(x, ring.top()) != colour || picture.pixel(x, ring.bottom()) != colour)
            return false;
    }
    for (int y = ring.top(); y <= ring.bottom(); ++y) {
        if (picture.pixel(ring.left(), y) != colour || picture.pixel(ring.right(), y) != colour)
            return false;
    }
    return true;
}

inline bool spinnerWhole(KivoLoginMaskPage* page, const QRect& area, QWidget* window) {
    KivoSpinner* spinner = page->spinner();
    if (spinner == nullptr || !spinner->isVisible())
        return false;
    const QRect own(spinner->mapTo(window, QPoint(0, 0)), spinner->size());
    return text_fit::visiblePart(spinner, spinner->rect()) == spinner->rect() && area.contains(own);
}

// The first heading, field or button of `window` that a person sees and that
// `area` (global) covers, as "<object name>:<text>"; empty for none.
// Widgets inside `notice` do not count.
inline QString coveredControl(QWidget* window, const QRect& area, const QWidget* notice) {
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->window() != window || !widget->isVisible() ||
            widget->visibleRegion().isEmpty() || widget == notice ||
            (notice != nullptr && notice->isAncestorOf(widget)))
            continue;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (label->text().trimmed().isEmpty())
                continue;
            text = label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            if (button->text().isEmpty() && button->icon().isNull())
                continue;
            text = button->text();
        } else if (qobject_cast<QLineEdit*>(widget) == nullptr &&
                   qobject_cast<QComboBox*>(widget) == nullptr) {
            continue;
        }
        if (QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()).intersects(area))
            return widget->objectName() + ':' + text;
    }
    return QString();
}

inline bool shownIn(QWidget* window, const QWidget* widget) {
    return widget != nullptr && widget->window() == window && widget->isVisible() &&
           !widget->visibleRegion().isEmpty();
}

inline QRect globalArea(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The first part of a room window beyond its controls that `area` (global)
// covers, as "<kind>:<name>": a row of a list ("row"), a tile's name badge
// ("badge"), the title or a tool bar ("bar"), a tile beside a shared page
// ("strip_tile"); empty for none.
inline QString coveredRoomPart(QWidget* window, const QRect& area) {
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        if (!shownIn(window, view) || view->model() == nullptr)
            continue;
        const QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, 0, view->rootIndex());
            QRect line = view->visualRect(index);
            line.setLeft(0);
            line.setRight(view->viewport()->width() - 1);
            line &= view->viewport()->rect();
            if (!line.isEmpty() &&
                line.translated(view->viewport()->mapToGlobal(QPoint(0, 0))).intersects(area))
                return "row:" + index.data().toString();
        }
    }
    for (QWidget* badge : window->findChildren<QWidget*>(QStringLiteral("user_displayer"))) {
        if (shownIn(window, badge) && globalArea(badge).intersects(area)) {
            auto* name = badge->findChild<QLabel*>();
            return "badge:" + (name != nullptr ? name->text() : QString());
        }
    }
    if (auto* room = qobject_cast<sorvel::global::ui::TMainWindow*>(window)) {
        const QWidget* title = room->titleBar();
        for (const QWidget* bar : {title, static_cast<const QWidget*>(room->topContainer()),
                                   static_cast<const QWidget*>(room->bottomContainer())}) {
            if (shownIn(window, bar) && globalArea(bar).intersects(area))
                return "bar:" + QString::fromLatin1(bar->metaObject()->className());
        }
    }
    bool sharing = false;
    for (QWidget* page : window->findChildren<QWidget*>(QStringLiteral("share_container")))
        sharing = sharing || shownIn(window, page);
    // A tile's opaque video leaves the tile no visible region of its own: it
    // counts where its parents show it.
    for (QWidget* tile : window->findChildren<QWidget*>(QStringLiteral("video_cell"))) {
        QRect shown = tile->window() == window && tile->isVisible() ? globalArea(tile) : QRect();
        for (const QWidget* parent = tile->parentWidget(); parent != nullptr && parent != window;
             parent = parent->parentWidget())
            shown &= globalArea(parent);
        if (sharing && shown.intersects(area))
            return QStringLiteral("strip_tile:");
    }
    return QString();
}

class NoticeSteps {
  public:
    NoticeSteps(ResultFile* out, const QString& shots, const QString& role, const QString& language)
        : m_out(out), m_shots(shots), m_role(role), m_language(language) {}

    // Every 100 ms.
    void tick() {
        readReconnectNotice();
        m_visible.clear();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            if (window->objectName() == QLatin1String("SvTipItem") && window->parentWidget()) {
                auto* label = window->findChild<QLabel*>();
                m_visible.insert(window);
                placeOnce(window, window->parentWidget()->window(), QStringLiteral("tip_place"),
                          label ? label->text() : QString());
                continue;
            }
            for (KivoIndicator* notice : window->findChildren<KivoIndicator*>()) {
                if (notice->isVisible() && !notice->isWindow()) {
                    m_visible.insert(notice);
                    placeOnce(notice, window, QStringLiteral("room_notice"), notice->text());
                    if (underMask(notice) && !m_underMask.contains(notice)) {
                        m_underMask.insert(notice);
                        m_out->write("room_notice_under_mask " + notice->text());
                    }
                }
            }
        }
        for (const QWidget* notice : m_last.keys()) {
            if (!m_visible.contains(notice))
                gone(notice);
        }
    }

  private:
    // A sibling raised later lies above: the children's order is the stacking.
    static bool underMask(QWidget* notice) {
        QWidget* parent = notice->parentWidget();
        if (parent == nullptr)
            return false;
        const QObjectList& children = parent->children();
        for (int at = children.indexOf(notice) + 1; at < children.size(); ++at) {
            auto* mask = qobject_cast<KivoLoginMaskView*>(children.at(at));
            if (mask != nullptr && mask->isVisible() && !mask->isFading() &&
                mask->geometry().intersects(notice->geometry()))
                return true;
        }
        return false;
    }

    // What it covers now; written when it has gone.
    void placeOnce(QWidget* notice, QWidget* window, const QString& line, const QString& text) {
        const QRect area(notice->mapToGlobal(QPoint(0, 0)), notice->size());
        QString covered = coveredControl(window, area, notice);
        if (covered.isEmpty() && !notice->isWindow())
            covered = coveredRoomPart(window, area);
        const bool known = m_last.contains(notice);
        m_last.insert(notice, QStringLiteral("%1 %2 %3")
                                  .arg(line, covered.isEmpty() ? QStringLiteral("clear") : covered,
                                       text));
        if (known)
            return;
        if (!notice->isWindow()) {
            m_out->write(QStringLiteral("%1_shown %2").arg(line, text));
            sorvel_test::keepShot(window->grab().toImage(),
                                  QStringLiteral("%1_%2_%3_%4.png")
                                      .arg(m_role, line)
                                      .arg(++m_tipShots)
                                      .arg(m_language));
        }
        // A tip is a window of its own: painted onto its window's picture.
        if (notice->isWindow()) {
            QImage picture = window->grab().toImage();
            QPainter painter(&picture);
            painter.drawPixmap(notice->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0)),
                               notice->grab());
            painter.end();
            sorvel_test::keepShot(picture, QStringLiteral("%1_%2_%3_%4.png")
                                               .arg(m_role, line)
                                               .arg(++m_tipShots)
                                               .arg(m_language));
        }
        // A later notice may be made at a gone one's address.
        QObject::connect(notice, &QObject::destroyed, &m_guard, [this, notice] { gone(notice); });
    }

    void gone(const QWidget* notice) {
        m_underMask.remove(notice);
        if (m_last.contains(notice))
            m_out->write(m_last.take(notice));
    }

    void readReconnectNotice() {
        KivoLoginMaskView* mask = shownReconnectNotice();
        if (mask == nullptr) {
            m_read = false;
            return;
        }
        if (m_read)
            return;
        m_read = true;
        // A new tip's layout is still queued when a tick comes between its
        // setting and the next paint; no frame shows it before that layout.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QWidget* window = mask->window();
        KivoLoginMaskPage* page = mask->loadingPage();
        const QRect area = noticeArea(page, window);
        const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The text's own wording ends in an ellipsis.
        const QStringList faults =
            text_fit::faults(page, QStringLiteral("notice"),
                             {room_watch::roomText("joining_conference_network_reconnect")});
        for (const QString& fault : faults)
            m_out->write("notice_fault " + fault);
        const bool whole = faults.isEmpty();
        m_out->write(QStringLiteral("reconnect_notice whole=%1 above=%2 backing=%3 spinner=%4 %5")
                         .arg(whole ? 1 : 0)
                         .arg(showsAbove(window, mask, area) ? 1 : 0)
                         .arg(onOnePlate(picture, area) ? 1 : 0)
                         .arg(spinnerWhole(page, area, window) ? 1 : 0)
                         .arg(page->findChild<QLabel*>(QStringLiteral("tip"))->text()));
        picture.save(QStringLiteral("%1/%2_reconnect_notice.png").arg(m_shots, m_role));
        sorvel_test::keepShot(picture, QStringLiteral("%1_reconnect_notice_%2.png")
                                           .arg(m_role, m_language));
    }

    ResultFile* m_out;
    QString m_shots;
    QString m_role;
    QString m_language;
    bool m_read = false;
    // Each notice's line as last seen, and the notices seen this tick.
    QHash<const QWidget*, QString> m_last;
    QSet<const QWidget*> m_visible;
    QSet<const QWidget*> m_underMask;
    int m_tipShots = 0;
    QObject m_guard;  // ends the notices' connections with these steps
};

}  // namespace notice_steps
