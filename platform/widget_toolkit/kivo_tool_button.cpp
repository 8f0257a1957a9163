#include "platform/widget_toolkit/kivo_tool_button.h"

KivoToolButton::KivoToolButton(const QString& name, QWidget* parent) : QToolButton(parent) {
    setObjectName(name);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

KivoToolButton::~KivoToolButton() = default;
