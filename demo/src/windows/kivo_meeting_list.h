// The meeting list window shown after login: the user's name with a small
// menu (settings, exit login), today's meetings with join and delete on
// each row, and the buttons that schedule a small or a large class. Every
// action leaves as a signal; the question before deleting a class with
// members in it is the window's own. GUI thread.
#pragma once

#include <QFrame>
#include <QList>
#include <QString>
#include <QWidget>

#include "settings/kivo_common_helper.h"
#include "widgets/kivo_elided_label.h"

class QLabel;
class QLayout;
class QListWidget;
class QPushButton;
class QStackedWidget;

class KivoMeetingListItem : public QFrame {
    Q_OBJECT

  public:
    struct ItemDetailInfo {
        QString subject;
        QString leftTopText;
        QString leftBottomText;
        QString meetingNumber;
        int roomType = 1;
    };

    explicit KivoMeetingListItem(QWidget* parent);
    void setDetailInfo(const ItemDetailInfo& info);
    const ItemDetailInfo& detailInfo() const { return m_info; }

  signals:
    void joinButtonClicked(kivo_halla::KivoRoomType roomType, const QString& meetingNumber);
    void deleteButtonClicked(const QString& meetingId);

  private:
    QLabel* m_leftTop;
    QLabel* m_leftBottom;
    KivoElidedLabel* m_subject;
    QLabel* m_number;
    ItemDetailInfo m_info;
};

class KivoAuxiliary : public QFrame {
    Q_OBJECT

  public:
    explicit KivoAuxiliary(QWidget* parent);

  signals:
    void exitLoginClicked();
    void systemSettingClicked();
    void hideWnd();

  protected:
    void hideEvent(QHideEvent* event) override;
};

class KivoArrangeMeetingWidget : public QWidget {
    Q_OBJECT

  public:
    KivoArrangeMeetingWidget(const QString& userName, QWidget* parent);

    void setListItem(const QList<KivoMeetingListItem::ItemDetailInfo>& items);
    void addListItem(const KivoMeetingListItem::ItemDetailInfo& item);
    // Asks whether to delete a class that has members in it, which ends it
    // for them; a yes emits deleteWithMembersConfirmed.
    void askToDeleteWithMembers(const QString& meetingId);

    QListWidget* listWidget() const { return m_list; }
    bool showsEmptyPage() const;
    QPushButton* nicknameButton() const { return m_nickname; }
    QLabel* nicknameLabel() const { return m_nicknameLabel; }
    KivoAuxiliary* menu() const { return m_menu; }

  signals:
    void scheduleMeeting(kivo_halla::KivoRoomType roomType);
    void requestDeleteMeeting(const QString& meetingId);
    void deleteWithMembersConfirmed(const QString& meetingId);
    void joinMeeting(kivo_halla::KivoRoomType roomType, const QString& meetingNumber);
    void refreshMeetingList();
    void exitLogin();

  private:
    QWidget* initTopBar(const QString& userName);
    void showNickname(const QString& userName, QLayout* bar);
    QWidget* initCentre();
    QWidget* initBottom();
    void appendRow(const KivoMeetingListItem::ItemDetailInfo& item);
    void setMenuOpen(bool open);

    QWidget* m_topBar = nullptr;
    QStackedWidget* m_centre = nullptr;
    QWidget* m_emptyPage = nullptr;
    QListWidget* m_list = nullptr;
    KivoAuxiliary* m_menu = nullptr;
    QPushButton* m_nickname = nullptr;
    QLabel* m_nicknameLabel = nullptr;
    QLabel* m_nicknameArrow = nullptr;
};
