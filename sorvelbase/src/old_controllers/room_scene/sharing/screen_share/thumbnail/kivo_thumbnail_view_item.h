// One tile of the screen and window picker: a checkable 200 × 123 picture
// button above the target's icon and title (elided in the middle to 170 px;
// tooltips keep the whole title). Its ID is the target's thumbnail ID; the
// picker finds it again by its object name "thumbnailitem<ID>". Main thread
// only; a child of the picker.
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class KivoToolButton;
class QLabel;

class KivoThumbnailViewItem : public QWidget {
    Q_OBJECT
  public:
    // The size the title is elided to.
    static constexpr int kTitleWidth = 170;

    KivoThumbnailViewItem(int id, const QString& text, const QPixmap& icon, QWidget* parent);
    ~KivoThumbnailViewItem() override;

    int itemId() const { return m_id; }
    KivoToolButton* itemBtn() const { return m_button; }
    QLabel* itemLabel() const { return m_title; }
    QLabel* itemIcon() const { return m_icon; }

  signals:
    // The button was clicked; `text` is the title given at construction.
    void itemBtnClick(int id, QString text);
    void itemDbClick(int id);

  protected:
    // Reports a double click on the button and lets the button have it too.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    const int m_id;
    KivoToolButton* m_button = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_title = nullptr;
};
