// The tooltip manager of the global context: shows short notices over the
// registered windows, one at a time per window and each window on its own,
// from per-window queues of three priorities; a repeat of a waiting or shown
// request is dropped. Text for a hidden window is handed to the screen-share
// toolbar (showTipToScreenShareWindow), in queue order. Main thread only.
#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

#include "interfaces/managers/it_tooltip_ui_mgr.h"

class KivoIndicator;

namespace sorvel {
namespace global {
namespace mgr {

class TTooltipUIMgr : public QObject, public ITTooltipUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITTooltipUIMgr)

  public:
    static constexpr int kDefaultDurationMs = 2000;

    Q_INVOKABLE explicit TTooltipUIMgr(QObject* parent = nullptr);
    // Schedules every notice still on screen for deletion.
    ~TTooltipUIMgr() override;

    void addWindow(QPointer<QWidget> window, ITTooltipUIMgr::WindowName name) override;
    void removeWindow(ITTooltipUIMgr::WindowName name) override;
    void showTooltip(const ITTooltipUIMgr::TooltipParam& param) override;
    void showNormalTooltip(const QString& text, ITTooltipUIMgr::WindowName name) override;
    void showErrorTooltip(const QString& text, ITTooltipUIMgr::WindowName name) override;
    void showToolTipForAllMainWindow(const QString& text, bool isError) override;
    void withdrawTooltip(const QString& text) override;
    void clearTooltipParams(ITTooltipUIMgr::WindowName name) override;
    bool showsNoticesOver(const QWidget* window) const override;

    // Tests: how long each notice stays (2000 ms unless set) when its
    // request names no time of its own.
    void setDisplayDuration(int milliseconds) { m_durationMs = milliseconds; }
    // The notice on screen over the name's window, or null.
    KivoIndicator* shownNotice(ITTooltipUIMgr::WindowName name) const;

  signals:
    void showTipToScreenShareWindow(const QString& tip);

  private:
    struct ProcessParam {
        bool showing = false;
        ITTooltipUIMgr::TooltipParam param;
    };
    struct Params {
        QList<ITTooltipUIMgr::TooltipParam> normal;
        QList<ITTooltipUIMgr::TooltipParam> urgent;
        QList<ITTooltipUIMgr::TooltipParam> low;
    };

    void showTooltipInner(ITTooltipUIMgr::WindowName name);
    void showNotice(ITTooltipUIMgr::WindowName name,
                    QWidget* window,
                    const ITTooltipUIMgr::TooltipParam& param);
    void onNoticeGone(ITTooltipUIMgr::WindowName name);
    void forget(ITTooltipUIMgr::WindowName name);

    QMap<ITTooltipUIMgr::WindowName, ProcessParam> m_states;
    QMap<ITTooltipUIMgr::WindowName, QPointer<QWidget>> m_windows;
    QMap<ITTooltipUIMgr::WindowName, Params> m_params;
    QMap<ITTooltipUIMgr::WindowName, QPointer<KivoIndicator>> m_notices;
    int m_durationMs = kDefaultDurationMs;
};

}  // namespace mgr
}  // namespace global
}  // namespace sorvel
