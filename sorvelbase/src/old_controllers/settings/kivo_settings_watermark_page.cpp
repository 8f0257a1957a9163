/*
 * Shows a preview above two buttons and lets the user pick an image file. The edit button opens a
 * chooser, remembers the picked file's folder for the whole process and hands the file to
 * applyWatermark(). The restore button and each resize go through watermarkPath() instead; as that
 * is empty, the image they load is null and the preview is given an empty pixmap.
 */
#include "old_controllers/settings/kivo_settings_watermark_page.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "common/utils/file_dialog_fit.h"
#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_page_parts.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace {

constexpr char kTag[] = "Settings";

// One string for all pages of this kind, created at the first call and kept until the process
// ends. It is returned by reference so that onEditClicked() can assign to it; lastImageFolder()
// hands out a copy.
QString& imageFolder() {
    static QString folder;
    return folder;
}

}  // namespace

KivoSettingsWatermarkPage::KivoSettingsWatermarkPage(QWidget* parent) : KivoSettingsPage(parent) {
    m_pageKey = kSettingsItemKeyWatermark;
}

KivoSettingsWatermarkPage::~KivoSettingsWatermarkPage() {
    HALLA_LINE(kTag, "[destruct] watermark page");
}

QString KivoSettingsWatermarkPage::lastImageFolder() {
    return imageFolder();
}

void KivoSettingsWatermarkPage::setupUi() {
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->setContentsMargins(36, 20, 54, 20);

    m_preview = new QLabel(this);
    m_preview->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    // The fixed 80 pixels on both sides keep the preview centred, while the stretches in the
    // button row below do the same for the pair of buttons.
    QHBoxLayout* previewRow = settings_page_parts::flatRow();
    previewRow->addSpacing(80);
    previewRow->addWidget(m_preview);
    previewRow->addSpacing(80);

    m_editButton = settings_page_parts::textButton(QStringLiteral("btn_edit_watermark"), this);
    m_restoreButton = settings_page_parts::textButton(QStringLiteral("btn_restore_watermark"), this);
    QHBoxLayout* buttonRow = settings_page_parts::flatRow();
    buttonRow->addStretch();
    buttonRow->addWidget(m_editButton);
    buttonRow->addSpacing(20);
    buttonRow->addWidget(m_restoreButton);
    buttonRow->addStretch();

    column->addLayout(previewRow);
    column->addSpacing(30);
    column->addLayout(buttonRow);

    connect(m_editButton, &KivoToolButton::clicked, this, &KivoSettingsWatermarkPage::onEditClicked);
    connect(m_restoreButton, &KivoToolButton::clicked, this, &KivoSettingsWatermarkPage::onRestoreClicked);
}

void KivoSettingsWatermarkPage::retranslateUi() {
    m_pageTitle = KivoWordings::m_watermark_settings;
    if (m_editButton != nullptr)
        settings_page_parts::setButtonText(m_editButton, KivoWordings::m_edit_watermark);
    if (m_restoreButton != nullptr)
        settings_page_parts::setButtonText(m_restoreButton, KivoWordings::m_restore_default);
}

bool KivoSettingsWatermarkPage::applyWatermark(const QString& path, bool) {
    // QImage reads by content and answers null for a file that is no picture.
    const QImage image(path);
    HALLA_LINE(kTag, "watermark image %s", image.isNull() ? "unreadable" : "read");
    return false;
}

void KivoSettingsWatermarkPage::onEditClicked() {
    // Comes before the chooser is opened, as getOpenFileName() returns only once the user has
    // closed it.
    file_dialog_fit::fitEveryChooser();
    // Only the first chooser starts from the documents folder. The folder is stored before the
    // dialog opens, so it stays set even if the user cancels.
    if (imageFolder().isEmpty())
        imageFolder() = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString file = QFileDialog::getOpenFileName(nullptr, KivoWordings::m_browser_watermark,
                                                      imageFolder(), QStringLiteral("Image Files(*.png *.jpg)"));
    // A cancelled chooser gives an empty name; the remembered folder then stays as it was.
    if (file.isEmpty())
        return;
    // Picking /a/b/logo.png makes the next chooser start in /a/b, whether or not the file turns
    // out to be a readable picture.
    imageFolder() = QFileInfo(file).absoluteDir().absolutePath();
    applyWatermark(file, true);
}

void KivoSettingsWatermarkPage::onRestoreClicked() {
    // The default is put in place before watermarkPath() is asked, so that the path read is the
    // one valid after the restore.
    saveByDefault();
    applyWatermark(watermarkPath(), false);
}

void KivoSettingsWatermarkPage::resizeEvent(QResizeEvent* event) {
    // A resize can arrive before setupUi() has made the preview. The image is scaled anew from its
    // source, not from the pixmap on show, so repeated resizes add no blur. The aspect ratio is
    // kept: 400 by 200 in a label of 200 by 200 becomes 200 by 100. The null check avoids scaling
    // an empty pixmap, which makes Qt print a warning.
    if (m_preview != nullptr) {
        const QPixmap image(watermarkPath());
        m_preview->setPixmap(image.isNull() ? QPixmap()
                                            : image.scaled(m_preview->size(), Qt::KeepAspectRatio,
                                                           Qt::SmoothTransformation));
    }
    KivoSettingsPage::resizeEvent(event);
}
