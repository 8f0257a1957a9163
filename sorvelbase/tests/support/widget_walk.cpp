/*
 * Turns a widget tree into indented text lines and compares them with a recorded file. One walk
 * lists just the widgets that have something to tell, such as text, icons or check states; the
 * other lists every widget it reaches, with position, size, font and further measures. Both build
 * on describe() and pass over child windows and hidden children. WidgetWalk gathers the lines
 * under a heading for each state, and matches() checks the total.
 */
#include "support/widget_walk.h"

#include <cstdio>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QProgressBar>
#include <QTableView>
#include <QTextEdit>
#include <QTabWidget>
#include <QVariant>
#include <QWidget>

#include "platform/widget_toolkit/kivo_switch_button.h"
#include "platform/widget_toolkit/kivo_tip_icon.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace sorvel_test {
namespace {

QString quoted(const QString& text) {
    QString out = text;
    // Backslashes are doubled first; the other way round, the backslash just written for a line
    // break would be doubled too. The result stays on one line, as the record needs.
    out.replace('\\', QStringLiteral("\\\\")).replace('\n', QStringLiteral("\\n"));
    return '"' + out + '"';
}

QString describe(const QWidget* widget) {
    QStringList parts;
    // One branch at most applies in this chain. The icon and switch checks below form a second
    // chain, so a widget matched here can still add its icon or its on/off state.
    if (auto* label = qobject_cast<const QLabel*>(widget)) {
        if (!label->text().isEmpty())
            parts << "text=" + quoted(label->text());
    } else if (auto* edit = qobject_cast<const QLineEdit*>(widget)) {
        if (!edit->text().isEmpty())
            parts << "text=" + quoted(edit->text());
        if (!edit->placeholderText().isEmpty())
            parts << "placeholder=" + quoted(edit->placeholderText());
    } else if (auto* tabs = qobject_cast<const QTabWidget*>(widget)) {
        QStringList titles;
        // The current tab stands in brackets: three tabs with the second one chosen give
        // tabs="A|[B]|C".
        for (int i = 0; i < tabs->count(); ++i)
            titles << (i == tabs->currentIndex() ? '[' + tabs->tabText(i) + ']' : tabs->tabText(i));
        parts << "tabs=" + quoted(titles.join('|'));
    } else if (auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        if (!button->text().isEmpty())
            parts << "text=" + quoted(button->text());
        if (button->isCheckable())
            parts << (button->isChecked() ? "checked" : "unchecked");
    }
    if (auto* tool = qobject_cast<const KivoToolButton*>(widget)) {
        if (!tool->iconName().isEmpty())
            parts << "icon=" + tool->iconName();
    } else if (auto* tip = qobject_cast<const KivoTipIcon*>(widget)) {
        if (!tip->iconName().isEmpty())
            parts << "icon=" + tip->iconName();
    } else if (auto* toggle = qobject_cast<const KivoSwitchButton*>(widget)) {
        parts << (toggle->getChecked() ? "on" : "off");
    }
    if (!widget->toolTip().isEmpty())
        parts << "tip=" + quoted(widget->toolTip());
    // The states a style sheet draws (chosen, hovered, open).
    for (const QByteArray& name : widget->dynamicPropertyNames()) {
        if (name.endsWith("_state"))
            parts << QString::fromLatin1(name) + '=' + widget->property(name).toString();
    }
    // Tested before "disabled" is added, so a plain container does not get a line merely for being
    // disabled.
    if (parts.isEmpty())
        return QString();
    if (!widget->isEnabled())
        parts << "disabled";
    const QString name = widget->objectName().isEmpty() ? QString() : '#' + widget->objectName();
    // Gives, for example, QLabel#title text="Hi" disabled. layoutLine() cuts the leading name off
    // again, so both must build it the same way.
    return QString::fromLatin1(widget->metaObject()->className()) + name + ' ' + parts.join(' ');
}

void walk(const QWidget* widget, int depth, QStringList& lines) {
    const QString line = describe(widget);
    int below = depth;
    if (!line.isEmpty()) {
        lines << QString(depth * 2, ' ') + line;
        // Only a widget with a line of its own indents what lies below it; the children of a
        // silent container stay at the container's depth, so adding or removing plain wrappers
        // leaves the text unchanged.
        ++below;
    }
    for (QObject* child : widget->children()) {
        auto* next = qobject_cast<QWidget*>(child);
        // isHidden() is not the opposite of isVisible(): a child is not hidden merely because its
        // parent has not been shown, so a tree that is not on screen can be walked. The root
        // itself is not tested.
        if (next != nullptr && !next->isWindow() && !next->isHidden())
            walk(next, below, lines);
    }
}

QString fontOf(const QWidget* widget) {
    const QFont font = widget->font();
    // pixelSize() is -1 for a font set in points, and then the point size is written instead.
    QString size = font.pixelSize() > 0 ? QStringLiteral("%1px").arg(font.pixelSize())
                                        : QStringLiteral("%1pt").arg(font.pointSizeF());
    if (font.weight() >= QFont::DemiBold)
        size += QStringLiteral(" bold");
    return "font=" + size;
}

QString alignmentOf(Qt::Alignment alignment) {
    QStringList names;
    const struct {
        Qt::AlignmentFlag flag;
        const char* name;
    } flags[] = {{Qt::AlignLeft, "left"},     {Qt::AlignRight, "right"},  {Qt::AlignHCenter, "hcenter"},
                 {Qt::AlignJustify, "justify"}, {Qt::AlignTop, "top"},    {Qt::AlignBottom, "bottom"},
                 {Qt::AlignVCenter, "vcenter"}};
    // Names come out in table order: Qt::AlignCenter gives align=hcenter|vcenter.
    for (const auto& f : flags) {
        if (alignment & f.flag)
            names << QString::fromLatin1(f.name);
    }
    return "align=" + names.join('|');
}

QString layoutLine(const QWidget* widget, const QWidget* root) {
    // mapTo() needs an ancestor as its target, which holds because layoutWalk() only descends from
    // the root. A child at 10,20 in a panel at 5,5 of the root is reported at 15,25.
    const QPoint at = widget == root ? QPoint() : widget->mapTo(root, QPoint());
    const QString name = QString::fromLatin1(widget->metaObject()->className()) +
                         (widget->objectName().isEmpty() ? QString() : '#' + widget->objectName());
    QStringList parts{name, QStringLiteral("%1,%2 %3x%4")
                                .arg(at.x())
                                .arg(at.y())
                                .arg(widget->width())
                                .arg(widget->height())};
    QString shown = describe(widget);
    // Combo boxes and text edits are named here because describe() has no text branch for them,
    // and their font would otherwise be left out.
    const bool showsText = !shown.isEmpty() || qobject_cast<const QComboBox*>(widget) != nullptr ||
                           qobject_cast<const QTextEdit*>(widget) != nullptr;
    if (showsText)
        parts << fontOf(widget);
    // A label that does not wrap adds an empty part, which removeAll() drops at the end so that
    // join() leaves no double space.
    if (auto* label = qobject_cast<const QLabel*>(widget))
        parts << alignmentOf(label->alignment()) << (label->wordWrap() ? "wrap" : "");
    if (auto* list = qobject_cast<const QComboBox*>(widget))
        parts << QStringLiteral("rows=%1 current=").arg(list->count()) + quoted(list->currentText());
    // A table without a model has no rows or columns to measure and is passed over. Otherwise each
    // list has one size per row or column, such as rows=30|30 columns=100|80.
    if (auto* table = qobject_cast<const QTableView*>(widget); table && table->model()) {
        QStringList rows;
        QStringList columns;
        for (int row = 0; row < table->model()->rowCount(); ++row)
            rows << QString::number(table->rowHeight(row));
        for (int column = 0; column < table->model()->columnCount(); ++column)
            columns << QString::number(table->columnWidth(column));
        parts << "rows=" + rows.join('|') << "columns=" + columns.join('|');
    }
    if (auto* slider = qobject_cast<const QAbstractSlider*>(widget))
        parts << QStringLiteral("range=%1..%2 step=%3 value=%4")
                     .arg(slider->minimum())
                     .arg(slider->maximum())
                     .arg(slider->singleStep())
                     .arg(slider->value());
    if (auto* bar = qobject_cast<const QProgressBar*>(widget))
        parts << QStringLiteral("range=%1..%2 value=%3").arg(bar->minimum()).arg(bar->maximum()).arg(bar->value());
    if (auto* tip = qobject_cast<const KivoTipIcon*>(widget))
        parts << QStringLiteral("tip_width=%1").arg(tip->tipTextWidth());
    // Drops the name and the space after it, since `parts` already begins with the name: for
    // QLabel#t the name has 8 characters, so the copy starts at position 9.
    if (!shown.isEmpty())
        parts << shown.mid(name.size() + 1);
    parts.removeAll(QString());
    return parts.join(' ');
}

// Unlike walk(), this writes a line for every widget it visits, so the indentation follows the
// real nesting.
void layoutWalk(const QWidget* widget, const QWidget* root, int depth, QStringList& lines) {
    lines << QString(depth * 2, ' ') + layoutLine(widget, root);
    for (QObject* child : widget->children()) {
        auto* next = qobject_cast<QWidget*>(child);
        if (next != nullptr && !next->isWindow() && !next->isHidden())
            layoutWalk(next, root, depth + 1, lines);
    }
}

}  // namespace

QStringList widgetLayoutLines(const QWidget* root) {
    QStringList lines;
    if (root != nullptr)
        layoutWalk(root, root, 0, lines);
    return lines;
}

QStringList widgetWalkLines(const QWidget* root) {
    QStringList lines;
    if (root != nullptr)
        walk(root, 0, lines);
    return lines;
}

// Lines accumulate over calls, so the order in which states are added is part of the record. A
// null root leaves the heading with nothing under it.
void WidgetWalk::add(const QString& state, const QWidget* root) {
    m_lines << "## " + state;
    m_lines << widgetWalkLines(root);
}

void WidgetWalk::addLayout(const QString& state, const QWidget* root) {
    m_lines << "## " + state;
    m_lines << widgetLayoutLines(root);
}

bool WidgetWalk::matches(const QString& path) const {
    QFile file(path);
    // A file that cannot be opened reads as empty text. The comparison is exact, including line
    // ends, because the file is opened without text translation.
    const QString record =
        file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    if (record == text())
        return true;
    // On a difference the whole walk goes to stderr, not just the lines that differ.
    std::fprintf(stderr, "walk differs from %s; as walked:\n%s", qPrintable(path),
                 text().toUtf8().constData());
    return false;
}

}  // namespace sorvel_test
