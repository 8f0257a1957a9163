// One check-box option of TMessageDialog, 22 pixels high (more where its
// caption's glyphs need it). A click emits
// clickedWithInfo with the option and its new state. Main thread only.
#pragma once

#include <QWidget>

#include "common/widgets/message_dialog.h"

class QCheckBox;

class SelectOptionItem : public QWidget {
    Q_OBJECT
  public:
    SelectOptionItem(const TMessageDialog::SelectOption& option, QWidget* parent);

    QCheckBox* checkBox() const { return m_checkBox; }

  signals:
    void clickedWithInfo(const TMessageDialog::SelectOption& option);

  private:
    QCheckBox* m_checkBox = nullptr;
    TMessageDialog::SelectOption m_option;
};
