// Custom drawing hooks of one tool button: a registered function paints the
// button in place of the default painting when it reports it has done so.
// A label function paints only the label: the style draws the button's
// panel first, then the label functions run in place of its own label.
#pragma once

#include <functional>
#include <vector>

#include <QIcon>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;
class QStyleOptionToolButton;
class QWidget;

class KivoButtonStyle {
  public:
    // Answers true when it painted the button completely.
    using DrawFunc =
        std::function<bool(const QStyleOptionToolButton* option, QPainter* painter, QWidget* button)>;
    // Painter, the contents rectangle inside the panel's frame, the icon
    // mode (Disabled for a disabled button, Selected for a checked one,
    // Active under the pointer, else Normal), the icon size, the text, the
    // text flags and the palette. Answers true when it drew the label.
    using LabelDrawFunc = std::function<bool(QPainter* painter,
                                             const QRect& contents,
                                             QIcon::Mode mode,
                                             const QSize& iconSize,
                                             const QString& text,
                                             int flags,
                                             const QPalette& palette)>;

    void registerDrawFunc(DrawFunc draw) { m_draws.push_back(std::move(draw)); }
    void registerDrawFunc(LabelDrawFunc draw) { m_labelDraws.push_back(std::move(draw)); }
    // Runs the functions, the latest first, until one reports it painted.
    bool draw(const QStyleOptionToolButton* option, QPainter* painter, QWidget* button) const {
        return latestThatDraws(m_draws, option, painter, button);
    }
    bool hasLabelDraws() const { return !m_labelDraws.empty(); }
    // The label functions, the latest first, until one reports it drew.
    bool drawLabel(QPainter* painter,
                   const QRect& contents,
                   QIcon::Mode mode,
                   const QSize& iconSize,
                   const QString& text,
                   int flags,
                   const QPalette& palette) const {
        return latestThatDraws(m_labelDraws, painter, contents, mode, iconSize, text, flags, palette);
    }

  private:
    template <typename Funcs, typename... Args>
    static bool latestThatDraws(const Funcs& funcs, const Args&... args) {
        for (auto it = funcs.rbegin(); it != funcs.rend(); ++it) {
            if ((*it)(args...))
                return true;
        }
        return false;
    }

    std::vector<DrawFunc> m_draws;
    std::vector<LabelDrawFunc> m_labelDraws;
};
