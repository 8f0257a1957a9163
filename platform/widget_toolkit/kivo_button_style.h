// Custom drawing hooks of one tool button: a registered function paints the
// button in place of the default painting when it reports it has done so.
#pragma once

#include <functional>
#include <vector>

class QPainter;
class QStyleOptionToolButton;
class QWidget;

class KivoButtonStyle {
  public:
    // Answers true when it painted the button completely.
    using DrawFunc =
        std::function<bool(const QStyleOptionToolButton* option, QPainter* painter, QWidget* button)>;

    void registerDrawFunc(DrawFunc draw) { m_draws.push_back(std::move(draw)); }
    // Runs the functions, the latest first, until one reports it painted.
    bool draw(const QStyleOptionToolButton* option, QPainter* painter, QWidget* button) const {
        for (auto it = m_draws.rbegin(); it != m_draws.rend(); ++it) {
            if ((*it)(option, painter, button))
                return true;
        }
        return false;
    }

  private:
    std::vector<DrawFunc> m_draws;
};
