/*
 * Shows a button that opens a pop-up list of sheet names and announces the choice through
 * currentSheetChanged. A new list resets the string model, and that reset sizes the pop-up and
 * makes the first sheet current. The hovered row lives in the model, which watches the view's
 * events and answers the colour roles the delegate paints with. The choice is held twice, in
 * m_currentSheet and in the view's current index, so a change has to reach both and the button
 * text. The pop-up is a window outside this widget's parent tree, so the destructor has to delete
 * it.
 */
#include "ui/in_room/top_toolbar/pagination/t_courseware_sheet_combox.h"

#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QListView>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>

#include "platform/widget_toolkit/kivo_float_scroll_bar.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_window_shadow_effect.h"
#include "common/widgets/short_title.h"

namespace sorvel::inroom::ui {

namespace {

const QString kListShow = QString::fromLatin1(Theme::Icon::kListShow);
const QString kListHide = QString::fromLatin1(Theme::Icon::kListHide);
// A longer list scrolls; this caps only the pop-up's height, not the number of sheets.
constexpr int kShownRows = 4;

}  // namespace

TCoursewareSheetModel::TCoursewareSheetModel(QObject* parent) : QStringListModel(parent) {}

// Row -1 means no row is hovered. The whole range is reported as changed, because the row that
// loses the highlight needs repainting as well as the one that gains it. An empty list has no
// valid first or last index to report, hence the row count test.
void TCoursewareSheetModel::setHoveredRow(int row) {
    if (row == m_hoveredRow)
        return;
    m_hoveredRow = row;
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
}

// One view is followed at a time: a second call drops the connections of the earlier view.
// Clearing the new view's connections too lets the same view be registered twice without its
// signals arriving twice.
void TCoursewareSheetModel::registerView(QListView* view) {
    if (!view)
        return;
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    m_view = view;
    disconnect(view, nullptr, this, nullptr);
    // QListView emits entered only with mouse tracking on; without it hovering would go unnoticed
    // until a button is pressed.
    view->setMouseTracking(true);
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    connect(view, &QObject::destroyed, this, [this](QObject* gone) {
        if (gone == m_view.data())
            disconnect(gone, nullptr, this, nullptr);
    });
    connect(view, &QListView::entered, this, [this](const QModelIndex& index) {
        // The tip carries the full name, since the delegate may draw a shortened one.
        QToolTip::showText(QCursor::pos(), index.data(Qt::DisplayRole).toString());
        setHoveredRow(index.isValid() ? index.row() : -1);
    });
    connect(view, &QListView::clicked, this, [this] { setHoveredRow(-1); });
}

// Entering a row is signalled by the view, but leaving the list is not, so the Leave event clears
// the highlight. The event is passed on, not consumed.
bool TCoursewareSheetModel::eventFilter(QObject* watched, QEvent* event) {
    if (m_view && (watched == m_view || watched == m_view->viewport()) &&
        event->type() == QEvent::Leave)
        setHoveredRow(-1);
    return QStringListModel::eventFilter(watched, event);
}

QVariant TCoursewareSheetModel::data(const QModelIndex& index, int role) const {
    const bool hovered = index.isValid() && index.row() == m_hoveredRow;
    switch (role) {
        case Qt::BackgroundRole:
            return hovered ? QColor(QStringLiteral("#0a84fe")) : QColor(Qt::transparent);
        case Qt::ForegroundRole: {
            // The colour of the chosen row follows the view's current index, not a selection.
            // Hover wins over it, as this colour would vanish on the hover background.
            const bool selected = m_view && m_view->currentIndex().row() == index.row();
            if (hovered)
                return QColor(QStringLiteral("#edf1fa"));
            return QColor(selected ? QStringLiteral("#0a84fe") : QStringLiteral("#b3b6ba"));
        }
        case Qt::SizeHintRole: {
            // The base model has no size hint, so the width stays -1 and only the height is set.
            // adjustListView sums these heights to size the pop-up.
            QSize size = QStringListModel::data(index, role).toSize();
            size.setHeight(kRowHeight);
            return size;
        }
        default:
            return QStringListModel::data(index, role);
    }
}

TCoursewareSheetItemDetegate::TCoursewareSheetItemDetegate(QObject* parent)
    : QStyledItemDelegate(parent) {
    m_font.setPixelSize(12);
}

// Draws the row entirely by itself, without the base class, so that the colours come straight from
// the model's roles. Shortened names are cached by full name because painting repeats on each
// hover change; the cache is mutable as paint is const.
void TCoursewareSheetItemDetegate::paint(QPainter* painter,
                                         const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const {
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QRect rect = item.rect;
    painter->save();
    painter->setFont(m_font);
    painter->setPen(Qt::NoPen);
    painter->fillRect(rect.adjusted(0, 0, 6, 0), index.data(Qt::BackgroundRole).value<QColor>());
    QRect textRect = rect;
    // setLeft keeps the right edge and so alters the width, which is why the width is set after
    // it. For a row 100 px wide at x 0 the text box starts at 12 and is 112 px wide.
    textRect.setLeft(12);
    textRect.setWidth(rect.width() + 12);
    painter->setPen(QPen(index.data(Qt::ForegroundRole).value<QColor>(), 1));
    const QString key = item.text;
    auto cached = m_shortTitles.constFind(key);
    if (cached == m_shortTitles.constEnd()) {
        QFont font = item.font;
        font.setPixelSize(12);
        cached = m_shortTitles.insert(
            key, toShortTitle(QFontMetrics(font), TCoursewareSheetCombox::kTextWidth, key));
    }
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, cached.value());
    painter->restore();
}

TCoursewareSheetCombox::TCoursewareSheetCombox(QWidget* parent)
    : QFrame(parent),
      m_container(new QWidget),
      m_listView(new QListView(m_container)),
      m_model(new TCoursewareSheetModel(this)),
      m_button(new KivoToolButton(kListShow, this)),
      m_delegate(new TCoursewareSheetItemDetegate(this)) {
    // The container was created without a parent and becomes a frameless pop-up window, so it can
    // extend beyond this 102 by 32 px widget.
    m_container->setObjectName(QStringLiteral("sheet_list_view_container"));
    m_container->setWindowFlags(m_container->windowFlags() | Qt::FramelessWindowHint | Qt::Popup |
                                Qt::NoDropShadowWindowHint);
    m_container->setFocusPolicy(Qt::NoFocus);
    m_container->setFixedWidth(112);
    m_container->setContentsMargins(5, 5, 5, 5);
    m_container->hide();

    m_listView->setObjectName(QStringLiteral("sheet_list_view"));
    m_listView->setModel(m_model);
    m_listView->setItemDelegate(m_delegate);
    m_listView->verticalScrollBar()->setAttribute(Qt::WA_TranslucentBackground);
    m_listView->setFocusPolicy(Qt::NoFocus);
    m_listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Clicks and setCurrentIndex still move the current index in this mode, and the model colours
    // the row from that.
    m_listView->setSelectionMode(QAbstractItemView::NoSelection);
    m_listView->setFixedWidth(102);
    m_listView->setStyleSheet(QStringLiteral("QListView::item{background:transparent;} "));
    m_listView->installEventFilter(this);
    auto* scroll = new KivoFloatScrollBar(Qt::Vertical, m_listView);
    scroll->setObjectName(QStringLiteral("floatscrollbar_room"));
    scroll->setFixedWidth(6);
    scroll->move(0, 0);
    m_model->registerView(m_listView);

    m_button->setObjectName(QStringLiteral("sheet_btn"));
    m_button->setIconName(kListShow);
    m_button->setContentsMargins(0, 0, 0, 0);
    m_button->setFixedHeight(32);
    m_button->setCheckable(true);
    m_button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // With the text beside the icon, the reversed direction puts the arrow icon to the right of
    // the name.
    m_button->setLayoutDirection(Qt::RightToLeft);

    auto* column = new QVBoxLayout(m_container);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_listView);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_button);
    new KivoWindowShadowEffect(m_container, 5, true, true);
    setFixedSize(102, 32);

    connect(m_button, &QToolButton::clicked, this, &TCoursewareSheetCombox::popupSheetList);
    // Connected after setModel, so the view handles the reset first and drops its current index;
    // the first sheet is then made current on the new rows.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        adjustListView();
        selectFirstSheet();
    });
    connect(m_listView, &QListView::clicked, this, &TCoursewareSheetCombox::onSheetClicked);
    QString sheet;
    if (KivoThemer::instance()->queryStyleSheet(QStringLiteral("courseware_pagination"), sheet))
        m_container->setStyleSheet(sheet);
}

