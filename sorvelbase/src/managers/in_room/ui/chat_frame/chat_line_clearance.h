// ChatLineClearance: keeps the docked chat lines off what the room shows
// under the list that a person reads or presses (see chat_clear_area.h):
// while the list's page is loaded and shows, it looks every kPollMs where
// those widgets lie in the list and, when that changed, tells the page
// ("/SetClearAreas", an array of {x, y, w, h}), which hides each line that
// would meet one. Tiles move with every change of the layout and their
// buttons show under the pointer, which no one signal tells. Main thread.
#pragma once

#include <QObject>
#include <QRect>
#include <QTimer>
#include <QVector>

namespace sorvel {
namespace inroom {
namespace mgr {

class TPluginPageHost;

class ChatLineClearance : public QObject {
    Q_OBJECT

  public:
    static constexpr int kPollMs = 200;

    explicit ChatLineClearance(TPluginPageHost* host);
    // From the page's load on; a new page is told again.
    void start();

  private:
    void look();

    TPluginPageHost* m_host;
    QTimer m_poll;
    QVector<QRect> m_told;
    bool m_toldAny = false;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
