// Tool button of the in-room UI, named so that style sheets and tests can find
// it, with themed icons (normal, selected, highlighted) and custom drawing
// hooks. Main thread only; owned by its Qt parent.
#pragma once

#include <functional>
#include <vector>

#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QToolButton>

#include "platform/widget_toolkit/kivo_button_style.h"

class QStyleOptionToolButton;

class KivoToolButton : public QToolButton {
    Q_OBJECT
  public:
    // `name` becomes the object name.
    explicit KivoToolButton(const QString& name, QWidget* parent = nullptr);
    ~KivoToolButton() override;

    // The button's drawing hooks (callers allow for none; this button always has them).
    KivoButtonStyle* buttonStyle() { return &m_buttonStyle; }

    void setNormalIcon(const QPixmap& pixmap);
    QPixmap normalIcon() const { return m_normal; }
    // Where the icon of a button painted with `option` goes.
    QRect iconGeometry(const QStyleOptionToolButton& option) const;

    virtual bool isIconVaild() const;
    // Takes the three pictures of a theme icon.
    virtual void setIconName(const QString& name);
    // Shows the highlighted picture while enabled.
    virtual void enableHighlight(bool enable);

    // Icon only: the text is never drawn.
    void setIconOnly(bool iconOnly);
    bool isIconOnly() const { return m_iconOnly; }
    // The action becomes the button's default action (null detaches); the
    // second argument is a menu to drop down, unused here.
    void attachAction(QAction* action, QObject* menu);
    // A transparent child "mask_button" over the whole button takes its
    // clicks: they emit maskClicked and neither toggle the button nor
    // trigger its action.
    void enableMask(bool enable);
    bool isMaskEnabled() const;

    // Extra painting over the icon, on every paint while `guard` lives.
    using PainterFunc = std::function<void(QPainter* painter, const QSize& size, QIcon::Mode mode)>;
    void registerPainterFunc(QObject* guard, PainterFunc painter);

    virtual QPixmap normalPixmap() const { return m_normal; }
    virtual QPixmap selectedPixmap() const { return m_selected; }
    virtual QPixmap highlightPixmap() const { return m_highlight; }

  signals:
    void maskClicked(bool checked);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void showIcon(const QPixmap& pixmap);

    KivoButtonStyle m_buttonStyle;
    QPixmap m_normal;
    QPixmap m_selected;
    QPixmap m_highlight;
    bool m_highlighted = false;
    bool m_iconOnly = false;
    QToolButton* m_mask = nullptr;
    struct GuardedPainter {
        QPointer<QObject> guard;
        PainterFunc paint;
    };
    std::vector<GuardedPainter> m_painters;
};
