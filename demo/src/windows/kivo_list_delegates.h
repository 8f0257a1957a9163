// Item painting of the login dialog's lists: the combo boxes' pop-up rows
// (the selected row in blue on its band) and the access-environment list
// (hover band, check mark on the current row).
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QPointer>
#include <QStyledItemDelegate>

class QAbstractItemModel;
class QAbstractItemView;
class QComboBox;

namespace kivo_combo_list {
// How far an open list's item text starts from the list's left edge: as far
// as the closed field's does. The other items get there by HallaDemo.qss's
// item padding and the style's own text margin.
constexpr int kTextIndent = 16;
}  // namespace kivo_combo_list

class KivoComboListDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    explicit KivoComboListDelegate(QComboBox* combo);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool eventFilter(QObject* object, QEvent* event) override;

  private:
    QColor m_hoverBand{QStringLiteral("#eef2ff")};
    int m_hoverRow = 0;
    QColor m_selectedText{QStringLiteral("#2953ff")};
    QFont m_font;
    QColor m_normalBand{QStringLiteral("#ffffff")};
    int m_selectedRow = 0;
    QString m_selectedTextValue;
    QPointer<QAbstractItemView> m_view;
};

class KivoLinkEnvListDetegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    explicit KivoLinkEnvListDetegate(QAbstractItemView* view);

    void setListModel(QAbstractItemModel* model) { m_model = model; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool eventFilter(QObject* object, QEvent* event) override;

  private:
    int m_hoverRow = 0;
    QPixmap m_check;
    QColor m_normalBand{QStringLiteral("#FFF")};
    QColor m_hoverBand{QStringLiteral("#eef1ff")};
    QColor m_text{QStringLiteral("#0f0f0f")};
    QFont m_font;
    QAbstractItemModel* m_model = nullptr;
    QPointer<QAbstractItemView> m_view;
};

// The SVG resource as a pixmap in one colour, its alpha kept.
QPixmap kivoTintedSvg(const QString& resource, const QColor& color);
