/*
 * Builds the settings window once, with a top bar, a left bar of tabs and a stack of pages, and
 * keeps its state in the widgets themselves. createSliderBtn() files each switch in m_switches
 * under its object name, which is how later reads and writes find it. Switches and buttons report
 * outwards by signals, while the feedback window is created on demand and its upload request is
 * relayed. Captions are copied from KivoWordings during construction, so translate() has to run
 * before that.
 */
#include "windows/kivo_setting_widget.h"

#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedLayout>

#include "kivo_halla/kivo_halla.h"
#include "widgets/kivo_box_layouts.h"
#include "widgets/kivo_move_widget.h"
#include "widgets/kivo_slider_button.h"
#include "widgets/kivo_text_width.h"
#include "windows/kivo_setting_feedback_view.h"
#include "windows/kivo_setting_names.h"
#include "wordings/kivo_wordings.h"

using kivo_halla_demo::KivoWordings;
using namespace kivo_setting_names;

KivoSettingWidget::KivoSettingWidget(QWidget* parent, Qt::WindowFlags flags)
    : QFrame(parent, flags) {
    // Named before its children are made: the style sheet's rules under this
    // name apply when they are polished, and the buttons are sized then.
    setObjectName(QStringLiteral("svSettingWidget"));
    setWindowTitle(KivoWordings::m_setting);
    // The pages come before the left bar because its tabs capture the page pointers by value. The
    // stack is made later still, which works because the tabs touch m_pages only when clicked.
    m_topBar = initTopBarWidget();
    m_meetingPage = initMeetingSettingWidget();
    m_customPage = initCustomizedUIWidget();
    m_linkEnvPage = initLinkEnvSettingWidget();
    m_leftBar = initLeftBarWidget();

    auto* right = new QWidget(this);
    right->setObjectName(QStringLiteral("right_container"));
    m_pages = new QStackedLayout(right);
    m_pages->addWidget(m_meetingPage);
    m_pages->addWidget(m_customPage);
    m_pages->addWidget(m_linkEnvPage);
    // Has to agree with the tab that initLeftBarWidget() checks at the start, since checking it
    // there does not switch the page.
    m_pages->setCurrentWidget(m_meetingPage);

    auto* layout = new KivoVBoxLayout(this);
    layout->addWidget(m_topBar);
    auto* row = new KivoHBoxLayout;
    row->addWidget(m_leftBar);
    row->addWidget(right);
    layout->addLayout(row);
    setFixedSize(502, 382);
    new KivoMoveWidget(m_topBar, this, this);
}

QWidget* KivoSettingWidget::initTopBarWidget() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("KivoSettingTopBar"));
    bar->setFixedHeight(30);
    auto* layout = new KivoHBoxLayout(bar);
    layout->addStretch();
    auto* title = new QPushButton(KivoWordings::m_setting, bar);
    // A button used as a caption: nothing is connected to it.
    title->setObjectName(QStringLiteral("globalBlackFont"));
    layout->addWidget(title);
    layout->addStretch();
    auto* close = new QPushButton(bar);
    close->setObjectName(QStringLiteral("globalSettingCloseBtn"));
    // Hides rather than closes, as the same window is shown again later and its switches hold the
    // only copy of the settings.
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
    // Escape in the window does what its close button does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), close);
    connect(escape, &QShortcut::activated, close, &QPushButton::click);
    layout->addWidget(close);
    layout->addSpacing(10);
    return bar;
}

QWidget* KivoSettingWidget::initMeetingSettingWidget() {
    auto* page = new QWidget(this);
    auto* layout = new KivoVBoxLayout(page);
    layout->setContentsMargins(24, 10, 24, 0);
    // The mic and camera switches announce changes through signals of this window. The two video
    // switches below have no connection here and are read by name when needed.
    KivoSliderButton* mic =
        createSliderBtn(KivoWordings::m_setting_room_mic_off_when_joining, kJoinMuteMic, page);
    connect(mic, &KivoSliderButton::signal_switch_on, this, &KivoSettingWidget::micChanged);
    layout->addWidget(mic);
    KivoSliderButton* camera =
        createSliderBtn(KivoWordings::m_setting_room_camera_off_when_joining, kJoinCloseCamera, page);
    connect(camera, &KivoSliderButton::signal_switch_on, this, &KivoSettingWidget::cameraChanged);
    layout->addWidget(camera);
    layout->addWidget(createSliderBtn(KivoWordings::m_setting_room_preview_mirror, kVideoMirror, page));
    layout->addWidget(createSliderBtn(KivoWordings::m_setting_room_video_fit, kVideoFit, page));
    layout->addStretch();
    return page;
}

