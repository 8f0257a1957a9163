#include "common/widgets/select_option_item.h"

#include <QCheckBox>
#include <QVariant>

#include "common/widgets/box_layouts.h"

SelectOptionItem::SelectOptionItem(const TMessageDialog::SelectOption& option, QWidget* parent)
    : QWidget(parent), m_option(option) {
    setFixedHeight(22);
    m_checkBox = new QCheckBox(m_option.text, this);
    m_checkBox->setChecked(m_option.selected);
    m_checkBox->setProperty("support_svg", true);
    connect(m_checkBox, &QCheckBox::clicked, this, [this](bool checked) {
        TMessageDialog::SelectOption clicked = m_option;
        clicked.selected = checked;
        emit clickedWithInfo(clicked);
    });
    auto* layout = new THBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 0);
    layout->addStretch();
    layout->addWidget(m_checkBox);
    layout->addStretch();
}
