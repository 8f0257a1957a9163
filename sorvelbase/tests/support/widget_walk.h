// What a user sees of a window, as text a reviewer can read: one line per
// visible widget that shows something (a text, a tooltip, an icon, a
// checked or disabled state), indented by its depth below the root, in child
// order. Comparing that text with a reviewed record catches a swapped title,
// arrow or tooltip that a check of one property at a time lets through.
//
//   WidgetWalk walk;
//   walk.add("closed", &button);
//   EXPECT_TRUE(walk.matches(":/window_walks/layout_chooser.txt"));
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace sorvel_test {

// The lines of `root` and the visible widgets below it.
QStringList widgetWalkLines(const QWidget* root);
// The layout of `root`: one line per visible widget, itself included, with
// its place and size in `root`, the font of what shows a text, a label's
// alignment and what its walk line shows. A margin, spacing or size moved
// by one pixel, or a part left out, changes the lines.
QStringList widgetLayoutLines(const QWidget* root);

class WidgetWalk {
  public:
    // Appends a "## <state>" heading and the walk of `root` in that state.
    void add(const QString& state, const QWidget* root);
    // The same with the layout lines of `root`.
    void addLayout(const QString& state, const QWidget* root);
    QString text() const { return m_lines.join('\n') + '\n'; }
    // True when the walk equals the record at `path` (a resource or a file);
    // otherwise false, with the walk as it stands printed for review.
    bool matches(const QString& path) const;

  private:
    QStringList m_lines;
};

}  // namespace sorvel_test
