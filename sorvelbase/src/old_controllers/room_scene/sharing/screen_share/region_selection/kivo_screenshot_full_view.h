// A small floating button bound to the share's action: shown while the share
// runs (data 0), closed when it ends (data 1). Main thread only.
#pragma once

#include <QScopedPointer>
#include <QWidget>

class QAction;
class QToolButton;
class KivoScreenshotFullViewPrivate;

class KivoScreenshotFullView : public QWidget {
    Q_OBJECT
  public:
    explicit KivoScreenshotFullView(QWidget* parent = nullptr);
    ~KivoScreenshotFullView() override;

    // The button triggers `action` and shows its text; null does nothing.
    void attachSharingAction(QAction* action);
    QToolButton* button() const;

  private:
    QScopedPointer<KivoScreenshotFullViewPrivate> d;
};
