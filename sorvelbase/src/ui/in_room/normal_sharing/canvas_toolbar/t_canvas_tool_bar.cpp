#include "ui/in_room/normal_sharing/canvas_toolbar/t_canvas_tool_bar.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "common/log/log_stream.h"
#include "common/widgets/style_property.h"
#include "common/wordings/kivo_wordings.h"
#include "managers/in_room/ui/normal_sharing/canvas_toolbar/t_canvas_tool_bar_view_model.h"
#include "platform/widget_toolkit/kivo_centred_row.h"
#include "platform/widget_toolkit/kivo_exclusive_widget_group.h"
#include "platform/widget_toolkit/kivo_painter_option_model.h"
#include "platform/widget_toolkit/kivo_painter_option_widget.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_bar.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"
#include "platform/widget_toolkit/kivo_translucency.h"
#include "ui/in_room/normal_sharing/canvas_toolbar/t_canvas_tool_bar_p.h"
#include "ui/in_room/normal_sharing/canvas_toolbar/t_popup_press_through.h"

namespace sorvel::inroom::ui {

namespace {

// Values of the toolkit's window constructor for this bar.
constexpr KivoWindow::Flags kWindowFlags = 1;
constexpr int kAspectRatioFlag = 1;
const QColor kPopupGround(0x2a, 0x2c, 0x31);
const QColor kPopupEdge(0x3a, 0x3d, 0x45);

KivoToolButton* smallButton(const QString& name, const char* icon, QWidget* parent) {
    auto* button = new KivoToolButton(name, parent);
    button->setObjectName(name);
    button->setIconName(QString::fromLatin1(icon));
    button->setIconOnly(true);
    button->setFixedSize(TCanvasToolBarPrivate::kButtonSize, TCanvasToolBarPrivate::kButtonSize);
    button->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    return button;
}

QWidget* popup(const QString& name, QWidget* parent) {
    auto* widget = new QWidget(parent, Qt::Popup | Qt::FramelessWindowHint |
                                           Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint);
    widget->setObjectName(name);
    widget->setAttribute(Qt::WA_TranslucentBackground);
    widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    TPopupPressThrough::install(widget);
    widget->hide();
    return widget;
}

}  // namespace

TCanvasToolBarPointer::TCanvasToolBarPointer(const QString& name, bool pointsLeft, QWidget* parent)
    : QWidget(parent), m_pointsLeft(pointsLeft) {
    setObjectName(name);
    setFixedSize(TCanvasToolBarPrivate::kPointerWidth, TCanvasToolBarPrivate::kPointerHeight);
}

void TCanvasToolBarPointer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    const qreal w = width();
    const qreal h = height();
    if (m_pointsLeft) {
        path.moveTo(w, 0);
        path.lineTo(0, h / 2);
        path.lineTo(w, h);
    } else {
        path.moveTo(0, 0);
        path.lineTo(w, h / 2);
        path.lineTo(0, h);
    }
    // Edged like the body it points from, on its two outer sides.
    QPainterPath sides = path;
    path.closeSubpath();
    painter.fillPath(path, kPopupGround);
    painter.strokePath(sides, QPen(kPopupEdge, 1));
}

TCanvasToolBarPrivate::TCanvasToolBarPrivate(TCanvasToolBar* owner) : QObject(owner), q(owner) {
    owner->installEventFilter(this);
}

