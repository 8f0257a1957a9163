/*
 * Paints the title cell of the list from the TitleInfo the model returns for DisplayRole, turns
 * clicks on it into request signals and supplies the rename editor. paint picks the layout from
 * the upload and cache state and hands a Line to the draw helpers, which place status, progress
 * bar and button from the text area's right end. editorEvent works out the clicked zone anew from
 * the cell's right edge, so the drawn positions and the zones must be changed together. The editor
 * holds the name without its extension, and setModelData joins the two again.
 */
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_item_title_delegate.h"

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>

#include "common/widgets/short_title.h"
#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_list_model.h"
#include "ui/in_room/cloud_disk/courseware_list/t_courseware_title_parts.h"

namespace {

using TitleInfo = TCoursewareListModel::TitleInfo;

constexpr int kStatusUploading = kDocsStatusUploading;
constexpr int kStatusUploadFailed = kDocsStatusUploadFailed;
constexpr int kStatusCaching = kDocsStatusCaching;
// A queued upload is what the list shows as converting.
constexpr int kStatusConverting = kDocsStatusUploadQueued;
constexpr int kStatusConvertFailed = 9;
// Errors from this one on name a reason the page shows; below, a retry may help.
constexpr int kFirstReasonError = kErrorMsgPasswordProtected;

const QColor kTrackColour(QStringLiteral("#464a4d"));
const QColor kFillColour(QStringLiteral("#0a84fd"));
const QColor kFailureColour(QStringLiteral("#ff0101"));
const QColor kCancelHoverColour(QStringLiteral("#4f5357"));

bool failed(int status) {
    return status == kStatusUploadFailed || status == kStatusConvertFailed;
}

QPixmap themeIcon(const char* name) {
    return KivoThemer::instance()->truncateIcon(QString::fromLatin1(name), QIcon::Normal);
}

// Elides with the painter's current font, so it has to be called before a helper switches to a
// smaller one.
void drawTitle(QPainter* painter, const QRect& rect, int width, const QString& title) {
    painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                      TCoursewareListItemTitleDelegate::elideTitle(painter->fontMetrics(), width, title));
}

// The extension a file's editor shows beside the typed name: its label,
// null for a folder or a name without extension.
QLabel* extensionLabel(QWidget* editor) {
    return editor->findChild<QLabel*>(QStringLiteral("item_title_extension"),
                                      Qt::FindDirectChildrenOnly);
}

// The extension follows the typed name, as the whole name reads, and stops
// at the editor's right end; the typed text keeps clear of it.
void placeExtension(QLineEdit* editor, QLabel* extension) {
    const int width = extension->fontMetrics().horizontalAdvance(extension->text()) + 2;
    editor->setTextMargins(0, 0, width + 4, 0);
    // The text's end, from the caret as the editor draws it (padding and
    // scrolling included).
    const QRect caret = editor->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // With the caret's right edge at 60 and 40 pixels of text after it, `end` is 103 and the
    // extension starts at 104.
    const int end = caret.right() + 3 +
                    editor->fontMetrics().horizontalAdvance(editor->text().mid(editor->cursorPosition()));
    // In an editor 242 wide an extension label of 32 stops at 242 - 32 - 4 = 206, however long the
    // name is.
    const int x = qMin(end + 1, editor->width() - width - 4);
    extension->setGeometry(x, 0, width, editor->height());
}

}  // namespace

// The titles painted in this delegate are shortened here, so a name is cut in the same manner in
// each state of its row.
QString TCoursewareListItemTitleDelegate::elideTitle(const QFontMetrics& metrics, int width,
                                                    const QString& title) {
    return sorvel::inroom::ui::toShortTitle(metrics, width, title, Qt::ElideLeft);
}

// What paint tells the draw helpers about one row. `conversion` alone means converting, `failure`
// alone a failed upload, and both together a failed conversion. `status` stays empty for rows with
// a progress bar.
struct TCoursewareListItemTitleDelegate::Line {
    QRect text;  // the cell without the icon and the right margin
    bool hovered = false;
    int lastError = 0;
    QString title;
    QString status;
    bool conversion = false;
    bool failure = false;
};

// The timer has no parent, so the destructor must delete it.
TCoursewareListItemTitleDelegate::TCoursewareListItemTitleDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_dotsTimer(new QTimer) {
    connect(m_dotsTimer, &QTimer::timeout, this, &TCoursewareListItemTitleDelegate::TimerTimeout);
}

TCoursewareListItemTitleDelegate::~TCoursewareListItemTitleDelegate() {
    m_dotsTimer->disconnect();
    delete m_dotsTimer;
}

