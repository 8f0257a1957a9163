/*
 * Turns the state held in the share action's data into what the bar shows. Each change of the
 * action runs onShareButtonChanged(), which records the state in a dynamic property on the share
 * button, restyles the button, and then either starts the spinner or restores the text through
 * retranslateUi(). Separately, enableShare() decides which of two stacked buttons gets the clicks.
 * When sharing begins the bar shrinks to one button and emits sizeChanged().
 */
#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_screenshot_publish_tool_bar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QStackedLayout>
#include <QStyle>
#include <QVBoxLayout>

#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"
#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_sharing_action_state.h"
#include "platform/widget_toolkit/kivo_spinner.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

using kivo_sharing_action::kNotSharing;
using kivo_sharing_action::kSharing;
using kivo_sharing_action::kStarting;

namespace {

constexpr char kTag[] = "Screenshot";
// Dynamic property on the share button, "true" while the share runs. onShareButtonChanged() writes
// it and retranslateUi() picks the wording from it.
constexpr char kPublishing[] = "publishing";
constexpr int kButtonWidth = 148;
const QColor kSwitchingColour("#ea4328");

KivoToolButton* makeButton(const QString& name, QWidget* parent) {
    auto* button = new KivoToolButton(name, parent);
    button->setText(QString());
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    button->setFixedWidth(kButtonWidth);
    return button;
}

// Qt does not apply style sheet rules again when a dynamic property changes; unpolishing and
// polishing makes it match them against the new value.
void repolish(QWidget* widget) {
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

}  // namespace

KivoScreenshotPublishToolBar::KivoScreenshotPublishToolBar(QWidget* parent)
    : KivoWidget("screenshot_toolbar", parent) {
    m_container = new QFrame(this);
    m_container->setObjectName("maintools_container");
    m_container->setFixedHeight(36);
    // 297 pixels: two buttons of 148 and the 1-pixel line between them.
    m_container->setFixedWidth(kButtonWidth + 1 + kButtonWidth);

    m_exitButton = makeButton("exit_button", m_container);
    m_shareButton = makeButton("share_button", m_container);
    m_shareButton->setProperty(kPublishing, "false");
    connect(m_shareButton, &KivoToolButton::maskClicked, this,
            &KivoScreenshotPublishToolBar::shareButtonMaskClicked);

    m_filterButton = makeButton(QString(), m_container);
    connect(m_filterButton, &QToolButton::clicked, this, [this] {
        HALLA_WARN_LINE(kTag, "[clicked] filter share button is clicked, can NOT start right now");
        emit sigOperationDenied(KivoWordings::m_screen_sharing_failure_region_invalid);
    });

    m_shareArea = new QStackedLayout;
    m_shareArea->setSpacing(0);
    m_shareArea->setContentsMargins(0, 0, 0, 0);
    m_shareArea->setStackingMode(QStackedLayout::StackAll);
    m_shareArea->addWidget(m_shareButton);
    m_shareArea->addWidget(m_filterButton);
    // The bar refuses clicks until enableShare(true) is called. StackAll keeps both buttons
    // visible with the current one on top, so the share button can still be seen under a
    // transparent filter button.
    m_shareArea->setCurrentWidget(m_filterButton);

    m_spinner = new KivoSpinner(m_shareButton, true, true);
    m_spinner->setLineWidth(2);
    m_spinner->setLineLength(4);
    m_spinner->setInnerRadius(4);
    m_spinner->setRoundness(30);
    m_spinner->setNumberOfLines(8);
    m_spinner->setMinimumTrailOpacity(10);
    m_spinner->setTrailFadePercentage(30);
    m_spinner->hide();

    m_row = new QHBoxLayout(m_container);
    m_row->setSpacing(0);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->addWidget(m_exitButton);
    m_separator = generateLine(22);
    m_row->addWidget(m_separator);
    m_row->addLayout(m_shareArea);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(2);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_container);

    QString sheet;
    if (KivoThemer::instance()->queryStyleSheet(QStringLiteral("screenshot_toolbar"), sheet)) {
        setStyleSheet(sheet);
    }
    adjustSize();
    hide();
    retranslateUi();
    HALLA_LINE(kTag, "construct");
}

KivoScreenshotPublishToolBar::~KivoScreenshotPublishToolBar() {
    HALLA_LINE(kTag, "destruct");
}

