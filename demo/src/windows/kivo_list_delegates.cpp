/*
 * Paints list rows by letting the style draw them first and then covering them with a band and
 * text of its own. Each of the two delegates filters its view's events to learn the row under the
 * mouse, and its paint() picks the band from that row. One covers only the selected row, the other
 * all rows, adding a tinted check mark on the current one.
 */
#include "windows/kivo_list_delegates.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHoverEvent>
#include <QPainter>

#include "widgets/kivo_svg_render.h"

QPixmap kivoTintedSvg(const QString& resource, const QColor& color) {
    QPixmap pixmap = KivoSvgRender::load(resource);
    if (pixmap.isNull())
        return pixmap;
    QPainter painter(&pixmap);
    // SourceIn keeps the alpha already there and replaces the colour, so smooth edges survive. The
    // rectangle counts device pixels and at ratio 2 reaches past the pixmap, where it is clipped.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    return pixmap;
}

// Takes the combo's view as it is now, so a view of one's own must be set on the combo first.
KivoComboListDelegate::KivoComboListDelegate(QComboBox* combo)
    : QStyledItemDelegate(combo), m_selectedTextValue(combo->currentText()), m_view(combo->view()) {
    m_font.setFamily(QStringLiteral("Microsoft YaHei"));
    m_font.setPixelSize(14);
    if (m_view)
        m_view->installEventFilter(this);
    // paint() sees no combo, so row and text are copied here. Clearing the combo gives row -1,
    // which matches no item.
    connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this, combo](int row) {
        m_selectedRow = row;
        m_selectedTextValue = combo->currentText();
    });
}

// The view is no editor: the item delegate's own filter would take its keys
// for an editor's (Escape, meant to close the list, closed an editor that
// does not exist), so the view's events go no further than the hover.
bool KivoComboListDelegate::eventFilter(QObject* object, QEvent* event) {
    if (object != m_view.data())
        return QStyledItemDelegate::eventFilter(object, event);
    if (event->type() == QEvent::HoverMove) {
        const QModelIndex index = m_view->indexAt(static_cast<QHoverEvent*>(event)->pos());
        // Off the items indexAt() gives an invalid index, whose row is -1: no row is banded.
        m_hoverRow = index.row();
    }
    return false;
}

void KivoComboListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    QStyledItemDelegate::paint(painter, option, index);
    if (index.row() != m_selectedRow)
        return;
    painter->save();
    painter->fillRect(option.rect, index.row() == m_hoverRow ? m_hoverBand : m_normalBand);
    painter->setFont(m_font);
    painter->setPen(m_selectedText);
    // Where the closed field shows its text (the style sheet's item padding).
    painter->drawText(option.rect.adjusted(kivo_combo_list::kTextIndent, 0, 0, 0),
                      Qt::AlignLeft | Qt::AlignVCenter, m_selectedTextValue);
    painter->restore();
}

KivoLinkEnvListDetegate::KivoLinkEnvListDetegate(QAbstractItemView* view)
    : QStyledItemDelegate(view),
      m_check(kivoTintedSvg(QStringLiteral(":/option_check"), QColor(QStringLiteral("#2953ff")))),
      m_view(view) {
    m_font.setFamily(QStringLiteral("Microsoft YaHei"));
    m_font.setPixelSize(12);
    view->installEventFilter(this);
}

// As the combo lists' delegate: the view's keys are the view's.
bool KivoLinkEnvListDetegate::eventFilter(QObject* object, QEvent* event) {
    if (object != m_view.data())
        return QStyledItemDelegate::eventFilter(object, event);
    if (event->type() == QEvent::HoverMove)
        m_hoverRow = m_view->indexAt(static_cast<QHoverEvent*>(event)->pos()).row();
    return false;
}

void KivoLinkEnvListDetegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    // The opaque band then hides what the style drew, its text included, so the text is drawn
    // again below.
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    painter->fillRect(option.rect, index.row() == m_hoverRow ? m_hoverBand : m_normalBand);
    painter->setFont(m_font);
    painter->setPen(m_text);
    const QString text = m_model ? m_model->data(index, Qt::DisplayRole).toString() : QString();
    painter->drawText(option.rect.translated(16, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    if (m_view && m_view->currentIndex().row() == index.row()) {
        // In a row 118 wide and 32 high at the top, the mark spans x 94 to 106 and y 10 to 22,
        // centred in height.
        painter->drawPixmap(QRect(option.rect.width() - 24,
                                  option.rect.top() + option.rect.height() / 2 - 6, 12, 12),
                            m_check);
    }
    painter->restore();
}

QSize KivoLinkEnvListDetegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return QSize(118, 32);
}
