// Turns the mouse events of a target widget into calls of functions: enter,
// leave, and click (a left press and release inside the target). The area is
// a child of the target and ends with it. Main thread only.
#pragma once

#include <functional>

#include <QObject>
#include <QPointer>

class QWidget;

class KivoMouseArea : public QObject {
    Q_OBJECT
  public:
    explicit KivoMouseArea(QWidget* target);
    ~KivoMouseArea() override;

    std::function<void()> enterFunc;
    std::function<void()> leaveFunc;
    std::function<void()> clickFunc;

    void setEnterFunction(std::function<void()> function) { enterFunc = std::move(function); }
    void setLeaveFunction(std::function<void()> function) { leaveFunc = std::move(function); }
    void setClickFunction(std::function<void()> function) { clickFunc = std::move(function); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QWidget> m_target;
    bool m_pressed = false;
};
