// Pieces that several settings pages build the same way: the scrolled
// content column, the form, a device list bound to its list model, silent
// row selection and a check box kept equal to a check action.
#pragma once

#include <QMargins>
#include <QSize>
#include <QString>

class QAction;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLabel;
class QObject;
class QWidget;
class KivoDeviceStringListModel;
class KivoToolButton;

namespace settings_page_parts {

// A page's content margins: its 70-pixel labels, the forms' 18-pixel gap and
// its 248-pixel fields fill the window's 360-pixel page area, clear of the
// 10-pixel floating scroll bar at its right.
const QMargins kPageMargins(10, 20, 14, 20);
// The label of a form row: 70 pixels wide, wrapping longer texts.
QLabel* rowLabel(QWidget* parent);
// Sets a row label's text; one that wraps is at least as tall as its lines
// (its row would otherwise give it the height of one).
void setRowLabelText(QLabel* label, const QString& text);

// A scroll area filling `page` (with the toolkit's floating bar) and its
// content widget, which has a vertical layout with `margins`.
QWidget* scrolledContent(QWidget* page, QMargins margins);
// A row without spacing or margins, of `parent` when given.
QHBoxLayout* flatRow(QWidget* parent = nullptr);
// Left-aligned labels and fields, 14 px between rows.
QFormLayout* form(int horizontalSpacing);
// A 248 x 30 drop-down of devices.
QComboBox* deviceList(QWidget* parent);
// Shows `model` in `list`, on the model's chosen row, and ties them both
// ways: the user's row to selectedIndexChanged_fromUI, the model's
// updateIndex_toUI to `indexSlot` of `page`. Nothing for a null list or
// model, or the model already shown; the model it replaces is untied.
void attachDeviceList(QComboBox* list, KivoDeviceStringListModel* model, QObject* page,
                      const char* indexSlot);
// Selects `index` without the list's signals; negative indexes are ignored.
void selectSilently(QComboBox* list, int index);
// The box takes the action's state and both follow each other.
void bindCheckBox(QCheckBox* box, QAction* action);
// A pages' text button without icon: 80 x 24 by default, pointing hand.
KivoToolButton* textButton(const QString& objectName, QWidget* parent, QSize size = QSize(80, 24));
// Gives `button` `text`, widened past its width where the text needs it.
void setButtonText(KivoToolButton* button, const QString& text);

}  // namespace settings_page_parts
