// The plain title of a screen or auxiliary-camera share in the sharing tool
// page: elided in the middle to its maximum width, the whole title then its
// tool tip. Main thread.
#pragma once

#include <QFrame>

class QLabel;

namespace sorvel::inroom::ui {

class TScreeShareTitle : public QFrame {
    Q_OBJECT

  public:
    explicit TScreeShareTitle(QWidget* parent = nullptr);

    void setMaxWidth(int width) { m_maxWidth = width; }
    void setDisplayTitle(const QString& title);
    const QString& displayTitle() const { return m_title; }
    void showTitle(bool show);
    // Fits the title again (its font changed) and takes its width.
    void refit();
    QLabel* titleLabel() const { return m_label; }

  private:
    void fitText();

    int m_maxWidth = 190;
    bool m_shown = false;
    QLabel* m_label;
    QString m_title;
};

}  // namespace sorvel::inroom::ui
