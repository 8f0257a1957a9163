/*
 * Builds a page of a title, a tip and a row of buttons made from one table, whose order also
 * indexes m_buttons. switchMode chooses the texts and shows or hides the whole row, while
 * setFeaturesSupport shows or hides single buttons, so neither undoes the other. Feature changes
 * and resizes both end in fitButtons, which places the shown buttons anew when their set or the
 * row length has changed.
 */
#include "ui/in_room/normal_sharing/t_sharing_guide_page.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVector>

#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace sorvel {
namespace inroom {
namespace ui {

namespace {

struct ButtonRow {
    TSharingGuidePage::Feature feature;
    const QString* text;
    void (TSharingGuidePage::*signal)(bool);
};

// Entry i describes m_buttons[i], so a change of order or count here must go with the array and
// the loops over 4. Captions are held as pointers and read when a page is built, not when this
// table is.
const ButtonRow kButtons[] = {
    {TSharingGuidePage::kFeatureFile, &KivoWordings::m_share_file,
     &TSharingGuidePage::openCoursewareTrigger},
    {TSharingGuidePage::kFeatureWhiteboard, &KivoWordings::m_whiteboard_cooperation,
     &TSharingGuidePage::openWhiteboardTrigger},
    {TSharingGuidePage::kFeatureScreen, &KivoWordings::m_screen_share,
     &TSharingGuidePage::screenSharingTrigger},
    {TSharingGuidePage::kFeatureMedia, &KivoWordings::m_sharing_media_file,
     &TSharingGuidePage::mediaPlayerTrigger},
};

constexpr int kButtonSpacing = 30;
constexpr int kRowSpacing = 20;

}  // namespace

TSharingGuidePage::TSharingGuidePage(QWidget* parent)
    : KivoWidget(QStringLiteral("sharing_guide_page"), parent) {
    QString sheet;
    if (KivoThemer::instance()->queryStyleSheet(QStringLiteral("sharing_guide_page"), sheet))
        setStyleSheet(sheet);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("guide_title"));
    m_title->setAlignment(Qt::AlignCenter);
    m_tips = new QLabel(KivoWordings::m_share_await, this);
    m_tips->setObjectName(QStringLiteral("guide_tips"));
    m_tips->setAlignment(Qt::AlignCenter);

    m_buttonRow = new QFrame(this);
    // Stretch columns at both ends centre the buttons; a row too wide for
    // the page (a panel open beside it, long captions) breaks in two.
    m_buttonGrid = new QGridLayout(m_buttonRow);
    m_buttonGrid->setHorizontalSpacing(kButtonSpacing);
    m_buttonGrid->setVerticalSpacing(kRowSpacing);
    m_buttonGrid->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        const ButtonRow& entry = kButtons[i];
        auto* button = new KivoToolButton(QString(), m_buttonRow);
        // 114 wide at least, wider where a caption needs it (a fixed 114
        // cuts the longer captions of several languages).
        button->setFixedHeight(40);
        button->setMinimumWidth(114);
        button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        button->setText(*entry.text);
        button->setContentsMargins(0, 0, 0, 2);
        // The signal comes from the table at run time, hence the lambda; it sends true whatever
        // the button's own checked state is.
        connect(button, &QToolButton::clicked, this, [this, signal = entry.signal] {
            emit(this->*signal)(true);
        });
        m_buttons[i] = button;
    }
    fitButtons();

    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    // Spare height is split 8 to 15, so the block stands above the middle: of 230 spare pixels, 80
    // go above it and 150 below.
    column->addStretch(8);
    column->addWidget(m_title);
    column->addSpacing(22);
    column->addWidget(m_tips);
    column->addSpacing(40);
    column->addWidget(m_buttonRow);
    column->addStretch(15);
}

TSharingGuidePage::~TSharingGuidePage() = default;

KivoToolButton* TSharingGuidePage::button(Feature feature) const {
    for (int i = 0; i < 4; ++i) {
        if (kButtons[i].feature == feature)
            return m_buttons[i];
    }
    return nullptr;
}

void TSharingGuidePage::switchMode(Mode mode) {
    switch (mode) {
    case kModeSharing:
        m_title->setText(KivoWordings::m_guide_begin_sharing);
        m_tips->clear();
        m_buttonRow->show();
        break;
    case kModeWaiting:
        m_title->setText(KivoWordings::m_waiting_for_sharing);
        m_tips->setText(KivoWordings::m_await_host_to_come);
        m_buttonRow->hide();
        break;
    }
}

void TSharingGuidePage::setFeaturesSupport(FeatureSupport features) {
    for (int i = 0; i < 4; ++i)
        m_buttons[i]->setVisible(features.testFlag(kButtons[i].feature));
    fitButtons();
}

void TSharingGuidePage::resizeEvent(QResizeEvent* event) {
    KivoWidget::resizeEvent(event);
    fitButtons();
}

void TSharingGuidePage::fitButtons() {
    QVector<KivoToolButton*> shown;
    int wanted = 0;
    for (KivoToolButton* button : m_buttons) {
        // isHidden tells the button's own state; isVisible would also be false while the page or
        // the row is hidden, and no button would be placed.
        if (button->isHidden())
            continue;
        wanted += qMax(button->minimumWidth(), button->sizeHint().width());
        shown.append(button);
    }
    // Four buttons of 114 need 456 + 3 * 30 = 546 pixels; on a narrower page they go two to a row,
    // and three go two and one. With none shown perRow is 0, but then the placing loop, which
    // divides by it, doesn't run.
    wanted += kButtonSpacing * qMax(shown.size() - 1, 0);
    const int perRow =
        wanted <= width() || shown.size() < 2 ? shown.size() : (shown.size() + 1) / 2;
    // m_perRow starts at -1, so the first call gets past this even with no button shown.
    if (shown == m_placed && perRow == m_perRow)
        return;
    m_placed = shown;
    m_perRow = perRow;
    for (KivoToolButton* button : m_buttons)
        m_buttonGrid->removeWidget(button);
    for (int i = 0; i < shown.size(); ++i)
        m_buttonGrid->addWidget(shown[i], i / perRow, 1 + i % perRow);
    // A grid's column count doesn't shrink, so the old end column must be reset: going from four
    // in a row to two moves the right stretch from column 5 to column 3.
    for (int column = 0; column < m_buttonGrid->columnCount(); ++column)
        m_buttonGrid->setColumnStretch(column, column == 0 || column == perRow + 1 ? 1 : 0);
    // The right stretch column may be one the grid has not seen yet.
    m_buttonGrid->setColumnStretch(perRow + 1, 1);
    // Now, not on a later turn: the page is being resized.
    m_buttonGrid->activate();
    if (layout() != nullptr)
        layout()->activate();
}

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
