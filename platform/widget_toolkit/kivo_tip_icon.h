// A small theme picture that shows a tip text while the pointer is over it:
// the text in a frameless tip window, wrapped to the tip width, beside the
// icon on the side its alignment names (bottom: below, top: above, left:
// to the left, else to the right). The text is shown as plain text.
// Main thread only; owned by its Qt parent.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QString>

class KivoTipIcon : public QLabel {
    Q_OBJECT
  public:
    KivoTipIcon(const QString& tipText, Qt::Alignment alignment, QWidget* parent = nullptr);
    ~KivoTipIcon() override;

    void setIconName(const QString& name);
    QString iconName() const { return m_iconName; }
    void setTipText(const QString& text);
    QString tipText() const { return m_tipText; }
    // 0 (the default): the text's own width.
    void setTipTextWidth(int width);
    int tipTextWidth() const { return m_tipWidth; }
    Qt::Alignment tipAlignment() const { return m_alignment; }

    // The tip window while it exists (made on the first hover).
    QLabel* tipView() const { return m_tip; }

  protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void showTip();
    void hideTip();

    QString m_tipText;
    QString m_iconName;
    Qt::Alignment m_alignment;
    int m_tipWidth = 0;
    QPointer<QLabel> m_tip;
};
