// The scripted user's look at the docked chat lines over the room:
// "chat_look <width>" makes the room window that wide (its height kept),
// then, once it is laid out, writes
//   chat_contrast <ratio>   the least contrast, over the lines of the message
//                           list drawn on white, between a line's text colour
//                           and what lies under it (the median of its box)
//   chat_labels_clear <0|1> <n>  whether no line's box meets the rectangle of
//                           any of the n tile name labels under the list
// and saves the room window as SHOTS/<role>_chat_look_<language>.png. Main
// thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QPainter>
#include <QPointer>

#include "e2e_driver/result_file.h"
#include "ui/in_room/plugin/teaching_tool_view.h"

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
                "if (window.__e2e_chat_look) window.__e2e_chat_look.boxes(JSON.stringify("
                "Array.from(document.querySelectorAll('.message')).map(function (m) {"
                " var r = m.getBoundingClientRect(); var t = m.querySelector('.context');"
                " return {x: r.left, y: r.top, w: r.width, h: r.height,"
                " colour: getComputedStyle(t).color}; })))"));
            m_step = 3;
        }
    }

  public slots:
    void boxes(const QString& json) {
        if (m_step != 3 || m_watched.isNull())
            return;
        m_step = 0;
        TeachingToolView* list = m_watched;
        QImage drawn(list->size(), QImage::Format_RGB32);
        drawn.fill(Qt::white);
        {
            QPainter painter(&drawn);
            painter.drawPixmap(0, 0, list->grab());
        }
        double least = 1000;
        std::vector<QRect> lines;
        for (const QJsonValue& value : QJsonDocument::fromJson(json.toUtf8()).array()) {
            const QJsonObject box = value.toObject();
            const QRect rect = QRect(int(box["x"].toDouble()), int(box["y"].toDouble()),
                                     int(std::ceil(box["w"].toDouble())),
                                     int(std::ceil(box["h"].toDouble())))
                                   .intersected(drawn.rect());
            if (rect.isEmpty())
                continue;
            lines.push_back(rect);
            std::vector<double> under;
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x)
                    under.push_back(luminance(QColor(drawn.pixel(x, y))));
            std::nth_element(under.begin(), under.begin() + under.size() / 2, under.end());
            const QString css = box["colour"].toString();
            least = std::min(least, contrast(under[under.size() / 2], luminance(cssColour(css))));
        }
        m_out->write(QStringLiteral("chat_contrast %1").arg(lines.empty() ? 0.0 : least, 0, 'f', 1));

        QWidget* window = list->window();
        int labels = 0;
        bool clear = true;
        for (QWidget* label : window->findChildren<QWidget*>(QStringLiteral("user_displayer"))) {
            if (!label->isVisible())
                continue;
            const QRect rect(label->mapTo(window, QPoint(0, 0)) - list->mapTo(window, QPoint(0, 0)),
                             label->size());
            if (!rect.intersects(list->rect()))
                continue;
            ++labels;
            for (const QRect& line : lines)
                clear = clear && !line.intersects(rect);
        }
        m_out->write(QStringLiteral("chat_labels_clear %1 %2").arg(clear ? 1 : 0).arg(labels));
        window->grab().save(
            QStringLiteral("%1/%2_chat_look_%3.png").arg(m_shots, m_role, m_language));
    }

  private:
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