TCoursewareSheetCombox::~TCoursewareSheetCombox() {
    if (m_container)
        m_container->deleteLater();
}

// Names past the limit are dropped: of 40 names the first 32 stay. An unchanged list returns
// early, which keeps the user's choice instead of jumping back to the first sheet. An empty list
// still goes through the reset.
void TCoursewareSheetCombox::setSheetList(const QStringList& sheets) {
    const QStringList kept = sheets.mid(0, kMaxSheets);
    if (!kept.isEmpty() && kept == m_model->stringList())
        return;
    m_delegate->clearCache();
    // The reset selects and announces the first sheet, once.
    m_model->setStringList(kept);
}

void TCoursewareSheetCombox::selectFirstSheet() {
    const QStringList sheets = m_model->stringList();
    if (sheets.isEmpty())
        return;
    m_currentSheet = sheets.first();
    updateSheetBtnText();
    m_listView->setCurrentIndex(m_model->index(0));
    emit currentSheetChanged(m_currentSheet);
}

// A name already listed is ignored. Any other goes through a full reset, so the first sheet
// becomes current and is announced again. With 32 names present the new one is cut off, the list
// compares equal and nothing happens.
void TCoursewareSheetCombox::append(const QString& sheet) {
    QStringList sheets = m_model->stringList();
    if (sheets.contains(sheet))
        return;
    sheets.append(sheet);
    setSheetList(sheets);
}

