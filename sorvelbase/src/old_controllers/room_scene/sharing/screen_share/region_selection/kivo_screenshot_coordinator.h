// The size label of a region selection: a small dark bar reading
// "width * height" (device pixels) right above the selection, or inside its
// top edge where there is no room above. The selector, installed as its event
// filter, lets the user drag the selection by it. Main thread only; a child
// of the overlay.
#pragma once

#include <QFrame>

class QLabel;

class KivoScreenshotCoordinator : public QFrame {
    Q_OBJECT
  public:
    explicit KivoScreenshotCoordinator(QWidget* parent = nullptr);
    ~KivoScreenshotCoordinator() override;

    // Adds `widget` to the bar: first with Qt::LeftToRight, else last.
    // Labels named "errorLabel" show red.
    void addWidget(QWidget* widget, Qt::LayoutDirection direction);
    QString text() const;

  public slots:
    void onScreenHighlightPosChange(int x, int y);
    void onScreenHighlightSizeChange(int w, int h);

  private:
    QLabel* m_label = nullptr;
};
