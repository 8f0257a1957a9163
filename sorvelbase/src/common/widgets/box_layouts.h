// Box layouts that start with zero margins and zero spacing.
#pragma once

#include <QBoxLayout>

class THBoxLayout : public QHBoxLayout {
    Q_OBJECT
  public:
    THBoxLayout();
    explicit THBoxLayout(QWidget* parent);
};

class TVBoxLayout : public QVBoxLayout {
    Q_OBJECT
  public:
    TVBoxLayout();
    explicit TVBoxLayout(QWidget* parent);
};