// Each tick stops the timer, and painting a converting row starts it again. Once no such row is
// painted, it stays stopped.
void TCoursewareListItemTitleDelegate::TimerTimeout() {
    if (m_dotsTimer->isActive())
        m_dotsTimer->stop();
    // Runs ".", "..", "..." and then back to ".".
    m_dots = m_dots.size() == 3 ? QStringLiteral(".") : m_dots + QLatin1Char('.');
}

void TCoursewareListItemTitleDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                             const QModelIndex& index) const {
    // The base class goes first, so that the icon and the text land on top of the row's
    // background.
    QStyledItemDelegate::paint(painter, option, index);
    const TitleInfo info = index.data(Qt::DisplayRole).value<TitleInfo>();
    const QRect& cell = option.rect;
    painter->save();
    painter->drawPixmap(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignLeft | Qt::AlignVCenter,
                                            QSize(20, 16),
                                            cell.adjusted(6, 0, 0, 0)),
                        info.icon);
    painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());

    Line line;
    // The text starts 30 pixels in, past the icon that spans 6 to 26, and ends 18 before the
    // cell's right edge. A cell at x 0 and 400 wide gives a text area from 30 to 382, 352 wide.
    line.text = QRect(cell.x() + 30, cell.y(), cell.width() - 48, cell.height());
    line.hovered = option.state.testFlag(QStyle::State_MouseOver);
    line.lastError = info.lastError;
    line.title = info.title;
    const int width = line.text.width();
    // The upload state comes first: the cached flag and the caching status are looked at just for
    // a file that is already uploaded.
    if (!info.uploaded) {
        switch (info.docsStatus) {
            case kStatusUploadFailed:
                line.status = KivoWordings::m_file_cell_tips_upload_fail;
                line.failure = true;
                drawStatusLine(painter, line);
                break;
            case kStatusUploading:
                drawProgress(painter, line, info.uploadProgress);
                break;
            case kStatusConverting:
                // Several converting rows share the timer. Starting it again while it runs would
                // push the next tick back with every row painted.
                if (!m_dotsTimer->isActive())
                    m_dotsTimer->start(500);
                line.status = KivoWordings::m_file_cell_tips_transcoding + m_dots;
                line.conversion = true;
                drawStatusLine(painter, line);
                break;
            case kStatusConvertFailed:
                line.status = KivoWordings::m_fill_cell_tips_transcode_fail;
                line.conversion = line.failure = true;
                drawStatusLine(painter, line);
                break;
            default:
                break;
        }
    } else if (info.cached) {
        drawTitle(painter, line.text, width, info.title);
    } else if (info.docsStatus == kStatusCaching) {
        drawProgress(painter, line, info.cacheProgress);
    } else {
        // The 18 pixels kept free are the 6-pixel gap and the 12-pixel mark, which follows the end
        // of the shortened title.
        const QString title = TCoursewareListItemTitleDelegate::elideTitle(painter->fontMetrics(), width - 18, info.title);
        painter->drawText(line.text, Qt::AlignLeft | Qt::AlignVCenter, title);
        const QPixmap mark = themeIcon(Theme::Icon::kCloudDiskFileUncached);
        painter->drawPixmap(line.text.x() + painter->fontMetrics().horizontalAdvance(title) + 6,
                            line.text.y() + (line.text.height() - 12) / 2, mark);
    }
    painter->restore();
}

void TCoursewareListItemTitleDelegate::drawStatusLine(QPainter* painter, const Line& line) const {
    QFont small = painter->font();
    // The status uses its own 12-pixel font and metrics; the painter keeps the row's font, in
    // which the title is measured and drawn.
    small.setPixelSize(12);
    const QFontMetrics smallMetrics(small);
    // A converting row keeps the layout of its widest dots, so the text
    // does not jump while they run.
    const int statusWidth = smallMetrics.horizontalAdvance(
        line.conversion && !line.failure
            ? KivoWordings::m_file_cell_tips_transcoding + QStringLiteral("...")
            : line.status);
    // editorEvent has no status text to measure, so it takes this width, from the status line
    // painted last, for the zone that opens the reason tip.
    m_lastStatusWidth = statusWidth;
    const QRect& text = line.text;
    // Either amount leaves 10 pixels between title and status. In a text area from 30, 352 wide, a
    // converting status of 60 starts at 304 and the title ends by 294; a failed one starts at 308
    // and the title ends by 298.
    drawTitle(painter, text, text.width() - statusWidth - (line.failure ? 24 : 28), line.title);

    // The reload icon appears for the errors where editorEvent accepts a click to upload again.
    // From kFirstReasonError on there is no icon, as the pointer brings up the reason instead.
    if (!line.failure)
        drawCancelButton(painter, line);
    else if (line.lastError < kFirstReasonError)
        painter->drawPixmap(text.x() + text.width() - 10, text.y() + (text.height() - 10) / 2,
                            themeIcon(Theme::Icon::kCloudDiskFailedAndReload));

    const int left = text.x() + text.width() -
                     (statusWidth + (line.conversion && !line.failure ? 18 : 14));
    QRect statusRect = text;
    statusRect.moveLeft(left);
    painter->save();
    painter->setPen(line.failure ? kFailureColour : kFillColour);
    painter->setFont(small);
    painter->drawText(statusRect, Qt::AlignLeft | Qt::AlignVCenter, line.status);
    painter->restore();
}

