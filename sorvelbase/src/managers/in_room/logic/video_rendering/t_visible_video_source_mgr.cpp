/*
 * Keeps the latest shown or hidden state of the video cells by user ID and sends it to the stream
 * service in batches. Both report methods file cells through addCellToPending into one of two maps
 * and then restart the same single-shot timer; onTimeout prunes the maps and sends them. The maps
 * are not emptied by a send, so a later batch builds on the earlier ones.
 */
#include "managers/in_room/logic/video_rendering/t_visible_video_source_mgr.h"

#include <QSet>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "common/log/preformatted_line.h"
#include "interfaces/managers/it_video_sources_mgr.h"
#include "interfaces/services/stream/it_stream_service.h"
#include "old_controllers/video_player/source/kivo_video_source_model.h"

namespace sorvel {
namespace inroom {
namespace mgr {

namespace {

constexpr int kBatchIntervalMs = 50;

ITVideoSourcesMgr* videoSourcesMgr() {
    return context_helper::inMeetingInstance<ITVideoSourcesMgr>();
}

ITStreamService* streamService() {
    return context_helper::servicesInstance<ITStreamService>();
}

}  // namespace

TVisibleVideoSourceMgr::TVisibleVideoSourceMgr(QObject* parent) : QObject(parent), m_timer(this) {
    setObjectName(QStringLiteral("TVisibleVideoSourceMgr"));
    m_timer.setSingleShot(true);
    m_timer.setInterval(kBatchIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &TVisibleVideoSourceMgr::onTimeout);
}

TVisibleVideoSourceMgr::~TVisibleVideoSourceMgr() = default;

// A user ID sits in at most one of the two maps, and the last report wins: if user 42 is reported
// shown and then hidden before the timer fires, only a stop order goes out for 42.
void TVisibleVideoSourceMgr::addCellToPending(const TViewCellInfo& cell, bool visible) {
    QMap<QString, TViewCellInfo>& into = visible ? m_visible : m_hidden;
    QMap<QString, TViewCellInfo>& outOf = visible ? m_hidden : m_visible;
    into.insert(cell.userID, cell);
    outOf.remove(cell.userID);
}

void TVisibleVideoSourceMgr::setVisibleVideoSourceList(const QList<TViewCellInfo>& cells) {
    ITVideoSourcesMgr* sources = videoSourcesMgr();
    // With either service missing the report is dropped whole; neither the maps nor the timer
    // change.
    if (sources == nullptr || streamService() == nullptr)
        return;
    QSet<QString> shown;
    for (const TViewCellInfo& cell : cells)
        shown.insert(cell.userID);
    QList<TViewCellInfo> hidden;
    // A source that the list leaves out counts as hidden. With sources A, B and C and cells for A
    // and D, B and C go to m_hidden. D goes to m_visible although it has no source yet;
    // dropDepartedMembers looks for one again at the timeout.
    for (const auto& source : sources->videoSources()) {
        if (source.isNull() || shown.contains(source->id()))
            continue;
        hidden.append(TViewCellInfo{source->id(), !source->isAllPlayerInSmallView()});
    }
    HALLA_LINE("UNDEF", "visibleInfos:%d hiddenInfos:%d", static_cast<int>(cells.size()),
               static_cast<int>(hidden.size()));
    for (const TViewCellInfo& cell : hidden)
        addCellToPending(cell, false);
    for (const TViewCellInfo& cell : cells)
        addCellToPending(cell, true);
    m_timer.start();
}

void TVisibleVideoSourceMgr::setVideoSourceVisible(const TViewCellInfo& cell, bool visible) {
    HALLA_INFO << "cell:" << cell.userID << " visible:" << visible;
    ITVideoSourcesMgr* sources = videoSourcesMgr();
    if (sources == nullptr || streamService() == nullptr)
        return;
    // A user without a source is ignored here and the timer is left alone, unlike in the list
    // report.
    for (const auto& source : sources->videoSources()) {
        if (!source.isNull() && source->id() == cell.userID) {
            addCellToPending(cell, visible);
            m_timer.start();
            return;
        }
    }
}

// Without this the maps grow with every member ever seen, and departed
// members get stop orders for ever.
void TVisibleVideoSourceMgr::dropDepartedMembers() {
    ITVideoSourcesMgr* sources = videoSourcesMgr();
    if (sources == nullptr)
        return;
    for (QMap<QString, TViewCellInfo>* pending : {&m_visible, &m_hidden}) {
        for (auto it = pending->begin(); it != pending->end();) {
            // erase returns the next iterator, so only the branch that keeps an entry advances by
            // hand.
            if (sources->query(it.key()).isNull())
                it = pending->erase(it);
            else
                ++it;
        }
    }
}

void TVisibleVideoSourceMgr::onTimeout() {
    ITStreamService* streams = streamService();
    // The pending entries stay in the maps, but the timer is not restarted, so they wait for the
    // next report.
    if (streams == nullptr)
        return;
    dropDepartedMembers();
    HALLA_INFO << "visibleInfos:" << m_visible.size() << " hiddenInfos:" << m_hidden.size();
    for (const QString& id : m_visible.keys())
        HALLA_INFO << "visible userId: " << id;
    for (const QString& id : m_hidden.keys())
        HALLA_INFO << "hide userId: " << id;
    // Stop orders are issued before play orders, and both calls are made even when their list is
    // empty.
    streams->stopVideoStreams(m_hidden.values());
    streams->playVideoStreams(m_visible.values());
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
