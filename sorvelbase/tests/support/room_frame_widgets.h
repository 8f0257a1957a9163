// Recording stand-ins for the room frame's widgets of the video tiles and
// seats, and entry neighbours that make them. Each widget writes the calls
// it receives into its own list. RoomFrameNeighbours installs itself as the
// entry's neighbours while it lives. Main thread.
#pragma once

#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QWidget>

#include "entry/entry_neighbours.h"
#include "entry/installed_neighbours.h"
#include "interfaces/widgets/ikivo_room_waiting_sharing_view.h"
#include "interfaces/widgets/it_pure_video_page.h"
#include "interfaces/widgets/it_room_video_seat_page.h"
#include "interfaces/widgets/it_room_waiting_view.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"

namespace sorvel_test {

// Keeps each layout mode as a plain int in call order, so a mode set twice shows as two entries.
class RecordingPureVideoPage : public QWidget, public sorvel::inroom::ui::ITPureVideoPage {
    Q_OBJECT
    Q_INTERFACES(sorvel::inroom::ui::ITPureVideoPage)

  public:
    QWidget* asWidget() override { return this; }
    void setLayoutMode(const KivoGateway::Room::LayoutMode& mode) override { modes << int(mode); }
    QList<int> modes;
};

// Turns each setter call into one short text in a single list, which lets a test check the order
// across different setters.
class RecordingSeatPage : public QWidget, public sorvel::inroom::ui::ITRoomVideoSeatPage {
    Q_OBJECT
    Q_INTERFACES(sorvel::inroom::ui::ITRoomVideoSeatPage)

  public:
    QWidget* asWidget() override { return this; }
    void setGridLayoutMaxPageCount(const QSize& size) override {
        calls << QStringLiteral("maxPage(%1x%2)").arg(size.width()).arg(size.height());
    }
    // The layout becomes the page's (deleted with it or on replacement).
    void setSeatLayout(KivoLayout* layout) override;
    void setOrientation(const Qt::Orientation& orientation) override {
        calls << (orientation == Qt::Vertical ? QStringLiteral("vertical")
                                              : QStringLiteral("horizontal"));
    }
    void setSurfaceMode(const SurfaceMode& mode) override {
        calls << QStringLiteral("surface(%1)").arg(mode);
    }
    void relayoutSeats(const SourceList& all, const SourceList& visible, bool force) override {
        // With sources a and b, only a visible and force set, the text is relayout(a,b|a|force);
        // without force it ends in a|).
        calls << QStringLiteral("relayout(%1|%2|%3)")
                     .arg(ids(all), ids(visible), force ? "force" : "");
    }
    void setCropMode(bool crop) override { calls << QStringLiteral("crop(%1)").arg(crop ? 1 : 0); }
    void setShareEnable(const QString& userId, bool enabled) override {
        calls << QStringLiteral("share(%1,%2)").arg(userId).arg(enabled ? 1 : 0);
    }

    // Joins the ids with commas and writes a null source as the word null, so positions still
    // count: a, null, b gives a,null,b. An empty list gives an empty string.
    static QString ids(const SourceList& sources) {
        QStringList names;
        for (const auto& source : sources)
            names << (source ? source->id() : QStringLiteral("null"));
        return names.join(',');
    }
    // Calls whose text starts with `prefix`.
    QStringList callsOf(const QString& prefix) const {
        // Escaped because the texts contain brackets: a prefix such as share( would otherwise be a
        // broken pattern. The caret ties the match to the start.
        return calls.filter(QRegExp("^" + QRegExp::escape(prefix)));
    }

    QStringList calls;
    // Clears itself when the layout is destroyed elsewhere, so replacing it later does not delete
    // it twice.
    QPointer<QObject> layout;  // the current seat layout

  signals:
    // The page never emits these itself; signals are public, so a test can emit them in its place.
    void visibleVideoSourcesChanged(QList<QSharedPointer<KivoVideoSourceModel>> sources);
    void selfNetworkQualityBad();
    void remoteNetworkQualityBad();
};

class RecordingWaitingView : public QWidget, public sorvel::inroom::ui::ITRoomWaitingView {
    Q_OBJECT
    Q_INTERFACES(sorvel::inroom::ui::ITRoomWaitingView)

  public:
    QWidget* asWidget() override { return this; }

  signals:
    void leaveRoomRequest();
};

class RecordingWaitingSharingView : public QWidget, public IKivoRoomWaitingSharingView {
    Q_OBJECT
    Q_INTERFACES(IKivoRoomWaitingSharingView)

  public:
    QWidget* asWidget() override { return this; }
    void setWaitTimingText(const QString& hours,
                           const QString& minutes,
                           const QString& seconds) override {
        // One entry per call, holding the three texts as passed: 00, 05 and 09 become one list of
        // three.
        texts << QStringList({hours, minutes, seconds});
    }
    QList<QStringList> texts;
};

// Makes a recording widget for each create call and remembers it in creation order. A given parent
// owns the widget; with a null parent it is left to whoever asked for it, as nothing here deletes
// it.
class RoomFrameNeighbours : public KivoEntryNeighbours {
  public:
    // The pointer installed is this object itself, so it must stay alive in place until the
    // destructor uninstalls it.
    RoomFrameNeighbours() { installed_neighbours::install(this); }
    ~RoomFrameNeighbours() override { installed_neighbours::uninstall(this); }

    sorvel::inroom::ui::ITPureVideoPage* createPureVideoPage(QWidget* parent) override {
        auto* page = new RecordingPureVideoPage;
        page->setParent(parent);
        pureVideoPages << page;
        return page;
    }
    sorvel::inroom::ui::ITRoomVideoSeatPage* createRoomVideoSeatPage(int surfaceMode,
                                                                     Qt::Orientation orientation,
                                                                     QWidget* parent) override {
        auto* page = new RecordingSeatPage;
        page->setParent(parent);
        // Written before the page is handed out, so it is the first entry: surface mode 1 and
        // vertical give created(1,vertical).
        page->calls << QStringLiteral("created(%1,%2)")
                           .arg(surfaceMode)
                           .arg(orientation == Qt::Vertical ? "vertical" : "horizontal");
        seatPages << page;
        return page;
    }

    sorvel::inroom::ui::ITRoomWaitingView* createRoomWaitingView(QWidget* parent) override {
        auto* view = new RecordingWaitingView;
        view->setParent(parent);
        waitingViews << view;
        return view;
    }
    IKivoRoomWaitingSharingView* createRoomWaitingSharingView(QWidget* parent) override {
        auto* view = new RecordingWaitingSharingView;
        view->setParent(parent);
        waitingSharingViews << view;
        return view;
    }

    // Guarded pointers: a widget deleted with its parent leaves a null entry, so the list size
    // still counts the widgets made, but an entry needs a null check before use.
    QList<QPointer<RecordingPureVideoPage>> pureVideoPages;
    QList<QPointer<RecordingWaitingView>> waitingViews;
    QList<QPointer<RecordingWaitingSharingView>> waitingSharingViews;
    QList<QPointer<RecordingSeatPage>> seatPages;
};

}  // namespace sorvel_test
