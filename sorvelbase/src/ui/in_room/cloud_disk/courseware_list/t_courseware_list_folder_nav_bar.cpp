/*
 * Keeps the open folder's ancestry in m_path and draws it as a row of buttons on the second page
 * of a two-page stack. A click emits goToFolder and changes nothing else; the bar moves when goTo
 * or goToTopLevel is called. goTo edits m_path first, then shortens a copy of it and builds new
 * buttons from that copy, so m_path keeps its full names and all its folders however few are
 * shown. The shortening measures text in the font of m_topLevelButton, which also holds the
 * top-level title.
 */
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_folder_nav_bar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>

#include "common/models/document_folder_roots.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace sorvel::inroom::ui {

namespace {
// Stands for the first folder when the path is too wide; goTo measures it like any other button
// text.
const QString kEllipsis = QStringLiteral("...");
}

TCoursewareListFolderNavBar::TCoursewareListFolderNavBar(QWidget* parent) : KivoWidget(parent) {
    QString sheet;
    if (KivoThemer::instance()->queryStyleSheet(QStringLiteral("courseware_list"), sheet))
        setStyleSheet(sheet);
    auto* topLevelPage = new QFrame(this);
    auto* topLevelLayout = new QHBoxLayout(topLevelPage);
    topLevelLayout->setContentsMargins(20, 0, 0, 0);
    m_title = new QLabel(topLevelPage);
    topLevelLayout->addWidget(m_title);

    m_folderPage = new QFrame(this);
    // Back button, separator and the gaps around them take 8 + 30 + 8 + 1 = 47 pixels, which
    // leaves 323 - 47 = 276, the value of kPathWidth. The 12-pixel gap before the top-level button
    // is counted within those 276, through the + 12 in goTo.
    m_folderPage->setFixedWidth(323);
    m_folderLayout = new QHBoxLayout(m_folderPage);
    m_folderLayout->setAlignment(Qt::AlignLeft);
    m_folderLayout->setContentsMargins(0, 0, 0, 0);
    m_folderLayout->setSpacing(0);
    auto* back = new KivoToolButton(QStringLiteral("folder_nav_bar_back_btn"), m_folderPage);
    back->setIconName(QString::fromLatin1(Theme::Icon::kCloudDiskFolderBack));
    back->setContentsMargins(0, 0, 0, 0);
    back->setFixedSize(30, 30);
    connect(back, &QToolButton::clicked, this, &TCoursewareListFolderNavBar::openLastFolder);
    auto* separator = new QFrame(m_folderPage);
    separator->setObjectName(QStringLiteral("foldet_nav_bar_v_separator"));
    separator->setFixedSize(1, 16);
    m_topLevelButton = new QPushButton(QString(), m_folderPage);
    m_topLevelButton->setFlat(true);
    m_topLevelButton->setObjectName(QStringLiteral("folder_nav_bar_top_level_btn"));
    m_topLevelButton->setContentsMargins(0, 0, 0, 0);
    connect(m_topLevelButton, &QPushButton::clicked, this,
            &TCoursewareListFolderNavBar::openTopLevelFolder);
    m_folderLayout->addSpacing(8);
    m_folderLayout->addWidget(back);
    m_folderLayout->addSpacing(8);
    m_folderLayout->addWidget(separator);
    m_folderLayout->addSpacing(12);
    m_folderLayout->addWidget(m_topLevelButton);

    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);
    // The order matters: isTopLevelShown, goTo and goToTopLevel address the pages by index, 0 for
    // the title and 1 for the folder path.
    m_stack->addWidget(topLevelPage);
    m_stack->addWidget(m_folderPage);
}

TCoursewareListFolderNavBar::~TCoursewareListFolderNavBar() = default;

// Both pages carry the title. goTo measures the button's text when it fits the path, so the path
// is fitted to the title that was set before that call. openTopLevelFolder sends the label's text
// as the folder name.
void TCoursewareListFolderNavBar::setTopLevelTitle(const QString& title) {
    m_title->setText(title);
    m_topLevelButton->setText(title);
}

bool TCoursewareListFolderNavBar::isTopLevelShown() const {
    return m_stack->currentIndex() == 0;
}

// An empty text gives 14, the part of a button that is not text; goTo subtracts it to learn how
// much room a name has.
int TCoursewareListFolderNavBar::btnWidth(const QString& text) const {
    // Measured in the style sheet's font, also before the bar is shown.
    m_topLevelButton->ensurePolished();
    // A 10-pixel icon and 4 pixels between it and the text.
    return m_topLevelButton->fontMetrics().horizontalAdvance(text) + 14;
}

// Returns the depth of the folder, 0 for the one right below the top level, or -1 when the path
// does not hold it.
int TCoursewareListFolderNavBar::indexOf(const QString& id) const {
    for (int i = 0; i < m_path.size(); ++i) {
        if (m_path[i].first == id)
            return i;
    }
    return -1;
}

