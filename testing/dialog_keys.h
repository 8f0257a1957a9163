// Keys pressed at the focus of a question, as a person types them, with a
// check after each Tab or Backtab that the focus stayed on one of the
// question's buttons and wears the room's focus ring. Main thread.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QTest>

namespace kivo_testing {

// Returns what went wrong, empty when nothing did.
inline QStringList pressAtFocus(const QWidget* dialog, const QList<Qt::Key>& keys) {
    const QColor ring(0x5b, 0x8f, 0xff);
    QStringList faults;
    for (const Qt::Key key : keys) {
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr) {
            faults << QStringLiteral("no focus before key %1").arg(key);
            return faults;
        }
        QTest::keyClick(target, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
            continue;
        auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        if (focused == nullptr || !dialog->isAncestorOf(focused)) {
            faults << QStringLiteral("the focus left the question's buttons");
            return faults;
        }
        const QImage picture = focused->grab().toImage();
        if (picture.pixelColor(picture.width() / 2, 0) != ring)
            faults << QStringLiteral("no ring on %1").arg(focused->text());
    }
    return faults;
}

}  // namespace kivo_testing
