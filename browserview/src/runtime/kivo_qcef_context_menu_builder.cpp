/*
 * Turns the page's current context-menu request into parameters and a list of items. The request
 * is first copied into the parameters, and the choice of items then reads mostly from those.
 * Spelling items come first and can precede either the editing commands or copy.
 */
#include "runtime/kivo_qcef_context_menu_builder.h"

#include <QWebEngineContextMenuData>
#include <QWebEngineHistory>
#include <QWebEnginePage>

// Appends to the model without clearing it, so pass an empty one to get only this request's items.
void kivoQCefBuildContextMenu(QWebEnginePage* page,
                              KivoQCefContextMenuParams* params,
                              KivoQCefMenuModel* model) {
    // When the request is not valid the parameters keep the values they came with; with fresh ones
    // that leads to the navigation items at the end.
    const QWebEngineContextMenuData& data = page->contextMenuData();
    if (data.isValid()) {
        params->x = data.position().x();
        params->y = data.position().y();
        params->misspelledWord = data.misspelledWord();
        params->suggestions = data.spellCheckerSuggestions();
        params->selectionText = data.selectedText();
        params->linkUrl = data.linkUrl().toString();
        params->editable = data.isContentEditable();
    }
    if (!params->misspelledWord.isEmpty()) {
        int id = MENU_ID_SPELLCHECK_SUGGESTION_0;
        for (const QString& word : params->suggestions) {
            // Identifiers run from 200 to 204, so at most five suggestions fit. With seven words,
            // the first five are added; the sixth finds id at 205 and ends the loop.
            if (id > MENU_ID_SPELLCHECK_SUGGESTION_LAST)
                break;
            model->AddItem(id++, word);
        }
        model->AddItem(MENU_ID_ADD_TO_DICTIONARY, QStringLiteral("Add to Dictionary"));
    }
    if (params->editable) {
        // The commands are always listed; the flags only decide which are enabled.
        const auto flags = data.editFlags();
        model->AddItem(MENU_ID_UNDO, QStringLiteral("Undo"),
                       flags & QWebEngineContextMenuData::CanUndo);
        model->AddItem(MENU_ID_REDO, QStringLiteral("Redo"),
                       flags & QWebEngineContextMenuData::CanRedo);
        model->AddItem(MENU_ID_CUT, QStringLiteral("Cut"),
                       flags & QWebEngineContextMenuData::CanCut);
        model->AddItem(MENU_ID_COPY, QStringLiteral("Copy"),
                       flags & QWebEngineContextMenuData::CanCopy);
        model->AddItem(MENU_ID_PASTE, QStringLiteral("Paste"),
                       flags & QWebEngineContextMenuData::CanPaste);
        model->AddItem(MENU_ID_DELETE, QStringLiteral("Delete"),
                       flags & QWebEngineContextMenuData::CanDelete);
        model->AddItem(MENU_ID_SELECT_ALL, QStringLiteral("Select All"),
                       flags & QWebEngineContextMenuData::CanSelectAll);
    } else if (!params->selectionText.isEmpty()) {
        // Enabled by default, since this branch needs a non-empty selection.
        model->AddItem(MENU_ID_COPY, QStringLiteral("Copy"));
    } else {
        model->AddItem(MENU_ID_BACK, QStringLiteral("Back"), page->history()->canGoBack());
        model->AddItem(MENU_ID_FORWARD, QStringLiteral("Forward"), page->history()->canGoForward());
        model->AddItem(MENU_ID_PRINT, QStringLiteral("Print..."));
        model->AddItem(MENU_ID_VIEW_SOURCE, QStringLiteral("View Source"));
    }
}
