/*
 * Builds a combo box and three labelled sliders, forwards their change signals as the page's own
 * request signals, and writes pushed values back into the controls. The controls exist from
 * setupUi() on; the methods that touch them check for null, so a call before that changes no
 * control. Slider scales have to be set before positions are pushed, because a slider clamps a
 * position to its current range. A value label is written even when its slider already stands at
 * the pushed position.
 */
#include "old_controllers/settings/kivo_settings_video_quality_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QStringListModel>
#include <QVBoxLayout>

#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_page_parts.h"

namespace {

constexpr char kTag[] = "Settings";

// A name at the left and its value at the right above a slider.
QSlider* addSliderRow(QWidget* parent, QVBoxLayout* column, QLabel** name, QLabel** value) {
    *name = new QLabel(parent);
    *value = new QLabel(parent);
    // The row starts without a parent; column->addLayout() below takes it over. The stretch
    // between the two labels keeps the value at the right edge whatever the lengths of the texts.
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(*name);
    row->addStretch();
    row->addWidget(*value);
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setFixedHeight(20);
    column->addLayout(row);
    column->addSpacing(10);
    column->addWidget(slider);
    return slider;
}

void initSlider(QSlider* slider, int minimum, int maximum, int step) {
    if (slider == nullptr)
        return;
    slider->setRange(minimum, maximum);
    slider->setSingleStep(step);
}

// A pushed position never comes back as a request.
void placeSilently(QSlider* slider, int position) {
    // A position equal to the current one needs no work. Any other is clamped by setValue() to the
    // slider's range, so a position pushed before the range is set can end up at the wrong place.
    if (slider == nullptr || slider->value() == position)
        return;
    // The earlier blocked state is put back rather than plain false, so a caller that had already
    // blocked the slider keeps it blocked.
    const bool blocked = slider->blockSignals(true);
    slider->setValue(position);
    slider->blockSignals(blocked);
}

}  // namespace

KivoSettingsVideoQualityPage::KivoSettingsVideoQualityPage(QWidget* parent)
    : KivoSettingsPage(parent) {
    // Set here and not in setupUi(), so the page can be told by its key before any of its controls
    // are built.
    m_pageKey = kSettingsItemKeyVideoQuality;
}

KivoSettingsVideoQualityPage::~KivoSettingsVideoQualityPage() {
    HALLA_LINE(kTag, "[destruct] video quality page");
}

void KivoSettingsVideoQualityPage::setupUi() {
    // Room at the right for the sliders' handles at their maximum.
    QMargins margins = settings_page_parts::kPageMargins;
    margins.setRight(24);
    QWidget* content = settings_page_parts::scrolledContent(this, margins);
    // The cast is unchecked: it relies on scrolledContent() giving the content widget a
    // QVBoxLayout. With another kind of layout there, every use of the column would be undefined
    // behaviour.
    auto* column = static_cast<QVBoxLayout*>(content->layout());

    m_qualityLabel = new QLabel(content);
    m_qualityCombo = settings_page_parts::deviceList(content);
    column->addWidget(m_qualityLabel);
    column->addSpacing(10);
    column->addWidget(m_qualityCombo);
    column->addSpacing(24);

    m_resolutionSlider = addSliderRow(content, column, &m_resolutionLabel, &m_resolutionValue);
    column->addSpacing(16);
    m_bitrateSlider = addSliderRow(content, column, &m_bitrateLabel, &m_bitrateValue);
    column->addSpacing(16);
    m_framerateSlider = addSliderRow(content, column, &m_framerateLabel, &m_framerateValue);
    column->addStretch();

    // Each control's signal is wired straight to a signal of the page, with no slot between.
    // QOverload picks the int form, which carries the row. Sliders track by default, so a drag
    // sends a request for each new value it passes through, not just one on release.
    connect(m_qualityCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &KivoSettingsVideoQualityPage::qualityLevelChangedRequested);
    connect(m_resolutionSlider, &QSlider::valueChanged, this,
            &KivoSettingsVideoQualityPage::resolutionChangedRequested);
    connect(m_bitrateSlider, &QSlider::valueChanged, this,
            &KivoSettingsVideoQualityPage::bitrateChangedRequested);
    connect(m_framerateSlider, &QSlider::valueChanged, this,
            &KivoSettingsVideoQualityPage::framerateChangedRequested);
}

// Can run again after a language change: it rewrites the title, captions and placeholder and
// leaves the value labels alone, since those hold numbers. Before setupUi() it sets the title
// only.
void KivoSettingsVideoQualityPage::retranslateUi() {
    m_pageTitle = KivoWordings::m_video_quality;
    if (m_qualityLabel != nullptr)
        m_qualityLabel->setText(KivoWordings::m_video_quality_sel);
    // Shown while no row is current: the sliders hold values of no preset.
    if (m_qualityCombo != nullptr)
        m_qualityCombo->setPlaceholderText(KivoWordings::m_video_quality_custom);
    if (m_resolutionLabel != nullptr)
        m_resolutionLabel->setText(KivoWordings::m_resolution_sel);
    if (m_bitrateLabel != nullptr)
        m_bitrateLabel->setText(KivoWordings::m_bitrate);
    if (m_framerateLabel != nullptr)
        m_framerateLabel->setText(KivoWordings::m_framerate);
}

void KivoSettingsVideoQualityPage::setQualityLevelListModel(QStringListModel* model) {
    if (m_qualityCombo == nullptr || m_qualityCombo->model() == model)
        return;
    // Giving a combo box a model moves its current row, which would otherwise go out as a quality
    // level request that the user never made. The row to show is set separately through
    // setCurrentQualityLevel().
    const bool blocked = m_qualityCombo->blockSignals(true);
    m_qualityCombo->setModel(model);
    m_qualityCombo->blockSignals(blocked);
}

void KivoSettingsVideoQualityPage::initResolutionSlider(int minimum, int maximum, int step) {
    initSlider(m_resolutionSlider, minimum, maximum, step);
}

void KivoSettingsVideoQualityPage::initBitrateSlider(int minimum, int maximum, int step) {
    initSlider(m_bitrateSlider, minimum, maximum, step);
}

void KivoSettingsVideoQualityPage::initFramerateSlider(int minimum, int maximum, int step) {
    initSlider(m_framerateSlider, minimum, maximum, step);
}

void KivoSettingsVideoQualityPage::setCurrentQualityLevel(int level) {
    if (m_qualityCombo == nullptr || m_qualityCombo->currentIndex() == level)
        return;
    settings_page_parts::selectSilently(m_qualityCombo, level);
}

// The index places the slider and the size only feeds the label, so the two have to describe the
// same entry; nothing here checks that. A size of 640 by 360 shows as "640*360".
void KivoSettingsVideoQualityPage::setCurrentResolution(QSize resolution, int index) {
    placeSilently(m_resolutionSlider, index);
    if (m_resolutionValue != nullptr)
        m_resolutionValue->setText(
            QStringLiteral("%1*%2").arg(resolution.width()).arg(resolution.height()));
}

void KivoSettingsVideoQualityPage::setCurrentBitrate(int index, int bitrate) {
    placeSilently(m_bitrateSlider, index);
    // Integer division drops the remainder: 614400 shows as "600k", and 614399 as "599k".
    if (m_bitrateValue != nullptr)
        m_bitrateValue->setText(QStringLiteral("%1k").arg(bitrate / 1024));
}

void KivoSettingsVideoQualityPage::setCurrentFramerate(int index, int framerate) {
    placeSilently(m_framerateSlider, index);
    if (m_framerateValue != nullptr)
        m_framerateValue->setText(QString::number(framerate));
}
