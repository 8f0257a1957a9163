/*
 * Lays the controls and captions of one video tile over its picture: a button row on top, the name
 * badge with its microphone wave, a second text line, a network tip and a statistics strip.
 * setUserInfo() stores the member as properties of the name label, and updateUserDisplayInfo()
 * turns them into a caption cut to the tile's width. m_surfaceMode selects the size table and
 * icons, m_bottomRight a badge in the corner or a centred name, and m_frameRect the picture area
 * that positions are taken from. Sizes and margins have to be settled before text is measured, and
 * the badge placed before the second line that hangs below it.
 */
#include "old_controllers/video_player/surface/kivo_video_source_player_surface.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

#include "common/context/context_engine.h"
#include "common/context/context_helper.h"
#include "common/log/preformatted_line.h"
#include "common/widgets/caption_fit.h"
#include "common/widgets/chat_clear_area.h"
#include "common/widgets/room_bars.h"
#include "common/wordings/kivo_wordings.h"
#include "old_controllers/video_player/speaking_wave_rects.h"
#include "old_controllers/video_player/video_room_lookups.h"
#include "platform/widget_toolkit/kivo_draw_mic_wave_helper.h"
#include "platform/widget_toolkit/kivo_menu.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "ui/in_room/member_list/kivo_member_row_map.h"

