// The two waiting views of a large class that has not begun.
#include <QLabel>
#include <QVBoxLayout>

#include "common/widgets/style_property.h"
#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "ui/in_room/waiting/kivo_room_waiting_seats_view.h"
#include "ui/in_room/waiting/kivo_room_waiting_sharing_view.h"

namespace {

const char kTimeFormat[] = "<font style = 'font-size:30px; color:#0a84fe;'>%1</font>";

QLabel* pictureLabel(const char* icon, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("label_bg"));
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(KivoThemer::instance()->truncateIcon(icon, QIcon::Normal));
    return label;
}

QVBoxLayout* column(QWidget* widget) {
    auto* layout = new QVBoxLayout(widget);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    return layout;
}

QString seatsText(KivoRoomWaitingSeatsView::TipMode mode) {
    return mode == KivoRoomWaitingSeatsView::kTipModeHostNotStart
               ? KivoWordings::m_large_room_host_not_start
               : KivoWordings::m_large_room_host_not_enter;
}

}  // namespace

KivoRoomWaitingSeatsView::KivoRoomWaitingSeatsView(TipMode mode, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("large_wait_seat_view"));
    QLabel* picture = pictureLabel(Theme::Icon::kLargeWaitSeats, this);
    picture->setPixmap(picture->pixmap(Qt::ReturnByValue)
                           .scaled(50, 50, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    picture->setFixedHeight(50);
    auto* description = new QLabel(seatsText(mode), this);
    description->setObjectName(QStringLiteral("desc_info"));
    description->setFixedHeight(21);
    QVBoxLayout* layout = column(this);
    layout->addWidget(picture);
    layout->addSpacing(6);
    layout->addWidget(description, 0, Qt::AlignCenter);
    layout->addStretch();
    sorvel_style::applyThemeSheet(this, objectName());
}

void KivoRoomWaitingSeatsView::setMode(TipMode mode) {
    if (auto* description = findChild<QLabel*>(QStringLiteral("desc_info")))
        description->setText(seatsText(mode));
}

KivoRoomWaitingSharingView::KivoRoomWaitingSharingView(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("large_wait_sharing_view"));
    QLabel* picture = pictureLabel(Theme::Icon::kLargeWaitSharing, this);
    picture->setFixedHeight(150);
    auto* description = new QLabel(KivoWordings::m_large_room_tips_not_start_attendee, this);
    description->setObjectName(QStringLiteral("desc_info"));
    auto* time = new QLabel(this);
    time->setObjectName(QStringLiteral("time_info"));
    time->setTextFormat(Qt::RichText);
    QVBoxLayout* layout = column(this);
    layout->addWidget(picture);
    layout->addSpacing(24);
    layout->addWidget(description, 0, Qt::AlignCenter);
    layout->addSpacing(12);
    layout->addWidget(time, 0, Qt::AlignCenter);
    layout->addStretch();
    sorvel_style::applyThemeSheet(this, objectName());
}

void KivoRoomWaitingSharingView::setWaitTimingText(const QString& hours,
                                                   const QString& minutes,
                                                   const QString& seconds) {
    auto* time = findChild<QLabel*>(QStringLiteral("time_info"));
    if (!time)
        return;
    // A start that has passed or a count that ran out leaves nothing to
    // count: the waiting line alone says it.
    const auto zero = [](const QString& part) {
        bool number = false;
        return part.toInt(&number) == 0 && number;
    };
    const bool nothingToCount = zero(hours) && zero(minutes) && zero(seconds);
    time->setHidden(nothingToCount);
    if (nothingToCount) {
        time->clear();
        return;
    }
    const QString format = QString::fromLatin1(kTimeFormat);
    // The parts go in as text, never as markup.
    time->setText(KivoWordings::m_room_start_in_time_p.arg(format.arg(hours.toHtmlEscaped()),
                                                           format.arg(minutes.toHtmlEscaped()),
                                                           format.arg(seconds.toHtmlEscaped())));
}
