// The first window: a quick join by room ID, nickname, room type and role,
// the link that starts the login, the access-environment picker and the
// settings, minimise and close buttons. It talks to no service: requests
// leave as signals. GUI thread.
#pragma once

#include <QDialog>
#include <QMetaType>
#include <QPixmap>

class QComboBox;
class QKeyEvent;
class QShowEvent;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStringListModel;

class KivoLoginDialog : public QDialog {
    Q_OBJECT

  public:
    struct SvQuickJoinRoomInfo {
        QString roomId;
        QString userName;
        int role = 0;
        int roomType = 0;
    };
    enum RoomTypeComboIndex { kSmallClassRow = 0, kLargeClassRow = 1 };
    // The role list's item data: the role a join asks for.
    enum Role { kTeacherRole = 1, kStudentRole = 2, kAssistantRole = 4 };

    explicit KivoLoginDialog(QWidget* parent = nullptr);

    void setEnableBtns(bool enable);
    bool eventFilter(QObject* object, QEvent* event) override;

    QLineEdit* roomIdEdit() const { return m_roomId; }
    QLineEdit* nicknameEdit() const { return m_nickname; }
    QComboBox* roomTypeList() const { return m_roomType; }
    QComboBox* roleList() const { return m_role; }
    QPushButton* quickJoinButton() const { return m_quickJoin; }
    QPushButton* loginLink() const { return m_createRoom; }
    QPushButton* linkEnvButton() const { return m_linkEnvButton; }
    QListView* linkEnvList() const { return m_linkEnvList; }
    QWidget* linkEnvPage() const { return m_linkEnvPage; }

  protected:
    // Return or Enter outside a button joins, or points at the field still
    // empty; an open list takes its own Return and only picks. Escape closes
    // only an open list, never the window.
    void keyPressEvent(QKeyEvent* event) override;
    // Shown without a place of its own, the window stands in the middle of
    // its screen; shown, it takes the keyboard, with or without a window
    // manager.
    void showEvent(QShowEvent* event) override;
    // The window's position as the X server has it, once it is placed.
    bool event(QEvent* event) override;

  signals:
    void loginClicked();
    void quickJoinMeeting(const KivoLoginDialog::SvQuickJoinRoomInfo& info);

  private slots:
    void onQuickJoinInfoChanged(QString);
    void onRoomTypeComboChanged(int);
    void showLinkEnvView(bool);

  private:
    QWidget* initTopBarWidget();
    QWidget* initQuickJoinWidget();
    void initLinkEnvWiget();
    void initRoleComboData();
    void quickJoin();
    void joinFromKeys();
    void restoreDraft();
    void keepDraft() const;
    void setTabStops();
    void updateLinkEnvText();

    QWidget* m_topBar = nullptr;
    QWidget* m_quickJoinForm = nullptr;
    QPushButton* m_createRoom = nullptr;
    QPushButton* m_quickJoin = nullptr;
    QLineEdit* m_nickname = nullptr;
    QLineEdit* m_roomId = nullptr;
    QComboBox* m_roomType = nullptr;
    QComboBox* m_role = nullptr;
    QStringListModel* m_linkEnvModel = nullptr;
    QListView* m_linkEnvList = nullptr;
    QWidget* m_linkEnvPicker = nullptr;
    QLabel* m_linkEnvArrow = nullptr;
    QPushButton* m_linkEnvButton = nullptr;
    QPushButton* m_settingsButton = nullptr;
    QPushButton* m_minimiseButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QLabel* m_roomIdNote = nullptr;
    QLabel* m_nicknameNote = nullptr;
    QWidget* m_linkEnvPage = nullptr;
    QPixmap m_arrowUp;
    QPixmap m_arrowDown;
};

Q_DECLARE_METATYPE(KivoLoginDialog::SvQuickJoinRoomInfo)
