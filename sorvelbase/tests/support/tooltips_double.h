// Stand-in for the tooltip manager ("Sorvel.ITTooltipUIMgr", global
// context): every request is noted as the parameters it stands for, in
// order; nothing is shown.
#pragma once

#include <QObject>
#include <QVector>

#include "interfaces/managers/it_tooltip_ui_mgr.h"

namespace sorvel_test {

class TooltipsDouble : public QObject, public ITTooltipUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITTooltipUIMgr)

  public:
    void addWindow(QPointer<QWidget>, WindowName) override {}
    void removeWindow(WindowName) override {}
    void showTooltip(const TooltipParam& param) override { shown << param; }
    void showNormalTooltip(const QString& text, WindowName window) override {
        note(text, window, kTooltipNormal);
    }
    void showErrorTooltip(const QString& text, WindowName window) override {
        note(text, window, kTooltipError);
    }
    void showToolTipForAllMainWindow(const QString& text, bool isError) override {
        note(text, kWindowNone, isError ? kTooltipError : kTooltipNormal);
    }
    void clearTooltipParams(WindowName) override {}

    QVector<TooltipParam> shown;

  private:
    void note(const QString& text, WindowName window, TooltipType type) {
        TooltipParam param;
        param.windowName = window;
        param.type = type;
        param.text = text;
        shown << param;
    }
};

}  // namespace sorvel_test
