/*
 * Builds two device sections of the same shape from one helper, plus a row for noise suppression,
 * and keeps them in step with models and actions attached from outside. User input leaves through
 * page signals or through a signal of the microphone model. Values coming in are written with the
 * widget's signals blocked, so they do not travel back out. setupUi must run before models,
 * actions and values are handed over, since most setters return without storing anything while
 * their widget is null.
 */
#include "old_controllers/settings/kivo_settings_audio_page.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSlider>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"
#include "old_controllers/settings/kivo_device_model.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_page_parts.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_tip_icon.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace {

constexpr char kTag[] = "Settings";

// The `foreground` text becomes a dynamic property, which a Qt style sheet can select on to draw
// the two bars of a meter differently.
QProgressBar* bar(QWidget* parent, int maximum, int value, const char* foreground) {
    auto* progress = new QProgressBar(parent);
    progress->setFixedWidth(120);
    progress->setTextVisible(false);
    progress->setRange(0, maximum);
    progress->setValue(value);
    progress->setProperty("foreground", QString::fromLatin1(foreground));
    return progress;
}

QCheckBox* checkBox(QWidget* parent) {
    auto* box = new QCheckBox(parent);
    box->setFixedHeight(16);
    return box;
}

}  // namespace

KivoSettingsAudioPage::KivoSettingsAudioPage(QWidget* parent) : KivoSettingsPage(parent) {
    m_pageKey = kSettingsItemKeyAudio;
}

KivoSettingsAudioPage::~KivoSettingsAudioPage() {
    HALLA_LINE(kTag, "[destruct] microphone page");
}

// Scales to kMeterSteps and rounds by adding a half before truncating: 3 gives 0.48 and shows 0, 4
// gives 0.64 and shows 1, 50 gives 8 and 100 gives 16. The input is not clamped, so 104 yields 17,
// one step beyond the meter.
int KivoSettingsAudioPage::meterLevel(int volume) {
    return static_cast<int>(volume * static_cast<double>(kMeterSteps) / 100 + 0.5);
}

// Fills `section` with the controls of one device and returns the box that owns them. `request` is
// the page signal that this section's slider emits, which lets microphone and speaker share the
// code. The texts are left empty for retranslateUi and the test actions.
QWidget* KivoSettingsAudioPage::buildSection(Section& section,
                                             QWidget* parent,
                                             int testGap,
                                             void (KivoSettingsAudioPage::*request)(int)) {
    auto* box = new QWidget(parent);
    section.label = settings_page_parts::rowLabel(box);
    section.list = settings_page_parts::deviceList(box);

    auto* testRow = new QHBoxLayout;
    testRow->setSpacing(0);
    section.testButton = new KivoToolButton(QStringLiteral("testVolume"), box);
    section.testButton->setCheckable(true);
    section.testButton->setChecked(false);
    section.testButton->setCursor(Qt::PointingHandCursor);
    section.testButton->setFixedSize(80, 24);
    section.testButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* meterHolder = new QWidget(box);
    meterHolder->setFixedSize(120, 20);
    auto* stack = new QStackedLayout(meterHolder);
    // StackAll keeps both bars visible at the same place, where the default mode would show just
    // the current one.
    stack->setStackingMode(QStackedLayout::StackAll);
    section.meter = bar(meterHolder, kMeterSteps, 0, "true");
    stack->addWidget(section.meter);
    // This second bar is permanently full and serves as the background of the meter. No pointer to
    // it is kept, as its value does not change; the holder owns it. The live meter is raised above
    // it, otherwise it would be covered.
    stack->addWidget(bar(meterHolder, 100, 100, "false"));
    section.meter->raise();
    testRow->addWidget(section.testButton);
    testRow->addSpacing(testGap);
    testRow->addWidget(meterHolder);
    testRow->addStretch();

    auto* volumeRow = new QHBoxLayout;
    volumeRow->setSpacing(6);
    section.volumeLabel = new QLabel(box);
    section.slider = new QSlider(Qt::Horizontal, box);
    section.slider->setRange(0, 100);
    section.slider->setFixedSize(120, 20);
    section.volumeValue = new QLabel(box);
    section.volumeValue->setMinimumWidth(24);
    volumeRow->addWidget(section.volumeLabel);
    volumeRow->addSpacing(14);
    volumeRow->addWidget(section.slider);
    volumeRow->addSpacing(8);
    volumeRow->addWidget(section.volumeValue);
    volumeRow->addStretch();
    QLabel* value = section.volumeValue;
    // Runs for each slider change that is not blocked: it updates the number beside the slider and
    // then emits the section's request. pushVolume blocks this path and therefore has to write the
    // number itself.
    connect(section.slider, &QSlider::valueChanged, this, [this, value, request](int volume) {
        value->setNum(volume);
        emit(this->*request)(volume);
    });

    QFormLayout* form = settings_page_parts::form(18);
    form->addRow(section.label, section.list);
    form->addRow(testRow);
    form->addRow(volumeRow);
    // The form must be the box's own layout, because setupUi casts microphone->layout() back to
    // QFormLayout to append the switches.
    box->setLayout(form);
    return box;
}

