/*
 * Gives settings pages their shared behaviour: opening a folder, with a tip when that fails, and
 * explanations that pop up from small buttons. createTipButton builds the button and its hidden
 * pop-up together, but ties them only by the type string stored on the pop-up. A click starts a
 * short timer, after which toggleTip looks the pop-up up by that string and shows or hides it.
 */
#include "old_controllers/settings/kivo_settings_page.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "common/log/log_stream.h"
#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"
#include "common/wordings/path_in_text.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_widget.h"

namespace {

const QString kTipContainer = QStringLiteral("tips_container");
constexpr char kTipTypeProperty[] = "tips_type";
// The click's own release must not close the pop-up it opens.
constexpr int kToggleDelayMs = 100;
constexpr int kTipGap = 5;
constexpr int kTipPadding = 10;

}  // namespace

KivoSettingsPage::KivoSettingsPage(QWidget* parent) : QWidget(parent) {}

KivoSettingsPage::~KivoSettingsPage() = default;

void KivoSettingsPage::openFolder(const QString& folder) {
    // A local-file URL keeps "#", "?" and "%" as part of the folder's name.
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        return;
    HALLA_WARNING << "the folder did not open";
    // Native separators are for the reader: on Windows, C:/Logs is shown as C:\Logs.
    emit tipRequest(path_in_text::fill(KivoWordings::m_folder_not_opened_p, QDir::toNativeSeparators(folder)),
                    3);
}

KivoToolButton* KivoSettingsPage::createTipButton(QWidget* anchor,
                                                  const QString& tipType,
                                                  const QString& text,
                                                  Qt::Alignment alignment,
                                                  QSize size) {
    auto* button = new KivoToolButton(QStringLiteral("btn_tips"), anchor);
    button->setIconName(QString::fromLatin1(Theme::Icon::kSettingsTipInfoCircle));
    button->setFixedWidth(16);
    button->setCursor(Qt::PointingHandCursor);
    button->setCheckable(false);
    // The click is handled after a delay, in which either widget may be deleted; a QPointer then
    // reads as null and the toggle is skipped.
    QPointer<QWidget> guardedAnchor(anchor);
    QPointer<QWidget> guardedButton(button);
    connect(button, &KivoToolButton::clicked, this,
            [this, guardedAnchor, guardedButton, tipType, alignment] {
                // With the page as context object, the pending call is dropped if the page is
                // destroyed first.
                QTimer::singleShot(kToggleDelayMs, this,
                                   [this, guardedAnchor, guardedButton, tipType, alignment] {
                                       if (guardedAnchor && guardedButton)
                                           toggleTip(guardedAnchor, guardedButton, tipType,
                                                     alignment);
                                   });
            });

    // The page is the parent, not `anchor`: toggleTip searches the page's children, and the page
    // deletes the pop-up with itself.
    auto* popup = new KivoWidget(this);
    popup->setObjectName(kTipContainer);
    popup->setProperty(kTipTypeProperty, tipType);
    popup->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    popup->setFixedSize(size);
    // These flags make the child a window of its own, so it may reach beyond the page and move()
    // takes screen coordinates. Qt closes a Qt::Popup window on a press outside it.
    popup->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    auto* label = new QLabel(popup);
    label->setObjectName(QStringLiteral("%1_text").arg(tipType));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
    label->setText(text);
    // Exactly the area inside the layout's margins: a 200 x 60 pop-up leaves 180 x 40 for the
    // text.
    label->setFixedSize(size.width() - 2 * kTipPadding, size.height() - 2 * kTipPadding);
    label->adjustSize();
    auto* layout = new QVBoxLayout(popup);
    layout->setSpacing(0);
    layout->setContentsMargins(kTipPadding, kTipPadding, kTipPadding, kTipPadding);
    layout->addWidget(label);
    popup->hide();
    return button;
}

void KivoSettingsPage::toggleTip(QWidget* anchor,
                                 QWidget* button,
                                 const QString& tipType,
                                 Qt::Alignment alignment) {
    KivoWidget* popup = nullptr;
    // The search stops at the first match, so two buttons on a page need different types, or both
    // would open the same text.
    for (KivoWidget* candidate : findChildren<KivoWidget*>(kTipContainer)) {
        if (candidate->property(kTipTypeProperty).toString() == tipType) {
            popup = candidate;
            break;
        }
    }
    if (popup == nullptr)
        return;
    if (popup->isVisible()) {
        popup->hide();
        return;
    }
    if (alignment == Qt::AlignTop) {
        // pos() is relative to the button's parent, so the result is right only while `anchor` is
        // that parent.
        const QPoint global = anchor->mapToGlobal(button->pos());
        // For a 16-pixel button at (300, 200) and a 200 x 60 pop-up: x = 300 + 8 - 100 = 208, y =
        // 200 - 60 - 5 = 135.
        popup->move(global.x() + button->width() / 2 - popup->width() / 2,
                    global.y() - popup->height() - kTipGap);
    }
    popup->show();
}
