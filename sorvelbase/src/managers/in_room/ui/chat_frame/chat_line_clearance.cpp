/*
 * Each tick of the timer, and start() itself, runs look(), which measures the areas afresh and
 * sends the complete list only when it differs from the last one the page took. m_told and
 * m_toldAny record a list only after run() returns true, so a send that fails is tried again at
 * the next tick.
 */
#include "managers/in_room/ui/chat_frame/chat_line_clearance.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "common/widgets/chat_clear_area.h"
#include "managers/in_room/ui/chat_frame/plugin_page_bridge.h"
#include "managers/in_room/ui/chat_frame/plugin_page_host.h"
#include "ui/in_room/plugin/teaching_tool_view.h"

namespace sorvel {
namespace inroom {
namespace mgr {

ChatLineClearance::ChatLineClearance(TPluginPageHost* host) : m_host(host) {
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &ChatLineClearance::look);
}

void ChatLineClearance::start() {
    m_toldAny = false;
    m_poll.start();
    look();
}

void ChatLineClearance::look() {
    TeachingToolView* list = m_host->view();
    if (list == nullptr || !list->isVisible() || !m_host->isLoaded())
        return;
    const QVector<QRect> areas = chat_clear_area::under(list);
    // The flag is needed beside the comparison: after start() a new page must be told even when
    // the areas equal m_told, for instance when both are empty.
    if (m_toldAny && areas == m_told)
        return;
    QJsonArray boxes;
    for (const QRect& area : areas)
        boxes.append(QJsonObject{{QStringLiteral("x"), area.x()},
                                 {QStringLiteral("y"), area.y()},
                                 {QStringLiteral("w"), area.width()},
                                 {QStringLiteral("h"), area.height()}});
    if (m_host->run(plugin_bridge::valueScript(
            QStringLiteral("/SetClearAreas"), QJsonDocument(boxes).toJson(QJsonDocument::Compact)))) {
        m_told = areas;
        m_toldAny = true;
    }
}

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