void KivoSettingsAudioPage::setupUi() {
    QWidget* content = settings_page_parts::scrolledContent(this, settings_page_parts::kPageMargins);
    content->setObjectName(QStringLiteral("audio_container"));
    auto* column = static_cast<QVBoxLayout*>(content->layout());

    QWidget* microphone = buildSection(m_microphone, content, 10,
                                       &KivoSettingsAudioPage::microphoneVolumeChangedRequested);
    auto* switches = new QWidget(microphone);
    m_agcCheck = checkBox(switches);
    m_autoMutedCheck = checkBox(switches);
    auto* switchColumn = new QVBoxLayout(switches);
    switchColumn->setSpacing(0);
    switchColumn->setContentsMargins(0, 0, 0, 0);
    switchColumn->addWidget(m_agcCheck);
    switchColumn->addSpacing(10);
    switchColumn->addWidget(m_autoMutedCheck);
    static_cast<QFormLayout*>(microphone->layout())->addRow(switches);
    // Tied to `clicked`, so only the user's click reaches the handler; enableMicrophoneAGC sets
    // the same box from the model's side without entering it.
    connect(m_agcCheck, &QCheckBox::clicked, this, &KivoSettingsAudioPage::onAutoMicVolumnCheckBoxClicked);

    QWidget* speaker = buildSection(m_speaker, content, 14,
                                    &KivoSettingsAudioPage::speakerVolumeChangedRequested);

    auto* advanced = new QWidget(content);
    // Its own row, on one line: at the rows' shared width the caption broke,
    // leaving its last character alone below it.
    m_advancedLabel = new QLabel(advanced);
    m_noiseSuppressCheck = checkBox(advanced);
    m_noiseSuppressTip = new KivoTipIcon(KivoWordings::m_setting_audio_noise_suppress_tip, Qt::AlignTop, advanced);
    m_noiseSuppressTip->setIconName(QString::fromLatin1(Theme::Icon::kSettingsTipInfoCircle));
    m_noiseSuppressTip->setTipTextWidth(180);
    m_noiseSuppressTip->setFixedSize(12, 14);
    m_noiseSuppressTip->setContentsMargins(0, 2, 0, 0);
    auto* noiseRow = new QHBoxLayout;
    noiseRow->setSpacing(0);
    noiseRow->addWidget(m_noiseSuppressCheck);
    noiseRow->addSpacing(8);
    noiseRow->addWidget(m_noiseSuppressTip);
    noiseRow->addStretch();
    QFormLayout* advancedForm = settings_page_parts::form(32);
    advancedForm->addRow(m_advancedLabel, noiseRow);
    advanced->setLayout(advancedForm);
    connect(m_noiseSuppressCheck, &QCheckBox::clicked, this,
            &KivoSettingsAudioPage::enableNoiseSuppressChanged);

    column->addWidget(microphone);
    column->addSpacing(20);
    column->addWidget(speaker);
    column->addSpacing(20);
    column->addWidget(advanced);
    column->addStretch();
}

void KivoSettingsAudioPage::retranslateUi() {
    m_pageTitle = KivoWordings::m_audio_settings;
    // Takes any widget type with setText and skips null, so a language change before setupUi does
    // no harm.
    auto setText = [](auto* widget, const QString& text) {
        if (widget != nullptr)
            widget->setText(text);
    };
    // Row captions keep their text when the style changes their font.
    if (m_microphone.label != nullptr)
        settings_page_parts::setRowLabelText(m_microphone.label, KivoWordings::m_microphone);
    setText(m_microphone.volumeLabel, KivoWordings::m_volume);
    setText(m_agcCheck, KivoWordings::m_microphone_autovolume);
    setText(m_autoMutedCheck, KivoWordings::m_system_settings_mute_mic_joining);
    if (m_speaker.label != nullptr)
        settings_page_parts::setRowLabelText(m_speaker.label, KivoWordings::m_speaker);
    setText(m_speaker.volumeLabel, KivoWordings::m_volume);
    setText(m_advancedLabel, KivoWordings::m_setting_audio_advance);
    setText(m_noiseSuppressCheck, KivoWordings::m_setting_audio_noise_suppress);
    if (m_noiseSuppressTip != nullptr)
        m_noiseSuppressTip->setTipText(KivoWordings::m_setting_audio_noise_suppress_tip);
    // The test captions are rewritten here once both buttons have their action. Until then
    // attachTestAction writes the caption of a button as its action arrives.
    if (m_microphone.testButton != nullptr && m_speaker.testButton != nullptr &&
        m_microphone.testButton->attachedAction() != nullptr &&
        m_speaker.testButton->attachedAction() != nullptr)
        updateTestButtonText();
}

