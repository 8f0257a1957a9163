// The scripted user's look at the docked chat lines over the room:
// "chat_look <width>" makes the room window that wide (its height kept),
// then, once it is laid out, writes
//   chat_contrast <ratio>   the least contrast, over the shown lines of the
//                           message list drawn on white, bright blue and
//                           cyan, between a line's text colour and what lies
//                           under it (the median of its box)
//   chat_name_contrast <ratio>  the same for the lines' sender names
//   chat_cut_lines <n>      how many shown lines the list's edges cut
//   chat_labels_clear <0|1> <n>  whether no line's box meets the rectangle of
//                           any of the n tile name labels under the list
//   chat_areas_clear <0|1> <labels> <buttons> <pages>  whether no line's box
//                           meets a tile's name label, a tile's shown button
//                           or a shown whiteboard page (a shared document)
//                           under the list (one under half of it or more
//                           aside); with how many of each lie there
// and saves the room window as SHOTS/<role>_chat_look_<language>.png. Main
// thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRectF>

#include "e2e_driver/result_file.h"
#include "ui/in_room/plugin/teaching_tool_view.h"
#include "view/kivo_whiteboard_view.h"

namespace chat_look_steps {

// Relative luminance (sRGB) of a colour.
inline double luminance(const QColor& colour) {
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

inline double contrast(double a, double b) {
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

class ChatLookSteps : public QObject {
    Q_OBJECT

  public:
    ChatLookSteps(ResultFile* out, const QString& shots, const QString& role, const QString& language)
        : m_out(out), m_shots(shots), m_role(role), m_language(language) {}

    void look(int width) {
        m_width = width;
        m_step = 1;
    }

    void tick() {
        if (m_step == 0)
            return;
        TeachingToolView* list = shownList();
        if (list == nullptr || !list->isLoad())
            return;
        if (m_step == 1) {
            // As narrow as a small screen lets the room window be.
            list->window()->setMinimumWidth(std::min(list->window()->minimumWidth(), m_width));
            list->window()->resize(m_width, list->window()->height());
            m_step = 2;
            m_wait = 5;
            return;
        }
        if (m_step == 2 && --m_wait <= 0) {
            if (m_watched != list) {
                m_watched = list;
                list->registerObject(QStringLiteral("__e2e_chat_look"), this);
            }
            list->runJavaScript(QStringLiteral(
                "if (window.__e2e_chat_look) { var list = document.getElementById('messages');"
                " var l = list.getBoundingClientRect();"
                " window.__e2e_chat_look.boxes(JSON.stringify({"
                " list: {x: l.left + list.clientLeft, y: l.top + list.clientTop,"
                " w: list.clientWidth, h: list.clientHeight},"
                " lines: Array.from(document.querySelectorAll('.message')).map(function (m) {"
                " var r = m.getBoundingClientRect();"
                " return {x: r.left, y: r.top, w: r.width, h: r.height,"
                " shown: getComputedStyle(m).visibility !== 'hidden',"
                " colour: getComputedStyle(m.querySelector('.context')).color,"
                " name: getComputedStyle(m.querySelector('.nick_name')).color}; })})) }"));
            m_step = 3;
        }
    }

  public slots:
    void boxes(const QString& json) {
        if (m_step != 3 || m_watched.isNull())
            return;
        m_step = 0;
        TeachingToolView* list = m_watched;
        const QPixmap grab = list->grab();
        const QJsonObject found = QJsonDocument::fromJson(json.toUtf8()).object();
        const QRectF listArea = rectOf(found["list"].toObject());
        // The brightest video, and the bright blue and cyan of a camera's.
        std::vector<QImage> grounds;
        for (const QColor& colour : {QColor(Qt::white), QColor(0, 0, 255), QColor(0, 255, 255)}) {
            QImage drawn(list->size(), QImage::Format_RGB32);
            drawn.fill(colour);
            QPainter(&drawn).drawPixmap(0, 0, grab);
            grounds.push_back(drawn);
        }
        double leastText = 1000;
        double leastName = 1000;
        int cut = 0;
        std::vector<QRect> lines;
        for (const QJsonValue& value : found["lines"].toArray()) {
            const QJsonObject box = value.toObject();
            if (!box["shown"].toBool())
                continue;
            const QRectF area = rectOf(box);
            // Drawn in part: past the list's edges by more than the rounding
            // of a pixel.
            if (listArea.intersects(area) && !listArea.adjusted(-0.5, -0.5, 0.5, 0.5).contains(area))
                ++cut;
            const QRect rect = area.toAlignedRect().intersected(list->rect());
            if (rect.isEmpty())
                continue;
            lines.push_back(rect);
            for (const QImage& drawn : grounds) {
                const double under = medianLuminance(drawn, rect);
                leastText = std::min(
                    leastText, contrast(under, luminance(cssColour(box["colour"].toString()))));
                leastName = std::min(
                    leastName, contrast(under, luminance(cssColour(box["name"].toString()))));
            }
        }
        m_out->write(
            QStringLiteral("chat_contrast %1").arg(lines.empty() ? 0.0 : leastText, 0, 'f', 1));
        m_out->write(
            QStringLiteral("chat_name_contrast %1").arg(lines.empty() ? 0.0 : leastName, 0, 'f', 1));
        m_out->write(QStringLiteral("chat_cut_lines %1").arg(cut));

        QWidget* window = list->window();
        writeAreasClear(list, lines);
        window->grab().save(
            QStringLiteral("%1/%2_chat_look_%3.png").arg(m_shots, m_role, m_language));
    }

  private:
    // Writes chat_labels_clear and chat_areas_clear.
    void writeAreasClear(TeachingToolView* list, const std::vector<QRect>& lines) {
        QWidget* window = list->window();
        // Name labels, tile buttons, shared pages.
        int counts[3] = {0, 0, 0};
        bool clear[3] = {true, true, true};
        const auto check = [&](QWidget* widget, int kind) {
            if (!widget->isVisible())
                return;
            const QRect rect(widget->mapTo(window, QPoint(0, 0)) - list->mapTo(window, QPoint(0, 0)),
                             widget->size());
            if (!rect.intersects(list->rect()))
                return;
            ++counts[kind];
            // A page under half the list or more is read through, as video.
            const QRect under = rect & list->rect();
            if (kind == 2 && 2 * under.width() * under.height() >= list->width() * list->height())
                return;
            for (const QRect& line : lines)
                clear[kind] = clear[kind] && !line.intersects(rect);
        };
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            if (widget->objectName() == QLatin1String("user_displayer"))
                check(widget, 0);
            else if (widget->inherits("KivoVideoSourcePlayerSurface"))
                for (QAbstractButton* button : widget->findChildren<QAbstractButton*>())
                    check(button, 1);
            else if (qobject_cast<KIVOWHITEBOARDVIEW::KivoWhiteboardView*>(widget) != nullptr)
                check(widget, 2);
        }
        m_out->write(
            QStringLiteral("chat_labels_clear %1 %2").arg(clear[0] ? 1 : 0).arg(counts[0]));
        m_out->write(QStringLiteral("chat_areas_clear %1 %2 %3 %4")
                         .arg(clear[0] && clear[1] && clear[2] ? 1 : 0)
                         .arg(counts[0])
                         .arg(counts[1])
                         .arg(counts[2]));
    }

    static QRectF rectOf(const QJsonObject& box) {
        return QRectF(box["x"].toDouble(), box["y"].toDouble(), box["w"].toDouble(),
                      box["h"].toDouble());
    }

    // What lies under a line: the median luminance of its box.
    static double medianLuminance(const QImage& drawn, const QRect& rect) {
        std::vector<double> under;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                under.push_back(luminance(QColor(drawn.pixel(x, y))));
        std::nth_element(under.begin(), under.begin() + under.size() / 2, under.end());
        return under[under.size() / 2];
    }

    // "rgb(r, g, b)" or "rgba(r, g, b, a)" as the page computes it.
    static QColor cssColour(const QString& css) {
        const QString inner = css.section('(', 1).section(')', 0, 0);
        const QStringList parts = inner.split(',');
        if (parts.size() < 3)
            return QColor(Qt::black);
        return QColor(parts[0].trimmed().toInt(), parts[1].trimmed().toInt(),
                      parts[2].trimmed().toInt());
    }

    static TeachingToolView* shownList() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            auto* list = window->findChild<TeachingToolView*>(QStringLiteral("chat_message_list"));
            if (list != nullptr && list->isVisible())
                return list;
        }
        return nullptr;
    }

    ResultFile* m_out;
    QString m_shots;
    QString m_role;
    QString m_language;
    int m_width = 0;
    int m_step = 0;
    int m_wait = 0;
    QPointer<TeachingToolView> m_watched;
};

}  // namespace chat_look_steps
