/*
 * Paints a menu row over what the base delegate drew and decides when the row needs a tool tip.
 * Both paths fetch the share from the model by row and shorten its title with the same font and
 * width, which keeps the tip in step with the text shown. A row without a share, or a delegate
 * without a model, is left to the base class.
 */
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_menu_delegate.h"

#include <QPainter>

#include "common/models/share_model.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_list.h"
#include "old_controllers/room_scene/sharing/current_sharing/kivo_current_sharing_module_list_model.h"
#include "old_controllers/room_scene/sharing/current_sharing/open_share_row_tip.h"

KivoCurrentSharingModuleMenuDelegate::KivoCurrentSharingModuleMenuDelegate(QObject* parent)
    : QItemDelegate(parent) {
    m_font.setPixelSize(14);
}

void KivoCurrentSharingModuleMenuDelegate::paint(QPainter* painter,
                                                 const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const {
    // Comes first so that the fill below covers it; a row without a share keeps just this base
    // drawing.
    QItemDelegate::paint(painter, option, index);
    const QSharedPointer<TShareModel> share =
        m_model.isNull() ? QSharedPointer<TShareModel>() : m_model->at(index.row());
    if (share.isNull())
        return;
    QColor background(QStringLiteral("#27292b"));
    QColor text(QStringLiteral("#b3b6ba"));
    if (index.row() == m_model->currentSharingModuleRow())
        text = QColor(QStringLiteral("#0a84fe"));
    const auto* list = qobject_cast<const KivoCurrentSharingModuleList*>(option.widget);
    // The list's own hover row counts when the painted widget is such a list; in any other widget
    // the model's hover row stands in. The hover colours are set after the current share's blue
    // and so replace it.
    if (list != nullptr ? list->hoverRow() == index.row() : index.row() == m_model->hoverRow()) {
        text = QColor(QStringLiteral("#edf1fa"));
        background = QColor(QStringLiteral("#0a84fe"));
        background.setAlphaF(0.96);
    }
    painter->save();
    painter->fillRect(option.rect, background);
    const QString title = KivoCurrentSharingModuleListModel::toShortTitle(
        QFontMetrics(m_font), kTitleWidth, KivoCurrentSharingModuleListModel::shownTitle(share));
    painter->setFont(m_font);
    painter->setPen(text);
    // The rectangle moves 18 px to the right and keeps its width; a title cut to 184 px then ends
    // by x = 202.
    painter->drawText(option.rect.translated(kTitleLeft, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      title);
    painter->restore();
}

bool KivoCurrentSharingModuleMenuDelegate::helpEvent(QHelpEvent* event,
                                                     QAbstractItemView* view,
                                                     const QStyleOptionViewItem& option,
                                                     const QModelIndex& index) {
    const QSharedPointer<TShareModel> share =
        m_model.isNull() ? QSharedPointer<TShareModel>() : m_model->at(index.row());
    if (share.isNull())
        return QItemDelegate::helpEvent(event, view, option, index);
    // Font and width must stay those of paint(), or a title cut on screen could go without its
    // tip.
    const QString whole = KivoCurrentSharingModuleListModel::shownTitle(share);
    return open_share_row_tip::answer(
               event, view, option.rect, whole,
               KivoCurrentSharingModuleListModel::toShortTitle(QFontMetrics(m_font), kTitleWidth,
                                                               whole)) ||
           QItemDelegate::helpEvent(event, view, option, index);
}
