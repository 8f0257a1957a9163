#include "common/widgets/message_dialog.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariant>

#include "common/widgets/box_layouts.h"
#include "common/widgets/message_button.h"
#include "common/widgets/select_option_item.h"
#include "common/widgets/style_property.h"
#include "common/widgets/t_label.h"
#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_dialog_keyboard.h"
#include "platform/widget_toolkit/kivo_escape_key.h"
#include "platform/widget_toolkit/kivo_focus_return.h"
#include "platform/widget_toolkit/kivo_owned_dialog.h"
#include "platform/widget_toolkit/kivo_phrase_breaks.h"
#include "platform/widget_toolkit/kivo_return_key.h"
#include "platform/widget_toolkit/kivo_unblended_rounding.h"

namespace {

// The body's border radius in the common sheet.
constexpr int kCornerRadius = 6;

// The button a person means by Escape: the light one beside weightier ones.
const TMessageDialog::ButtonInfo* cancelOf(const QList<TMessageDialog::ButtonInfo>& buttons) {
    const TMessageDialog::ButtonInfo* cancel = nullptr;
    bool weightier = false;
    for (const TMessageDialog::ButtonInfo& info : buttons) {
        if (info.weight == 0 && cancel == nullptr)
            cancel = &info;
        weightier = weightier || info.weight > 0;
    }
    return weightier ? cancel : nullptr;
}

// The answer the dialog asks for, Return's: the first of the weightiest
// buttons, or a button alone.
const TMessageDialog::ButtonInfo* affirmativeOf(const QList<TMessageDialog::ButtonInfo>& buttons) {
    const TMessageDialog::ButtonInfo* affirmative = buttons.size() == 1 ? &buttons.first() : nullptr;
    for (const TMessageDialog::ButtonInfo& info : buttons) {
        if (info.weight > 0 && (affirmative == nullptr || info.weight > affirmative->weight))
            affirmative = &info;
    }
    return affirmative;
}

const int kMessageWrapWidth = 300;
const int kNarrowestWidth = 320;
// The heading's place, its spacing below included, for one line.
const int kTitleHeight = 42;
const int kWidestTextWidth = 380;
// A row of long captions may widen the dialog up to here, never past.
const int kWidestButtonRowWidth = 640;

int lineCount(const QString& text) {
    return text.count(QLatin1Char('\n')) + 1;
}

// The text broken into as few lines as the widest allows, each as long as
// the others as far as words let them be, so that no word is left alone on
// the last line ("... will be / muted."). Chinese and Japanese keep their
// breaks at their punctuation.
QString evenLines(const QString& text, const QFontMetrics& metrics) {
    const QString widest = phrase_breaks::breakAtPhrases(text, metrics, kMessageWrapWidth);
    if (phrase_breaks::hasChineseOrJapanese(text))
        return widest;
    const int lines = lineCount(widest);
    int narrow = kMessageWrapWidth / 2, wide = kMessageWrapWidth;
    while (narrow < wide) {
        const int middle = (narrow + wide) / 2;
        if (lineCount(phrase_breaks::breakAtPhrases(text, metrics, middle)) > lines)
            narrow = middle + 1;
        else
            wide = middle;
    }
    return phrase_breaks::breakAtPhrases(text, metrics, wide);
}

void registerDialogMetaTypes() {
    qRegisterMetaType<TMessageDialog::ButtonInfo>("TMessageDialog::ButtonInfo");
    qRegisterMetaType<TMessageDialog::SelectOption>("TMessageDialog::SelectOption");
}
Q_CONSTRUCTOR_FUNCTION(registerDialogMetaTypes)

}  // namespace

TMessageDialog::TMessageDialog() : TMessageDialog(QString(), QString(), QList<ButtonInfo>()) {}

TMessageDialog::TMessageDialog(const QList<ButtonInfo>& buttons)
    : TMessageDialog(QString(), QString(), buttons) {}

