/*
 * Builds grids of small buttons from an option model and draws each button straight from the
 * model's state. The container makes one block per section and one button per item. A click calls
 * the model, the model emits changed(), and the buttons repaint from what they then read, so a
 * change made in code shows the same way as a click. The model is held weakly: a button whose
 * model is gone draws nothing and ignores clicks.
 */
#include "platform/widget_toolkit/kivo_painter_option_widget.h"

#include <QGridLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "platform/widget_toolkit/kivo_painter_option_model.h"
#include "platform/widget_toolkit/kivo_themer.h"

namespace {

using Kind = KivoPainterOptionModel::Kind;

const QColor kCurrentRing(0x5b, 0x8f, 0xff);
const QColor kCurrentGround(0x3a, 0x3d, 0x44);
const QColor kDot(0xe6, 0xe8, 0xed);
// Dots grow with the item's rank, not its value: pen widths and font sizes
// differ by orders, and every dot must fit its item.
constexpr qreal kSmallestDot = 4;
constexpr qreal kDotStep = 2;

}  // namespace

KivoPainterOptionItem::KivoPainterOptionItem(KivoPainterOptionModel* model,
                                             const QString& section,
                                             int index,
                                             QWidget* parent)
    : QAbstractButton(parent), m_model(model), m_section(section), m_index(index) {
    setObjectName(section + QLatin1Char('_') + QString::number(index));
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    // The model must not be null, and index must lie within the section; setOptionModel() takes it
    // from the section's own item count.
    const KivoPainterOptionModel::Section* found = model->section(section);
    if (found != nullptr)
        setToolTip(found->items.at(index).tooltip);
    connect(this, &QAbstractButton::clicked, this, [this] {
        const KivoPainterOptionModel::Section* current =
            m_model != nullptr ? m_model->section(m_section) : nullptr;
        if (current == nullptr)
            return;
        // A check item flips the state read at click time; the other kinds only select, so a
        // second click on the selected item changes nothing.
        if (current->kind == Kind::kCheck)
            m_model->setItemCheckedByUser(m_section, m_index, !isCurrent());
        else
            m_model->selectByUser(m_section, m_index);
    });
    connect(model, &KivoPainterOptionModel::changed, this, qOverload<>(&QWidget::update));
}

QSize KivoPainterOptionItem::sizeHint() const {
    return QSize(KivoPainterOptionWidget::kItemSize, KivoPainterOptionWidget::kItemSize);
}

bool KivoPainterOptionItem::isCurrent() const {
    const KivoPainterOptionModel::Section* found =
        m_model != nullptr ? m_model->section(m_section) : nullptr;
    if (found == nullptr)
        return false;
    return found->kind == Kind::kCheck ? found->items.at(m_index).checked
                                       : found->selected == m_index;
}

void KivoPainterOptionItem::paintEvent(QPaintEvent*) {
    const KivoPainterOptionModel::Section* found =
        m_model != nullptr ? m_model->section(m_section) : nullptr;
    if (found == nullptr)
        return;
    const KivoPainterOptionModel::Item& item = found->items.at(m_index);
    const bool current = isCurrent();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The ring's pen is 2 wide and centred on this edge, so the inset of 1 leaves room for its
    // outer half: the 24 wide button gives a box of 22.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    switch (found->kind) {
    case Kind::kColor: {
        if (current) {
            painter.setPen(QPen(kCurrentRing, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(box);
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(item.data.toString()));
        painter.drawEllipse(box.adjusted(4, 4, -4, -4));
        break;
    }
    case Kind::kSize: {
        if (current) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kCurrentGround);
            painter.drawRoundedRect(box, 4, 4);
        }
        // Items 0, 3 and 5 get dots of 4, 10 and 14; from item 5 on the size stays at 14, within
        // the 22 wide box.
        const qreal dot = kSmallestDot + kDotStep * qMin(m_index, 5);
        painter.setPen(Qt::NoPen);
        painter.setBrush(current ? kCurrentRing : kDot);
        painter.drawEllipse(QRectF(0, 0, dot, dot).translated(box.center() - QPointF(dot, dot) / 2));
        break;
    }
    case Kind::kShape:
    case Kind::kCheck: {
        if (current) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kCurrentGround);
            painter.drawRoundedRect(box, 4, 4);
        }
        const QPixmap icon = KivoThemer::instance()->truncateIcon(
            item.icon, current ? QIcon::Selected : (underMouse() ? QIcon::Active : QIcon::Normal));
        if (!icon.isNull()) {
            // A pixmap's size is in device pixels, so it is divided by the ratio: 32 pixels at
            // ratio 2 take 16 units of the button.
            QRect target(QPoint(), icon.size() / icon.devicePixelRatio());
            target.moveCenter(rect().center());
            painter.drawPixmap(target, icon);
        }
        break;
    }
    }
}

KivoPainterOptionWidget::KivoPainterOptionWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("kivo_painter_option"));
    // A QWidget subclass without its own painting shows a style sheet background only with this
    // attribute.
    setAttribute(Qt::WA_StyledBackground);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(kMargin, 0, kMargin, 0);
    m_layout->setSpacing(0);
}

KivoPainterOptionWidget::~KivoPainterOptionWidget() = default;

void KivoPainterOptionWidget::clear() {
    while (QLayoutItem* entry = m_layout->takeAt(0)) {
        // Deleting a layout item leaves its widget alive, so the block is removed separately.
        // deleteLater() waits for the event loop, so a rebuild started by an item's click does not
        // destroy that item inside its own handler.
        if (QWidget* block = entry->widget())
            block->deleteLater();
        delete entry;
    }
}

void KivoPainterOptionWidget::setOptionModel(KivoPainterOptionModel* model) {
    clear();
    m_model = model;
    if (model == nullptr)
        return;
    for (const KivoPainterOptionModel::Section& section : model->sections()) {
        auto* block = new QWidget(this);
        block->setObjectName(section.name);
        auto* grid = new QGridLayout(block);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(10);
        grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        for (int index = 0; index < section.items.size(); ++index) {
            // Items fill the rows from the left: index 8 lands in row 1, column 2.
            grid->addWidget(new KivoPainterOptionItem(model, section.name, index, block),
                            index / kColumns, index % kColumns);
        }
        // One gap goes before each block and one after the last, so two sections get three gaps.
        addGap();
        m_layout->addWidget(block);
    }
    addGap();
}

// The gaps above, between and under the blocks share what height the
// pop-up has beyond its rows: no band stays empty under the last row.
void KivoPainterOptionWidget::addGap() {
    m_layout->addItem(new QSpacerItem(0, kMargin, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

KivoPainterOptionItem* KivoPainterOptionWidget::item(const QString& section, int index) const {
    // findChild() searches the whole subtree, which is needed here: the buttons are children of
    // their block, not of this widget. An unknown name gives null.
    return findChild<KivoPainterOptionItem*>(section + QLatin1Char('_') + QString::number(index));
}
