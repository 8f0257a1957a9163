// KivoRoomWaitingSeatsView: shown in place of the seats while a large class
// has not begun; its text says whether the host has entered (tip mode 0:
// not started) or not (any other mode). Main thread only.
#pragma once

#include <QFrame>

class KivoRoomWaitingSeatsView : public QFrame {
    Q_OBJECT
  public:
    enum TipMode : int { kTipModeHostNotStart = 0, kTipModeHostNotEnter = 1 };

    KivoRoomWaitingSeatsView(TipMode mode, QWidget* parent);
    // Sets the text of `mode` on the label "desc_info"; nothing without it.
    void setMode(TipMode mode);
};
