// A tool button that places its icon and its text itself: the text starts at
// a horizontal offset (aligned within the rest of the button when it is 0),
// the icon follows it after a spacing, or sits at its own alignment with no
// text. Its look is driven through properties ("icon_name",
// "icon_horizontal_offset", the inherited "text", "visible", "enabled"), so
// a state machine can assign and restore them; "shown" is the button's own
// visibility (not hidden), which unlike "visible" reads the same before its
// window is shown, so a restore never hides it for good. Main thread only.
#pragma once

#include "platform/widget_toolkit/kivo_tool_button.h"

class KivoPlacedToolButton : public KivoToolButton {
    Q_OBJECT
    Q_PROPERTY(QString icon_name READ iconName WRITE setIconName)
    Q_PROPERTY(int icon_horizontal_offset READ iconHorizontalOffset WRITE setIconHorizontalOffset)
    Q_PROPERTY(int icon_vertical_offset READ iconVerticalOffset WRITE setIconVerticalOffset)
    Q_PROPERTY(bool shown READ isShown WRITE setVisible)

  public:
    explicit KivoPlacedToolButton(const QString& name, QWidget* parent = nullptr);

    void setIconName(const QString& name) override;
    bool isShown() const { return !isHidden(); }
    // Left edge of the text (of the icon when there is no text).
    void setIconHorizontalOffset(int offset);
    int iconHorizontalOffset() const { return m_horizontalOffset; }
    // Moves the icon down (negative: up) from its aligned place.
    void setIconVerticalOffset(int offset);
    int iconVerticalOffset() const { return m_verticalOffset; }
    void setIconTextSpacing(int spacing);
    int iconTextSpacing() const { return m_spacing; }
    void setIconAlignment(Qt::Alignment alignment);
    Qt::Alignment iconAlignment() const { return m_iconAlignment; }
    void setTextAlignment(Qt::Alignment alignment);
    Qt::Alignment textAlignment() const { return m_textAlignment; }

    // Where the text and the icon are painted at the current size (empty
    // rectangles for what is not shown).
    QRect textRect() const;
    QRect iconRect() const;

  private:
    int textWidth() const;
    bool paintPlaced(QPainter* painter);

    int m_horizontalOffset = 0;
    int m_verticalOffset = 0;
    int m_spacing = 0;
    Qt::Alignment m_iconAlignment = Qt::AlignCenter;
    Qt::Alignment m_textAlignment = Qt::AlignCenter;
};
