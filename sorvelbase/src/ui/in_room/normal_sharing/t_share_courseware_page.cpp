#include "ui/in_room/normal_sharing/t_share_courseware_page.h"

#include <QStackedLayout>

#include "platform/widget_toolkit/kivo_window_watermark.h"
#include "ui/in_room/normal_sharing/t_sharing_watermark.h"

namespace sorvel {
namespace inroom {
namespace ui {

TShareCoursewarePage::TShareCoursewarePage(QWidget* parent)
    : QWidget(parent),
      m_layers(new QStackedLayout(this)),
      m_watermark(makeSharingWatermark(this, 300)) {
    m_layers->setStackingMode(QStackedLayout::StackAll);
    m_layers->insertWidget(0, m_watermark);
}

TShareCoursewarePage::~TShareCoursewarePage() = default;

void TShareCoursewarePage::attachWhiteboardView(QWidget* view) {
    if (view != nullptr) {
        m_layers->insertWidget(1, view);
        view->setStyleSheet(QStringLiteral("background-color:transparent;"));
        // Inserting below the current layer keeps the watermark current; the
        // stack's z-order still follows insertion, so lift it explicitly.
        m_watermark->raise();
    }
    m_view = view;
}

void TShareCoursewarePage::setWaterMark(const QString& text) {
    m_watermark->setText(text, true);
}

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
