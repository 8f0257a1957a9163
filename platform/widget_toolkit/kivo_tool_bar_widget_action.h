// A tool element's drop-down: a widget action whose default widget is the
// menu's content, shown by the tool bar inside a QMenu.
#pragma once

#include <QWidgetAction>

class KivoToolBarWidgetAction : public QWidgetAction {
    Q_OBJECT
  public:
    explicit KivoToolBarWidgetAction(QObject* parent = nullptr) : QWidgetAction(parent) {}
    ~KivoToolBarWidgetAction() override = default;
};
