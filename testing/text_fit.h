// Whether each caption a person sees is whole: for every visible label and
// button under a root, the text as drawn in the widget's own font against
// the room its widget gives it (the contents rectangle of a label; a
// button's box less its style's frame and padding, its icon and the gap
// beside it), and against what its parents leave visible; and every visible
// menu against the width its items ask for. A caption shortened with an
// ellipsis counts as whole when its tool tip holds the full text. Main
// thread.
#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFontMetrics>
#include <QItemDelegate>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionToolButton>
#include <QTableView>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolButton>
#include <QWidget>
#include <QWidgetAction>
#include <QtMath>

namespace text_fit {

// The gap QCommonStyle leaves between a tool button's icon and its text.
constexpr int kToolIconGap = 4;
// The gap beside a push button's icon.
constexpr int kPushIconGap = 4;

inline QString nameOf(const QWidget* widget) {
    return QString::fromLatin1(widget->metaObject()->className()) + '#' + widget->objectName();
}

inline QString sizeText(const QSize& size) {
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// Empty when `needed` fits `room`, else the two sizes.
inline QString misfitOf(const QSize& needed, const QSize& room) {
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return QString();
    return QStringLiteral("needs %1 in %2").arg(sizeText(needed), sizeText(room));
}

// A shortened caption: its pieces around each ellipsis appear, in order, in
// the tool tip, which is longer.
inline bool isShortened(const QString& text) {
    return text.contains(QChar(0x2026)) || text.contains(QLatin1String("..."));
}

inline bool tooltipHoldsWhole(const QString& text, const QString& tooltip) {
    if (tooltip.size() <= text.size())
        return false;
    QString shown = text;
    shown.replace(QLatin1String("..."), QString(QChar(0x2026)));
    int from = 0;
    for (const QString& piece : shown.split(QChar(0x2026), Qt::SkipEmptyParts)) {
        from = tooltip.indexOf(piece, from);
        if (from < 0)
            return false;
        from += piece.size();
    }
    return true;
}

// What `widget`'s ancestors up to its window leave of `area` (its own
// coordinates); a scroll area's viewport shows the rest when scrolled.
inline QRect visiblePart(const QWidget* widget, QRect area) {
    area &= widget->rect();
    QPoint offset;
    for (const QWidget* at = widget; at != nullptr && !at->isWindow(); at = at->parentWidget()) {
        offset += at->pos();
        const QWidget* parent = at->parentWidget();
        if (parent == nullptr ||
            qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()) != nullptr)
            break;
        area &= parent->rect().translated(-offset);
    }
    return area;
}

// The text a label shows, as plain text.
inline QString labelText(const QLabel* label) {
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (!rich)
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText();
}

// Empty when the label's text fits, else why not.
inline QString labelMisfit(const QLabel* label) {
    const QString text = labelText(label);
    QRect room = label->contentsRect();
    const int margin = label->margin();
    room.adjust(margin, margin, -margin, -margin);
    const QFontMetrics metrics(label->font());
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = metrics.horizontalAdvance(QLatin1Char('x')) / 2 - margin;
    if (indent > 0 && (label->alignment() & (Qt::AlignLeft | Qt::AlignRight)))
        room.setWidth(room.width() - indent);
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 1 << 20), flags, text);
    // One line is cut where its ink is (a line box is taller than its
    // glyphs); lines that wrap need their whole boxes but the last leading.
    if (label->wordWrap())
        needed.setHeight(needed.height() - qMax(0, metrics.leading()));
    else
        needed.setHeight(metrics.tightBoundingRect(text).height());
    if (const QString misfit = misfitOf(needed.size(), room.size()); !misfit.isEmpty())
        return misfit;
    const QRect drawn =
        QStyle::alignedRect(label->layoutDirection(), label->alignment(), needed.size(), room);
    if (visiblePart(label, drawn) != drawn)
        return QStringLiteral("parents show %1 of %2")
            .arg(sizeText(visiblePart(label, drawn).size()), sizeText(drawn.size()));
    return QString();
}

// The box a tool button's style puts around its contents: frame, border and
// padding (a few pixels of the style's own slack with them).
inline QSize toolFrame(const QToolButton* button, const QStyleOptionToolButton& option) {
    // The styles add 3 pixels each way to the hint that they do not draw in.
    constexpr QSize kHintSlack(3, 3);
    return button->style()->sizeFromContents(QStyle::CT_ToolButton, &option, QSize(0, 0), button) -
           kHintSlack;
}