void KivoSettingsAudioPage::enableMicrophoneVolumeSlider(bool enabled) {
    if (m_microphone.slider != nullptr)
        m_microphone.slider->setEnabled(enabled);
}

void KivoSettingsAudioPage::setMicrophoneIndex(int index) {
    settings_page_parts::selectSilently(m_microphone.list, index);
}

void KivoSettingsAudioPage::setSpeakerListIndex(int index) {
    settings_page_parts::selectSilently(m_speaker.list, index);
}

// Shows a volume reported from outside. A value beyond the slider's current range is ignored, not
// clamped: with 0 to 100, a 101 leaves both the slider and the number as they were.
void KivoSettingsAudioPage::pushVolume(Section& section, int volume) {
    if (section.slider == nullptr || volume < section.slider->minimum() ||
        volume > section.slider->maximum())
        return;
    // With signals blocked the valueChanged handler does not run, so no request goes out; the
    // number is set by hand below for the same reason. The earlier blocking state is restored, not
    // simply cleared.
    const bool blocked = section.slider->blockSignals(true);
    section.slider->setValue(volume);
    section.slider->blockSignals(blocked);
    section.volumeValue->setNum(volume);
}

void KivoSettingsAudioPage::setMicrophoneDeviceVolume(int volume) {
    pushVolume(m_microphone, volume);
}

void KivoSettingsAudioPage::setSpeakerDeviceVolume(int volume) {
    pushVolume(m_speaker, volume);
}

void KivoSettingsAudioPage::pushLevel(Section& section, int volume) {
    if (section.meter == nullptr)
        return;
    const bool blocked = section.meter->blockSignals(true);
    // A level beyond the range is refused by the bar, which keeps its value.
    section.meter->setValue(meterLevel(volume));
    section.meter->blockSignals(blocked);
}

void KivoSettingsAudioPage::setMicrophoneCaptureVolumeWave(int volume) {
    pushLevel(m_microphone, volume);
}

void KivoSettingsAudioPage::setSpeakerCaptureVolumeWave(int volume) {
    pushLevel(m_speaker, volume);
}

// Shows the gain control state given by the model. Automatic gain and the manual slider exclude
// each other, so switching it on disables the slider and switching it off enables it again.
void KivoSettingsAudioPage::enableMicrophoneAGC(bool enable) {
    if (m_agcCheck != nullptr) {
        const bool blocked = m_agcCheck->blockSignals(true);
        m_agcCheck->setChecked(enable);
        m_agcCheck->blockSignals(blocked);
    }
    enableMicrophoneVolumeSlider(!enable);
}

// The user's side of the same switch: the slider follows at once, then the change is passed on.
void KivoSettingsAudioPage::onAutoMicVolumnCheckBoxClicked(bool checked) {
    enableMicrophoneVolumeSlider(!checked);
    if (m_microphone.list == nullptr)
        return;
    // The page emits the model's own signal to report the click. While the list still has the
    // combo box's default model the cast gives null and nothing is reported.
    if (auto* model = qobject_cast<KivoDeviceStringListModel*>(m_microphone.list->model()))
        emit model->enableMicrophoneAGC_fromui(checked);
}

// setupUi leaves this check box unconnected; it is the binding made here that ties it to the
// action.
void KivoSettingsAudioPage::attachAutoMutedEnterRoomAction(QAction* action) {
    settings_page_parts::bindCheckBox(m_autoMutedCheck, action);
}

