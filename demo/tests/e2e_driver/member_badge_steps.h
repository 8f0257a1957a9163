// The member count each shown member button draws on its badge, read from
// the text its painters draw (what a person reads there), every tick:
//   member_badge <where> <text>   on a change; <where> is "bar" for the
//                                 screen share's floating bar, "room" for
//                                 the room window's bottom toolbar
// Main thread.
#pragma once

#include <QApplication>
#include <QHash>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QString>
#include <QWidget>

#include "platform/widget_toolkit/kivo_tool_button.h"
#include "ui/in_room/screen_share/t_screen_share_tool_bar.h"

#include "e2e_driver/result_file.h"

namespace member_badge_steps {

// A paint device that keeps the texts drawn on it and nothing else.
class TextCatcher : public QPaintDevice {
  public:
    QPaintEngine* paintEngine() const override { return &m_engine; }
    QString text() const { return m_engine.caught; }

  protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
            case PdmHeight:
                return 64;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDepth:
                return 32;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
            default:
                return 1;
        }
    }

  private:
    struct Engine : QPaintEngine {
        // Every feature: text comes here as text, never as a path.
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawLines(const QLineF*, int) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override {
            caught += item.text();
        }
        Type type() const override { return User; }
        QString caught;
    };
    mutable Engine m_engine;
};

inline QString badgeOf(const KivoToolButton* button) {
    const KivoToolButton::OverlayPainter paint = button->painterFunc();
    TextCatcher device;
    QPainter painter(&device);
    paint(&painter, button->iconSize(), QIcon::Normal);
    painter.end();
    return device.text();
}

class MemberBadgeSteps {
  public:
    explicit MemberBadgeSteps(ResultFile* out) : m_out(out) {}

    void tick() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            const bool bar = qobject_cast<sorvel::inroom::ui::TScreenShareToolBar*>(window);
            for (const KivoToolButton* button :
                 window->findChildren<KivoToolButton*>(QStringLiteral("member"))) {
                if (!button->isVisible())
                    continue;
                const QString where = bar ? QStringLiteral("bar") : QStringLiteral("room");
                const QString text = badgeOf(button);
                if (text.isEmpty() || m_last.value(where) == text)
                    continue;
                m_last.insert(where, text);
                m_out->write(QStringLiteral("member_badge %1 %2").arg(where, text));
            }
        }
    }

  private:
    ResultFile* m_out;
    QHash<QString, QString> m_last;
};

}  // namespace member_badge_steps
