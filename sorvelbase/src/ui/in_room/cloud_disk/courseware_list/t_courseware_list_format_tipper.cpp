/*
 * Stacks a title and four text rows, with thin split lines between them, in a panel of fixed size.
 * The constructor builds all of it through createSplitLine and createFormatPannel. The size row is
 * the one that changes later: its label is kept in m_sizeText, and setMaxFileSize rewrites it.
 */
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_format_tipper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_themer.h"

namespace sorvel::inroom::ui {

namespace {

// 20 becomes "20MB", the piece that setMaxFileSize puts into the size sentence.
QString sizeText(int mebibytes) {
    return QStringLiteral("%1MB").arg(mebibytes);
}

}  // namespace

TCoursewareListFormatTipper::TCoursewareListFormatTipper(QWidget* parent)
    : KivoWidget(QStringLiteral("courseware_list"), parent) {
    setObjectName(QStringLiteral("format_tip"));
    QString sheet;
    if (KivoThemer::instance()->queryStyleSheet(QStringLiteral("courseware_list"), sheet))
        setStyleSheet(sheet);
    setFixedSize(280, 320);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    // The side margins leave 280 - 18 - 32 = 230 pixels, the fixed width of the wrapped labels in
    // createFormatPannel.
    layout->setContentsMargins(18, 18, 32, 0);
    auto* title = new QLabel(KivoWordings::m_file_extension_title, this);
    title->setObjectName(QStringLiteral("popup_title"));
    title->setFixedHeight(32);
    title->setContentsMargins(0, 0, 0, 18);
    layout->addWidget(title);

    layout->addWidget(createSplitLine());
    layout->addWidget(createFormatPannel(
        KivoWordings::m_file_mycloud_supported_file_type +
        QStringLiteral("：ppt、pptx、doc、docx、xls、xlsx、pdf、txt、png、jpg、jpeg、bmp")));
    layout->addWidget(createSplitLine());
    QWidget* sizeRow = createFormatPannel(QString());
    // The label is found by the object name that createFormatPannel gives it, so the two names
    // must stay equal. This has to come before setMaxFileSize, which uses m_sizeText without a
    // null check.
    m_sizeText = sizeRow->findChild<QLabel*>(QStringLiteral("text"));
    setMaxFileSize(kDefaultMaxFileSizeMiB);
    layout->addWidget(sizeRow);
    layout->addWidget(createSplitLine());
    layout->addWidget(createFormatPannel(KivoWordings::m_file_mycloud_file_exclude_password));
    layout->addWidget(createSplitLine());
    layout->addWidget(createFormatPannel(
        KivoWordings::m_dynamic_not_support_folder_p.arg(QStringLiteral("pptx"))));
    layout->addStretch();
}

// Replaces the whole sentence, so it can be called again with another size.
void TCoursewareListFormatTipper::setMaxFileSize(int mebibytes) {
    m_sizeText->setText(KivoWordings::m_dynamic_effect_ppt_description_p.arg(sizeText(mebibytes)));
}

void TCoursewareListFormatTipper::leaveEvent(QEvent* event) {
    hide();
    KivoWidget::leaveEvent(event);
}

// A strip 2 pixels high with a 15-pixel line at its left end; the stretch takes the rest of the
// width. The caller places the strip in the layout, while the panel owns it as its parent.
QWidget* TCoursewareListFormatTipper::createSplitLine() {
    auto* item = new QWidget(this);
    item->setObjectName(QStringLiteral("item"));
    item->setFixedHeight(2);
    auto* column = new QVBoxLayout(item);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch();
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* line = new QLabel(item);
    line->setObjectName(QStringLiteral("line"));
    line->setFixedWidth(15);
    row->addWidget(line);
    row->addStretch();
    column->addLayout(row);
    column->addStretch();
    return item;
}

// The stretches above and below keep the text vertically centred if the row gets more height than
// it needs. An empty text is fine for a row that is filled in later, as the size row is.
QWidget* TCoursewareListFormatTipper::createFormatPannel(const QString& text) {
    auto* item = new QWidget(this);
    item->setObjectName(QStringLiteral("item"));
    auto* column = new QVBoxLayout(item);
    column->setSpacing(0);
    column->setContentsMargins(0, 10, 0, 18);
    column->addStretch();
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* label = new QLabel(text, item);
    label->setObjectName(QStringLiteral("text"));
    label->setWordWrap(true);
    // A fixed width makes the wrapping, and with it the row's height, depend on the text alone.
    label->setFixedWidth(230);
    row->addWidget(label);
    row->addStretch();
    column->addLayout(row);
    column->addStretch();
    return item;
}

}  // namespace sorvel::inroom::ui