TMessageDialog::TMessageDialog(const QString& title,
                               const QString& message,
                               const QList<ButtonInfo>& buttons)
    : KivoWindow("message_dialog", 0, nullptr, 1) {
    setStayOnTop(true);
    setMinimumWidth(kNarrowestWidth);
    setMaximumWidth(kWidestTextWidth);

    auto* central = new QWidget(this);
    setupCentralWidget(central, true);
    // The body's corners (the sheet's radius) where nothing blends them.
    kivo_rounding::roundWhileUnblended(this, kCornerRadius);
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(40, 25, 40, 25);
    centralLayout->setSpacing(0);

    m_titleHolder = new QWidget(central);
    m_titleHolder->setFixedHeight(0);
    auto* titleLayout = new TVBoxLayout(m_titleHolder);
    m_titleLabel = new QLabel(m_titleHolder);
    m_titleLabel->setObjectName("title_label");
    m_titleLabel->setAlignment(Qt::AlignHCenter);
    titleLayout->addWidget(m_titleLabel, 0, Qt::AlignHCenter);
    titleLayout->addSpacing(12);

    m_messageLabel = new TLabel(central);
    m_messageLabel->setObjectName("message_label");
    m_messageLabel->setAlignment(Qt::AlignHCenter);
    m_messageLabel->setMaximumWidth(kMessageWrapWidth);

    m_optionHolder = new QWidget(central);
    m_optionHolder->setFixedHeight(0);
    m_optionLayout = new QVBoxLayout(m_optionHolder);
    m_optionLayout->setContentsMargins(0, 0, 0, 0);

    m_buttonLayout = new QHBoxLayout();
    m_buttonLayout->setContentsMargins(0, 0, 0, 0);
    m_buttonLayout->setSpacing(8);

    centralLayout->addWidget(m_titleHolder, 4);
    centralLayout->addWidget(m_messageLabel, 4, Qt::AlignHCenter);
    centralLayout->addWidget(m_optionHolder, 0);
    centralLayout->addSpacing(22);
    centralLayout->addLayout(m_buttonLayout, 4);

    setTitle(title);
    setMessage(message);
    setButtons(buttons);
    setDragable(true);
    sorvel_style::applyThemeSheet(this, QStringLiteral("common"));
    fitToRows();
}

TMessageDialog::~TMessageDialog() = default;

void TMessageDialog::setStayOnTop(bool stayOnTop) {
    setWindowFlag(Qt::WindowStaysOnTopHint, stayOnTop);
    setWindowFlags(windowFlags());
}

