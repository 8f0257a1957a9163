#include "managers/global/ui/tooltip/t_tooltip_ui_mgr.h"

#include <algorithm>

#include <QHash>
#include <QPointer>
#include <QEvent>
#include <QWidget>

#include "common/log/log_stream.h"
#include "common/widgets/room_bars.h"
#include "managers/global/ui/tooltip/notice_obstacles.h"
#include "platform/widget_toolkit/kivo_indicator.h"
#include "platform/widget_toolkit/kivo_notice_placement.h"

namespace sorvel {
namespace global {
namespace mgr {

namespace {

// Above the join mask (1000): a notice of the room's loss or return shows
// while the mask covers the window, and is read there for its whole time.
constexpr int kNoticeZ = 2000;

KivoIndicator::Level noticeLevel(ITTooltipUIMgr::TooltipType type) {
    static const QHash<int, KivoIndicator::Level> levels = {
        {ITTooltipUIMgr::kTooltipNormal, KivoIndicator::kLevelInformation},
        {ITTooltipUIMgr::kTooltipNormalAlike, KivoIndicator::kLevelInformation},
        {ITTooltipUIMgr::kTooltipError, KivoIndicator::kLevelError},
    };
    return levels.value(type, KivoIndicator::kLevelPlain);
}

ITTooltipUIMgr::TooltipParam defaultParam(const QString& text,
                                          ITTooltipUIMgr::WindowName name,
                                          ITTooltipUIMgr::TooltipType type) {
    ITTooltipUIMgr::TooltipParam param;
    param.windowName = name;
    param.type = type;
    param.text = text;
    return param;
}

// Top centre, `offset` down, or the nearest place clear of what lies there:
// a tile's buttons or badge, a bar, a strip's tiles, another control. Beside
// an open panel over the room's right (as tall as the room) no height is
// clear: the notice is centred in the width left of the panel where it fits.
void keepClear(KivoIndicator* notice, QWidget* window, int offset) {
    notice->ensurePolished();
    const QSize size = notice->sizeHint();
    const int centred = (window->width() - size.width()) / 2;
    const int clearWidth = room_bars::widthLeftOfPanels(window, kivo_notice_placement::kClearance);
    const int left = clearWidth >= size.width() ? (clearWidth - size.width()) / 2 : centred;
    const QRect wanted(QPoint(std::min(left, centred), offset), size);
    notice->setBoundingTopCenterOffset(
        QPoint(wanted.left() - centred,
               kivo_notice_placement::clearTop(window, wanted, notice, roomNoticeObstacles(window))));
}

// A resize or a new layout may bring a control under a shown notice: the
// notice finds its clear place again before each frame of its window (the
// top-level widget is asked to paint), so no frame shows it over one,
// however late a slow machine paints.
class ClearBeforePaint : public QObject {
  public:
    ClearBeforePaint(KivoIndicator* notice, QWidget* window, int offset)
        : QObject(notice), m_notice(notice), m_window(window), m_offset(offset) {
        window->window()->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest && !m_window.isNull())
            keepClear(m_notice, m_window, m_offset);
        return false;
    }

