/*
 * Builds two windows around a zoom ability that receives the caller's content factory. The first
 * passes the ability's scale changes on as its own signal, answers scale and content queries by
 * asking the ability each time, and may carry a watermark that it resizes itself. The second only
 * holds the ability.
 */
#include "ui/in_room/normal_sharing/t_screen_share_zoom_ability_page.h"

#include <QResizeEvent>

#include "platform/widget_toolkit/kivo_window_watermark.h"
#include "ui/in_room/normal_sharing/t_sharing_video_page.h"
#include "ui/in_room/normal_sharing/t_sharing_watermark.h"
#include "ui/in_room/normal_sharing/t_zoom_ability_impl.h"

namespace sorvel {
namespace inroom {
namespace ui {

TScreenShareZoomAbilityPage::TScreenShareZoomAbilityPage(
    std::function<KivoWindow*(QScrollArea*)> factory, bool watermark)
    : KivoWindow(QStringLiteral("zoom_widget")) {
    m_zoom = new TZoomAbilityImpl(std::move(factory), this);
    connect(m_zoom, &TZoomAbilityImpl::scaleValueChanged, this,
            &TScreenShareZoomAbilityPage::scaleValueChanged);
    if (watermark)
        m_watermark = makeSharingWatermark(this, 380);
}

TScreenShareZoomAbilityPage::~TScreenShareZoomAbilityPage() = default;

double TScreenShareZoomAbilityPage::scaleFactor() const {
    return m_zoom->scaleValue();
}

TSharingVideoPage* TScreenShareZoomAbilityPage::getVideoWindow() const {
    // The cast also gives null when the content is a window of another type, so a null result does
    // not prove there is no content.
    return m_zoom == nullptr ? nullptr : qobject_cast<TSharingVideoPage*>(m_zoom->window());
}

void TScreenShareZoomAbilityPage::onRoomPrepared() {
    if (QWidget* content = m_zoom->window())
        content->move(0, 0);
}

void TScreenShareZoomAbilityPage::resizeEvent(QResizeEvent* event) {
    KivoWindow::resizeEvent(event);
    if (m_watermark != nullptr) {
        m_watermark->resize(event->size());
        // Siblings created or raised since the last resize would otherwise stay above the
        // watermark and cover it.
        m_watermark->raise();
    }
}

TZoomAbilityPage::TZoomAbilityPage(std::function<KivoWindow*(QScrollArea*)> factory)
    : KivoWindow(QStringLiteral("zoom_widget")) {
    m_zoom = new TZoomAbilityImpl(std::move(factory), this);
}

TZoomAbilityPage::~TZoomAbilityPage() = default;

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
