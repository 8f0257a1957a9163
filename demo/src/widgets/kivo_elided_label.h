// A one-line label that asks the layout for room for its whole text but
// takes less where the layout has no more: it then shows the text shortened
// at its end, and whole as its tool tip. GUI thread.
#pragma once

#include <QLabel>
#include <QString>

class KivoElidedLabel : public QLabel {
    Q_OBJECT

  public:
    explicit KivoElidedLabel(QWidget* parent);

    void setWholeText(const QString& text);
    const QString& wholeText() const { return m_whole; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void showWithin(int width);

    QString m_whole;
};