void TCanvasToolBarPrivate::build() {
    QWidget* central = q->centralWidget();
    auto* centralLayout = new QHBoxLayout(central);
    centralLayout->setSpacing(0);
    centralLayout->setContentsMargins(0, 0, 0, 0);

    toolbarContainer = new QWidget(central);
    toolbarContainer->setObjectName(QStringLiteral("toolbar_container"));
    toolbarContainer->setFixedWidth(kColumnWidth);
    auto* containerLayout = new QVBoxLayout(toolbarContainer);
    containerLayout->setSpacing(0);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    containerLayout->addStretch();
    topContainer = new QWidget(toolbarContainer);
    topContainer->setObjectName(QStringLiteral("toolbar_top_container"));
    topContainer->setAttribute(Qt::WA_StyledBackground);
    containerLayout->addWidget(topContainer);
    centralLayout->addWidget(toolbarContainer);

    auto* topLayout = new QVBoxLayout(topContainer);
    topLayout->setSpacing(0);
    topLayout->setContentsMargins(0, 0, 0, 0);
    toolBar = new KivoToolBar(topContainer);
    // The first button's centre lies on row 1 of the pop-up placement.
    toolBar->setToolLayout(Qt::Vertical, kButtonSpacing, QMargins(0, 16, 0, 14));
    topLayout->addLayout(kivo_layouts::centredRow(toolBar));
    auto* line = new QFrame(topContainer);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedSize(24, 1);
    topLayout->addLayout(kivo_layouts::centredRow(line));
    auto* foldBox = new QVBoxLayout;
    foldBox->setSpacing(0);
    foldBox->setContentsMargins(10, 4, 10, 4);
    expandButton =
        smallButton(QStringLiteral("btn_expand"), Theme::Icon::kMktoolPackup, topContainer);
    collapseButton =
        smallButton(QStringLiteral("btn_collapse"), Theme::Icon::kMktoolUnfold, topContainer);
    collapseButton->hide();
    foldBox->addWidget(expandButton);
    foldBox->addWidget(collapseButton);
    topLayout->addLayout(foldBox);
    connect(expandButton, &QAbstractButton::clicked, this, [this] { fold(); });
    connect(collapseButton, &QAbstractButton::clicked, this, [this] { unfold(); });

    more = popup(QStringLiteral("more_container"), central);
    more->setFixedSize(kColumnWidth + 2 * kPointerWidth, kMoreHeight);
    more->installEventFilter(this);
    auto* control = new QWidget(more);
    control->setObjectName(QStringLiteral("control_widget"));
    control->setAttribute(Qt::WA_StyledBackground);
    control->setFixedSize(kColumnWidth, kMoreHeight);
    control->move(kPointerWidth, 0);
    auto* controlLayout = new QVBoxLayout(control);
    controlLayout->setSpacing(16);
    controlLayout->setContentsMargins(10, 14, 10, 14);
    undoButton = smallButton(QStringLiteral("btn_undo"), Theme::Icon::kMarkRevoke, control);
    redoButton = smallButton(QStringLiteral("btn_redo"), Theme::Icon::kMarkRedo, control);
    clearButton = smallButton(QStringLiteral("btn_clear"), Theme::Icon::kMarkClean, control);
    controlLayout->addWidget(undoButton);
    controlLayout->addWidget(redoButton);
    controlLayout->addWidget(clearButton);
    connect(undoButton, &QAbstractButton::clicked, q, &TCanvasToolBar::handUndo);
    connect(redoButton, &QAbstractButton::clicked, q, &TCanvasToolBar::handRedo);
    connect(clearButton, &QAbstractButton::clicked, q, &TCanvasToolBar::handClear);
    const int pointerTop = kMoreHeight / 2 - kPointerHeight / 2;
    (new TCanvasToolBarPointer(QStringLiteral("left_block_triangle"), true, more))
        ->move(0, pointerTop);
    (new TCanvasToolBarPointer(QStringLiteral("block_triangle"), false, more))
        ->move(kPointerWidth + kColumnWidth, pointerTop);

    options = popup(QStringLiteral("options_container"), central);
    options->setFixedWidth(kContentWidth + 2 * kPointerWidth);
    (new TCanvasToolBarPointer(QStringLiteral("left_block_triangle"), true, options))->move(0, 0);
    optionsStack = new QWidget(options);
    optionsStack->setObjectName(QStringLiteral("widget_option"));
    optionsStack->setAttribute(Qt::WA_StyledBackground);
    optionsStack->setFixedWidth(kContentWidth);
    optionsStack->move(kPointerWidth, 0);
    (new TCanvasToolBarPointer(QStringLiteral("block_triangle"), false, options))
        ->move(kPointerWidth + kContentWidth, 0);
    stack = new QStackedLayout(optionsStack);
    stack->setSpacing(0);
    stack->setContentsMargins(0, 0, 0, 0);
    auto* empty = new QWidget(optionsStack);
    empty->setObjectName(QStringLiteral("empty_options"));
    stack->addWidget(empty);
    group = new KivoExclusiveWidgetGroup(this);
    const struct {
        KivoPainterOptionWidget** widget;
        int height;
    } pages[] = {{&pathOptions, 170}, {&shapeOptions, 234}, {&textOptions, 234}};
    for (const auto& page : pages) {
        auto* widget = new KivoPainterOptionWidget(optionsStack);
        widget->setFixedSize(kContentWidth, page.height);
        widget->installEventFilter(this);
        group->addWidget(widget);
        stack->addWidget(widget);
        *page.widget = widget;
    }
}