// Returning early for the model already in use keeps the gain signal from being connected twice,
// which would run enableMicrophoneAGC twice per change.
void KivoSettingsAudioPage::setMicrophoneListModel(KivoDeviceStringListModel* model) {
    if (m_microphone.list == nullptr || model == nullptr || m_microphone.list->model() == model)
        return;
    // Must happen before the new model is attached, as the old one is reachable only through the
    // list. Without it a replaced model could still switch the check box and the slider.
    if (auto* old = qobject_cast<KivoDeviceStringListModel*>(m_microphone.list->model()))
        disconnect(old, &KivoDeviceStringListModel::microphoneAGCEnableStateChanged_toui, this,
                   &KivoSettingsAudioPage::enableMicrophoneAGC);
    // The slot is passed as a string and resolved at run time, so renaming setMicrophoneIndex
    // without changing this text still compiles but loses the connection. The speaker's call has
    // the same constraint.
    settings_page_parts::attachDeviceList(m_microphone.list, model, this, SLOT(setMicrophoneIndex(int)));
    connect(model, &KivoDeviceStringListModel::microphoneAGCEnableStateChanged_toui, this,
            &KivoSettingsAudioPage::enableMicrophoneAGC);
}

void KivoSettingsAudioPage::setSpeakerListModel(KivoDeviceStringListModel* model) {
    settings_page_parts::attachDeviceList(m_speaker.list, model, this, SLOT(setSpeakerListIndex(int)));
}

// The range set here is the one pushVolume tests against, so it should be set before volumes are
// pushed: a 200 is accepted with a range of 0 to 255 but ignored with 0 to 100.
void KivoSettingsAudioPage::initSlider(Section& section, int minimum, int maximum, int step) {
    if (section.slider == nullptr)
        return;
    section.slider->setRange(minimum, maximum);
    section.slider->setSingleStep(step);
}

void KivoSettingsAudioPage::initMicrophoneVolumeSlider(int minimum, int maximum, int step) {
    initSlider(m_microphone, minimum, maximum, step);
}

void KivoSettingsAudioPage::initSpeakerVolumeSilder(int minimum, int maximum, int step) {
    initSlider(m_speaker, minimum, maximum, step);
}

// Picks the caption from the action's checked state; without an action it is the start text. The
// button is not tested for null here, so callers have to do that first.
void KivoSettingsAudioPage::showTestText(Section& section, const QString& startText) {
    QAction* action = section.testButton->attachedAction();
    KivoToolButton* button = section.testButton;
    button->setText(action != nullptr && action->isChecked() ? KivoWordings::m_test_stop : startText);
    // One width for both texts (so the button never jumps), at least 80 px,
    // wide enough for the longer text of the language.
    button->ensurePolished();
    // Measured after ensurePolished, because a style sheet may change the font. With 16 px added,
    // a longest text of 58 px gives 74 and the width stays 80, while 90 px gives 106.
    const QFontMetrics metrics = button->fontMetrics();
    const int text = qMax(metrics.horizontalAdvance(startText),
                          metrics.horizontalAdvance(KivoWordings::m_test_stop));
    button->setFixedWidth(qMax(80, text + 16));
}

// `startText` is kept as a pointer so that a later click shows the wording of the language then in
// use. It must outlive the connection; both callers pass the address of a static KivoWordings
// member.
void KivoSettingsAudioPage::attachTestAction(Section& section, QAction* action, const QString* startText) {
    if (section.testButton == nullptr || action == nullptr)
        return;
    section.testButton->attachAction(action);
    showTestText(section, *startText);
    KivoToolButton* button = section.testButton;
    // The button is the context object, so the connection ends with it. `triggered` is not emitted
    // by setChecked; after such a change updateTestButtonText brings the caption back in line with
    // the action.
    connect(action, &QAction::triggered, button, [button, startText](bool checked) {
        button->setText(checked ? KivoWordings::m_test_stop : *startText);
    });
}

void KivoSettingsAudioPage::attachMicrophoneTestAction(QAction* action) {
    attachTestAction(m_microphone, action, &KivoWordings::m_mictest_start);
}

void KivoSettingsAudioPage::attachSpeakerTestAction(QAction* action) {
    attachTestAction(m_speaker, action, &KivoWordings::m_speaker_test);
}

// Reads captions and widths anew for both sections, so it suits a change of language as well as a
// change of test state.
void KivoSettingsAudioPage::updateTestButtonText() {
    if (m_speaker.testButton == nullptr || m_microphone.testButton == nullptr)
        return;
    showTestText(m_speaker, KivoWordings::m_speaker_test);
    showTestText(m_microphone, KivoWordings::m_mictest_start);
}

// Shows the state without emitting enableNoiseSuppressChanged, which is reserved for the user's
// click.
void KivoSettingsAudioPage::enableNoiseSuppress(bool enabled) {
    if (m_noiseSuppressCheck == nullptr)
        return;
    const bool blocked = m_noiseSuppressCheck->blockSignals(true);
    m_noiseSuppressCheck->setChecked(enabled);
    m_noiseSuppressCheck->blockSignals(blocked);
}