// Leaves m_path alone, so goTo can cut or extend the path before it calls this. Pointers obtained
// earlier from pathButtons() are dead afterwards.
void TCoursewareListFolderNavBar::clearButtons() {
    for (KivoToolButton* button : m_pathButtons) {
        m_folderLayout->removeWidget(button);
        delete button;
    }
    m_pathButtons.clear();
}

// Emits nothing, so the page can call it in answer to goToFolder without causing another request.
void TCoursewareListFolderNavBar::goToTopLevel() {
    clearButtons();
    m_path.clear();
    m_stack->setCurrentIndex(0);
}

void TCoursewareListFolderNavBar::goTo(const QString& id, const QString& name) {
    // The folder page is chosen first; for a top-level id goToTopLevel switches back to page 0.
    m_stack->setCurrentIndex(1);
    if (id.isEmpty() || id == QLatin1String(kKivoDocumentSharedFolderRoot) ||
        id == QLatin1String(kKivoDocumentPersonalFolderRoot)) {
        goToTopLevel();
        return;
    }
    // With the path lessons, week, day, going to week finds index 1 and keeps the first two
    // entries. The passed name is used just for a new folder; a known one keeps its stored name.
    const int at = indexOf(id);
    if (at >= 0)
        m_path = m_path.mid(0, at + 1);
    else
        m_path.append({id, name});
    clearButtons();

    // First all names; then the first as "..."; then drop the ones after it,
    // oldest first, until the rest fits or two remain.
    QList<QPair<QString, QString>> visible = m_path;
    bool elideFirst = false;
    // A single folder never enters the loop below, so its name goes straight to the eliding step,
    // which leaves a name that fits as it is.
    bool shortenLast = m_path.size() == 1;
    m_topLevelButton->ensurePolished();
    const QFontMetrics metrics = m_topLevelButton->fontMetrics();
    const int base = metrics.horizontalAdvance(m_topLevelButton->text()) + 12;
    // Say the title is 60 wide, so base is 72, "..." is 10 and each of three names 80. Full names
    // need 72 + 3 * 94 = 354, over 276. With the first as "..." it is 72 + 24 + 188 = 284, still
    // over. Dropping the second folder gives 190, which fits.
    while (visible.size() >= 2) {
        if (elideFirst)
            visible.first().second = kEllipsis;
        int total = base;
        for (const auto& entry : visible)
            total += btnWidth(entry.second);
        if (total <= kPathWidth)
            break;
        // Two buttons are the minimum, so from here the last name itself has to give way.
        if (visible.size() == 2) {
            shortenLast = elideFirst = true;
            break;
        }
        if (elideFirst)
            visible.removeAt(1);
        elideFirst = true;
    }

    for (const auto& entry : visible) {
        auto* button = new KivoToolButton(QStringLiteral("folder_nav_bar_path_btn"),
                                          m_folderPage);
        button->setIconName(QString::fromLatin1(Theme::Icon::kCloudDiskFolderNextLevel));
        button->setText(entry.second);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIconSize(QSize(10, 10));
        button->setContentsMargins(2, 0, 0, 0);
        button->setFixedHeight(30);
        button->setFixedWidth(btnWidth(entry.second));
        // Copied into the lambda, because `visible` is gone by the time the button is clicked.
        const QString entryId = entry.first;
        const QString entryName = entry.second;
        connect(button, &QToolButton::clicked, this,
                [this, entryId, entryName] { emit goToFolder(entryId, entryName); });
        m_folderLayout->addWidget(button);
        m_pathButtons.append(button);
    }
    if (shortenLast && !m_pathButtons.isEmpty()) {
        // The budget is the whole button's, icon and spacing included, and
        // the button shrinks to its text: else the path ran 14 px past it.
        const int budget = kPathWidth - base - (elideFirst ? btnWidth(kEllipsis) : 0);
        KivoToolButton* last = m_pathButtons.last();
        last->setText(metrics.elidedText(last->text(), Qt::ElideMiddle, budget - btnWidth(QString())));
        last->setFixedWidth(qMin(last->width(), btnWidth(last->text())));
    }
    // A path of exactly two folders leaves the loop before its first name is replaced in
    // `visible`, so that button was built with the full name and is cut here.
    if (elideFirst && !m_pathButtons.isEmpty()) {
        m_pathButtons.first()->setText(kEllipsis);
        m_pathButtons.first()->setFixedWidth(btnWidth(kEllipsis));
    }
}

// With one folder open, or none, the level above is the top level; otherwise it is the last but
// one entry. m_path is not touched here.
void TCoursewareListFolderNavBar::openLastFolder() {
    if (m_path.size() <= 1) {
        openTopLevelFolder();
        return;
    }
    const auto& parent = m_path[m_path.size() - 2];
    emit goToFolder(parent.first, parent.second);
}

// The empty id is what goTo understands as the top level.
void TCoursewareListFolderNavBar::openTopLevelFolder() {
    emit goToFolder(QString(), m_title->text());
}

}  // namespace sorvel::inroom::ui
