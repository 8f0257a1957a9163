// Box layouts with no margins and no spacing; the vertical one can add a
// separator line.
#pragma once

#include <QHBoxLayout>
#include <QVBoxLayout>

class KivoHBoxLayout : public QHBoxLayout {
    Q_OBJECT

  public:
    KivoHBoxLayout();
    explicit KivoHBoxLayout(QWidget* parent);
};

class KivoVBoxLayout : public QVBoxLayout {
    Q_OBJECT

  public:
    KivoVBoxLayout();
    explicit KivoVBoxLayout(QWidget* parent);
    void addSeparator();
};
