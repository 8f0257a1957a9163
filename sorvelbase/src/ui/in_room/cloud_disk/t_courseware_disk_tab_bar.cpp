/*
 * Keeps each tab as a pair: an action in the group, holding the ID, text and checked state, and a
 * button that shows it. There is no separate list of tabs; lookups go through the group's actions
 * and the bar's child buttons. Clicks, setTabChecked, and the first tab chosen by addTab or
 * removeTab all trigger an action, and the group's signal turns that into tabChecked.
 */
#include "ui/in_room/cloud_disk/t_courseware_disk_tab_bar.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>

#include "common/widgets/style_property.h"
#include "ui/in_room/cloud_disk/t_courseware_disk_tab_button.h"

namespace sorvel {
namespace inroom {
namespace ui {

namespace {

// Wider than any window, narrower than Qt's largest widget size.
constexpr int kUnboundedTabWidth = 167000;
// Set on a button sized by its text, so that a new font sizes it again.
constexpr char kSizedByText[] = "kivo_sized_by_text";

}  // namespace

class TCoursewareDiskTabBarPrivate {
  public:
    explicit TCoursewareDiskTabBarPrivate(TCoursewareDiskTabBar* bar);

    QAction* query(int id) const;
    QList<TCoursewareDiskTabButton*> buttons() const;
    TCoursewareDiskTabButton* buttonOf(QAction* action) const;
    void fitToText(TCoursewareDiskTabButton* button) const;

