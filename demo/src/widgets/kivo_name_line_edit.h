// A one-line field for a name. While it has the keyboard it edits and
// scrolls as any field; without it, a name too long for the field shows
// from its first character, shortened at its end with an ellipsis as every
// member name is (kivo_name_fit), not from where the editing left it, cut
// through a glyph. text() is always the whole name. GUI thread.
#pragma once

#include <QLineEdit>

class KivoNameLineEdit : public QLineEdit {
    Q_OBJECT

  public:
    explicit KivoNameLineEdit(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};