QWidget* KivoSettingWidget::initCustomizedUIWidget() {
    auto* page = new QWidget(this);
    auto* layout = new KivoVBoxLayout(page);
    layout->setContentsMargins(24, 10, 4, 0);
    auto* scroll = new QScrollArea(page);
    // Lets the content take the width of the viewport. With the horizontal bar switched off, rows
    // wider than that could not be scrolled into view.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->verticalScrollBar()->setFixedWidth(4);
    scroll->verticalScrollBar()->setContentsMargins(0, 0, 0, 0);
    scroll->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(scroll);
    content->setStyleSheet(QStringLiteral("background:white;"));
    auto* rows = new KivoVBoxLayout(content);
    rows->setContentsMargins(0, 0, 18, 0);
    // Pairs each caption with the name the settings manager asks for. A new switch needs a
    // constant in kivo_setting_names and a row here; the loop creates and registers it.
    const QList<QPair<QString, const char*>> switches = {
        {KivoWordings::m_custom_ui_hide_bottom_bar, kHideBottomBar},
        {KivoWordings::m_custom_ui_hide_chat_area_p, kHideChatBox},
        {KivoWordings::m_custom_ui_hide_more, kHideMoreBtn},
        {KivoWordings::m_custom_ui_hide_record_p, kHideRecordBtn},
        {KivoWordings::m_custom_ui_hide_member, kHideAttendeesBtn},
        {KivoWordings::m_custom_ui_hide_share, kHideShareBtn},
        {KivoWordings::m_custom_ui_hide_camera, kHideCameraBtn},
        {KivoWordings::m_custom_ui_hide_mic, kHideMicBtn},
        {KivoWordings::m_custom_ui_hide_speaker_p, kHideSpeakerBtn},
        {KivoWordings::m_custom_ui_hide_top_bar_p, kHideTopBar},
    };
    for (const auto& entry : switches)
        rows->addWidget(createSliderBtn(entry.first, QString::fromLatin1(entry.second), content));
    rows->addStretch();
    scroll->setWidget(content);
    layout->addWidget(scroll);
    return page;
}

QWidget* KivoSettingWidget::initLinkEnvSettingWidget() {
    auto* page = new QWidget(this);
    auto* layout = new KivoVBoxLayout(page);
    layout->setContentsMargins(24, 10, 24, 0);
    auto* row = new QWidget(page);
    auto* rowLayout = new KivoHBoxLayout(row);
    rowLayout->setSpacing(5);
    rowLayout->addWidget(new QLabel(QStringLiteral("环境选项"), row));
    rowLayout->addStretch();
    auto* group = new QButtonGroup(row);
    // Neither button is checked at first. Once one is, by a click or by setLinkEnvType(), the
    // group keeps exactly one checked.
    group->setExclusive(true);
    const QList<QPair<KivoSettings::LinkEnvType, QPair<QString, const char*>>> buttons = {
        {KivoSettings::kLinkDomestic, {QStringLiteral("国内环境"), kLinkEnvDomesticBtn}},
        {KivoSettings::kLinkOverseas, {QStringLiteral("海外环境"), kLinkEnvOverseasBtn}},
    };
    for (const auto& entry : buttons) {
        auto* button = new QRadioButton(entry.second.first, row);
        button->setObjectName(QString::fromLatin1(entry.second.second));
        button->setCursor(Qt::PointingHandCursor);
        group->addButton(button);
        rowLayout->addWidget(button);
        m_linkEnvButtons.insert(entry.first, button);
        // The lambda outlives the loop and its `entry` reference, so it captures this copy of the
        // type.
        const KivoSettings::LinkEnvType type = entry.first;
        // Listens to clicked, not toggled: setChecked() in setLinkEnvType() then moves the mark
        // without emitting linkEnvTypeChanged, and only a user's choice is reported.
        connect(button, &QRadioButton::clicked, this, [this, type](bool checked) {
            if (checked)
                emit linkEnvTypeChanged(type);
        });
    }
    layout->addWidget(row);
    layout->addStretch();
    return page;
}

