// The meeting member list's control pop-up: an all-cameras-off button and
// three check boxes that allow members to open their microphone, their
// camera and to chat. A pop-up window: a click outside closes it. The list
// panel places it and gives the boxes the room's rules. It is 240 pixels
// wide, wider where a box's caption needs it. Main thread.
#pragma once

#include <QWidget>

class KivoToolButton;
class QCheckBox;

class KivoMemberListPopupWidget : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 129;

    explicit KivoMemberListPopupWidget(QWidget* parent = nullptr);

    // Widens the pop-up to its captions in their current font (none
    // narrower than kWidth); answers the width.
    int fitToCaptions();

    KivoToolButton* closeAllVideoBtn() const { return m_closeAllVideoBtn; }
    QCheckBox* allowMicrphoneCheckBox() const { return m_allowMicrophone; }
    QCheckBox* allowCameraCheckBox() const { return m_allowCamera; }
    QCheckBox* allowChatCheckBox() const { return m_allowChat; }

  private:
    QWidget* m_main = nullptr;
    QWidget* m_shadow = nullptr;
    KivoToolButton* m_closeAllVideoBtn = nullptr;
    QCheckBox* m_allowMicrophone = nullptr;
    QCheckBox* m_allowCamera = nullptr;
    QCheckBox* m_allowChat = nullptr;
};
