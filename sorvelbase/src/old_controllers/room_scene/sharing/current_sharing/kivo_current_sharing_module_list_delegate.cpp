/*
 * Draws each row of the open-shares drop-down straight from the share the model returns for it,
 * and answers the row's tool-tip requests. paint() and helpEvent() both shorten the title through
 * shownTitle() and titleWidth(), so the tip is judged against the very text on screen. The model
 * supplies the row numbers and the read-only state, the list supplies the hover row and the font.
 * Both are held by QPointer and can be gone, so they are tested before use. Wave levels are pushed
 * in from outside and wait in a map for the next paint.
 */
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_list_delegate.h"

#include <QPainter>

#include "common/models/share_model.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_list.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_list_model.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_sharing_wave_bars.h"
#include "old_controllers/room_scene/sharing/current_sharing/open_share_row_tip.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"

KivoCurrentSharingModuleListDelegate::KivoCurrentSharingModuleListDelegate(QObject* parent)
    : QStyledItemDelegate(parent) {
    const QString pause = QString::fromLatin1(Theme::Icon::kMediaSharePauseList);
    KivoThemer* theme = KivoThemer::instance();
    m_pauseNormal = theme->truncateIcon(pause, QIcon::Normal);
    m_pauseSelected = theme->truncateIcon(pause, QIcon::Selected);
    m_pauseActive = theme->truncateIcon(pause, QIcon::Active);
    m_font.setFamily(QStringLiteral("Microsoft YaHei"));
    m_font.setPixelSize(14);
}

void KivoCurrentSharingModuleListDelegate::setView(KivoCurrentSharingModuleList* list) {
    m_list = list;
}

void KivoCurrentSharingModuleListDelegate::setViewModel(KivoCurrentSharingModuleListModel* model) {
    m_model = model;
}

// Only stores the level and asks for no repaint: the caller has to update the list's viewport
// before the bars move.
void KivoCurrentSharingModuleListDelegate::updateAudioWaveValue(qulonglong shareId, int value) {
    m_waves.insert(shareId, value);
}

bool KivoCurrentSharingModuleListDelegate::isMediaFilePauseClicked(const QPoint& position,
                                                                   int row) const {
    // The null tests come first because the later ones dereference the model and the list. With no
    // media file of the user's own, the row to match is -1; the rectangle of that invalid index is
    // empty and contains no point.
    if (m_model.isNull() || m_model->isReadOnly() || m_list.isNull() ||
        row != m_model->rowOfSelfMediaFile())
        return false;
    const QRect rowRect = m_list->visualRect(m_model->index(row, 0));
    // The same sum as the icon's position in paint(): 18 + 172 + 34 = 224, so x from 224 to 243
    // counts, over the whole height of the row and not just the icon's 20 px.
    const int left = kTitleLeft + kPlayingTitleWidth + kPauseOffset;
    return QRect(left, rowRect.top(), kIconSize, rowRect.height()).contains(position);
}

// Needs a live model for a playing share, since the row is compared without a null test; the
// callers return early when there is none. On the user's own row the bars start at 18 + 172 + 6 =
// 196 and the pause icon at 224; on another member's row the bars start at 18 + 196 + 6 = 220.
int KivoCurrentSharingModuleListDelegate::titleWidth(const QSharedPointer<TShareModel>& share,
                                                     int row) const {
    if (share->getVideoPlayState() != TShareModel::kVideoPlayStatePlaying)
        return kTitleWidth;
    return row == m_model->rowOfSelfMediaFile() ? kPlayingTitleWidth : kOtherPlayingTitleWidth;
}

QString KivoCurrentSharingModuleListDelegate::shownTitle(const QSharedPointer<TShareModel>& share,
                                                         int row,
                                                         const QFont& font) const {
    return KivoCurrentSharingModuleListModel::toShortTitle(
        QFontMetrics(font), titleWidth(share, row),
        KivoCurrentSharingModuleListModel::shownTitle(share));
}

bool KivoCurrentSharingModuleListDelegate::helpEvent(QHelpEvent* event,
                                                     QAbstractItemView* view,
                                                     const QStyleOptionViewItem& option,
                                                     const QModelIndex& index) {
    const QSharedPointer<TShareModel> share =
        m_model.isNull() ? QSharedPointer<TShareModel>() : m_model->at(index.row());
    if (share.isNull())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // Must be the font paint() uses, or the tip would be decided on a different shortening than
    // the one shown.
    const QFont font = m_list.isNull() ? option.font : m_list->font();
    // Takes both the whole and the shortened title, so the two can be compared; when it reports
    // false, the base class gets the event.
    return open_share_row_tip::answer(event, view, option.rect,
                                      KivoCurrentSharingModuleListModel::shownTitle(share),
                                      shownTitle(share, index.row(), font)) ||
           QStyledItemDelegate::helpEvent(event, view, option, index);
}

void KivoCurrentSharingModuleListDelegate::paint(QPainter* painter,
                                                 const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const {
    const QSharedPointer<TShareModel> share =
        m_model.isNull() ? QSharedPointer<TShareModel>() : m_model->at(index.row());
    if (share.isNull())
        return;
    // Everything is drawn here from the share: the model's roles add nothing.
    const QRect rect = option.rect;
    const bool hovered = m_list.isNull() ? option.state.testFlag(QStyle::State_MouseOver)
                                         : m_list->hoverRow() == index.row();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // The current row is -1 when the room has no current share, so no row turns blue then.
    QColor text(index.row() == m_model->currentSharingModuleRow() ? QStringLiteral("#0a84fe")
                                                                   : QStringLiteral("#b3b6ba"));
    painter->save();
    if (selected || hovered) {
        // Hover wins over selection. The text colour changes with it, because the current share's
        // blue title would vanish on a fill of the same blue.
        QColor fill(hovered ? QStringLiteral("#0a84fe") : QStringLiteral("#3b3e40"));
        fill.setAlphaF(0.96);
        if (hovered)
            text = QColor(QStringLiteral("#edf1fa"));
        painter->fillRect(rect, fill);
    }
    const bool playing = share->getVideoPlayState() == TShareModel::kVideoPlayStatePlaying;
    const bool own = index.row() == m_model->rowOfSelfMediaFile();
    const int width = titleWidth(share, index.row());
    const QFont font = m_list.isNull() ? option.font : m_list->font();
    painter->setFont(font);
    painter->setPen(text);
    painter->drawText(QRect(rect.x() + kTitleLeft, rect.y(), width, rect.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, shownTitle(share, index.row(), font));
    painter->restore();
    // In a 36-px row this is (36 - 20) / 2 = 8 px from the top; qMax keeps the icons from starting
    // above a row lower than 20 px.
    const int iconTop = rect.y() + qMax(0, (rect.height() - kIconSize) / 2);
    if (!playing)
        return;
    // The key must be the numeric share ID that updateAudioWaveValue() was given; a share with no
    // level yet is drawn at 0.
    const int level = m_waves.value(share->getID().toULongLong(), 0);
    sharing_wave_bars::paint(painter, QPoint(rect.x() + kTitleLeft + width + 6, iconTop), level);
    // The icon is left out in a read-only list, where isMediaFilePauseClicked() refuses the click
    // too.
    if (own && !m_model->isReadOnly()) {
        painter->drawPixmap(QRect(rect.x() + kTitleLeft + width + kPauseOffset, iconTop,
                                  kIconSize, kIconSize),
                            selected || hovered ? m_pauseActive : m_pauseNormal);
    }
}
