#include "common/widgets/caption_fit.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QtMath>

namespace caption_fit {

namespace {

class LookChangeFilter : public QObject {
  public:
    LookChangeFilter(QWidget* widget, std::function<void()> refit)
        : QObject(widget), m_refit(std::move(refit)) {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::FontChange || type == QEvent::ContentsRectChange) && m_refit)
            m_refit();
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> m_refit;
};

}  // namespace

int labelWidth(const QLabel* label, const QString& text) {
    const QMargins margins = label->contentsMargins();
    // A framed label without an indent of its own indents its text by half
    // an 'x' on the side it is aligned to.
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - label->margin();
    const bool indented = label->alignment() & (Qt::AlignLeft | Qt::AlignRight);
    // Whole pixels up: a fraction cut off is a glyph's edge cut off.
    return qCeil(QFontMetricsF(label->font()).horizontalAdvance(text)) + margins.left() +
           margins.right() + 2 * label->margin() + (indented ? qMax(0, indent) : 0);
}

void setShortened(QLabel* label, const QString& whole, const QString& shown) {
    label->setText(shown);
    label->setToolTip(shown == whole ? QString() : whole);
}

void onFontOrPaddingChange(QWidget* widget, std::function<void()> refit) {
    new LookChangeFilter(widget, std::move(refit));
}

}  // namespace caption_fit