QWidget* KivoSettingWidget::initLeftBarWidget() {
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("KivoSettingLeftBar"));
    bar->setFixedWidth(128);
    auto* layout = new KivoVBoxLayout(bar);
    layout->addSpacing(10);
    auto* tabs = new QButtonGroup(bar);
    tabs->setExclusive(true);
    const QList<QPair<QString, QWidget*>> pages = {
        {KivoWordings::m_setting_room, m_meetingPage},
        {KivoWordings::m_setting_custom_ui, m_customPage},
        {QStringLiteral("接入环境"), m_linkEnvPage},
    };
    for (int i = 0; i < pages.size(); ++i) {
        auto* tab = new QPushButton(pages[i].first, bar);
        tab->setObjectName(QStringLiteral("KivoSettingLeftTab"));
        tab->setCheckable(true);
        tab->setFixedHeight(40);
        tabs->addButton(tab);
        layout->addWidget(tab);
        // One pointer per tab, captured by value, so each tab keeps its own page after the loop
        // has moved on.
        QWidget* page = pages[i].second;
        // Clicking the current tab again still gives checked as true in an exclusive group; it
        // merely selects the page already shown.
        connect(tab, &QPushButton::clicked, this, [this, page](bool checked) {
            if (checked)
                m_pages->setCurrentWidget(page);
        });
        // setChecked() does not emit clicked, so the lambda above is not run while m_pages is
        // still null.
        if (i == 0)
            tab->setChecked(true);
        // Index 2 is the access-environment tab. Its page stays in the stack, but no visible tab
        // leads to it. The test goes by position, so reordering `pages` would hide another tab.
        if (i == 2)
            tab->hide();
    }
    // Takes up the spare height, which keeps the tabs at the top and the buttons and version at
    // the bottom.
    layout->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // Outside a room, the room's own settings window is where the language
    // is chosen: the application menu's settings entry of other platforms.
    m_generalSettings = new QPushButton(KivoWordings::m_setting_general, bar);
    m_generalSettings->setObjectName(QStringLiteral("KivoSettingLeftTabGeneral"));
    m_generalSettings->setFixedHeight(24);
    // The window goes away first, so that it does not stay on top of the settings window being
    // opened.
    connect(m_generalSettings, &QPushButton::clicked, this, [this] {
        hide();
        kivo_halla::KivoHalla::instance()->showSettingsWindow();
    });
    m_feedback = new QPushButton(KivoWordings::m_setting_feedback, bar);
    m_feedback->setObjectName(QStringLiteral("KivoSettingLeftTabFeedback"));
    m_feedback->setFixedHeight(24);
    connect(m_feedback, &QPushButton::clicked, this, &KivoSettingWidget::onFeedbackClicked);
    m_uploadLog = new QPushButton(KivoWordings::m_setting_upload_log, bar);
    m_uploadLog->setObjectName(QStringLiteral("KivoSettingLeftTabUploadLog"));
    m_uploadLog->setFixedHeight(24);
    // Signal to signal: the click is passed on as uploadLog(), and the upload itself is left to
    // whoever is connected.
    connect(m_uploadLog, &QPushButton::clicked, this, &KivoSettingWidget::uploadLog);
    kivo_halla_demo::fitWidthsToWidestCaption({m_generalSettings, m_feedback, m_uploadLog}, 80, 12);
    auto* buttons = new KivoHBoxLayout;
    buttons->addStretch();
    auto* column = new KivoVBoxLayout;
    column->addWidget(m_generalSettings);
    column->addSpacing(10);
    column->addWidget(m_feedback);
    column->addSpacing(10);
    column->addWidget(m_uploadLog);
    buttons->addLayout(column);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addSpacing(16);

    m_version = new QLabel(KivoWordings::m_setting_version_number_p.arg(m_versionNumber), bar);
    m_version->setObjectName(QStringLiteral("KivoSettingLeftTabVersion"));
    m_version->setContentsMargins(0, 0, 0, 0);
    m_version->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_version->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_version);
    layout->addSpacing(20);
    return bar;
}

// The name serves both as object name and as key in m_switches. Names must be unique: insert()
// replaces an earlier entry, and lookups would then reach only the later button. The parent owns
// the button, the map just refers to it.
KivoSliderButton* KivoSettingWidget::createSliderBtn(const QString& caption,
                                                     const QString& name,
                                                     QWidget* parent) {
    auto* button = new KivoSliderButton(parent);
    button->setObjectName(name);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    button->setSliderBtnText(caption);
    button->setSliderBtnSize(16, 20);
    button->setFixedHeight(40);
    m_switches.insert(name, button);
    return button;
}