  private:
    KivoIndicator* m_notice;
    QPointer<QWidget> m_window;
    int m_offset;
};

}  // namespace

TTooltipUIMgr::TTooltipUIMgr(QObject* parent) : QObject(parent) {}

TTooltipUIMgr::~TTooltipUIMgr() {
    for (const QPointer<KivoIndicator>& notice : qAsConst(m_notices)) {
        if (!notice.isNull())
            notice->deleteLater();
    }
}

void TTooltipUIMgr::addWindow(QPointer<QWidget> window, ITTooltipUIMgr::WindowName name) {
    m_windows.insert(name, window);
}

void TTooltipUIMgr::removeWindow(ITTooltipUIMgr::WindowName name) {
    if (m_windows.contains(name))
        forget(name);
}

void TTooltipUIMgr::clearTooltipParams(ITTooltipUIMgr::WindowName name) {
    forget(name);
}

void TTooltipUIMgr::forget(ITTooltipUIMgr::WindowName name) {
    m_windows.remove(name);
    m_params.remove(name);
    m_states.remove(name);
}

bool TTooltipUIMgr::showsNoticesOver(const QWidget* window) const {
    for (const QPointer<QWidget>& registered : m_windows) {
        if (window != nullptr && registered.data() == window)
            return true;
    }
    return false;
}

KivoIndicator* TTooltipUIMgr::shownNotice(ITTooltipUIMgr::WindowName name) const {
    return m_notices.value(name).data();
}

void TTooltipUIMgr::showTooltip(const ITTooltipUIMgr::TooltipParam& param) {
    if (!m_windows.contains(param.windowName))
        return;
    const ProcessParam state = m_states.value(param.windowName);
    if (state.showing && state.param.isSameRequest(param))
        return;
    const QPointer<QWidget> window = m_windows.value(param.windowName);
    if (state.showing && param.replacesShown && !m_notices.value(param.windowName).isNull() &&
        !window.isNull() && window->isVisible()) {
        m_states[param.windowName].param = param;
        showNotice(param.windowName, window.data(), param);
        return;
    }
    Params& params = m_params[param.windowName];
    QList<ITTooltipUIMgr::TooltipParam>& list = param.level == 1   ? params.urgent
                                                : param.level == 2 ? params.low
                                                                   : params.normal;
    for (const ITTooltipUIMgr::TooltipParam& waiting : qAsConst(list)) {
        if (waiting.isSameRequest(param))
            return;
    }
    list.append(param);
    if (!state.showing)
        showTooltipInner(param.windowName);
}

void TTooltipUIMgr::showNormalTooltip(const QString& text, ITTooltipUIMgr::WindowName name) {
    showTooltip(defaultParam(text, name, kTooltipNormal));
}

void TTooltipUIMgr::showErrorTooltip(const QString& text, ITTooltipUIMgr::WindowName name) {
    showTooltip(defaultParam(text, name, kTooltipError));
}

void TTooltipUIMgr::showToolTipForAllMainWindow(const QString& text, bool isError) {
    for (ITTooltipUIMgr::WindowName name : {kWindowPrimaryMain, kWindowSecondaryMain}) {
        if (isError)
            showErrorTooltip(text, name);
        else
            showNormalTooltip(text, name);
    }
}

void TTooltipUIMgr::withdrawTooltip(const QString& text) {
    const auto same = [&text](const ITTooltipUIMgr::TooltipParam& param) { return param.text == text; };
    for (Params& params : m_params) {
        params.urgent.erase(std::remove_if(params.urgent.begin(), params.urgent.end(), same),
                            params.urgent.end());
        params.normal.erase(std::remove_if(params.normal.begin(), params.normal.end(), same),
                            params.normal.end());
        params.low.erase(std::remove_if(params.low.begin(), params.low.end(), same),
                         params.low.end());
    }
    // Finishing one shows the next of its window at once: the names first.
    QList<QPointer<KivoIndicator>> shown;
    for (auto at = m_notices.cbegin(); at != m_notices.cend(); ++at) {
        if (!at.value().isNull() && m_states.value(at.key()).showing &&
            m_states.value(at.key()).param.text == text)
            shown << at.value();
    }
    for (const QPointer<KivoIndicator>& notice : shown) {
        if (!notice.isNull())
            notice->finish();
    }
}

// A loop rather than a call per handed-on request: a long queue for a hidden
// window must not grow the stack.
void TTooltipUIMgr::showTooltipInner(ITTooltipUIMgr::WindowName name) {
    QPointer<TTooltipUIMgr> self(this);
    while (!self.isNull()) {
        const QPointer<QWidget> window = m_windows.value(name);
        if (window.isNull()) {
            // Nothing can be on screen for it; a flag left set would keep
            // every later request of the name waiting.
            if (m_states.contains(name))
                m_states[name].showing = false;
            return;
        }
        Params& params = m_params[name];
        QList<ITTooltipUIMgr::TooltipParam>* list = !params.urgent.isEmpty()   ? &params.urgent
                                                    : !params.normal.isEmpty() ? &params.normal
                                                    : !params.low.isEmpty()    ? &params.low
                                                                               : nullptr;
        ProcessParam& state = m_states[name];
        if (list == nullptr) {
            state.showing = false;
            return;
        }
        state.showing = true;
        state.param = list->takeFirst();
        if (window->isVisible()) {
            showNotice(name, window.data(), state.param);
            return;
        }
        // A copy: a receiver may change the maps while it is being called.
        const QString tip = state.param.text;
        emit showTipToScreenShareWindow(tip);
    }
}

void TTooltipUIMgr::showNotice(ITTooltipUIMgr::WindowName name,
                               QWidget* window,
                               const ITTooltipUIMgr::TooltipParam& param) {
    const QPointer<KivoIndicator> previous = m_notices.value(name);
    if (!previous.isNull()) {
        previous->hide();
        previous->deleteLater();
    }

    KivoIndicator* notice = KivoIndicator::createInstanceForToolTip(
        noticeLevel(param.type), KivoIndicator::kStyleToolTip, window);
    m_notices.insert(name, notice);
    notice->setZValue(kNoticeZ);
    notice->setText(param.text);
    notice->setHUDDuration(param.durationMs > 0 ? param.durationMs : m_durationMs);
    HALLA_INFO << "windowName:" << name;

    QPointer<TTooltipUIMgr> self(this);
    connect(notice, &KivoIndicator::finished, notice, [self, name, notice] {
        if (self.isNull())
            return;
        HALLA_INFO << "windowName end:" << name;
        notice->deleteLater();
        if (self->m_notices.value(name) == notice)
            self->m_notices.remove(name);
        self->showTooltipInner(name);
    });
    // A notice that dies with its window never finishes.
    connect(
        notice, &QObject::destroyed, this, [this, name] { onNoticeGone(name); },
        Qt::QueuedConnection);

    if (param.position == 0) {
        keepClear(notice, window, param.offset);
        notice->keepInBoundingTopCenter(true);
        new ClearBeforePaint(notice, window, param.offset);
    } else if (param.position == 1) {
        notice->setBoundingCenterOffset(QPoint(0, param.offset));
        notice->keepInBoundingCenter(true);
    } else {
        HALLA_INFO << "Unsupported position type!";
    }
    notice->show();
    notice->raise();
}

void TTooltipUIMgr::onNoticeGone(ITTooltipUIMgr::WindowName name) {
    if (m_notices.value(name).isNull() && m_states.value(name).showing)
        showTooltipInner(name);
}

}  // namespace mgr
}  // namespace global
}  // namespace sorvel
