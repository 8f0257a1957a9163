// The tool bar beside a region selection: an exit button and the share
// button, which starts the region share and, once it runs, stops it. While
// the selection is too small a filter button lies over the share button and
// refuses clicks. The share button follows its action's data (1 not
// sharing, 2 starting or switching: spinner, 0 sharing: stop form, exit
// hidden). Main thread only; owned by the overlay.
#pragma once

#include "platform/widget_toolkit/kivo_widget.h"

class QAction;
class QHBoxLayout;
class QStackedLayout;
class KivoSpinner;
class KivoToolButton;

class KivoScreenshotPublishToolBar : public KivoWidget {
    Q_OBJECT
  public:
    explicit KivoScreenshotPublishToolBar(QWidget* parent = nullptr);
    ~KivoScreenshotPublishToolBar() override;

    void setQuitAction(QAction* action);
    // Follows the action's changes from now on.
    void setShareAction(QAction* action);
    // False puts the refusing filter button over the share button.
    void enableShare(bool enable);
    // A masked share button reports clicks through shareButtonMaskClicked.
    void enableShareButtonMask(bool mask);
    bool isShareButtonSpinning() const;
    QFrame* generateLine(int height);

    void retranslateUi() override;

  signals:
    void sigOperationDenied(QString tip);
    void shareButtonMaskClicked();
    void sizeChanged() const;

  private slots:
    void onShareButtonChanged();

  private:
    KivoToolButton* m_filterButton = nullptr;
    KivoToolButton* m_exitButton = nullptr;
    QFrame* m_separator = nullptr;
    KivoToolButton* m_shareButton = nullptr;
    QStackedLayout* m_shareArea = nullptr;
    KivoSpinner* m_spinner = nullptr;
    QHBoxLayout* m_row = nullptr;
    QFrame* m_container = nullptr;
};