KivoPainterOptionWidget* TCanvasToolBarPrivate::optionWidget(const QString& toolName) const {
    if (toolName == QLatin1String("path"))
        return pathOptions;
    if (toolName == QLatin1String("shape"))
        return shapeOptions;
    if (toolName == QLatin1String("text"))
        return textOptions;
    return nullptr;
}

int TCanvasToolBarPrivate::row(const QString& toolName) const {
    // Folded, the checked tool's button is the only one, on the top row.
    if (folded)
        return 1;
    if (toolName == QLatin1String("shape"))
        return 5;
    if (toolName == QLatin1String("text"))
        return 6;
    return 4;
}

QPoint TCanvasToolBarPrivate::globalOrigin() const {
    return q->centralWidget()->mapToGlobal(QPoint(0, 0));
}

QPoint TCanvasToolBarPrivate::parentOrigin() const {
    const QWidget* parent = q->parentWidget();
    return parent != nullptr ? parent->mapFromGlobal(globalOrigin()) : globalOrigin();
}

void TCanvasToolBarPrivate::fold() {
    folded = true;
    emit q->handCollapse();
    if (q->m_model != nullptr) {
        const QStringList checked = q->m_model->currentCheckedTool();
        if (!checked.isEmpty())
            toolBar->setToolElementCollapse(checked.first());
    }
    expandButton->hide();
    collapseButton->show();
    q->setDragable(false);
    q->resize(q->width(), kFoldedHeight);
}

void TCanvasToolBarPrivate::unfold() {
    folded = false;
    emit q->handExpand();
    toolBar->setToolElementExpand();
    expandButton->show();
    collapseButton->hide();
    q->setDragable(true);
    q->resize(q->width(), kUnfoldedHeight);
}

void TCanvasToolBarPrivate::onShowOptionWidget(const QString& toolName, bool show) {
    if (toolName == QLatin1String("more")) {
        placeMore();
        return;
    }
    KivoPainterOptionWidget* widget = optionWidget(toolName);
    if (widget == nullptr || widget->isVisible()) {
        options->hide();
        return;
    }
    if (!show)
        return;
    options->hide();
    options->setFixedHeight(widget->height());
    optionsStack->setFixedHeight(widget->height());
    stack->setCurrentWidget(widget);
    placeOptions(toolName);
}

void TCanvasToolBarPrivate::placeOptions(const QString& toolName) {
    const QPoint global = globalOrigin();
    const int height = options->height();
    auto* left = options->findChild<QWidget*>(QStringLiteral("left_block_triangle"));
    auto* right = options->findChild<QWidget*>(QStringLiteral("block_triangle"));
    const int pointerTop = height / 2 - kPointerHeight / 2;
    left->move(0, pointerTop);
    right->move(kPointerWidth + kContentWidth, pointerTop);
    const bool pointsLeft = parentOrigin().x() < kColumnWidth + kContentWidth + 2 * kPointerWidth + kGap;
    const int x = pointsLeft ? global.x() + kColumnWidth + kGap
                             : global.x() - kContentWidth - 2 * kPointerWidth - kGap;
    const int r = row(toolName);
    const int y = global.y() + r * kButtonSize + r * kButtonSpacing + 6 - height / 2 - 16;
    showPopup(options, optionsStack, pointsLeft, QPoint(x, y));
}

void TCanvasToolBarPrivate::placeMore() {
    const QPoint global = globalOrigin();
    const bool pointsLeft = parentOrigin().x() < 2 * kColumnWidth + kPointerWidth + kGap;
    const int x = pointsLeft ? global.x() + kColumnWidth + kGap
                             : global.x() - kColumnWidth - 2 * kPointerWidth - kGap;
    const int y = global.y() + q->centralWidget()->height() + 6 - kMoreHeight;
    showPopup(more, more->findChild<QWidget*>(QStringLiteral("control_widget")), pointsLeft,
              QPoint(x, y));
}

