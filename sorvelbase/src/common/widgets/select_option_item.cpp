/*
 * Shows one option as a centred check box and reports a click with a copy of the option that
 * carries the new state; the stored option keeps its first state.
 */
#include "common/widgets/select_option_item.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QVariant>

#include "common/widgets/box_layouts.h"

namespace {

constexpr int kRowHeight = 22;
constexpr int kTopMargin = 6;

}  // namespace

SelectOptionItem::SelectOptionItem(const TMessageDialog::SelectOption& option, QWidget* parent)
    : QWidget(parent), m_option(option) {
    m_checkBox = new QCheckBox(m_option.text, this);
    m_checkBox->setChecked(m_option.selected);
    m_checkBox->setProperty("support_svg", true);
    // Unlike toggled, clicked is not emitted when code calls setChecked.
    connect(m_checkBox, &QCheckBox::clicked, this, [this](bool checked) {
        TMessageDialog::SelectOption clicked = m_option;
        clicked.selected = checked;
        emit clickedWithInfo(clicked);
    });
    auto* layout = new THBoxLayout(this);
    layout->setContentsMargins(0, kTopMargin, 0, 0);
    layout->addStretch();
    layout->addWidget(m_checkBox);
    layout->addStretch();
    // A script whose ink stands taller than the row's 16 pixels (Chinese,
    // Japanese) gets the height it needs rather than being cut.
    m_checkBox->ensurePolished();
    const QFontMetrics metrics(m_checkBox->font());
    // Glyphs 14 pixels high need 20 with the margin and get 22; glyphs 18 high get 24.
    setFixedHeight(
        qMax(kRowHeight, kTopMargin + metrics.tightBoundingRect(m_option.text).height()));
}
