// Moves a frameless window while the user drags a chosen child widget with
// the left button. Installs itself as that widget's event filter.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class KivoMoveWidget : public QObject {
  public:
    KivoMoveWidget(QWidget* watched, QWidget* target, QObject* parent);
    ~KivoMoveWidget() override;

    bool eventFilter(QObject* object, QEvent* event) override;

  private:
    QPointer<QWidget> m_watched;
    QPointer<QWidget> m_target;
    bool m_pressed = false;
    QPoint m_lastGlobal;
};