    QActionGroup* group;
    QHBoxLayout* layout;
    int tabWidth = 0;
    int textHMargin = 0;
    TCoursewareDiskTabBar* q_ptr;
    Q_DECLARE_PUBLIC(TCoursewareDiskTabBar)
};

TCoursewareDiskTabBarPrivate::TCoursewareDiskTabBarPrivate(TCoursewareDiskTabBar* bar)
    : group(new QActionGroup(bar)), layout(new QHBoxLayout(bar)), q_ptr(bar) {
    group->setExclusive(true);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    // Two equal stretches, with the tabs inserted between them, keep the row centred.
    layout->addStretch(0);
    layout->addStretch(0);
    // The group reports triggered actions, not changes of the checked state: code that checked an
    // action with setChecked would emit no tabChecked.
    QObject::connect(group, &QActionGroup::triggered, bar, [bar](QAction* action) {
        if (action != nullptr)
            emit bar->tabChecked(action->data().toInt());
    });
}

QAction* TCoursewareDiskTabBarPrivate::query(int id) const {
    for (QAction* action : group->actions()) {
        if (action->data().toInt() == id)
            return action;
    }
    return nullptr;
}

// Searches the bar's children, so a removed button is still found until its deferred deletion has
// run.
QList<TCoursewareDiskTabButton*> TCoursewareDiskTabBarPrivate::buttons() const {
    Q_Q(const TCoursewareDiskTabBar);
    return q->findChildren<TCoursewareDiskTabButton*>();
}

TCoursewareDiskTabButton* TCoursewareDiskTabBarPrivate::buttonOf(QAction* action) const {
    for (TCoursewareDiskTabButton* button : buttons()) {
        if (KivoToolButton::actionOf(button) == action)
            return button;
    }
    return nullptr;
}

void TCoursewareDiskTabBarPrivate::fitToText(TCoursewareDiskTabButton* button) const {
    QAction* action = KivoToolButton::actionOf(button);
    const QString text = action != nullptr ? action->text() : button->text();
    // A text 56 px wide with a margin of 12 gives 56 + 2 * 12 = 80 px. This replaces any width set
    // by setTabWidth.
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(text) + 2 * textHMargin);
    button->setProperty(kSizedByText, true);
}

TCoursewareDiskTabBar::TCoursewareDiskTabBar(QWidget* parent)
    : QFrame(parent), d_ptr(new TCoursewareDiskTabBarPrivate(this)) {
    sorvel_style::applyThemeSheet(this, QStringLiteral("courseware_disk_tab_bar"));
}

TCoursewareDiskTabBar::~TCoursewareDiskTabBar() = default;

bool TCoursewareDiskTabBar::addTab(const QString& text, int id) {
    Q_D(TCoursewareDiskTabBar);
    // IDs stay unique because a known one never gets a second action; query can therefore stop at
    // its first match.
    if (QAction* existing = d->query(id))
        return existing->text() == text;
    // Read before the action is made: a QAction whose parent is a group joins it at once, and the
    // group would no longer be empty.
    const bool first = d->group->actions().isEmpty();
    auto* action = new QAction(d->group);
    d->group->addAction(action);
    action->setText(text);
    action->setData(id);
    action->setCheckable(true);

    auto* button = new TCoursewareDiskTabButton(this);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    button->attachAction(action, nullptr);
    d->fitToText(button);
    button->installEventFilter(this);
    // The last item is the trailing stretch, so count() - 1 puts the tab just before it: index 1
    // for the first tab, 2 for the second.
    d->layout->insertWidget(d->layout->count() - 1, button, 0);
    button->adjustSize();
    // Done last, when the button is in place, since tabChecked goes out from inside this call,
    // before addTab returns.
    if (first)
        action->trigger();
    return true;
}

bool TCoursewareDiskTabBar::removeTab(int id) {
    Q_D(TCoursewareDiskTabBar);
    QAction* action = d->query(id);
    if (action == nullptr)
        return false;
    // Taken out of the group first, so that `remaining` below cannot offer the removed tab. The
    // action itself must outlive buttonOf, which finds the button by it.
    d->group->removeAction(action);
    if (TCoursewareDiskTabButton* button = d->buttonOf(action)) {
        d->layout->removeWidget(button);
        // Deletion waits for the event loop; hiding makes the button vanish now.
        button->hide();
        button->deleteLater();
    }
    action->deleteLater();
    const QList<QAction*> remaining = d->group->actions();
    if (!remaining.isEmpty())
        remaining.first()->trigger();
    return true;
}

void TCoursewareDiskTabBar::setTabWidth(int width) {
    Q_D(TCoursewareDiskTabBar);
    // The stored width serves only this comparison; a tab added later is sized by its text.
    if (width == d->tabWidth)
        return;
    d->tabWidth = width;
    for (TCoursewareDiskTabButton* button : d->buttons()) {
        // Clears the mark so that a later font change does not put the text width back over this
        // one.
        button->setProperty(kSizedByText, false);
        if (width != 0) {
            button->setFixedWidth(width);
        } else {
            // setFixedWidth had set both bounds, so both have to be opened again.
            button->setMinimumWidth(0);
            button->setMaximumWidth(kUnboundedTabWidth);
        }
    }
}

void TCoursewareDiskTabBar::setTextHMargin(int margin) {
    Q_D(TCoursewareDiskTabBar);
    if (margin == d->textHMargin)
        return;
    d->textHMargin = margin;
    for (TCoursewareDiskTabButton* button : d->buttons())
        d->fitToText(button);
}

int TCoursewareDiskTabBar::checkedTab() const {
    Q_D(const TCoursewareDiskTabBar);
    for (QAction* action : d->group->actions()) {
        if (action->isChecked())
            return action->data().toInt();
    }
    return -1;
}

void TCoursewareDiskTabBar::setTabChecked(int id) {
    Q_D(TCoursewareDiskTabBar);
    if (QAction* action = d->query(id))
        action->trigger();
}

// A style sheet that reaches a button after it was sized changes its font:
// a button sized by its text is sized again, so no caption is cut.
bool TCoursewareDiskTabBar::eventFilter(QObject* watched, QEvent* event) {
    Q_D(TCoursewareDiskTabBar);
    if (event->type() == QEvent::FontChange) {
        auto* button = qobject_cast<TCoursewareDiskTabButton*>(watched);
        if (button != nullptr && button->property(kSizedByText).toBool())
            d->fitToText(button);
    }
    // The base class does not consume the event, so the button still handles its own font change.
    return QFrame::eventFilter(watched, event);
}

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
