#include "modules/handler/kivo_qcef_osr_handler.h"

#include <QtDebug>

KivoQCefOsrHandler::KivoQCefOsrHandler() = default;

void KivoQCefOsrHandler::setCefViewRect(const QRect& rect) {
    // The page widget follows the view's layout; only the report is kept.
    viewRect_ = (rect.width() < 1 || rect.height() < 1) ? QRect(0, 0, 1, 1) : rect;
}

void KivoQCefOsrHandler::registerGetMenuGlobalPosFunc(
    std::function<QPoint(const QPoint&)> function) {
    menuGlobalPosFunction_ = std::move(function);
}

bool KivoQCefOsrHandler::menuEventProcess(KivoQCefBrowser* browser, int commandId) {
    if (!browser) {
        return false;
    }
    using Command = KivoQCefBrowser::FrameCommand;
    switch (commandId) {
        case MENU_ID_BACK:
            browser->GoBack();
            break;
        case MENU_ID_FORWARD:
            browser->GoForward();
            break;
        case MENU_ID_RELOAD:
            browser->Reload();
            break;
        case MENU_ID_RELOAD_NOCACHE:
            browser->ReloadIgnoreCache();
            break;
        case MENU_ID_STOPLOAD:
            browser->StopLoad();
            break;
        case MENU_ID_UNDO:
            browser->runFrameCommand(Command::Undo);
            break;
        case MENU_ID_REDO:
            browser->runFrameCommand(Command::Redo);
            break;
        case MENU_ID_CUT:
            browser->runFrameCommand(Command::Cut);
            break;
        case MENU_ID_COPY:
            browser->runFrameCommand(Command::Copy);
            break;
        case MENU_ID_PASTE:
            browser->runFrameCommand(Command::Paste);
            break;
        case MENU_ID_DELETE:
            browser->runFrameCommand(Command::Delete);
            break;
        case MENU_ID_SELECT_ALL:
            browser->runFrameCommand(Command::SelectAll);
            break;
        case MENU_ID_FIND:
            qCritical() << "Not implemented reached in" << Q_FUNC_INFO;
            break;
        case MENU_ID_VIEW_SOURCE:
            browser->runFrameCommand(Command::ViewSource);
            break;
        case MENU_ID_PRINT:
        case MENU_ID_ADD_TO_DICTIONARY:
            // Neither printing nor a spelling dictionary exists in this runtime set-up.
            break;
        default:
            return false;
    }
    return true;
}

bool KivoQCefOsrHandler::OnKeyEvent(KivoQCefBrowser*, const KivoQCefKeyEvent&) {
    return false;
}
