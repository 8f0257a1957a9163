// Base widget of the in-room UI: can delete itself when closed and keep
// itself centred in its bounding area (its parent, or for a window the
// screen it is on) whenever it is shown or resized. Main thread only.
#pragma once

#include <QWidget>

class KivoWidget : public QWidget {
    Q_OBJECT
  public:
    explicit KivoWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~KivoWidget() override;

    void setDeleteOnClose(bool enable);
    void keepInBoundingCenter(bool enable);
    bool isKeptInBoundingCenter() const { return m_keepCentred; }
    // The area it centres in, in the coordinates of its position.
    QRect boundingArea() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void centre();
    bool m_keepCentred = false;
};