QFrame* KivoScreenshotPublishToolBar::generateLine(int height) {
    // The bar is the parent at first; adding the line to m_row in the constructor moves it into
    // m_container.
    auto* line = new QFrame(this);
    line->setObjectName("line");
    line->setFrameShadow(QFrame::Plain);
    line->setFrameShape(QFrame::VLine);
    line->setFixedWidth(1);
    line->setFixedHeight(height);
    return line;
}

void KivoScreenshotPublishToolBar::setQuitAction(QAction* action) {
    if (!m_exitButton) {
        return;
    }
    // The wording is set after attaching, so it wins over any text the action may bring to the
    // button.
    m_exitButton->attachAction(action, nullptr);
    retranslateUi();
}

void KivoScreenshotPublishToolBar::setShareAction(QAction* action) {
    if (!m_shareButton) {
        return;
    }
    m_shareButton->attachAction(action, nullptr);
    // With the unique connection, setting the same action twice still runs the slot once per
    // change. The slot is not called here, so the action's state shows from its next change on.
    if (action) {
        // Earlier actions stay connected: the slot reads the current one.
        connect(action, &QAction::changed, this, &KivoScreenshotPublishToolBar::onShareButtonChanged,
                Qt::UniqueConnection);
    }
    retranslateUi();
}

void KivoScreenshotPublishToolBar::onShareButtonChanged() {
    if (!m_shareButton) {
        return;
    }
    QAction* action = KivoToolButton::actionOf(m_shareButton);
    // Having no action counts as not sharing.
    const int state = action ? action->data().toInt() : kNotSharing;
    // Read before the property is overwritten, because the old value is what tells a switch from a
    // first start: "true" followed by kStarting gives the red spinner.
    const QString wasPublishing = m_shareButton->property(kPublishing).toString();
    m_shareButton->setProperty(kPublishing, state == kSharing ? "true" : "false");
    repolish(m_shareButton);

    if (state == kStarting) {
        m_shareButton->setText(QString());
        m_shareButton->setEnabled(false);
        // Red while a running share switches to a new region.
        m_spinner->setColor(wasPublishing == QLatin1String("true")
                                ? kSwitchingColour
                                : QColor(KivoThemer::instance()->themeItem(Theme::Color::kDominant)));
        m_spinner->show();
        m_spinner->start();
        HALLA_LINE(kTag, "screen sharing state: %d, show loading", state);
        return;
    }
    m_spinner->stop();
    m_spinner->hide();
    retranslateUi();
    HALLA_LINE(kTag, "screen sharing state: %d, hide loading, show %s", state,
               state == kSharing ? "stop button and hide quit button" : "start button");
    // One-way: this class does not bring back the exit button, the line or the 297-pixel width
    // when the share stops. The sizes are settled before sizeChanged() goes out, so receivers read
    // the final width. The signal repeats on later changes of the action while sharing, even when
    // the width stays at 148.
    if (state == kSharing && m_exitButton) {
        m_separator->hide();
        m_exitButton->hide();
        m_container->adjustSize();
        m_container->setFixedWidth(kButtonWidth);
        adjustSize();
        emit sizeChanged();
    }
}

void KivoScreenshotPublishToolBar::retranslateUi() {
    if (m_exitButton) {
        m_exitButton->setText(KivoWordings::m_exit);
    }
    if (m_shareButton) {
        // Reads the property, not the action, so onShareButtonChanged() has to update the property
        // before it calls this.
        const bool publishing = m_shareButton->property(kPublishing).toString() == QLatin1String("true");
        m_shareButton->setText(publishing ? KivoWordings::m_stop_screen_share
                                          : KivoWordings::m_screen_sharing_tool_begin);
    }
}

void KivoScreenshotPublishToolBar::enableShare(bool enable) {
    m_shareArea->setCurrentWidget(enable ? static_cast<QWidget*>(m_shareButton) : m_filterButton);
    m_container->adjustSize();
    adjustSize();
}

void KivoScreenshotPublishToolBar::enableShareButtonMask(bool mask) {
    if (m_shareButton) {
        m_shareButton->enableMask(mask);
    }
}

bool KivoScreenshotPublishToolBar::isShareButtonSpinning() const {
    return m_spinner->isSpinning();
}
