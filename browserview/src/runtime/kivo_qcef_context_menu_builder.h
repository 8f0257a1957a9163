// The runtime's context menu for a page (runtime library).
#pragma once

#include "kivo_qcef_export.h"
#include "runtime/kivo_qcef_context_menu.h"

class QWebEnginePage;

// The menu the runtime offers for the page's current context-menu request:
// spelling suggestions and "add to dictionary" for a misspelled word, the
// editing commands in an editable field, copy for a selection, otherwise
// back, forward, print and view source.
KIVO_QCEF_API void kivoQCefBuildContextMenu(QWebEnginePage* page,
                                            KivoQCefContextMenuParams* params,
                                            KivoQCefMenuModel* model);
