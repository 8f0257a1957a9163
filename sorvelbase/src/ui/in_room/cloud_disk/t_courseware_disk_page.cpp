#include "ui/in_room/cloud_disk/t_courseware_disk_page.h"

#include <QStackedLayout>
#include <QVector>

#include "platform/widget_toolkit/kivo_window.h"

namespace sorvel {
namespace inroom {
namespace ui {

class TCoursewareDiskPagePrivate {
  public:
    explicit TCoursewareDiskPagePrivate(TCoursewareDiskPage* page)
        : layout(new QStackedLayout(page)), q_ptr(page) {
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setStackingMode(QStackedLayout::StackOne);
    }

    QStackedLayout* layout;
    QVector<KivoWindow*> views;
    TCoursewareDiskPage* q_ptr;
    Q_DECLARE_PUBLIC(TCoursewareDiskPage)
};

TCoursewareDiskPage::TCoursewareDiskPage(QWidget* parent)
    : KivoWidget(QString(), parent), d_ptr(new TCoursewareDiskPagePrivate(this)) {}

// The views still attached die with the page's children, after its
// private part: they must not reach it on their way out.
TCoursewareDiskPage::~TCoursewareDiskPage() {
    Q_D(TCoursewareDiskPage);
    for (KivoWindow* view : qAsConst(d->views))
        disconnect(view, nullptr, this, nullptr);
}

int TCoursewareDiskPage::attachTabView(KivoWindow* view) {
    Q_D(TCoursewareDiskPage);
    if (view == nullptr || d->views.contains(view))
        return -1;
    d->views.append(view);
    // By the pointer's value: the view is only a QObject by now.
    connect(view, &QObject::destroyed, this, [d, view] { d->views.removeOne(view); });
    view->setParent(this);
    return d->layout->addWidget(view);
}

KivoWindow* TCoursewareDiskPage::tabView(int index) const {
    Q_D(const TCoursewareDiskPage);
    return qobject_cast<KivoWindow*>(d->layout->widget(index));
}

bool TCoursewareDiskPage::detachTabView(KivoWindow* view) {
    Q_D(TCoursewareDiskPage);
    if (view == nullptr || !d->views.removeOne(view))
        return false;
    disconnect(view, nullptr, this, nullptr);
    d->layout->removeWidget(view);
    view->setParent(nullptr);
    return true;
}

void TCoursewareDiskPage::onTabChanged(int index) {
    Q_D(TCoursewareDiskPage);
    if (index >= 0 && index < d->views.size())
        d->layout->setCurrentIndex(index);
}

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
