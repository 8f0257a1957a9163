// Tool button of the in-room UI, named so that style sheets and tests can find
// it. Main thread only; owned by its Qt parent.
#pragma once

#include <QString>
#include <QToolButton>

class KivoToolButton : public QToolButton {
    Q_OBJECT
  public:
    // `name` becomes the object name.
    explicit KivoToolButton(const QString& name, QWidget* parent = nullptr);
    ~KivoToolButton() override;
};