KivoSliderButton* KivoSettingWidget::getSliderBtn(const QString& name) const {
    return m_switches.value(name, nullptr);
}

// Despite the name, this reports the switch and not the visibility of a button: for
// KivoVideoMirror it tells whether mirroring is switched on.
bool KivoSettingWidget::isButtonHidden(const QString& name) const {
    KivoSliderButton* button = getSliderBtn(name);
    return button != nullptr && button->isButtonStatusOn();
}

void KivoSettingWidget::setMicStatus(bool on) {
    KivoSliderButton* button = getSliderBtn(kJoinMuteMic);
    // A switch already in the wanted state is left alone, so repeating a call changes nothing.
    if (button && button->isButtonStatusOn() != on)
        button->setButtonStatusOn(on);
}

void KivoSettingWidget::setCameraStatus(bool on) {
    KivoSliderButton* button = getSliderBtn(kJoinCloseCamera);
    if (button && button->isButtonStatusOn() != on)
        button->setButtonStatusOn(on);
}

void KivoSettingWidget::setEnableUploadLog(bool enable) {
    m_uploadLog->setEnabled(enable);
    // Enabling also marks the end of an upload asked for by the feedback page, so one call reopens
    // both ways of asking. Disabling affects only the button here. The pointer is null when no
    // feedback window is open.
    if (enable && m_feedbackView)
        m_feedbackView->uploadFinished();
}

void KivoSettingWidget::setLinkEnvType(KivoSettings::LinkEnvType type) {
    // A type without a button leaves the current choice as it is.
    if (QRadioButton* button = m_linkEnvButtons.value(type, nullptr))
        button->setChecked(true);
}

void KivoSettingWidget::setVersion(const QString& version) {
    // Kept apart from the label's text because onFeedbackClicked() needs the bare number. A
    // feedback window that is already open keeps the number it was given.
    m_versionNumber = version;
    m_version->setText(KivoWordings::m_setting_version_number_p.arg(version));
}

void KivoSettingWidget::onFeedbackClicked() {
    // The feedback window deletes itself on closing, which clears this QPointer, so the next click
    // builds a new one with the current version and IDs. While it is open, a click reuses it.
    if (m_feedbackView.isNull()) {
        m_feedbackView = new KivoSettingFeedbackView(nullptr);
        m_feedbackView->setAppVersion(m_versionNumber);
        m_feedbackView->setSDKVersion(m_versionNumber);
        m_feedbackView->setUID(m_userId);
        m_feedbackView->setDeviceID(m_deviceId);
        connect(m_feedbackView, &KivoSettingFeedbackView::uploadLogRequest, this,
                &KivoSettingWidget::uploadLogByFeedback);
        // Without a parent it would open where the system puts new windows;
        // it opens over the window it was asked from, inside its screen.
        QRect place(QPoint(0, 0), m_feedbackView->size());
        place.moveCenter(frameGeometry().center());
        if (const QScreen* shown = screen()) {
            const QRect free = shown->availableGeometry();
            // right() is left + width - 1, hence the + 1. On a screen spanning 0 to 1919, a window
            // 660 wide may start at 1919 - 660 + 1 = 1260 at most, so 1500 becomes 1260. On one
            // only 600 wide the limit would be -60; qMax raises it to 0, which keeps the bounds in
            // order for qBound and the left edge on screen.
            place.moveLeft(qBound(free.left(), place.left(), qMax(free.left(), free.right() - place.width() + 1)));
            // The same rule vertically. If the height does not fit, the top edge wins, and with it
            // the bar that moves and closes the window.
            place.moveTop(qBound(free.top(), place.top(), qMax(free.top(), free.bottom() - place.height() + 1)));
        }
        // Done only for a new window, so one the user has dragged elsewhere stays there.
        m_feedbackView->move(place.topLeft());
    }
    // Runs for an open window too: the click reloads the page under a fresh log file name and
    // raises the window.
    m_feedbackView->load();
}

KivoSettingFeedbackView* KivoSettingWidget::feedbackView() const {
    return m_feedbackView.data();
}
