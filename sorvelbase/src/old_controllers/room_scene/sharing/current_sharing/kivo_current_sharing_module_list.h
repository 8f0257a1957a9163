// The table of the open shares: one 36-px row per share. A click on a row,
// or Return on the selected row, asks the model to activate that share; a
// click on the pause icon of the user's own media file asks it to pause.
// Nothing is asked while the model is read-only. Installed as an event
// filter, it swallows wheel turns past either end of its scroll range.
// It keeps the row under the pointer (its delegates paint the hover bar
// there, across the whole row), and where the pointer rests it asks its
// delegate for the row's tool tip itself: a pop-up's rows get no tool-tip
// request from the toolkit.
//
// A child of the open-shares drop-down or of the bottom tool bar's menu;
// main thread only.
#pragma once

#include <QPoint>
#include <QTableView>
#include <QTimer>

class KivoCurrentSharingModuleListModel;

class KivoCurrentSharingModuleList : public QTableView {
    Q_OBJECT
  public:
    static constexpr int kRowHeight = 36;

    explicit KivoCurrentSharingModuleList(QWidget* parent = nullptr);

    void setCloseable(bool closeable) { m_closeable = closeable; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The row under the pointer; -1 while the pointer is off the rows.
    int hoverRow() const { return m_hoverRow; }

  protected slots:
    void onClicked(const QModelIndex& index);

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

  private:
    KivoCurrentSharingModuleListModel* sharingModel() const;
    // The model while it takes clicks and keys; null (logged) otherwise.
    KivoCurrentSharingModuleListModel* writableModel() const;
    // Repaints the rows the hover bar leaves and reaches.
    void setHoverRow(int row);
    void askForTip();

    bool m_closeable = false;
    QPoint m_releasePos;
    int m_hoverRow = -1;
    QTimer m_tipWake;
    QPoint m_tipAt;
};