namespace {

// The wave button's object name doubles as its mode switch: style sheet rules select on it, and
// paintWave() compares with it to tell whether a highlight applies.
constexpr char kNormalWaveName[] = "normal_mic_wave_button";
// The badge's columns: the name, the role where it stands beside it, the
// gap that keeps the microphone off the caption's last glyph, the
// microphone.
constexpr int kNameColumn = 0;
constexpr int kRoleColumn = 1;
constexpr int kMicGapColumn = 2;
constexpr int kMicColumn = 3;
constexpr char kLargeWaveName[] = "mic_wave_button";
// A wave keeps its last height this long after the level drops to zero, so the short gaps between
// words don't make it flicker.
constexpr qint64 kWaveHoldMs = 500;
constexpr qint64 kStatisticsPressGapMs = 600;
constexpr int kStatisticsPresses = 3;

// Qt matches property selectors such as [highlight=true] when a widget is polished, so a changed
// property shows only after this round. A null widget is ignored.
void repolish(QWidget* widget) {
    if (!widget)
        return;
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

}  // namespace

// The seat badge's edges gave a pixel each to the gap before its
// microphone: a strip tile's badge is no wider for it, and keeps its plate.
const KivoVideoSourcePlayerSurface::Sizes& KivoVideoSourcePlayerSurface::sizes() const {
    // Both tables are built once and handed out by reference. A reference taken before
    // m_surfaceMode changes stays on the old mode's table, which is why the methods here fetch it
    // anew on each call.
    static const Sizes seat{28, 0.4, 22, 12, 11, 12, "#e1e4ec", 12, -2, 9, 4, QMargins(3, 0, 3, 0),
                            2};
    static const Sizes large{
        32, 0.6, 30, 22, 15, 16, "#edf1fa", 18, 14, 20, 8, QMargins(12, 0, 10, 0), 4};
    return isLargeMode() ? large : seat;
}

KivoVideoSourcePlayerSurface::KivoVideoSourcePlayerSurface(SurfaceMode mode, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Window), m_surfaceMode(mode) {
    // The widgets come before joinRoom(), since the slots connected there run refresh(), which
    // uses the buttons and frames without null tests.
    build();
    m_waveColor = QColor(KivoThemer::instance()->themeItem(Theme::Color::kDominant));
    connect(KivoThemer::instance(), &KivoThemer::themeChanged, this,
            &KivoVideoSourcePlayerSurface::onThemeChanged);
    joinRoom();
    if (m_surfaceMode == kScreenShareStyle)
        m_moreButton->hide();
    // As its own event filter the surface meets its events in eventFilter() before event(); the
    // Leave branch there depends on this.
    installEventFilter(this);
}

KivoVideoSourcePlayerSurface::KivoVideoSourcePlayerSurface(SurfaceMode mode,
                                                           const QString& displayName,
                                                           QWidget* parent)
    : KivoVideoSourcePlayerSurface(mode, parent) {
    // The delegated constructor has finished by now, so the labels exist when the name is set.
    setDisplayName(displayName);
}

KivoVideoSourcePlayerSurface::~KivoVideoSourcePlayerSurface() {
    if (m_moreMenu)
        delete m_moreMenu.data();
}

void KivoVideoSourcePlayerSurface::build() {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    // Created before its siblings, the mask lies beneath them in the stacking order. It belongs to
    // no layout, so its geometry is set by hand.
    m_mask = new QFrame(this);
    m_mask->setObjectName(QStringLiteral("scene_mask"));
    m_mask->setStyleSheet(QStringLiteral("background-color: rgba(26,26,26,0.6);"));
    m_mask->setGeometry(rect());
    m_mask->hide();

    buildOperationsView();
    layout->addWidget(m_operationsView);
    layout->addStretch();
    buildStatisticsStrip();
    buildUserInfo();
    // The layout gives the name strip its width; updateUserInfoViewGeometry() sets the position by
    // hand on top of that. The statistics strip, second line and network tip are in no layout at
    // all and have placing methods of their own.
    layout->addWidget(m_userInfoView);
    // Has to follow buildUserInfo(), which creates the wave button that the painter is registered
    // on.
    registerWavePainter();
}

void KivoVideoSourcePlayerSurface::buildOperationsView() {
    const Sizes& s = sizes();
    m_operationsView = new QFrame(this);
    m_operationsView->setAttribute(Qt::WA_TranslucentBackground);
    m_operationsView->setFixedHeight(s.button);
    auto* row = new QHBoxLayout(m_operationsView);
    row->setContentsMargins(0, 0, 8, 0);
    row->setSpacing(4);
    row->addStretch();
    m_cameraButton = new KivoToolButton(QString(), m_operationsView);
    m_micButton = new KivoToolButton(QStringLiteral("mic_button"), m_operationsView);
    m_moreButton = new KivoToolButton(QString(), m_operationsView);
    for (KivoToolButton* button : {m_cameraButton, m_micButton, m_moreButton}) {
        button->setIconOnly(true);
        button->setFixedSize(s.button, s.button);
        button->setStyleSheet(buttonSheet());
        button->installEventFilter(this);
        row->addWidget(button);
    }
    for (QWidget* read : {static_cast<QWidget*>(m_cameraButton), static_cast<QWidget*>(m_micButton),
                          static_cast<QWidget*>(m_moreButton)})
        chat_clear_area::mark(read);
    m_cameraButton->setCheckable(true);
    m_micButton->setCheckable(true);
    m_micButton->setEnabled(false);
    connect(m_cameraButton, &KivoToolButton::maskClicked, this,
            &KivoVideoSourcePlayerSurface::onCameraButtonClicked);
    connect(m_micButton, &KivoToolButton::maskClicked, this,
            &KivoVideoSourcePlayerSurface::onMicrophoneButtonClicked);
    connect(m_moreButton, &QToolButton::clicked, this,
            &KivoVideoSourcePlayerSurface::onMoreMenuRequest);
}

void KivoVideoSourcePlayerSurface::buildStatisticsStrip() {
    m_statView = new QFrame(this);
    m_statView->setObjectName(QStringLiteral("stat_view"));
    chat_clear_area::mark(m_statView);
    // The `quality` property picks the tint, 0 to 4; another value falls back to the transparent
    // base rule. After a change the strip needs repolish(), as in updateStat().
    m_statView->setStyleSheet(QStringLiteral(
        "#stat_view { background: transparent; border: none; }"
        "#stat_view[quality='0'] { background-color: rgba(28, 201, 55, 0.3); }"
        "#stat_view[quality='1'] { background-color: rgba(252, 120, 2, 0.3); }"
        "#stat_view[quality='2'] { background-color: rgba(245, 67, 38, 0.3); }"
        "#stat_view[quality='3'] { background-color: rgba(163, 163, 163, 0.3); }"
        "#stat_view[quality='4'] { background-color: rgba(0, 0, 0, 0.3); }"
        "QLabel { background: transparent; border: none; color: #e6e6e6; font-size: 12px; }"
        "KivoToolButton { background: transparent; border: none; }"));
    m_statView->setProperty("quality", 4);
    m_statView->hide();
    auto* row = new QHBoxLayout(m_statView);
    row->setSpacing(2);
    row->setContentsMargins(5, 0, 5, 0);
    m_statLabel = new QLabel(m_statView);
    m_statLabel->setTextFormat(Qt::PlainText);
    row->addWidget(m_statLabel);
    row->addStretch();
    m_statClose = new KivoToolButton(QString(), m_statView);
    m_statClose->setIconName(Theme::Icon::kGeneralClose);
    row->addWidget(m_statClose);
    // Hiding the strip also arms the name label again: eventFilter() counts presses only while the
    // strip is hidden.
    connect(m_statClose, &QToolButton::clicked, m_statView, &QWidget::hide);
}

void KivoVideoSourcePlayerSurface::buildUserInfo() {
    const Sizes& s = sizes();
    m_userInfoView = new QWidget(this);
    m_userInfoView->setStyleSheet(QStringLiteral("background-color:transparent;"));
    m_userInfoView->setFixedHeight(s.infoHeight);
    auto* strip = new QHBoxLayout(m_userInfoView);
    strip->setContentsMargins(0, 0, 8, 8);
    strip->setSpacing(0);
    strip->addStretch();

    m_nameFrame = new QFrame(m_userInfoView);
    // The style sheet of applyNameFrameStyle() selects on this object name; under another name the
    // badge loses its font sizes and its plate.
    m_nameFrame->setObjectName(QStringLiteral("user_displayer"));
    chat_clear_area::mark(m_nameFrame);
    m_nameFrame->setFixedHeight(s.infoHeight);
    // One line: the name, its role beside it in a smaller size where the
    // name's own size would leave the name too little room, the microphone.
    auto* frameLayout = new QGridLayout(m_nameFrame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);
    m_nameLabel = new QLabel(m_nameFrame);
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_nameLabel->setStyleSheet(QStringLiteral("background-color: transparent"));
    m_nameLabel->setAlignment(Qt::AlignCenter);
    // Presses on the name are counted in eventFilter() and bring up the statistics strip.
    m_nameLabel->installEventFilter(this);
    frameLayout->addWidget(m_nameLabel, 0, kNameColumn);
    m_roleLabel = new QLabel(m_nameFrame);
    m_roleLabel->setObjectName(QStringLiteral("user_role"));
    m_roleLabel->setTextFormat(Qt::PlainText);
    m_roleLabel->setStyleSheet(QStringLiteral("background-color: transparent"));
    m_roleLabel->setAlignment(Qt::AlignCenter);
    m_roleLabel->hide();
    frameLayout->addWidget(m_roleLabel, 0, kRoleColumn);

    // The button serves as a drawing area and is disabled, so it takes no clicks. Its checked
    // state still matters: paintWave() draws nothing while it is unchecked.
    m_waveButton = new KivoToolButton(QString(), m_nameFrame);
    m_waveButton->setCheckable(true);
    m_waveButton->setChecked(false);
    m_waveButton->setIconOnly(true);
    m_waveButton->enableMask(true);
    m_waveButton->setEnabled(false);
    m_waveButton->installEventFilter(this);
    // Only the large look carries `highlight`. setWaveHighlight() treats a missing property as "no
    // highlight here", so a seat tile has to stay without it at this point.
    if (isLargeMode())
        m_waveButton->setProperty("highlight", false);
    // Column 2 stays empty between caption and microphone; updateMicGap() gives it a minimum width
    // while the microphone shows.
    frameLayout->addWidget(m_waveButton, 0, kMicColumn);
    applyWaveButtonLook(false);
    strip->addWidget(m_nameFrame);
    applyNameFrameStyle();

    m_subInfoView = new QWidget(this);
    m_subInfoView->setObjectName(QStringLiteral("m_userSubDisplayViewContainer"));
    m_subInfoView->setFixedHeight(s.infoHeight);
    m_subInfoView->setStyleSheet(QStringLiteral("background-color:transparent;"));
    auto* subLayout = new QHBoxLayout(m_subInfoView);
    subLayout->setContentsMargins(0, 0, 0, 0);
    subLayout->setSpacing(0);
    subLayout->addStretch();
    m_subInfoLabel = new QLabel(m_subInfoView);
    m_subInfoLabel->setObjectName(QStringLiteral("user_sub_displayer"));
    chat_clear_area::mark(m_subInfoLabel);
    m_subInfoLabel->setTextFormat(Qt::PlainText);
    m_subInfoLabel->setFixedHeight(s.infoHeight);
    subLayout->addWidget(m_subInfoLabel);
    subLayout->addStretch();
    m_subInfoView->hide();
}

// Built on the first report of a poor network, so until then m_networkTip is null and the methods
// that use it test for that. A click hides the tip before the signal goes out.
void KivoVideoSourcePlayerSurface::buildNetworkTip() {
    m_networkTip = new QWidget(this);
    m_networkTip->setObjectName(QStringLiteral("tip_network_quality"));
    chat_clear_area::mark(m_networkTip);
    m_networkTip->setFixedSize(20, 20);
    m_networkTip->setStyleSheet(
        QStringLiteral("#tip_network_quality{background-color:transparent;}"));
    auto* layout = new QHBoxLayout(m_networkTip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* button = new KivoToolButton(QStringLiteral("btn_network_quality"), m_networkTip);
    button->setIconName(Theme::Icon::kSaveFlowNetwork);
    button->setAttribute(Qt::WA_TranslucentBackground);
    button->setStyleSheet(
        QStringLiteral("#btn_network_quality { background-color: transparent; border: none; "
                       "border-radius: 8px; }"));
    button->setFixedSize(20, 20);
    layout->addWidget(button);
    connect(button, &QToolButton::clicked, this, [this] {
        m_networkTip->hide();
        emit networkQualityToastRequest();
    });
}

// These connections name signals and slots as text, matched at run time: renaming a slot or
// changing its parameters still compiles but breaks the link. Without an in-meeting context the
// video source connection is left out, while the member list one is made regardless.
void KivoVideoSourcePlayerSurface::joinRoom() {
    if (TApplicationContext* inMeeting =
            TContextEngine::context(TContextEngine::kContextTypeInMeeting))
        inMeeting->connect(QStringLiteral("Sorvel.ITVideoSourcesMgr"),
                           SIGNAL(videoSourcesChanged()), this, SLOT(onVideoSourceChanged()),
                           Qt::UniqueConnection);
    context_helper::tconnect(TContextEngine::kContextTypeServices,
                             QStringLiteral("Sorvel.ITMemberListService"),
                             SIGNAL(memberAttributeUpdated(ITMemberListService::MemberBaseAttribute,
                                                           TMemberModelSharedPointer)),
                             this,
                             SLOT(onMemberAttributeUpdated(ITMemberListService::MemberBaseAttribute,
                                                           TMemberModelSharedPointer)),
                             Qt::UniqueConnection);
}

// The member shown lives in dynamic properties of the name label, not in fields. Before
// setUserInfo() has run, the property is unset and the result is an empty string.
QString KivoVideoSourcePlayerSurface::nameId() const {
    return m_nameLabel ? m_nameLabel->property("id").toString() : QString();
}

QString KivoVideoSourcePlayerSurface::memberName() const {
    return m_nameLabel ? m_nameLabel->property("name").toString() : QString();
}

// Gives a null pointer outside a room or without a member list, so callers test the result before
// use.
TMemberModelSharedPointer KivoVideoSourcePlayerSurface::getMemberByID(const QString& id) const {
    if (!video_room::isInRoom())
        return TMemberModelSharedPointer();
    ITMemberListService* members = video_room::memberList();
    return members ? members->getMemberWithUserID(id) : TMemberModelSharedPointer();
}

int KivoVideoSourcePlayerSurface::videoSourceCount() const {
    return video_room::videoSourceCount();
}

void KivoVideoSourcePlayerSurface::setUserInfo(const QString& id,
                                               const QString& name,
                                               bool isSelf,
                                               bool isHost,
                                               bool isAdmin) {
    if (!m_nameLabel)
        return;
    // All five properties are written before the update, because memberName() and nameSuffix()
    // read them back from the label while the caption is built.
    m_nameLabel->setProperty("id", id);
    m_nameLabel->setProperty("name", name);
    m_nameLabel->setProperty("is_self", isSelf);
    m_nameLabel->setProperty("is_host", isHost);
    m_nameLabel->setProperty("is_admin", isAdmin);
    updateUserDisplayInfo();
}

void KivoVideoSourcePlayerSurface::applyNameFrameStyle() {
    const Sizes& s = sizes();
    // The rules with bottom_right=true are more specific and win once the property is set; without
    // it the name has no plate and uses the centred font size. `#user_displayer QWidget` reaches
    // every child of the frame, the role label included, unless the child's own sheet says
    // otherwise.
    m_nameFrame->setStyleSheet(
        QStringLiteral(
            "#user_displayer QWidget { color: #edf1fa; font-size: %1px; }"
            "#user_displayer { background: transparent; border: none; border-radius: 0px; }"
            "#user_displayer[bottom_right=true] { background-color: rgba(0,0,0,153); "
            "border-radius: %2px; }"
            "#user_displayer[bottom_right=true] QWidget { color: #edf1fa; font-size: %3px; }")
            .arg(s.nameFontCentred)
            .arg(s.badgeRadius)
            .arg(s.nameFontBottomRight));
    repolish(m_nameFrame);
}

// Sets name, icon and size of the wave button together. The size feeds micWidth() and through it
// the room left for the name, so this has to run before a caption is fitted.
void KivoVideoSourcePlayerSurface::applyWaveButtonLook(bool bottomRight) {
    if (!m_waveButton)
        return;
    if (isLargeMode()) {
        m_waveButton->setObjectName(kLargeWaveName);
        // A tile that was built as a seat and then switched to a large mode has no such property
        // yet; without it setWaveHighlight() would do nothing.
        if (!m_waveButton->property("highlight").isValid())
            m_waveButton->setProperty("highlight", false);
        m_waveButton->setIconName(bottomRight ? Theme::Icon::kPureVideoModeMicNameWave
                                              : Theme::Icon::kPureVideoModeMicWave);
        m_waveButton->setFixedSize(bottomRight ? QSize(16, 16) : QSize(24, 24));
    } else {
        m_waveButton->setObjectName(kNormalWaveName);
        m_waveButton->setIconName(Theme::Icon::kSeatMicWave);
        m_waveButton->setFixedSize(12, 12);
    }
    m_waveButton->setStyleSheet(
        QStringLiteral("#normal_mic_wave_button { background-color: transparent; border: none; "
                       "border-radius: 11px; }"
                       "#mic_wave_button[highlight=false] { border: none; border-radius: 16px; }"
                       "#mic_wave_button[highlight=true] { border: none; border-radius: 16px; }"));
    repolish(m_waveButton);
}

// The same caption as the member list's row, in the language's spacing.
QString KivoVideoSourcePlayerSurface::nameSuffix() const {
    const TMemberModelSharedPointer member = getMemberByID(nameId());
    int role = kMemberRoleNone;
    // The first match wins, so a member flagged both host and admin is captioned as host. Host and
    // admin come from the stored properties, the assistant host from the live member list, which
    // means that role is missing while the member can't be found.
    if (m_nameLabel->property("is_host").toBool())
        role = kMemberRoleHost;
    else if (m_nameLabel->property("is_admin").toBool())
        role = kMemberRoleAdmin;
    else if (member && member->role() == kMemberRoleAssistantHost)
        role = kMemberRoleAssistantHost;
    return member_row::nameSuffix(m_nameLabel->property("is_self").toBool(), role);
}

void KivoVideoSourcePlayerSurface::updateUserDisplayInfo() {
    if (!m_nameLabel || !m_nameFrame)
        return;
    const Sizes& s = sizes();
    m_userInfoView->setFixedHeight(s.infoHeight);
    m_nameFrame->setFixedHeight(s.infoHeight);
    m_nameFrame->setObjectName(QStringLiteral("user_displayer"));
    applyNameFrameStyle();
    applyWaveButtonLook(m_bottomRight);

    const QString name = memberName();
    // Set before nameRoom() is asked, which subtracts these margins. The centred name has no plate
    // and therefore no margins.
    m_nameFrame->layout()->setContentsMargins(m_bottomRight ? s.frameMargins : QMargins());
    const QString suffix = nameSuffix();

    // Shortened only to fit the tile: the name and the microphone beside it
    // keep their own places on one line, however small the tile (the strip
    // above a share).
    m_nameLabel->ensurePolished();
    // The width the label needs with no text at all. It is taken off the room because the fit
    // counts text only: with 128 pixels of room and a padding of 4, the text gets 124.
    const int padding = caption_fit::labelWidth(m_nameLabel, QString());
    // The grid's gap column has to agree with the width that nameRoom() reserves for the
    // microphone in the next step.
    updateMicGap();
    name_badge_text::Room room;
    room.line = nameRoom() - padding;
    const name_badge_text::BadgeText text =
        name_badge_text::fit(m_nameLabel->font(), name, suffix, room);
    // A shortened name keeps the whole caption as tool tip; the label holds
    // its padding besides the text.
    const bool shortened =
        text.nameLine != (text.roleLine.isEmpty() ? name + suffix : name);
    m_nameLabel->setText(text.nameLine);
    m_nameLabel->setToolTip(shortened ? name + suffix : QString());
    // The fixed width keeps the grid from squeezing or stretching the label, so the text stays
    // exactly as it was fitted.
    m_nameLabel->setFixedWidth(caption_fit::labelWidth(m_nameLabel, text.nameLine));
    showRoleLine(text);
}

// The role beside the name, in the pixel size its place leaves it.
void KivoVideoSourcePlayerSurface::showRoleLine(const name_badge_text::BadgeText& text) {
    // isHidden() reports only an explicit hide. isVisible() would also be false while the tile
    // itself isn't on screen yet, and the role would then stay hidden after the tile appears.
    const bool shown = text.roleBeside && !m_nameLabel->isHidden();
    m_roleLabel->setText(text.roleLine);
    m_roleLabel->setVisible(shown);
    if (shown) {
        // A label's own sheet takes precedence over its ancestors', so this size beats the frame's
        // font rule. It is set before the width is measured because the width depends on it.
        m_roleLabel->setStyleSheet(
            QStringLiteral("background-color: transparent; font-size: %1px;").arg(text.rolePixels));
        m_roleLabel->setFixedWidth(caption_fit::labelWidth(m_roleLabel, text.roleLine));
        m_roleLabel->setFixedHeight(badgeHeight());
    }
    // updateUserDisplayInfo() first gave both the full line height; on a low tile they shrink
    // here. Strip and frame take the same height, since the frame sits inside the strip.
    m_userInfoView->setFixedHeight(badgeHeight());
    m_nameFrame->setFixedHeight(badgeHeight());
}

// A tile lower than two badges keeps its picture: its badge is as low as
// its text and microphone.
int KivoVideoSourcePlayerSurface::badgeHeight() const {
    const int lineHeight = sizes().infoHeight;
    // With a line height of 22, a tile 44 pixels high keeps 22. One of 43 uses the larger of font
    // height plus 2 and microphone height: a 15 pixel font and a 12 pixel microphone give 17. The
    // outer minimum keeps a tall font from exceeding 22.
    if (height() >= 2 * lineHeight)
        return lineHeight;
    const int waveHeight = m_waveButton && !m_waveButton->isHidden() ? m_waveButton->height() : 0;
    return std::min(lineHeight,
                    std::max(QFontMetrics(m_nameLabel->font()).height() + 2, waveHeight));
}

// The microphone's share of the line, gap included; zero when it is hidden, so the name gets that
// space.
int KivoVideoSourcePlayerSurface::micWidth() const {
    if (!m_waveButton || m_waveButton->isHidden())
        return 0;
    return m_waveButton->width() + sizes().micGap;
}

void KivoVideoSourcePlayerSurface::updateMicGap() {
    // The cast relies on buildUserInfo() giving the frame a grid layout; another layout type there
    // would make this call undefined. The column shrinks to nothing without a microphone, so no
    // blank strip trails the caption.
    if (m_nameFrame)
        static_cast<QGridLayout*>(m_nameFrame->layout())
            ->setColumnMinimumWidth(kMicGapColumn, micWidth() > 0 ? sizes().micGap : 0);
}

int KivoVideoSourcePlayerSurface::nameRoom() const {
    const QMargins strip = m_userInfoView->layout()->contentsMargins();
    const QMargins frame = m_nameFrame->layout()->contentsMargins();
    const int wave = micWidth();
    // The badge's strip lies that far left of the tile's edge.
    const int inset = m_bottomRight ? sizes().inset : 0;
    // For a tile 160 wide with its badge in the corner, an inset of 4, strip margins 0 and 8,
    // frame margins 3 and 3 and 14 for the microphone, 128 pixels remain. On a very narrow tile
    // the result can be negative.
    return width() - inset - strip.left() - strip.right() - frame.left() - frame.right() - wave;
}

void KivoVideoSourcePlayerSurface::setUserSubInfo(const QString& text) {
    if (!m_subInfoView || !m_subInfoLabel)
        return;
    // The second line and the microphone exclude each other: a text hides the microphone, an empty
    // text brings it back.
    m_subInfoView->setVisible(!text.isEmpty());
    if (m_waveButton)
        m_waveButton->setVisible(text.isEmpty());
    // Follows the visibility change, since micWidth() looks at whether the button is hidden.
    updateMicGap();
    // An empty text also clears the label: a stale second line would keep the
    // name lifted.
    m_subInfoLabel->setText(text);
    if (text.isEmpty())
        return;
    const Sizes& s = sizes();
    m_subInfoLabel->setStyleSheet(QStringLiteral("#user_sub_displayer {color:%1; font-size:%2px; "
                                                 "background-color:transparent; border:none; "
                                                 "border-radius:0px;}")
                                      .arg(QLatin1String(s.subColor))
                                      .arg(s.subFont));
    repolish(m_subInfoLabel);
    // The label's text is already set, which this method reads to decide on lifting the name. The
    // second line is placed afterwards because it takes its height from where the name ended up.
    updateUserInfoViewGeometry();
    updateUserSubInfoViewGeometry();
}

void KivoVideoSourcePlayerSurface::setSurfaceMode(const SurfaceMode& mode) {
    m_surfaceMode = mode;
    refresh();
}

void KivoVideoSourcePlayerSurface::setFitMode(FitMode mode) {
    m_fitMode = mode;
    // The tip's distance from the top depends on the fit mode, so it moves at once.
    updateNetworkTipGeometry();
}

void KivoVideoSourcePlayerSurface::refresh() {
    const Sizes& s = sizes();
    const bool large = isLargeMode();
    struct Icons {
        KivoToolButton* button;
        const char* seat;
        const char* large;
    };
    // Every button gets its icon, sheet and size again, so a call after a mode change leaves
    // nothing of the other mode's look.
    for (const Icons& entry :
         {Icons{m_micButton, Theme::Icon::kSeatMic, Theme::Icon::kPureVideoModeMic},
          Icons{m_cameraButton, Theme::Icon::kSeatCamera, Theme::Icon::kPureVideoModeCamera},
          Icons{m_moreButton, Theme::Icon::kSeatMore, Theme::Icon::kSyncLayoutSurfaceMore}}) {
        entry.button->setIconOnly(true);
        entry.button->setIconName(large ? entry.large : entry.seat);
        entry.button->setStyleSheet(buttonSheet());
        entry.button->setFixedSize(s.button, s.button);
    }
    m_operationsView->setFixedHeight(s.button);
    if (large) {
        if (m_surfaceMode == kScreenShareStyle)
            m_moreButton->hide();
        m_mask->hide();
    } else {
        // A seat tile drops both buttons here. setSoundLevel() restores them from m_micShown and
        // m_cameraShown when the row's own visibility has to change.
        m_micButton->hide();
        m_cameraButton->hide();
    }
    updateLargSizeModeOperationsVisibleState();
    updateUserDisplayInfo();
}

void KivoVideoSourcePlayerSurface::videoFrameRenderring(bool rendering) {
    if (rendering == m_bottomRight)
        return;
    // The flag is stored first because the caption update below reads it for margins, inset and
    // wave size. Nothing is moved here; updateUserInfoViewGeometry() does the placing.
    m_bottomRight = rendering;
    applyWaveButtonLook(rendering || m_sourceError);
    // The property must have its new value before the repolish, as only then is the plate's rule
    // matched again.
    m_nameFrame->setProperty("bottom_right", rendering);
    repolish(m_nameFrame);
    repolish(m_nameLabel);
    updateUserDisplayInfo();
}

void KivoVideoSourcePlayerSurface::setSourceIsError(bool error) {
    if (error == m_sourceError)
        return;
    m_sourceError = error;
    applyWaveButtonLook(m_bottomRight);
    m_nameFrame->setProperty("bottom_right", m_bottomRight);
    repolish(m_nameFrame);
    repolish(m_nameLabel);
    updateUserDisplayInfo();
}

void KivoVideoSourcePlayerSurface::setSoundLevel(int level, bool) {
    // Scales 0 to 50 onto 0 to 12 steps, rounded up and capped, then adds 2: level 0 gives 2,
    // level 10 gives 3 + 2 = 5, level 50 and above give 14. paintWave() takes the 2 off again.
    m_waveLevel =
        std::min(static_cast<int>(std::ceil(static_cast<double>(level) / 50.0 * 12.0)), 12) + 2;
    if (!m_operationsView)
        return;
    // Large tiles keep the row up at all times; seat tiles follow m_rowShown. When the row already
    // agrees, the call ends with only the level stored.
    const bool target = isLargeMode() ? true : m_rowShown;
    if (!m_operationsView->isHidden() == target)
        return;
    m_operationsView->setVisible(target);
    if (isLargeMode())
        return;
    m_cameraButton->setVisible(m_cameraShown);
    if (m_cameraShown)
        m_cameraButton->raise();
    m_micButton->setVisible(m_micShown);
    m_moreButton->setVisible(m_moreShown);
}

void KivoVideoSourcePlayerSurface::updateStat(int quality, const QString& text) {
    if (m_statLabel) {
        // The text is kept current even while the strip is hidden, so it is right as soon as the
        // strip opens. The tint below changes only while the strip shows.
        m_statLabel->setText(text);
        m_statLabel->setToolTip(text);
    }
    if (!m_statView || m_statView->isHidden() || m_statView->property("quality").toInt() == quality)
        return;
    m_statView->setProperty("quality", QStringLiteral("%1").arg(quality));
    repolish(m_statView);
}

void KivoVideoSourcePlayerSurface::place(QWidget* widget, const QPoint& position) {
    // A move, even to where the widget is, marks the overlay for repainting.
    if (widget->pos() != position)
        widget->move(position);
}

void KivoVideoSourcePlayerSurface::updateUserInfoViewGeometry() {
    if (!m_userInfoView)
        return;
    const Sizes& s = sizes();
    const QRectF& frame = m_frameRect;
    // In the corner the whole strip shifts left by the inset and the frame sits at its right end,
    // which leaves that much space at the tile's edge. With a picture from 0 to 180, a strip
    // height of 22 and an inset of 4, y is 154.
    if (m_bottomRight) {
        const int y = static_cast<int>(frame.y() + frame.height() - m_userInfoView->height() -
                                       s.inset);
        place(m_userInfoView, QPoint(-s.inset, clearOfBars(y, s.inset)));
        place(m_nameFrame, QPoint(m_userInfoView->width() - m_nameFrame->width(), 0));
        m_userInfoView->show();
        return;
    }
    qreal y = frame.y() + frame.height() / 2 - m_userInfoView->height() / 2.0;
    // With a second line the name moves up from the middle to make room below it.
    if (m_subInfoLabel && !m_subInfoLabel->text().isEmpty())
        y -= s.lift;
    // A centred name makes way for the button row. A badge in the corner never gets here, so it
    // stays visible beside the buttons.
    if (m_rowShown) {
        m_userInfoView->hide();
        return;
    }
    m_userInfoView->show();
    place(m_userInfoView, QPoint((width() - m_userInfoView->width()) / 2,
                                 clearOfBars(static_cast<int>(y), 0)));
    place(m_nameFrame, QPoint((m_userInfoView->width() - m_nameFrame->width()) / 2, 0));
}

// Full screen lays the room's bars over the tiles: the name keeps `gap`
// pixels clear of them.
int KivoVideoSourcePlayerSurface::clearOfBars(int y, int gap) const {
    const QRect clear = room_bars::clearArea(this);
    // QRect::bottom() is the last row inside, hence the + 1. With a clear area from 40 to 679, a
    // gap of 10 and a strip height of 30, the lowest y is 640: 660 becomes 640, and 20 becomes 50.
    // If the area is too low for both limits, the top one wins.
    const int lowest = clear.bottom() + 1 - gap - m_userInfoView->height();
    return std::max(std::min(y, lowest), clear.top() + gap);
}

void KivoVideoSourcePlayerSurface::updateUserSubInfoViewGeometry() {
    if (!m_userInfoView || !m_subInfoView)
        return;
    const int x = geometry().center().x() - m_subInfoView->width() / 2;
    const int y = m_userInfoView->y() + m_userInfoView->height() + sizes().subGap;
    place(m_subInfoView, QPoint(x, y));
}

void KivoVideoSourcePlayerSurface::updateNetworkTipGeometry() {
    if (!m_networkTip)
        return;
    // With aspect fit the picture may start below the tile's top, and the tip keeps 8 pixels from
    // the picture: a picture at y 30 puts it at 38. Otherwise it is 8 from the tile.
    const int y = m_fitMode == kFitModeAspectFit ? 8 + static_cast<int>(m_frameRect.y()) : 8;
    place(m_networkTip, QPoint(12, y));
}

void KivoVideoSourcePlayerSurface::showNetwordQulityTip(bool good) {
    if (good) {
        if (m_networkTip)
            m_networkTip->hide();
        return;
    }
    if (!m_networkTip)
        buildNetworkTip();
    updateNetworkTipGeometry();
    m_networkTip->show();
}

void KivoVideoSourcePlayerSurface::registerWavePainter() {
    m_waveDrawer = std::make_shared<KivoDrawMicWaveHelper>();
    // The button stores the function, so the guarded pointer turns a call after the surface is
    // gone into nothing, and the captured shared pointer keeps the helper alive as long as the
    // function exists.
    QPointer<KivoVideoSourcePlayerSurface> self(this);
    std::shared_ptr<KivoDrawMicWaveHelper> drawer = m_waveDrawer;
    m_waveButton->registerPainterFunc(this,
                                      [self, drawer](QPainter* painter, const QSize&, QIcon::Mode) {
                                          if (self)
                                              self->paintWave(painter);
                                      });
}

void KivoVideoSourcePlayerSurface::paintWave(QPainter* painter) {
    const bool normal = m_waveButton->objectName() == QLatin1String(kNormalWaveName);
    // An unchecked button draws no wave and loses its highlight. A silent but checked one passes,
    // since silence is stored as 2.
    if (m_waveLevel < 2 || !m_waveButton->isChecked()) {
        if (!normal)
            setWaveHighlight(false);
        return;
    }
    painter->setPen(m_waveColor);
    painter->setBrush(QBrush(m_waveColor, Qt::SolidPattern));
    painter->setRenderHint(QPainter::Antialiasing, true);
    int level = m_waveLevel - 2;
    bool highlight = true;
    const qint64 now = video_room::nowMs();
    // A sounding level is remembered with its time. After level 6 at 1000 ms, silence at 1400
    // still draws 6; at 1500 the hold is over, level 0 is drawn and the highlight goes. A time of
    // 0 means no sound has been seen yet.
    if (level != 0) {
        m_lastWaveLevel = level;
        m_lastWaveTime = now;
    } else if (m_lastWaveTime != 0 && now - m_lastWaveTime < kWaveHoldMs) {
        level = m_lastWaveLevel;
    } else {
        highlight = false;
    }
    if (!normal)
        setWaveHighlight(highlight);
    if (!m_waveDrawer)
        return;
    m_waveDrawer->setSoundLevel(level);
    const qreal ratio = qApp->devicePixelRatio();
    // The capsule's place depends on the mode and, for large tiles, on where the name stands. A
    // seat tile with its button row up draws none, because the centred name is hidden then.
    if (isLargeMode()) {
        m_waveDrawer->draw(
            painter,
            speaking_wave::capsuleRect(
                m_bottomRight ? speaking_wave::kLargeBadge : speaking_wave::kLargeCentred, ratio));
    } else if (!m_rowShown) {
        m_waveDrawer->draw(painter, speaking_wave::capsuleRect(speaking_wave::kSeat, ratio));
    }
}

void KivoVideoSourcePlayerSurface::setWaveHighlight(bool highlight) {
    const QVariant current = m_waveButton->property("highlight");
    // This runs during painting, and repolish() asks for another paint. Returning when the value
    // is unchanged is what keeps that from repeating without end.
    if (!current.isValid() || current.toBool() == highlight)
        return;
    m_waveButton->setProperty("highlight", highlight);
    repolish(m_waveButton);
}

void KivoVideoSourcePlayerSurface::countStatisticsPress() {
    const qint64 now = video_room::nowMs();
    // Presses less than 600 ms apart add up, and the third opens the strip. A later press sets the
    // count to zero and isn't counted itself: after presses at 0, 200 and 1000 ms, three more
    // quick ones are needed.
    if (m_lastPressTime != 0 && now - m_lastPressTime >= kStatisticsPressGapMs)
        m_pressCount = 0;
    else
        ++m_pressCount;
    m_lastPressTime = now;
    if (m_pressCount < kStatisticsPresses)
        return;
    placeStatisticsStrip();
    m_statView->show();
    m_statView->raise();
    // Count and time are cleared together, so after the strip is closed the next press starts a
    // new series.
    m_pressCount = 0;
    m_lastPressTime = 0;
}

bool KivoVideoSourcePlayerSurface::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Enter:
            updateOperationViewHoverShow(true);
            break;
        case QEvent::Leave:
        // Turning the wheel over the tile ends the hover state just as leaving it does.
        case QEvent::Wheel:
            updateOperationViewHoverShow(false);
            break;
        case QEvent::ContextMenu:
            emit contextMenuRequest();
            break;
        default:
            break;
    }
    QWidget::event(event);
    return false;
}

