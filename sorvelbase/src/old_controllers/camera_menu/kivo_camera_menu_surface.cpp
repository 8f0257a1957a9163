/*
 * Lays a see-through layer with a badge and a box of two toggles over the widget it is a child of.
 * The surface has no layout of its own, so resizeEvent places both parts by hand whenever the size
 * changes. User clicks on the toggles leave as signals, while the state to show comes in through
 * the slots, which reach the toggles by object name. An error switches the visibility of both
 * parts together.
 */
#include "old_controllers/camera_menu/kivo_camera_menu_surface.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "common/wordings/kivo_wordings.h"
#include "entry/installed_neighbours.h"
#include "old_controllers/settings/kivo_camera_toggles.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace {

constexpr int kEdge = 5;

}  // namespace

KivoCameraMenuSurface::KivoCameraMenuSurface(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("camera_menu_surface"));
    const auto* model =
        qobject_cast<KivoSettingsModel*>(installed_neighbours::current()->settingsModelObject());

    m_tipContainer = new QWidget(this);
    m_tipContainer->setObjectName(QStringLiteral("tip_container"));
    m_tipContainer->setStyleSheet(
        QStringLiteral("#tip_container { background-color: transparent;}"));
    auto* tipColumn = new QVBoxLayout(m_tipContainer);
    tipColumn->setSpacing(0);
    tipColumn->setContentsMargins(0, 0, 0, 0);
    // The stretch above and the 4 pixels below the row push the badge to the bottom of the layer,
    // just clear of its edge.
    tipColumn->addStretch();
    auto* badgeRow = new QHBoxLayout;
    badgeRow->setSpacing(0);
    badgeRow->setContentsMargins(0, 0, 0, 0);
    auto* badge = new QLabel(m_tipContainer);
    badge->setObjectName(QStringLiteral("tip"));
    badge->setStyleSheet(QStringLiteral(
        "#tip { background-color: rgba(10,132,254,0.6); border: none; border-radius: 15px; "
        "font-size:12px; color:#edf1fa;}"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setText(KivoWordings::m_only_preview);
    // The pill is 80 pixels unless its text needs more: the text stays
    // between the round ends (each half the height).
    constexpr int kPillHeight = 30;
    // The font size comes from the style sheet, which takes effect on polishing. Without this call
    // the text could be measured in the default font and the pill get the wrong width.
    badge->ensurePolished();
    const int textWidth = QFontMetrics(badge->font()).horizontalAdvance(badge->text());
    // A text 40 pixels wide needs 70, so the pill stays at 80; one 60 pixels wide gives a pill of
    // 90.
    badge->setFixedSize(qMax(80, textWidth + kPillHeight), kPillHeight);
    badgeRow->addStretch();
    badgeRow->addWidget(badge);
    badgeRow->addStretch();
    tipColumn->addLayout(badgeRow);
    tipColumn->addSpacing(4);

    const camera_toggles::Toggles toggles = camera_toggles::build(this, model);
    m_controlContainer = toggles.box;
    KivoToolButton* mirror = toggles.mirror;
    KivoToolButton* fill = toggles.fill;
    connect(mirror, &QToolButton::clicked, this, &KivoCameraMenuSurface::mirrorClicked);
    connect(fill, &QToolButton::clicked, this, &KivoCameraMenuSurface::flipClicked);
}

KivoCameraMenuSurface::~KivoCameraMenuSurface() = default;

void KivoCameraMenuSurface::onSelfVideoMirrorChanged(bool enabled) {
    camera_toggles::setChecked(this, "btn_mirror", enabled);
}

void KivoCameraMenuSurface::onCameraFillModeChanged(bool enabled) {
    camera_toggles::setChecked(this, "btn_fill", enabled);
}

void KivoCameraMenuSurface::onDeviceError(bool error) {
    m_tipContainer->setVisible(!error);
    m_controlContainer->setVisible(!error);
}

void KivoCameraMenuSurface::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize size = event->size();
    m_tipContainer->setGeometry(0, 0, size.width(), size.height());
    const QSize controls = m_controlContainer->sizeHint();
    // The box keeps its size hint and hangs on the right edge: on a surface 320 wide, a box 60
    // wide starts at x = 320 - 5 - 60 = 255, y = 5.
    m_controlContainer->setGeometry(size.width() - kEdge - controls.width(), kEdge,
                                    controls.width(), controls.height());
}
