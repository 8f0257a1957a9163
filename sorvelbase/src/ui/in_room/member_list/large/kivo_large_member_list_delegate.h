// Paints a large class's member row: the display text in the view's style,
// then, while member info is shown, the status marks of hosts and on-stage
// members and a chat-ban mark; the tip row gets its centred notice between
// two short lines whatever the info switch says. Main thread.
#pragma once

#include "ui/in_room/member_list/kivo_member_row_delegate.h"

class KivoLargeMemberListDelegate : public KivoMemberRowDelegate {
    Q_OBJECT
  public:
    explicit KivoLargeMemberListDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void drawUserInfo(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void drawLimitTips(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    void enableDisplayUserInfo(bool enabled) { m_displayUserInfo = enabled; }
    bool isDisplayUserInfoEnabled() const { return m_displayUserInfo; }

  private:
    QPixmap m_onStage;
    QPixmap m_chatBanned;
    bool m_displayUserInfo = true;
};
