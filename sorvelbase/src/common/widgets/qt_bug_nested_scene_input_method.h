// Makes the scenes nested in a graphics view (through proxy widgets holding
// further graphics views) active with the view's window, so their items take
// keyboard and input-method input. Watches one view; passes every event on.
// Main thread only.
#pragma once

#include <QObject>
#include <QPointer>

class QGraphicsView;

class QtBugNestedSceneInputMethod : public QObject {
    Q_OBJECT
  public:
    QtBugNestedSceneInputMethod(QGraphicsView* view, QObject* parent);
    ~QtBugNestedSceneInputMethod() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<QGraphicsView> m_view;
};