void TCoursewareListItemTitleDelegate::drawCancelButton(QPainter* painter, const Line& line) const {
    const QRect& text = line.text;
    // With the 18-pixel right margin the disc covers the strip from 32 to 18 pixels before the
    // cell's right edge. A click zone measured from that edge must be at least 32 wide to reach
    // all of it.
    const QRect square(text.x() + text.width() - 14, text.y() + (text.height() - 14) / 2, 14, 14);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    // `hovered` comes from the item's state, so the disc changes colour with the pointer elsewhere
    // on the item too.
    painter->setBrush(line.hovered ? kCancelHoverColour : kTrackColour);
    painter->drawEllipse(square);
    painter->drawPixmap(square.topLeft() + QPoint(3, 3), themeIcon(Theme::Icon::kCloudDiskCacheCancel));
    painter->restore();
}

void TCoursewareListItemTitleDelegate::drawProgress(QPainter* painter, const Line& line,
                                                    float progress) const {
    const QRect& text = line.text;
    // Of the 130 pixels kept free the bar takes 100, with 10 before it, 6 after it and 14 for the
    // cancel disc.
    drawTitle(painter, text, text.width() - 130, line.title);
    drawCancelButton(painter, line);
    const QRect track(text.x() + text.width() - 120, text.y() + (text.height() - 6) / 2, 100, 6);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath trackPath;
    // Relative radii are percentages of half the side: 6 % of 50 and 100 % of 3 both give 3
    // pixels, so the ends are round.
    trackPath.addRoundedRect(track, 6, 100, Qt::RelativeSize);
    painter->fillPath(trackPath, kTrackColour);
    // Progress is a fraction, held to 0 to 1 so that the fill stays inside the track. 0.425 gives
    // 42 pixels; less than 0.01 gives 0, and the test below then also prevents a division by zero.
    const int fillWidth = int(qBound(0.0f, progress, 1.0f) * 100);
    if (fillWidth > 0) {
        QRect fill = track;
        fill.setWidth(fillWidth);
        QPainterPath fillPath;
        // The percentage grows as the fill gets shorter, to keep the 3-pixel radius: at 40 pixels
        // it is 15 % of 20.
        fillPath.addRoundedRect(fill, int(600.0 / fillWidth), 100, Qt::RelativeSize);
        painter->fillPath(fillPath, kFillColour);
    }
    painter->restore();
}

bool TCoursewareListItemTitleDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                                   const QStyleOptionViewItem& option,
                                                   const QModelIndex& index) {
    const QEvent::Type type = event->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove;
    // Keyboard and other events go straight on; below this point the cast to QMouseEvent is valid.
    if (!mouse)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto* mouseEvent = static_cast<QMouseEvent*>(event);
    const TitleInfo info = index.data(Qt::DisplayRole).value<TitleInfo>();
    const QRect& cell = option.rect;
    const int x = mouseEvent->pos().x();
    const int rightEdge = cell.x() + cell.width();
    // Zones are counted from the cell's right edge, not from the text area's, so they include the
    // 18-pixel margin.
    const auto inRightmost = [&](int width) { return x >= rightEdge - width; };

    if (type == QEvent::MouseButtonPress && mouseEvent->button() == Qt::LeftButton) {
        // A row that has not failed answers a left press anywhere: in the button zone it cancels a
        // running upload, conversion or caching, and in all other cases it opens the item.
        if (!failed(info.docsStatus)) {
            if (inRightmost(kButtonZoneWidth) &&
                (info.docsStatus == kStatusUploading || info.docsStatus == kStatusConverting))
                emit cancelUploadRequest(index);
            else if (inRightmost(kButtonZoneWidth) && info.docsStatus == kStatusCaching)
                emit cancelCacheRequest(index);
            else
                emit itemOpenRequest(index);
        } else if (info.lastError < kFirstReasonError) {
            // The caption belongs to the reload target along with the icon, so the strip is the
            // upload-failure wording's width plus the button zone.
            const int strip =
                QFontMetrics(option.font).horizontalAdvance(KivoWordings::m_file_cell_tips_upload_fail) +
                kButtonZoneWidth;
            if (inRightmost(strip))
                emit reUploadRequest(index);
        }
        // A left press ends here whether or not a signal was sent; on a failed row outside the
        // strip it does nothing.
        return true;
    }
    // The remaining mouse events steer the tip. With the cell's right edge at 400 and a status
    // width of 60, a pointer from x 340 on opens it at (340, cell top), in the coordinates of
    // option.rect. Anywhere else, and on rows without such an error, hideTip is sent.
    if (inRightmost(m_lastStatusWidth) && failed(info.docsStatus) &&
        info.lastError >= kFirstReasonError)
        emit popupTip(QPoint(rightEdge - m_lastStatusWidth, cell.y()), info.lastError);
    else
        emit hideTip();
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

QWidget* TCoursewareListItemTitleDelegate::createEditor(QWidget* parent,
                                                        const QStyleOptionViewItem& option,
                                                        const QModelIndex& index) const {
    Q_UNUSED(option);
    auto* editor = new QLineEdit(parent);
    editor->setAttribute(Qt::WA_MacShowFocusRect, false);
    editor->setObjectName(QStringLiteral("item_title_editor"));
    // The name is edited without its extension, shown apart beside it: no
    // selection or key reaches it. What the disk refuses is told on commit.
    const TitleInfo info = index.data(Qt::DisplayRole).value<TitleInfo>();
    const QString extension = sorvel::inroom::ui::splitTitle(info.title, info.isFolder).extension;
    // Without a label, as for a folder, setModelData finds no extension and stores the typed text
    // unchanged.
    if (!extension.isEmpty()) {
        auto* label = new QLabel(extension, editor);
        label->setObjectName(QStringLiteral("item_title_extension"));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Clicks on the extension pass through to the line edit below it.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setStyleSheet(QStringLiteral("color: #85878b; background: transparent;"));
        // The caret moves (and the text scrolls) with every key.
        QObject::connect(editor, &QLineEdit::cursorPositionChanged, label,
                         [editor, label] { placeExtension(editor, label); });
        // Deleting the character after the caret changes the text but not the caret's position, so
        // the first connection alone would leave the extension where it was. With the label as
        // context, both connections end when it is destroyed.
        QObject::connect(editor, &QLineEdit::textChanged, label,
                         [editor, label] { placeExtension(editor, label); });
    }
    return editor;
}

void TCoursewareListItemTitleDelegate::setEditorData(QWidget* editor,
                                                     const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line == nullptr)
        return;
    // The view refreshes an open editor on every change of its row (upload
    // or cache progress): what the user typed or selected stays.
    const TitleInfo info = index.data(Qt::DisplayRole).value<TitleInfo>();
    const QString base = sorvel::inroom::ui::splitTitle(info.title, info.isFolder).base;
    // setText clears the modified flag, so an editor nobody has typed in still takes over a title
    // that changed in the model, while equal text is left alone to keep the selection.
    if (line->isModified() || line->text() == base)
        return;
    line->setText(base);
    line->selectAll();
}

void TCoursewareListItemTitleDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                                    const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line == nullptr)
        return;
    // The extension is read back from the label, which is where createEditor stored it, and not
    // from the index, whose title may have changed meanwhile.
    const QLabel* label = extensionLabel(line);
    const QString extension = label != nullptr ? label->text() : QString();
    // Select-all reaches the name only: a person who types the whole name
    // again, extension and all, means that name.
    const bool typedWithIt =
        !extension.isEmpty() && line->text().endsWith(extension, Qt::CaseInsensitive);
    // With ".pdf" beside the editor, "plan" is stored as "plan.pdf", while a typed "plan.PDF"
    // stays as it is and does not become "plan.PDF.pdf".
    model->setData(index, typedWithIt ? line->text() : line->text() + extension, Qt::EditRole);
}

void TCoursewareListItemTitleDelegate::updateEditorGeometry(QWidget* editor,
                                                            const QStyleOptionViewItem& option,
                                                            const QModelIndex& index) const {
    Q_UNUSED(index);
    const QRect& cell = option.rect;
    // Starts at the same 30 pixels as the painted title, so the name does not shift when editing
    // begins. In a cell 40 high the 26-pixel editor sits 7 pixels below the top.
    editor->setGeometry(cell.x() + 30, cell.y() + (cell.height() - 26) / 2, 242, 26);
    auto* line = qobject_cast<QLineEdit*>(editor);
    QLabel* extension = line != nullptr ? extensionLabel(line) : nullptr;
    // Comes after setGeometry, because placeExtension works from the editor's width and height.
    if (extension != nullptr)
        placeExtension(line, extension);
}
