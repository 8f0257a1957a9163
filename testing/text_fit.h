// Whether each caption a person sees is whole: for every visible label and
// button under a root, the text as drawn in the widget's own font against
// the room its widget gives it (the contents rectangle of a label; a
// button's box less its style's frame and padding, its icon and the gap
// beside it), and against what its parents leave visible; and every visible
// menu against the width its items ask for. A wrapped label or cell keeps
// its words whole and a few words on one line (testing/text_breaks.h); a
// cell is never cut in height. A caption shortened with an ellipsis counts
// as whole when its tool tip holds the full text and the full text would not
// fit where it stands. Main thread.
#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFontMetrics>
#include <QItemDelegate>
#include <QLayout>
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

#include "testing/text_breaks.h"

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

// The least gap a caption keeps from the widget beside it.
constexpr int kNeighbourGap = 4;

// The width left free on the right of `widget` in its parent: up to the
// nearest visible sibling level with it, else to the parent's layout edge.
inline int freeWidthBeside(const QWidget* widget) {
    const QWidget* parent = widget->parentWidget();
    if (parent == nullptr || widget->isWindow())
        return 0;
    const QRect own = widget->geometry();
    const int edge = parent->layout() != nullptr ? parent->layout()->contentsRect().right()
                                                 : parent->contentsRect().right();
    int right = edge;
    for (const QObject* child : parent->children()) {
        auto* sibling = qobject_cast<const QWidget*>(child);
        if (sibling == nullptr || sibling == widget || sibling->isWindow() || !sibling->isVisible())
            continue;
        const QRect other = sibling->geometry();
        if (other.bottom() < own.top() || other.top() > own.bottom() || other.left() <= own.left())
            continue;
        right = qMin(right, other.left() - 1);
    }
    if (right < edge)
        right -= kNeighbourGap;
    return qMax(0, right - own.right());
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
    // Measured from the top-left corner, as the label measures itself: a
    // centred box's fractional offset would round its height or width up a
    // pixel the text does not take.
    const int flags = int(label->alignment() & ~(Qt::AlignVCenter | Qt::AlignHCenter)) |
                      (label->wordWrap() ? Qt::TextWordWrap : 0);
    QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 1 << 20), flags, text);
    // One line is cut where its ink is (a line box is taller than its
    // glyphs); lines that wrap need their whole boxes but the last leading.
    if (label->wordWrap())
        needed.setHeight(needed.height() - qMax(0, metrics.leading()));
    else
        needed.setHeight(metrics.tightBoundingRect(text).height());
    // A word broken over two lines is told first: it is what a reader sees.
    if (label->wordWrap())
        if (const QString fault = text_breaks::breakFault(text, label->font(), room.width(),
                                                          room.width() + freeWidthBeside(label));
            !fault.isEmpty())
            return QStringLiteral("%1 in %2").arg(fault, sizeText(room.size()));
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

// The width a table leaves unused beside its columns.
inline int unusedWidth(const QTableView* table) {
    int columns = 0;
    for (int column = 0; column < table->model()->columnCount(); ++column)
        columns += table->isColumnHidden(column) ? 0 : table->columnWidth(column);
    return qMax(0, table->viewport()->width() - columns);
}

// How a table cell's text is drawn: laid out as the item delegates lay it
// out (a line break a hard one, wrapped at word boundaries where the view
// wraps, within the cell less the delegate's margins and the grid's line).
// The delegates shorten a text too wide for its cell to one elided line, and
// cut one too tall.
struct CellFit {
    QString brokenWord;  // why its lines break inside a word, or ""
    int extraWidth = 0;  // how much wider than its cell it is
    bool tooTall = false;
    QString sizes;       // what it needs in what
};

inline CellFit cellFit(const QTableView* table, const QModelIndex& index) {
    CellFit fit;
    const QString text = index.data().toString();
    if (text.isEmpty())
        return fit;
    const int margin = table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1;
    const int grid = table->showGrid() ? 1 : 0;
    const QRect room = table->visualRect(index).adjusted(margin, 0, -margin - grid, -grid);
    QString drawn = text;
    drawn.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(drawn, table->font());
    QTextOption option;
    option.setWrapMode(table->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(option);
    qreal height = 0;
    qreal width = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
        width = qMax(width, line.naturalTextWidth());
    }
    layout.endLayout();
    if (table->wordWrap())
        fit.brokenWord = text_breaks::breakFault(text, table->font(), room.width(),
                                                 room.width() + unusedWidth(table));
    fit.extraWidth = qMax(0, qCeil(width) - room.width());
    // The lines keep clear of the cell's first and last rows of pixels,
    // where borders are drawn (tall glyphs reach their lines' tops).
    fit.tooTall = qCeil(height) > room.height() - 2;
    fit.sizes = QStringLiteral("needs %1x%2 in %3")
                    .arg(qCeil(width))
                    .arg(qCeil(height))
                    .arg(sizeText(room.size()));
    return fit;
}

// Empty when a cell's text is drawn whole, else why not. A text wrapped
// inside a word ("频道名" over "称") or cut in height is never whole; one
// shortened is where its tool tip holds it and its table has no room left
// to widen its column.
inline QString cellMisfit(const QTableView* table, const QModelIndex& index) {
    const CellFit fit = cellFit(table, index);
    if (!fit.brokenWord.isEmpty())
        return QStringLiteral("%1, %2").arg(fit.brokenWord, fit.sizes);
    if (fit.tooTall)
        return QStringLiteral("cut in height: %1").arg(fit.sizes);
    if (fit.extraWidth == 0)
        return QString();
    const bool tipHoldsIt = index.data(Qt::ToolTipRole).toString() == index.data().toString();
    if (!tipHoldsIt)
        return fit.sizes;
    if (fit.extraWidth <= unusedWidth(table))
        return QStringLiteral("shortened though the table leaves %1 unused: %2")
            .arg(unusedWidth(table))
            .arg(fit.sizes);
    return QString();
}

// The cells of a table drawn by the classic item delegate (which draws each
// cell's text as cellFit lays it out) that are not whole.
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
            if (misfit.isEmpty())
                continue;
            out->append(QStringLiteral("%1: %2 cell %3,%4 '%5' %6")
                            .arg(state, nameOf(table))
                            .arg(row)
                            .arg(column)
                            .arg(index.data().toString(), misfit));
        }
    }
}

// Empty unless `shown`, a shortening of `whole`, is shortened though the
// whole text fits where it stands: in the room its widget leaves beside the
// shown text (a label's) and the width free beside the widget.
inline QString shortenedWithRoom(const QWidget* widget, const QString& shown, const QString& whole) {
    const QFontMetrics metrics(widget->font());
    const int extra = metrics.horizontalAdvance(whole) - metrics.horizontalAdvance(shown);
    int slack = 0;
    if (auto* label = qobject_cast<const QLabel*>(widget))
        slack = qMax(0, label->contentsRect().width() - metrics.horizontalAdvance(shown));
    const int free = freeWidthBeside(widget);
    if (extra > slack + free)
        return QString();
    return QStringLiteral("shortened though %1 more would show the whole text ('%2') and %3 are free")
        .arg(extra)
        .arg(whole)
        .arg(slack + free);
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
        !whole.contains(text)) {
        if (!tooltipHoldsWhole(text, widget->toolTip()))
            misfit = QStringLiteral("shortened without the whole text as tool tip ('%1')")
                         .arg(widget->toolTip());
        else
            misfit = shortenedWithRoom(widget, text, widget->toolTip());
    }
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