// A button caption's size: its advance, and the ink of one line (the box of
// several).
inline QSize captionSize(const QFontMetrics& metrics, const QString& text) {
    QSize size = metrics.size(Qt::TextShowMnemonic, text);
    if (!text.contains(QLatin1Char('\n')))
        size.setHeight(metrics.tightBoundingRect(text).height());
    return size;
}

inline QString toolMisfit(const QToolButton* button) {
    if (button->toolButtonStyle() == Qt::ToolButtonIconOnly)
        return QString();
    QStyleOptionToolButton option;
    option.initFrom(button);
    option.toolButtonStyle = button->toolButtonStyle();
    option.iconSize = button->iconSize();
    option.text = button->text();
    const QFontMetrics metrics(button->font());
    const QSize text = captionSize(metrics, button->text());
    const bool icon = !button->icon().isNull() && option.toolButtonStyle != Qt::ToolButtonTextOnly;
    const QSize iconSize = icon ? button->iconSize() : QSize(0, 0);
    QSize needed = text;
    if (icon && option.toolButtonStyle == Qt::ToolButtonTextUnderIcon)
        needed = QSize(qMax(text.width(), iconSize.width()),
                       iconSize.height() + kToolIconGap + text.height());
    else if (icon && option.toolButtonStyle == Qt::ToolButtonTextBesideIcon)
        needed = QSize(iconSize.width() + kToolIconGap + text.width(),
                       qMax(text.height(), iconSize.height()));
    return misfitOf(needed, button->size() - toolFrame(button, option));
}

inline QString pushMisfit(const QPushButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    if (button->isFlat())
        option.features |= QStyleOptionButton::Flat;
    const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    QSize needed = captionSize(QFontMetrics(button->font()), button->text());
    if (!button->icon().isNull())
        needed.rwidth() += button->iconSize().width() + kPushIconGap;
    return misfitOf(needed, room.size());
}

// A check box or radio button: its caption against the room its style
// leaves beside the indicator.
inline QString checkMisfit(const QAbstractButton* button, QStyle::SubElement contents) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    const QRect room = button->style()->subElementRect(contents, &option, button);
    QSize needed = captionSize(QFontMetrics(button->font()), button->text());
    if (!button->icon().isNull())
        needed.rwidth() += button->iconSize().width() + kPushIconGap;
    return misfitOf(needed, room.size());
}

// Any other button: its own size hint is what its caption asks for. A
// button its parents cut is cut with its caption.
inline QString buttonMisfit(const QAbstractButton* button) {
    QString misfit;
    if (auto* tool = qobject_cast<const QToolButton*>(button)) {
        misfit = toolMisfit(tool);
    } else if (auto* push = qobject_cast<const QPushButton*>(button)) {
        misfit = pushMisfit(push);
    } else if (qobject_cast<const QCheckBox*>(button) != nullptr) {
        misfit = checkMisfit(button, QStyle::SE_CheckBoxContents);
    } else if (qobject_cast<const QRadioButton*>(button) != nullptr) {
        misfit = checkMisfit(button, QStyle::SE_RadioButtonContents);
    } else {
        misfit = misfitOf(button->sizeHint(), button->size());
    }
    const QRect shown = visiblePart(button, button->rect());
    if (misfit.isEmpty() && shown != button->rect())
        misfit = QStringLiteral("parents show %1 of %2")
                     .arg(sizeText(shown.size()), sizeText(button->size()));
    return misfit;
}

// A menu narrower than its items ask for cuts its captions: the widest one.
// A menu of widgets is read through its widgets.
inline QString menuMisfit(const QMenu* menu, QString* text) {
    for (const QAction* action : menu->actions()) {
        if (qobject_cast<const QWidgetAction*>(action) != nullptr)
            return QString();
    }
    const int needed = menu->sizeHint().width();
    if (menu->width() >= needed)
        return QString();
    for (const QAction* action : menu->actions()) {
        if (action->isVisible() && !action->isSeparator() && text->size() < action->text().size())
            *text = action->text();
    }
    return QStringLiteral("menu needs %1 wide in %2").arg(needed).arg(menu->width());
}

