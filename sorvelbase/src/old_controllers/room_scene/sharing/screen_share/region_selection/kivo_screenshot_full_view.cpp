/*
 * Wraps a tool button whose default action also controls the window's visibility.
 * attachSharingAction() hands the action to the button and listens for its changed signal; the
 * state in the action's data then shows or closes the view. Attaching does neither by itself: the
 * next change is the first one to count.
 */
#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_screenshot_full_view.h"

#include <QAction>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "old_controllers/room_scene/sharing/screen_share/region_selection/kivo_sharing_action_state.h"

using kivo_sharing_action::kNotSharing;
using kivo_sharing_action::kSharing;

class KivoScreenshotFullViewPrivate {
  public:
    explicit KivoScreenshotFullViewPrivate(KivoScreenshotFullView* view) : q(view) {}
    KivoScreenshotFullView* q;
    QToolButton* button = nullptr;
};

KivoScreenshotFullView::KivoScreenshotFullView(QWidget* parent)
    : QWidget(parent), d(new KivoScreenshotFullViewPrivate(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                   Qt::SubWindow);
    setFixedSize(120, 30);

    d->button = new QToolButton(this);
    d->button->setFixedSize(120, 30);
    d->button->setStyleSheet(
        "QToolButton{background:rgba(0,0,0,60%); color:rgba(255,0,0,80%); border:none;}");
    d->button->setCursor(Qt::PointingHandCursor);
    d->button->setContentsMargins(0, 0, 0, 0);

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(d->button);
    column->addStretch();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch();
    row->addLayout(column);
    row->addStretch();
}

KivoScreenshotFullView::~KivoScreenshotFullView() = default;

QToolButton* KivoScreenshotFullView::button() const {
    return d->button;
}

void KivoScreenshotFullView::attachSharingAction(QAction* action) {
    if (!d->button || !action) {
        return;
    }
    // Without this the old action would go on showing and closing the view. It also keeps a second
    // attach of the same action from connecting twice.
    if (QAction* previous = d->button->defaultAction()) {
        d->button->removeAction(previous);
        disconnect(previous, nullptr, this, nullptr);
    }
    d->button->setDefaultAction(action);
    connect(action, &QAction::changed, this, [this, action] {
        // A starting share matches neither case and leaves the view as it is. Unset data reads as
        // 0, the value for sharing.
        const int state = action->data().toInt();
        if (state == kNotSharing) {
            // The constructor does not set delete-on-close, so this hides the view and a later
            // share can show it again.
            close();
        } else if (state == kSharing) {
            show();
        }
    });
}
