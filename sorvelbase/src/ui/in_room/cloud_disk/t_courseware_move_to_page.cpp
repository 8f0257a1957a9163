#include "ui/in_room/cloud_disk/t_courseware_move_to_page.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QJsonDocument>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

#include "common/widgets/style_property.h"
#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_dialog_keyboard.h"
#include "platform/widget_toolkit/kivo_escape_key.h"
#include "platform/widget_toolkit/kivo_float_scroll_bar.h"
#include "platform/widget_toolkit/kivo_return_key.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "ui/in_room/cloud_disk/t_courseware_json_tree_model.h"
#include "ui/in_room/cloud_disk/t_courseware_move_to_page_delegate.h"

namespace sorvel {
namespace inroom {
namespace ui {

const char kSubFolderOfTargetMarker[] = "flag_is_sub_folder_of_target";

namespace {

constexpr int kPageWidth = 340;
constexpr int kTitleHeight = 34;
constexpr int kButtonsHeight = 54;
constexpr QSize kButtonSize(80, 30);
constexpr int kButtonsRightSpace = 20;
constexpr int kTreeIndentation = 32;
constexpr int kScrollBarThickness = 4;

}  // namespace

QJsonObject markDisable(const QJsonObject& folder, const QString& id) {
    QJsonObject marked = folder;
    QString marker = id;
    if (marked.value(QLatin1String("file_id")).toString() == id ||
        id == QLatin1String(kSubFolderOfTargetMarker)) {
        marked[QLatin1String("enable")] = false;
        marker = QLatin1String(kSubFolderOfTargetMarker);
    }
    QJsonArray list;
    for (const QJsonValue& entry : folder.value(QLatin1String("list")).toArray()) {
        if (TCoursewareJsonTreeModel::isFolderNode(entry))
            list.append(markDisable(entry.toObject(), marker));
    }
    marked[QLatin1String("list")] = list;
    return marked;
}

TCoursewareMoveToPage::TCoursewareMoveToPage(QWidget* parent)
    : KivoWidget(QStringLiteral("courseware_move_to"), parent) {
    m_content = new QFrame(this);
    m_content->setObjectName(QStringLiteral("move_to_view_content"));
    initTreeView();
    initToolButtons();

    auto* title = new QLabel(KivoWordings::m_file_move_to_target_select, m_content);
    title->setObjectName(QStringLiteral("move_to_folder_title"));
    title->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    title->setFixedSize(kPageWidth, kTitleHeight);
    auto* line = new QFrame(m_content);
    line->setObjectName(QStringLiteral("move_to_folder_h_line"));
    line->setFixedHeight(1);

    auto* layout = new QVBoxLayout(m_content);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title, 4);
    layout->addWidget(line, 0);
    layout->addSpacing(10);
    layout->addWidget(m_tree, 0);
    layout->addWidget(m_buttons, 0);
    sorvel_style::applyThemeSheet(this, objectName());
    kivo_dialog_keyboard::keepKeyboard(this);
}

TCoursewareMoveToPage::~TCoursewareMoveToPage() = default;

void TCoursewareMoveToPage::initTreeView() {
    m_tree = new QTreeView(m_content);
    m_tree->setIndentation(kTreeIndentation);
    m_tree->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_tree->setObjectName(QStringLiteral("target_folder_tree"));
    m_tree->setHeaderHidden(true);
    m_tree->setItemDelegateForColumn(0, new TCoursewareMoveToPageDelegate(this));
    m_model = new TCoursewareJsonTreeModel(this);
    m_tree->setModel(m_model);
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_tree->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const QString barStyle = QStringLiteral("floatscrollbar_room");
    auto* horizontal = new KivoFloatScrollBar(Qt::Horizontal, m_tree);
    horizontal->setObjectName(barStyle);
    horizontal->setFixedHeight(kScrollBarThickness);
    sorvel_style::applyThemeSheet(horizontal, barStyle);
    auto* vertical = new KivoFloatScrollBar(Qt::Vertical, m_tree);
    vertical->setObjectName(barStyle);
    vertical->setFixedWidth(kScrollBarThickness);
    sorvel_style::applyThemeSheet(vertical, barStyle);
    connect(m_tree, &QTreeView::expanded, this, [this] { m_tree->resizeColumnToContents(0); });
}

void TCoursewareMoveToPage::initToolButtons() {
    m_buttons = new QFrame(m_content);
    m_buttons->setObjectName(QStringLiteral("move_to_view_buttons_frame"));
    m_buttons->setFixedSize(kPageWidth, kButtonsHeight);
    auto* layout = new QHBoxLayout(m_buttons);
    layout->setContentsMargins(0, 0, 0, 0);

    m_cancel = new KivoToolButton(QString(), m_buttons);
    m_cancel->setObjectName(QStringLiteral("move_to_folder_cancel_btn"));
    m_cancel->setText(KivoWordings::m_file_cancel_upload_cancel);
    m_cancel->setFixedSize(kButtonSize);
    m_confirm = new KivoToolButton(QString(), m_buttons);
    m_confirm->setObjectName(QStringLiteral("move_to_folder_confirm_btn"));
    m_confirm->setText(KivoWordings::m_file_cancel_upload_confirm);
    m_confirm->setFixedSize(kButtonSize);
    layout->addStretch(0);
    layout->addWidget(m_cancel);
    layout->addWidget(m_confirm);
    layout->addSpacing(kButtonsRightSpace);

    kivo_escape_key::clickOnEscape(m_cancel);
    kivo_return_key::clickOnReturn(this, m_confirm);
    connect(m_cancel, &QAbstractButton::clicked, this, &QWidget::hide);
    connect(m_cancel, &QAbstractButton::clicked, this, &TCoursewareMoveToPage::hideParent);
    connect(m_confirm, &QAbstractButton::clicked, this, &TCoursewareMoveToPage::onConfirmClicked);
    connect(m_confirm, &QAbstractButton::clicked, this, &TCoursewareMoveToPage::hideParent);
}

void TCoursewareMoveToPage::hideParent() {
    if (QWidget* mask = parentWidget())
        mask->hide();
}

void TCoursewareMoveToPage::setContentSize(int width, int height) {
    m_content->resize(width, height);
}

void TCoursewareMoveToPage::setCloudDiskName(const QString& name) {
    m_cloudDiskName = name;
}

void TCoursewareMoveToPage::loadJson(const QJsonArray& folders, const QStringList& ids) {
    QJsonObject top;
    if (!folders.isEmpty()) {
        top = QJsonObject{{QStringLiteral("file_id"), QString()},
                          {QStringLiteral("file_name"), m_cloudDiskName},
                          {QStringLiteral("parent_file_id"), QString()},
                          {QStringLiteral("file_size"), 0},
                          {QStringLiteral("create_timestamp"), 0},
                          {QStringLiteral("enable"), true},
                          {QStringLiteral("file_type"), TCoursewareJsonTreeModel::kFolderFileType},
                          {QStringLiteral("list"), folders}};
    }
    for (const QString& id : ids) {
        if (!id.isEmpty())
            top = markDisable(top, id);
    }
    m_model->loadJson(QJsonDocument(top).toJson(QJsonDocument::Compact));
    const QModelIndex first = m_model->index(0, 0);
    m_tree->selectionModel()->select(first, QItemSelectionModel::Select);
    m_tree->expand(first);
}

void TCoursewareMoveToPage::onConfirmClicked() {
    const QModelIndexList selected = m_tree->selectionModel()->selectedIndexes();
    if (selected.size() != 1)
        return;
    emit confirmMove(selected.first().data(TCoursewareJsonTreeModel::kFolderIdRole).toString());
    close();
}

// The caller fixes the page at its content's size, so the page itself is
// centred over the mask (left where it was, the page sat in the mask's
// corner), and the content inside it without losing a pixel to
// QRect::center's rounding.
void TCoursewareMoveToPage::popup() {
    QWidget* mask = parentWidget();
    if (mask == nullptr)
        return;
    resize(mask->size());
    move((mask->width() - width()) / 2, (mask->height() - height()) / 2);
    m_content->move((width() - m_content->width()) / 2, (height() - m_content->height()) / 2);
    show();
    // As any dialog, it takes the keyboard when it opens.
    m_tree->setFocus(Qt::PopupFocusReason);
}

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