// Empty when a table cell's text is drawn whole, else its size against the
// cell's: laid out as the item delegates lay it out (wrapped where the view
// wraps, within the cell less the delegate's margins), which shorten a text
// that does not fit to one elided line. A text wrapped inside a word
// ("频道名" over "称") is not whole either: lines break at blanks only.
inline QString cellMisfit(const QTableView* table, const QModelIndex& index) {
    const QString text = index.data().toString();
    if (text.isEmpty())
        return QString();
    const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    const QRect room = table->visualRect(index).adjusted(margin, 0, -margin, 0);
    QTextLayout layout(text, table->font());
    QTextOption option;
    option.setWrapMode(table->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(option);
    qreal height = 0;
    qreal width = 0;
    QString brokenWord;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
        width = qMax(width, line.naturalTextWidth());
        const int start = line.textStart();
        if (start > 0 && brokenWord.isEmpty() && !text.at(start - 1).isSpace() &&
            !text.at(start).isSpace())
            brokenWord = text.mid(start - 1, 2);
    }
    layout.endLayout();
    if (!brokenWord.isEmpty())
        return QStringLiteral("breaks inside a word ('%1') in %2")
            .arg(brokenWord, sizeText(room.size()));
    if (width <= room.width() && height <= room.height())
        return QString();
    return QStringLiteral("needs %1x%2 in %3")
        .arg(qCeil(width))
        .arg(qCeil(height))
        .arg(sizeText(room.size()));
}

// The cells of a table drawn by the classic item delegate (which draws each
// cell's text as cellMisfit lays it out) that are not whole; a cell whose
// tool tip holds its whole text may be shortened.
inline void collectCellFaults(const QTableView* table, const QString& state, QStringList* out) {
    if (qobject_cast<const QItemDelegate*>(table->itemDelegate()) == nullptr ||
        table->model() == nullptr)
        return;
    const QAbstractItemModel* model = table->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            if (table->isRowHidden(row) || table->isColumnHidden(column))
                continue;
            const QString misfit = cellMisfit(table, index);
            const QString text = index.data().toString();
            if (misfit.isEmpty() || (!misfit.startsWith(QLatin1String("breaks")) &&
                                     index.data(Qt::ToolTipRole).toString() == text))
                continue;
            out->append(QStringLiteral("%1: %2 cell %3,%4 '%5' %6")
                            .arg(state, nameOf(table))
                            .arg(row)
                            .arg(column)
                            .arg(text, misfit));
        }
    }
}

// The faults of `widget` and its visible children, as
// "<state>: <where> '<text>' <why>".
// `whole` holds the texts whose own wording ends in an ellipsis ("Reconnecting…").
inline void collectFaults(const QWidget* widget,
                          const QString& state,
                          const QSet<QString>& whole,
                          QStringList* out) {
    if (!widget->isVisible())
        return;
    QString text;
    QString misfit;
    if (auto* label = qobject_cast<const QLabel*>(widget)) {
        text = labelText(label);
        if (!text.trimmed().isEmpty())
            misfit = labelMisfit(label);
    } else if (auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        text = button->text();
        if (!text.trimmed().isEmpty())
            misfit = buttonMisfit(button);
    } else if (auto* menu = qobject_cast<const QMenu*>(widget)) {
        misfit = menuMisfit(menu, &text);
    } else if (auto* table = qobject_cast<const QTableView*>(widget)) {
        collectCellFaults(table, state, out);
    }
    if (!text.trimmed().isEmpty() && misfit.isEmpty() && isShortened(text) &&
        !whole.contains(text) && !tooltipHoldsWhole(text, widget->toolTip()))
        misfit = QStringLiteral("shortened without the whole text as tool tip ('%1')")
                     .arg(widget->toolTip());
    if (!misfit.isEmpty())
        out->append(QStringLiteral("%1: %2 '%3' %4").arg(state, nameOf(widget), text, misfit));
    for (const QObject* child : widget->children()) {
        if (auto* childWidget = qobject_cast<const QWidget*>(child); childWidget && !childWidget->isWindow())
            collectFaults(childWidget, state, whole, out);
    }
}

inline QStringList faults(const QWidget* root,
                          const QString& state,
                          const QSet<QString>& whole = QSet<QString>()) {
    QStringList found;
    collectFaults(root, state, whole, &found);
    return found;
}

}  // namespace text_fit
