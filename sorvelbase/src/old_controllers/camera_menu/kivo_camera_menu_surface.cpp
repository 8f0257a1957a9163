#include "old_controllers/camera_menu/kivo_camera_menu_surface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "common/wordings/kivo_wordings.h"
#include "entry/installed_neighbours.h"
#include "old_controllers/settings/kivo_settings_model.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace {

constexpr int kEdge = 5;

KivoToolButton* toggle(QWidget* parent,
                       const char* name,
                       const char* icon,
                       bool checked,
                       const QString& tip,
                       const QPoint& offset) {
    auto* button = new KivoToolButton(QString::fromLatin1(name), parent);
    button->setIconName(QString::fromLatin1(icon));
    button->setFixedSize(28, 28);
    button->setCheckable(true);
    button->setChecked(checked);
    button->setToolTip(tip);
    button->enableCustomStyleTooltip(true, offset);
    return button;
}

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
    tipColumn->addStretch();
    auto* badgeRow = new QHBoxLayout;
    badgeRow->setSpacing(0);
    badgeRow->setContentsMargins(0, 0, 0, 0);
    auto* badge = new QLabel(m_tipContainer);
    badge->setObjectName(QStringLiteral("tip"));
    badge->setFixedSize(80, 30);
    badge->setStyleSheet(QStringLiteral(
        "#tip { background-color: rgba(10,132,254,0.6); border: none; border-radius: 15px; "
        "font-size:12px; color:#edf1fa;}"));
    badge->setAlignment(Qt::AlignCenter);
    badge->setText(KivoWordings::m_only_preview);
    badgeRow->addStretch();
    badgeRow->addWidget(badge);
    badgeRow->addStretch();
    tipColumn->addLayout(badgeRow);
    tipColumn->addSpacing(4);

    m_controlContainer = new QWidget(this);
    m_controlContainer->setObjectName(QStringLiteral("control_container"));
    m_controlContainer->setStyleSheet(
        QStringLiteral("#control_container { background-color: transparent;}"));
    auto* controls = new QHBoxLayout(m_controlContainer);
    controls->setSpacing(0);
    controls->setContentsMargins(0, 0, 0, 0);
    KivoToolButton* mirror = toggle(m_controlContainer, "btn_mirror", Theme::Icon::kVideoMirror,
                                    model && model->isCameraMirrorEnabled(),
                                    KivoWordings::m_system_settings_video_mirror, QPoint(30, 0));
    KivoToolButton* fill = toggle(m_controlContainer, "btn_fill", Theme::Icon::kVideoFill,
                                  model && model->isCameraFillEnabled(),
                                  KivoWordings::m_system_settings_video_fill, QPoint(0, 0));
    controls->addWidget(mirror);
    controls->addSpacing(6);
    controls->addWidget(fill);
    connect(mirror, &QToolButton::clicked, this, &KivoCameraMenuSurface::mirrorClicked);
    connect(fill, &QToolButton::clicked, this, &KivoCameraMenuSurface::flipClicked);
}

KivoCameraMenuSurface::~KivoCameraMenuSurface() = default;

void KivoCameraMenuSurface::setToggle(const char* name, bool checked) {
    if (auto* button = findChild<QToolButton*>(QString::fromLatin1(name))) {
        const QSignalBlocker blocker(button);
        button->setChecked(checked);
    }
}

void KivoCameraMenuSurface::onSelfVideoMirrorChanged(bool enabled) {
    setToggle("btn_mirror", enabled);
}

void KivoCameraMenuSurface::onCameraFillModeChanged(bool enabled) {
    setToggle("btn_fill", enabled);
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
    m_controlContainer->setGeometry(size.width() - kEdge - controls.width(), kEdge,
                                    controls.width(), controls.height());
}

void KivoCameraMenuSurface::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    QString sheet;
    if (KivoThemer::instance()->queryStyleSheet(objectName(), sheet)) {
        setStyleSheet(sheet);
        style()->unpolish(this);
        style()->polish(this);
        update();
    }
}
