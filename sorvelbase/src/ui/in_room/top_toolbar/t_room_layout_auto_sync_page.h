// The synchronisation row of the layout chooser: a switch that asks to
// synchronise the layout to the room, its title, and a tip shown while the
// pointer is over the info button. Main thread.
#pragma once

#include <QFrame>
#include <QPointer>

class KivoSwitchButton;
class KivoToolButton;
class QLabel;

namespace sorvel::inroom::ui {

class TRoomLayoutAutoSyncPage : public QFrame {
    Q_OBJECT

  public:
    static constexpr int kHeight = 49;
    static constexpr int kTipDelayMs = 100;

    explicit TRoomLayoutAutoSyncPage(QWidget* parent = nullptr);

    // False: the title says the layout is synchronised.
    void setSyncEnable(bool enable);
    // Widens the title to its text in the font it now has; returns the width
    // the row needs.
    int fitTitle();
    // Emits nothing.
    void setChecked(bool checked);
    bool checked() const;
    QLabel* title() const { return m_title; }
    QWidget* hoverTip() const { return m_hoverTip; }

  signals:
    void syncToRemote(bool sync);

  public slots:
    void onHoverDetected(bool hover);

  private:
    KivoSwitchButton* m_switch;
    QPointer<QWidget> m_hoverTip;
    QLabel* m_title;
    KivoToolButton* m_tipButton;
};

}  // namespace sorvel::inroom::ui
