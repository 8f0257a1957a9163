// A context menu the page asks for: where it was asked (view coordinates)
// and what it was asked about, and the runtime's menu model, the items the
// runtime would show with their command identifiers. Reference counted;
// main thread. The runtime library builds the menu
// (kivo_qcef_context_menu_builder.h).
#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "kivo_qcef_export.h"
#include "kivo_qcef_ref.h"

// The runtime's context-menu command identifiers.
enum KivoQCefMenuId : int {
    MENU_ID_BACK = 100,
    MENU_ID_FORWARD = 101,
    MENU_ID_RELOAD = 102,
    MENU_ID_RELOAD_NOCACHE = 103,
    MENU_ID_STOPLOAD = 104,
    MENU_ID_UNDO = 110,
    MENU_ID_REDO = 111,
    MENU_ID_CUT = 112,
    MENU_ID_COPY = 113,
    MENU_ID_PASTE = 114,
    MENU_ID_DELETE = 115,
    MENU_ID_SELECT_ALL = 116,
    MENU_ID_FIND = 130,
    MENU_ID_PRINT = 131,
    MENU_ID_VIEW_SOURCE = 132,
    MENU_ID_SPELLCHECK_SUGGESTION_0 = 200,
    MENU_ID_SPELLCHECK_SUGGESTION_LAST = 204,
    MENU_ID_ADD_TO_DICTIONARY = 206,
};

class KIVO_QCEF_API KivoQCefContextMenuParams : public KivoQCefRefCounted {
  public:
    int GetXCoord() const { return x; }
    int GetYCoord() const { return y; }
    QString GetMisspelledWord() const { return misspelledWord; }
    QString GetSelectionText() const { return selectionText; }
    bool IsEditable() const { return editable; }

    int x = 0;
    int y = 0;
    QString misspelledWord;
    QStringList suggestions;
    QString selectionText;
    QString linkUrl;
    bool editable = false;
};

class KIVO_QCEF_API KivoQCefMenuModel : public KivoQCefRefCounted {
  public:
    struct Item {
        int commandId;
        QString label;
        bool enabled;
    };

    int GetCount() const { return items.size(); }
    int GetCommandIdAt(int index) const;
    QString GetLabelAt(int index) const;
    bool IsEnabledAt(int index) const;
    void AddItem(int commandId, const QString& label, bool enabled = true);

    QVector<Item> items;
};
