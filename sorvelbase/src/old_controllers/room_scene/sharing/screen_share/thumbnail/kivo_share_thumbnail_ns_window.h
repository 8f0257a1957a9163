// The screen and window picker: a frameless, application-modal 720 × 504
// window (plus its shadow margin) with a title bar and close button, a
// scrolling flow of tiles (one per target, KivoThumbnailViewItem) and a Share
// button. One tile is the selection: the first of a loaded list, then the
// one last clicked. Tiles are found by their object names "thumbnailitem<ID>"
// and nothing else; an operation on an ID no tile has does nothing. Closing
// destroys the window. Main thread only; the controller drives it.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QVariantMap>
#include <QVector>

#include "platform/widget_toolkit/kivo_window.h"

class KivoFlowlayout;
class KivoSpinner;
class KivoThumbnailViewItem;
class KivoToolButton;

class KivoShareThumbnailNSWindow : public KivoWindow {
    Q_OBJECT
  public:
    // Where a tile's picture goes inside its 200 × 123 button.
    static const QRectF kThumbnailArea;

    explicit KivoShareThumbnailNSWindow(QWidget* parent = nullptr, KivoWindow::Flags flags = 0);
    ~KivoShareThumbnailNSWindow() override;

    // One tile per entry ("window_title", "thumbnail_id"), after any
    // present; the first new tile becomes the selection.
    void initFlowLayout(const QVector<QVariantMap>& list);
    void updateThumbnailImage(qint64 id, const QPixmap& image);
    // Fitted into 20 × 20.
    void updateThumbnailIcon(qint64 id, const QPixmap& icon);
    // Shown as given, not elided.
    void updateItemTitle(int id, const QString& title);
    // As a click on that tile.
    void selectItem(int id);
    // Removes every tile; the selected ID stays until the next list.
    void cleanAllItem();
    void showLoading(bool loading);

    qint64 selectedId() const { return m_selectedId; }
    KivoThumbnailViewItem* item(qint64 id) const;
    QVector<KivoThumbnailViewItem*> items() const;
    KivoToolButton* shareButton() const { return m_shareButton; }
    KivoToolButton* closeButton() const { return m_closeButton; }
    KivoSpinner* spinner() const;

  public slots:
    void onBtnClick();

  signals:
    // -1 before any list was loaded.
    void shareScreenBtnClick(qlonglong id);
    void cancelRequest();
    void itemDbClicked(int id);

  private:
    void onItemClicked(KivoThumbnailViewItem* tile);

    KivoFlowlayout* m_flow = nullptr;
    QVector<QPointer<KivoThumbnailViewItem>> m_items;
    QPointer<KivoThumbnailViewItem> m_current;
    qint64 m_selectedId = -1;
    KivoToolButton* m_closeButton = nullptr;
    KivoToolButton* m_shareButton = nullptr;
    QPointer<KivoSpinner> m_spinner;
};
