// The member's own play-state writes, per share: one at a time, in the order
// asked, each sent once the one before it is answered. Two writes out
// together may be carried out in either order (each goes on a connection of
// its own), and the earlier one left standing would undo the later one.
//
// It also tells which status notices are the services' echo of an earlier
// own write while later ones wait or are out: applied, such a notice would
// drive the player back. A refused write brings no notice: it counts as
// answered. clear() forgets every share; answers of writes sent before it
// change nothing. Main thread.
#pragma once

#include <functional>

#include <QMap>
#include <QQueue>
#include <QString>

#include "common/models/share_model.h"

namespace sorvel {
namespace services {

class SharePlayStateWrites {
  public:
    // Sends one write; `answered(ok)` follows once, later (never inside the
    // call), unless it returns false (not sent).
    using Send = std::function<bool(const QString& id,
                                    TShareModel::VideoPlayState state,
                                    std::function<void(bool ok)> answered)>;

    explicit SharePlayStateWrites(Send send);

    // Sends `state` now, or after the share's writes before it; false when
    // it was to go now and could not be sent.
    bool write(const QString& id, TShareModel::VideoPlayState state);
    // Counts a status notice of share `id`; true when it answers an own
    // write that later ones follow (the notice is not to be applied).
    bool takeNotice(const QString& id);
    // The share's waiting writes go unsent (a closed share takes no more).
    void dropWaiting(const QString& id);
    void clear();

  private:
    struct Writes {
        QQueue<TShareModel::VideoPlayState> waiting;
        bool out = false;
        // Own writes, sent or waiting, whose notice has not come back.
        int unnoticed = 0;
    };

    // Sends the share's next waiting write; false when none could be sent.
    bool sendNext(const QString& id);
    void onAnswered(const QString& id, quint64 generation, bool ok);
    void forget(const QString& id);

    Send m_send;
    QMap<QString, Writes> m_writes;
    quint64 m_generation = 0;
};

}  // namespace services
}  // namespace sorvel
