// The cloud-disk list's horizontal header: a round select-all box in
// section 1 that the user toggles by a release over sections 0 or 1; the
// other sections sort as a plain header does, the sorted one's arrow
// pointing up for an ascending order; the rows' check column draws
// the same box. Main thread only.
#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>

namespace sorvel::inroom::ui {

class TCoursewareListHeaderPage : public QHeaderView {
    Q_OBJECT
  public:
    TCoursewareListHeaderPage(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Mirrors the rows' state; emits nothing.
    void setCheckState(bool checked);
    bool isChecked() const { return m_checked; }
    bool isHovered() const { return m_hovered; }

  signals:
    void checkStateChanged(bool checked);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

  private:
    bool isBoxSection(const QPoint& pos) const;
    void paintSortedSection(QPainter* painter, const QRect& rect, int logicalIndex) const;

    bool m_checked = false;
    bool m_hovered = false;
};

// The rows' check column, drawn with the header's round box so that both
// look alike and line up.
class TCoursewareListCheckDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter,
               const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace sorvel::inroom::ui