void TCanvasToolBarPrivate::showPopup(QWidget* popup, QWidget* body, bool pointsLeft, QPoint at) {
    auto* left = popup->findChild<QWidget*>(QStringLiteral("left_block_triangle"));
    auto* right = popup->findChild<QWidget*>(QStringLiteral("block_triangle"));
    // Unblended, the clear places beside the body would show as bars of the
    // window's colour: the popup is then the body alone, where it would be,
    // square (rounded corners would show the window's colour) and edged (its
    // ground is the board's).
    const bool blended = kivo_translucency::compositingActive(popup);
    sorvel_style::setStyleProperty(body, "unblended", !blended);
    const int side = blended ? kPointerWidth : 0;
    left->setVisible(blended && pointsLeft);
    right->setVisible(blended && !pointsLeft);
    body->move(side, 0);
    popup->setFixedWidth(body->width() + 2 * side);
    popup->move(at + QPoint(kPointerWidth - side, 0));
    popup->show();
}

bool TCanvasToolBarPrivate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Resize) {
        const int height = folded ? kFoldedHeight : kUnfoldedHeight;
        if (q->height() != height)
            q->resize(q->width(), height);
    } else if (event->type() == QEvent::Hide && watched == more) {
        emit q->changeMoreChecked();
    }
    return QObject::eventFilter(watched, event);
}

TCanvasToolBar::TCanvasToolBar(QWidget* parent)
    : KivoWindow(QStringLiteral("canvas_tool"), kWindowFlags, parent, kAspectRatioFlag),
      d(new TCanvasToolBarPrivate(this)) {
    d->build();
    retranslateUi();
    setFixedWidth(TCanvasToolBarPrivate::kColumnWidth);
    resize(TCanvasToolBarPrivate::kColumnWidth, TCanvasToolBarPrivate::kUnfoldedHeight);
    QString sheet;
    if (KivoThemer::instance()->queryStyleSheet(QStringLiteral("canvas_tool"), sheet))
        setStyleSheet(sheet);
}

TCanvasToolBar::~TCanvasToolBar() {
    HALLA_INFO << "ENTRY";
}

void TCanvasToolBar::attachViewMode(TCanvasToolBarViewModel* model) {
    m_model = model;
    if (model == nullptr)
        return;
    d->toolBar->setToolElements(model->getToolbarModel());
    d->toolBar->shrinkControls(0);
    for (const QString& name : model->getToolbarModel()->topLevelNames()) {
        if (KivoToolButton* button = d->toolBar->toToolButton(name))
            button->setFixedSize(TCanvasToolBarPrivate::kButtonSize,
                                 TCanvasToolBarPrivate::kButtonSize);
    }
    d->pathOptions->setOptionModel(model->getPathOptionModel());
    d->shapeOptions->setOptionModel(model->getShapeOptionModel());
    d->textOptions->setOptionModel(model->getTextOptionModel());
    connect(model, &TCanvasToolBarViewModel::optionWidgetVisible, this,
            &TCanvasToolBar::onOptionWidgetVisible, Qt::UniqueConnection);
    connect(model, &TCanvasToolBarViewModel::showOption, d,
            &TCanvasToolBarPrivate::onShowOptionWidget, Qt::UniqueConnection);
}

void TCanvasToolBar::setToolBarEnabled(const QString& name, bool enabled) {
    if (m_model != nullptr)
        d->toolBar->setToolBarEnabled(name, enabled);
}

void TCanvasToolBar::setToolBarChangeVisibleBtn() {
    if (!d->folded || m_model == nullptr)
        return;
    const QStringList checked = m_model->currentCheckedTool();
    if (!checked.isEmpty())
        d->toolBar->setToolElementCollapse(checked.first());
}

QRect TCanvasToolBar::boundingRectOffset() const {
    auto* top = d->toolbarContainer->findChild<QWidget*>(QStringLiteral("toolbar_top_container"));
    if (top == nullptr)
        return QRect();
    return QRect(0, 0, 0, d->options->height() - top->height());
}

bool TCanvasToolBar::isFolded() const {
    return d->folded;
}

KivoToolBar* TCanvasToolBar::toolBar() const {
    return d->toolBar;
}

void TCanvasToolBar::retranslateUi() {
    d->expandButton->setToolTip(KivoWordings::m_fold);
    d->collapseButton->setToolTip(KivoWordings::m_unfold);
    d->undoButton->setToolTip(KivoWordings::m_revoke_2);
    d->redoButton->setToolTip(KivoWordings::m_toolsview_redo);
    d->clearButton->setToolTip(KivoWordings::m_toolsview_clear);
}

void TCanvasToolBar::onOptionWidgetVisible(bool) {
    d->options->hide();
}

}  // namespace sorvel::inroom::ui
