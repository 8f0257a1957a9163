// Title bar of a frameless window: title text (also the window's own title,
// which the window manager shows), docked widgets, a close button, on
// request minimise and maximise/restore buttons, and dragging of the window; the drag is handed to the window manager where
// there is one (Qt's system move). The close button asks the closable
// function first: false keeps the window open (and titleCloseClicked is
// still emitted, so the owner can decide). Main thread only; a child of
// `parent`, acting on `window`.
#pragma once

#include <functional>

#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QToolButton;

class KivoTitleBar : public QWidget {
    Q_OBJECT
  public:
    KivoTitleBar(QWidget* parent, QWidget* window, bool hasCloseButton);
    ~KivoTitleBar() override;

    void setTitle(const QString& title);
    QString title() const;
    // The title's colour while the window is inactive and active.
    void setTitleColor(const QString& inactive, const QString& active);
    void setTextHeight(int pixels);
    void setMoveable(bool moveable) { m_moveable = moveable; }
    bool isMoveable() const { return m_moveable; }
    // A double-click maximises the window and restores it; a drag of the
    // maximised window restores it under the pointer.
    void setMaximizable(bool maximizable) { m_maximizable = maximizable; }
    // Docks `widget` at the left or (any other area) the right of the title.
    void addWidget(QWidget* widget, Qt::DockWidgetArea area, bool stretch);
    void setClosableFunction(std::function<bool()> closable) { m_closable = std::move(closable); }
    // Minimise and maximise/restore buttons left of the close button, each
    // with its tooltip (`maximizeTip` while the window is normal,
    // `restoreTip` while it is maximised). Once.
    void addWindowButtons(const QString& minimizeTip, const QString& maximizeTip,
                          const QString& restoreTip);
    // The window buttons' icons (and tooltips) for the window's state.
    void syncButtonsIcon();
    QToolButton* closeButton() const { return m_close; }
    QToolButton* minimizeButton() const { return m_minimize; }
    QToolButton* maximizeButton() const { return m_maximize; }
    // The title bar's buttons in order (0: the close button, 1: maximise,
    // 2: minimise); null past them.
    QAbstractButton* getButton(int index) const;

  signals:
    void titleClicked(bool doubleClicked);
    void titleCloseClicked();
    void windowStateChanged(bool maximized, bool fullScreen);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void onCloseClicked();
    void onMaximizeClicked();
    QToolButton* addButton(const char* name);
    void applyTitleColor();
    void dragTo(const QPoint& globalPos);
    void restoreUnderPointer(const QPoint& pointer);
    void keepRestoredPlace(const QEvent* event);

    QPointer<QWidget> m_window;
    QHBoxLayout* m_row = nullptr;
    QHBoxLayout* m_left = nullptr;
    QHBoxLayout* m_right = nullptr;
    QLabel* m_title = nullptr;
    QToolButton* m_close = nullptr;
    QToolButton* m_minimize = nullptr;
    QToolButton* m_maximize = nullptr;
    QString m_maximizeTip;
    QString m_restoreTip;
    std::function<bool()> m_closable;
    QColor m_inactiveColor;
    QColor m_activeColor;
    bool m_moveable = false;
    bool m_maximizable = false;
    bool m_dragging = false;
    // Where the press was across the title, as a fraction of its width.
    double m_pressFraction = 0.5;
    // Where a drag put the window it restored from maximised, until the
    // window system reports it there or at another size; invalid otherwise.
    QRect m_restoredPlace;
    // The window's size before that restore.
    QSize m_maximizedSize;
    QPoint m_pressPos;
    QPoint m_dragOffset;
};
