// Paints a meeting room's member row: the display text in the view's style,
// the status marks of every member with a speaker-muted mark, and a
// "waiting" badge behind the name of a member in the waiting room.
// Main thread.
#pragma once

#include "ui/in_room/member_list/kivo_member_row_delegate.h"

class KivoMemberListDelegate : public KivoMemberRowDelegate {
    Q_OBJECT
  public:
    explicit KivoMemberListDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The badge's top-left corner in a row painted in `r` with `displayText`.
    static QPoint waitingBadgeCorner(const QRect& r, const QString& displayText);

  private:
    QPixmap m_speakerMuted;
};