bool KivoVideoSourcePlayerSurface::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_nameLabel && event->type() == QEvent::MouseButtonPress && m_statView &&
        m_statView->isHidden()) {
        countStatisticsPress();
    } else if (watched == m_cameraButton || watched == m_micButton || watched == m_moreButton) {
        // The cast holds because the branch is entered only for the three tool buttons.
        auto* button = static_cast<QToolButton*>(watched);
        // A press counts as hovering too, so a button is marked even if no Enter came before it.
        if (event->type() == QEvent::Enter || event->type() == QEvent::MouseButtonPress)
            setButtonHovered(button, true);
        else if (event->type() == QEvent::Leave)
            setButtonHovered(button, false);
    } else if (watched == this && event->type() == QEvent::Leave) {
        for (QToolButton* button :
             {static_cast<QToolButton*>(m_cameraButton), static_cast<QToolButton*>(m_micButton),
              static_cast<QToolButton*>(m_moreButton)})
            setButtonHovered(button, false);
    }
    // The filter only observes: returning false lets each event go on to its widget.
    return false;
}

void KivoVideoSourcePlayerSurface::mouseDoubleClickEvent(QMouseEvent* event) {
    event->ignore();
}

void KivoVideoSourcePlayerSurface::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The mask follows the overlay: one fixed at construction covers a stale
    // rectangle.
    m_mask->setGeometry(rect());
    // As wide as the tile, so that the stretches on both sides keep the second line in the middle.
    m_subInfoView->setFixedWidth(width());
    // The name is fitted again here, as its room comes from the tile's width and the badge's
    // height from the tile's height.
    refresh();
    if (m_statView)
        placeStatisticsStrip();
}