void TMessageDialog::holdOwnerWindow(QWidget* window) {
    if (window == nullptr)
        return;
    // A dialog-type window: only that type is made transient for its parent.
    setParent(window->window(), (windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    kivo_owned_dialog::own(this, window->window(), Qt::WindowModal);
}

void TMessageDialog::setWindowName(const QString& name) {
    m_windowName = name;
    updateWindowTitle();
}

void TMessageDialog::updateWindowTitle() {
    if (!m_windowName.isEmpty())
        setWindowTitle(m_windowName);
    else
        setWindowTitle(m_title.isEmpty() ? KivoWordings::m_tip : m_title);
}

void TMessageDialog::setTitle(const QString& title) {
    m_title = title;
    updateWindowTitle();
    if (title.isEmpty()) {
        m_titleHolder->setFixedHeight(0);
        return;
    }
    m_titleLabel->setText(title);
    // Polished here: measured in the font the style sheet gives it.
    m_titleLabel->adjustSize();
    const QFontMetrics metrics(m_titleLabel->font());
    const bool wrap = metrics.boundingRect(title).width() > kMessageWrapWidth;
    if (wrap)
        m_titleLabel->setText(phrase_breaks::breakAtPhrases(title, metrics, kMessageWrapWidth));
    m_titleLabel->setWordWrap(wrap);
    m_titleLabel->setMinimumWidth(wrap ? kMessageWrapWidth : 0);
    // A question in the heading may be wider than the dialog: it takes the
    // lines it needs, with the room round them a single line has, rather
    // than being cut at both sides.
    const int extraLines =
        wrap ? m_titleLabel->heightForWidth(kMessageWrapWidth) - metrics.height() : 0;
    m_titleHolder->setFixedHeight(kTitleHeight + qMax(0, extraLines));
}

void TMessageDialog::setMessage(const QString& message) {
    QString text = message;
    text.replace(QLatin1String("\\n"), QLatin1String("\n"));
    m_message = text;
    m_messageLabel->setText(text);
    // Polished here: measured in the font the style sheet gives it.
    m_messageLabel->adjustSize();
    const bool wrap = m_messageLabel->contentWidth() > kMessageWrapWidth;
    if (wrap)
        m_messageLabel->setText(evenLines(text, QFontMetrics(m_messageLabel->font())));
    m_messageLabel->setMinimumWidth(wrap ? kMessageWrapWidth : 0);
    m_messageLabel->setWordWrap(wrap);
    // The window is not sized by height for width: without this the lines
    // past the first would be cut off.
    m_messageLabel->setMinimumHeight(wrap ? m_messageLabel->heightForWidth(kMessageWrapWidth) : 0);
}

// Replaced widgets would otherwise stay behind as visible children of the
// dialog, and a running count-down could still close it.
void TMessageDialog::takeOutWidgets(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            QObject::disconnect(widget, nullptr, this, nullptr);
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

void TMessageDialog::setButtons(const QList<ButtonInfo>& buttons) {
    takeOutWidgets(m_buttonLayout);
    m_buttonLayout->addStretch();
    const ButtonInfo* cancel = cancelOf(buttons);
    const ButtonInfo* affirmative = affirmativeOf(buttons);
    kivo_return_key::clickOnReturn(this, nullptr);
    for (const ButtonInfo& info : buttons) {
        auto* button = new MessageButton(info, this);
        button->setProperty("button_weight", info.weight);
        button->setProperty("button_danger", info.danger);
        button->setMinimumWidth(90);
        button->setMinimumHeight(30);
        connect(button, &MessageButton::countdownTimeout, this, &TMessageDialog::countdownTimeout);
        connect(button, &MessageButton::countdownTimeout, this, &QWidget::close);
        connect(button, &MessageButton::clickedWithInfo, this, [this](const ButtonInfo& clicked) {
            emit buttonClicked(clicked, m_currentOption);
        });
        connect(button, &MessageButton::clickedWithInfo, this, &QWidget::close);
        if (&info == cancel)
            kivo_escape_key::clickOnEscape(button);
        if (&info == affirmative)
            kivo_return_key::clickOnReturn(this, button);
        m_buttonLayout->addWidget(button, 0);
    }
    m_buttonLayout->addStretch();
    fitToRows();
}

// Three buttons, or an option's caption, in some languages need more than
// the widest text: the dialog widens for them rather than cutting a caption.
void TMessageDialog::fitToRows() {
    ensurePolished();
    for (QLayout* row :
         {static_cast<QLayout*>(m_buttonLayout), static_cast<QLayout*>(m_optionLayout)}) {
        for (int i = 0; i < row->count(); ++i) {
            if (QWidget* widget = row->itemAt(i)->widget())
                widget->ensurePolished();
        }
        row->invalidate();
    }
    QWidget* central = m_buttonLayout->parentWidget();
    const QMargins around =
        central && central->layout() ? central->layout()->contentsMargins() : QMargins();
    // The sheet's border is the window's own contents margin.
    const QMargins frame = contentsMargins();
    const int widest = qMax(m_buttonLayout->sizeHint().width(), m_optionLayout->sizeHint().width());
    const int needed = widest + around.left() + around.right() + frame.left() + frame.right();
    setMaximumWidth(qBound(kWidestTextWidth, needed, kWidestButtonRowWidth));
}

void TMessageDialog::setOptions(const QList<SelectOption>& options) {
    takeOutWidgets(m_optionLayout);
    // The old items are gone, so is their height.
    m_optionHolder->setFixedHeight(0);
    if (options.isEmpty()) {
        return;
    }
    int height = 0;
    for (const SelectOption& option : options) {
        if (option.selected) {
            m_currentOption = option;
        }
        auto* item = new SelectOptionItem(option, this);
        connect(item, &SelectOptionItem::clickedWithInfo, this,
                [this](const SelectOption& clicked) { m_currentOption = clicked; });
        m_optionLayout->addWidget(item, 0);
        height += item->height();
    }
    m_optionHolder->setFixedHeight(height);
    fitToRows();
}

void TMessageDialog::show(const QPoint& globalPos) {
    kivo_focus_return::giveFocusBackOnHide(this);
    // A question of its own window hands the keys back to the window it was
    // asked over: without a window manager nobody else does.
    if (isWindow()) {
        QWidget* owner = kivo_owned_dialog::ownerWindow(this);
        kivo_focus_return::returnFocusOnHide(this, owner != nullptr ? owner : QApplication::activeWindow());
    }
    move(globalPos);
    KivoWindow::show();
    // A question of its own window takes the keys the moment it opens; one
    // laid over its window's content takes them from that window.
    if (isWindow()) {
        raise();
        activateWindow();
        return;
    }
    raise();
    kivo_dialog_keyboard::keepKeyboard(this);
    kivo_dialog_keyboard::focusFirstWithin(this);
}

bool TMessageDialog::focusNextPrevChild(bool next) {
    if (isWindow())
        return KivoWindow::focusNextPrevChild(next);
    return kivo_dialog_keyboard::moveFocusWithin(this, next);
}
