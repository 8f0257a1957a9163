// The top toolbar's layout button: the current mode's icon and title and an
// arrow; it reports clicks and shows hovered and chooser-open states
// ("button_state" 0 normal, 1 hovered, 2 open). It is 90 wide at least and
// wider where a title needs it. Main thread.
#pragma once

#include <QWidget>

class KivoToolButton;
class QLabel;

namespace sorvel::inroom::ui {

class TRoomLayoutSelectButton : public QWidget {
    Q_OBJECT

  public:
    explicit TRoomLayoutSelectButton(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    void setLayoutIcon(const QString& iconName);
    QString layoutIcon() const;
    void setPageOpenState(bool open);
    void onHoverChanged(bool hovered);
    void updateTitleStyle();
    int buttonState() const { return m_state; }
    KivoToolButton* arrowButton() const { return m_right; }

  signals:
    void clicked();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    int m_state = 0;
    QLabel* m_title;
    QWidget* m_cover;
    KivoToolButton* m_left;
    KivoToolButton* m_right;
};

}  // namespace sorvel::inroom::ui
