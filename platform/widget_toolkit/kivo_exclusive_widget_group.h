// Widgets of which at most one shows: showing one hides the others of the
// group. Widgets are not owned and leave the group when destroyed. Main
// thread only.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class KivoExclusiveWidgetGroup : public QObject {
    Q_OBJECT
  public:
    explicit KivoExclusiveWidgetGroup(QObject* parent = nullptr);
    ~KivoExclusiveWidgetGroup() override;

    void addWidget(QWidget* widget);
    // The group member showing now, or null.
    QWidget* visibleWidget() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QList<QPointer<QWidget>> m_widgets;
};