// Empty when the view has no current row.
QString TCoursewareSheetCombox::currentSheet() const {
    return m_listView->currentIndex().data(Qt::DisplayRole).toString();
}

// The row counts from 0. Asking for the row that is already current announces nothing.
void TCoursewareSheetCombox::setCurrentSheet(int row) {
    if (m_model->rowCount() == 0 || m_listView->currentIndex().row() == row)
        return;
    const QModelIndex index = m_model->index(row);
    m_listView->setCurrentIndex(index);
    m_currentSheet = index.data(Qt::DisplayRole).toString();
    updateSheetBtnText();
    emit currentSheetChanged(m_currentSheet);
}

void TCoursewareSheetCombox::setReadOnly(bool readOnly) {
    // The list must close before the icon is cleared: hiding it reaches eventFilter, which sets
    // the list icon again.
    if (readOnly)
        closeListView();
    m_button->setIconName(readOnly ? QString() : kListShow);
    m_button->enableMask(readOnly);
    m_button->setCursor(readOnly ? Qt::ArrowCursor : Qt::OpenHandCursor);
}

void TCoursewareSheetCombox::closeListView() {
    // The list and the button's checked state go together.
    if (m_container)
        m_container->hide();
    m_button->setChecked(false);
}

// A name wider than 88 px is cut in the middle, so its beginning and end both stay readable.
void TCoursewareSheetCombox::updateSheetBtnText() {
    const QFontMetrics metrics(m_button->font());
    m_button->setText(metrics.horizontalAdvance(m_currentSheet) > kTextWidth
                          ? metrics.elidedText(m_currentSheet, Qt::ElideMiddle, kTextWidth)
                          : m_currentSheet);
}

// Height is 12 px plus 36 for each of at most four rows: 3 sheets give 120 and a container of 128,
// 10 sheets give 156 and 164.
void TCoursewareSheetCombox::adjustListView() {
    const int rows = m_model->rowCount();
    int height = 12;
    for (int row = 0; row < qMin(rows, kShownRows); ++row)
        height += m_model->data(m_model->index(row), Qt::SizeHintRole).toSize().height();
    m_listView->setVerticalScrollBarPolicy(rows == 1 ? Qt::ScrollBarAlwaysOff
                                                     : Qt::ScrollBarAsNeeded);
    m_listView->setFixedHeight(height);
    m_listView->adjustSize();
    m_container->setFixedHeight(height + 8);
}

void TCoursewareSheetCombox::popupSheetList() {
    if (m_model->stringList().isEmpty()) {
        m_container->hide();
        return;
    }
    const QPoint corner = mapToGlobal(QPoint(0, 0));
    // The container's 5 px margin is taken back on the left, so the list lines up with the
    // button's edge; the container overlaps the button by 2 px.
    m_container->move(corner.x() - 5, corner.y() + height() - 2);
    m_container->show();
}

void TCoursewareSheetCombox::onSheetClicked(const QModelIndex& index) {
    if (!index.isValid())
        return;
    const QString name = index.data(Qt::DisplayRole).toString();
    // Names are compared, so clicking the current sheet just closes the list.
    if (name != m_currentSheet) {
        m_currentSheet = name;
        updateSheetBtnText();
        emit currentSheetChanged(name);
    }
    closeListView();
}

// The icon follows the list's own show and hide events, so it is right however the pop-up was
// closed.
bool TCoursewareSheetCombox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_listView) {
        if (event->type() == QEvent::Show)
            m_button->setIconName(kListHide);
        else if (event->type() == QEvent::Hide)
            m_button->setIconName(kListShow);
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace sorvel::inroom::ui
