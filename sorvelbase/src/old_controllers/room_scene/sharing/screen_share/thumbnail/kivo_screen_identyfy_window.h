// The big number shown on a physical screen while the picker is open, so
// that the user can tell "desk 1" from "desk 2": a frameless 120 × 120 tool
// window that deletes itself when closed. Main thread only.
#pragma once

#include <QWidget>

class QLabel;

class KivoScreenIdentyfyWindow : public QWidget {
    Q_OBJECT
  public:
    explicit KivoScreenIdentyfyWindow(QWidget* parent = nullptr);
    ~KivoScreenIdentyfyWindow() override;

    void setNumber(int number);
    QString numberText() const;

  private:
    QLabel* m_label = nullptr;
};
