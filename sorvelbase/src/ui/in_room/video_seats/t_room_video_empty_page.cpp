/*
 * Builds the placeholder for a room without video sources as one vertical column: picture, text
 * and, in the pure-video form, a second text. The form is fixed at construction, as nothing is
 * kept for changing it later.
 */
#include "ui/in_room/video_seats/t_room_video_empty_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"

namespace sorvel {
namespace inroom {
namespace ui {

namespace {

// The parent owns the label; the caller still has to add it to the layout.
QLabel* centredLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TranslucentBackground);
    return label;
}

}  // namespace

TRoomVideoEmptyPage::TRoomVideoEmptyPage(bool pureVideo, QWidget* parent)
    : KivoWidget(QStringLiteral("video_seats_view"), parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // This stretch and the one at the end share the spare height equally, which keeps the column
    // centred vertically.
    layout->addStretch();
    QLabel* image = centredLabel(QStringLiteral("video_seats_tips_image"), this);
    image->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    image->setPixmap(KivoThemer::instance()->truncateIcon(
        pureVideo ? Theme::Icon::kPureVideoEmpty : Theme::Icon::kVideoSeatsEmpty, QIcon::Normal));
    // Fixes the height over the Preferred policy set above. The pure-video form puts 80 pixels of
    // picture and a gap of 23 before the text, the seat form 50 and 4.
    image->setFixedHeight(pureVideo ? 80 : 50);
    layout->addWidget(image);
    layout->addSpacing(pureVideo ? 23 : 4);
    QLabel* text = centredLabel(QStringLiteral("video_seats_tips_text"), this);
    text->setText(KivoWordings::m_videoseats_empty);
    layout->addWidget(text);
    if (pureVideo) {
        layout->addSpacing(10);
        QLabel* more = centredLabel(QStringLiteral("video_seats_more_tips_text"), this);
        more->setText(KivoWordings::m_videoseats_empty_more);
        layout->addWidget(more);
    }
    layout->addStretch();
}

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