// One place for showing and resizing: a strip shown elsewhere jumps at the
// first resize.
void KivoVideoSourcePlayerSurface::placeStatisticsStrip() {
    // The strip is 24 high and starts 34 above the lower edge, which leaves 10 pixels free: in a
    // tile 180 high it covers 146 to 169.
    m_statView->move(0, height() - 34);
    m_statView->setFixedSize(width(), 24);
}

void KivoVideoSourcePlayerSurface::onMemberAttributeUpdated(
    ITMemberListService::MemberBaseAttribute,
    TMemberModelSharedPointer member) {
    // The caption is rebuilt only for this tile's own member. The name still comes from what
    // setUserInfo() stored; the assistant host's role is what gets read afresh from the member
    // list.
    if (member && member->id() == nameId())
        updateUserDisplayInfo();
    // Large tiles recheck their buttons whichever member changed, even when the pointer is null.
    if (isLargeMode())
        updateLargSizeModeOperationsVisibleState();
}

void KivoVideoSourcePlayerSurface::onVideoSourceChanged() {
    // Without a video source the tile keeps its present look.
    if (videoSourceCount() > 0)
        refresh();
}

void KivoVideoSourcePlayerSurface::onThemeChanged(bool iconColorChanged, const QStringList&) {
    // The colour is cached so that paintWave() needs no theme lookup; the next wave drawn uses the
    // new one.
    if (iconColorChanged)
        m_waveColor = QColor(KivoThemer::instance()->themeItem(Theme::Color::kDominant));
}
