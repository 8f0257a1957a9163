/*
 * Passes the page's calls on to one handler: each onJSCallback overload packs its values, in
 * order, into a list, so the list's length tells the handler which overload was used.
 */
#include "view/courseware/dynamic_ppt/kivo_dynamic_ppt_page_bridge.h"

#include <utility>

namespace KIVOWHITEBOARDVIEW {

KivoDynamicPPTPageBridge::KivoDynamicPPTPageBridge(Handler handler, QObject* parent)
    : QObject(parent), m_handler(std::move(handler)) {}

void KivoDynamicPPTPageBridge::onJSCallback(const QString& functionName, QVariant value) {
    // Makes a list of one. An array sent by the page stays a single element, so it still counts as
    // one value.
    m_handler(functionName, {value});
}

void KivoDynamicPPTPageBridge::onJSCallback(const QString& functionName,
                                            QVariant first,
                                            QVariant second) {
    m_handler(functionName, {first, second});
}

void KivoDynamicPPTPageBridge::onJSCallback(const QString& functionName,
                                            QVariant first,
                                            QVariant second,
                                            QVariant third) {
    m_handler(functionName, {first, second, third});
}

}  // namespace KIVOWHITEBOARDVIEW
