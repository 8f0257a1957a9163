#include "ui/in_room/bottom_toolbar/chat_send_box_face.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include "common/input/typing_pause.h"

namespace {

// The page's sheet (plugin/common/chat.css) in Qt's terms.
const char kSheet[] = R"(
ChatSendBoxFace, ChatSendBoxFace * {
    font-family: "WenQuanYi Micro Hei", "Microsoft YaHei", "Noto Sans CJK SC", sans-serif;
    font-size: 12px;
}
QToolButton, QPushButton {
    color: #edf1fa;
    border: none;
    border-radius: 4px;
    background: transparent;
    min-width: 24px;
    min-height: 24px;
    max-height: 24px;
    padding: 0;
}
QToolButton { max-width: 24px; }
QToolButton:hover, QPushButton:hover { background: rgba(255, 255, 255, 0.12); }
QToolButton:disabled, QPushButton:disabled { color: #6b6f75; }
QPushButton#send { background: #2953ff; padding: 0 8px; min-width: 8px; }
QPushButton#send:disabled { background: #3a3d42; }
QLineEdit {
    border: none;
    background: transparent;
    min-height: 24px;
    max-height: 24px;
    padding: 0;
}
QWidget#new_flag { background: #f24949; border-radius: 3px; }
)";

constexpr int kPadding = 4;
constexpr int kButton = 24;
constexpr int kFlag = 6;
constexpr int kFlagInset = 2;
// What QLineEdit keeps free on each side of its text, and the cursor drawn
// after a typed line.
constexpr int kLineEditMargin = 2;
constexpr int kCursor = 1;

const QString& arrowGlyph(bool up) {
    static const QString upGlyph = QStringLiteral("\u25B4");
    static const QString downGlyph = QStringLiteral("\u25BE");
    return up ? upGlyph : downGlyph;
}

}  // namespace

ChatSendBoxFace::ChatSendBoxFace(QWidget* parent)
    : QWidget(parent),
      m_arrow(new QToolButton(this)),
      m_input(new QLineEdit(this)),
      m_menu(new QToolButton(this)),
      m_send(new QPushButton(this)),
      m_flag(new QWidget(m_arrow)) {
    setObjectName(QStringLiteral("chat_send_box_face"));
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QString::fromLatin1(kSheet));
    m_arrow->setObjectName(QStringLiteral("arrow"));
    m_arrow->setText(arrowGlyph(false));
    m_input->setObjectName(QStringLiteral("input"));
    m_menu->setObjectName(QStringLiteral("menu"));
    m_menu->setText(QStringLiteral("\u22EF"));
    m_send->setObjectName(QStringLiteral("send"));
    m_send->setText(QStringLiteral("\u27A4"));
    for (QWidget* button : {static_cast<QWidget*>(m_arrow), static_cast<QWidget*>(m_menu),
                            static_cast<QWidget*>(m_send)})
        button->setFocusPolicy(Qt::NoFocus);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding, 0, kPadding, 0);
    row->setSpacing(0);
    row->addWidget(m_arrow);
    row->addWidget(m_input, 1);
    row->addWidget(m_menu);
    row->addWidget(m_send);

    m_flag->setObjectName(QStringLiteral("new_flag"));
    m_flag->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_flag->setGeometry(kButton - kFlagInset - kFlag, kFlagInset, kFlag, kFlag);
    m_flag->hide();
    setInputState(true, QString());

    connect(m_arrow, &QToolButton::clicked, this, &ChatSendBoxFace::arrowClicked);
    connect(m_menu, &QToolButton::clicked, this, &ChatSendBoxFace::menuClicked);
    connect(m_send, &QPushButton::clicked, this, &ChatSendBoxFace::send);
    connect(m_input, &QLineEdit::returnPressed, this, &ChatSendBoxFace::send);
    connect(m_input, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty())
            return;
        if (m_refused.isEmpty())
            emit draftEmptied();
        else
            giveBackWhenFree();
    });

    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    if (parent != nullptr) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
}

void ChatSendBoxFace::setArrowUp(bool up) {
    m_arrowUp = up;
    m_arrow->setText(arrowGlyph(up));
}

void ChatSendBoxFace::setNewFlagShown(bool shown) {
    m_newFlag = shown;
    m_flag->setVisible(shown);
}

void ChatSendBoxFace::setInputState(bool enabled, const QString& placeholder) {
    m_input->setEnabled(enabled);
    m_send->setEnabled(enabled);
    m_input->setPlaceholderText(placeholder);
    // Through the palette: a sheet's colour would paint the placeholder in
    // the text's colour. The page's sheet picks the two greys.
    QPalette palette = m_input->palette();
    palette.setColor(QPalette::Text, QColor(0xed, 0xf1, 0xfa));
    const QColor grey = enabled ? QColor(0xb3, 0xb6, 0xba) : QColor(0x8a, 0x8d, 0x91);
    palette.setColor(QPalette::Active, QPalette::PlaceholderText, grey);
    palette.setColor(QPalette::Inactive, QPalette::PlaceholderText, grey);
    palette.setColor(QPalette::Disabled, QPalette::PlaceholderText, grey);
    m_input->setPalette(palette);
}

int ChatSendBoxFace::leastWidthShowing(const QString& hint) const {
    // The sheet sets the font and the buttons' sizes (as the row gives them:
    // their hint within their limits), and gives the input neither border
    // nor padding.
    ensurePolished();
    int beside = 2 * kPadding;
    for (const QWidget* button :
         {static_cast<const QWidget*>(m_arrow), static_cast<const QWidget*>(m_menu),
          static_cast<const QWidget*>(m_send)})
        beside +=
            qBound(button->minimumWidth(), button->sizeHint().width(), button->maximumWidth());
    const QMargins margins = m_input->contentsMargins() + m_input->textMargins();
    return beside + margins.left() + margins.right() + 2 * kLineEditMargin +
           m_input->fontMetrics().horizontalAdvance(hint) + kCursor;
}

QString ChatSendBoxFace::draft() const {
    return m_input->text();
}

bool ChatSendBoxFace::inputHasFocus() const {
    // Its window's focus widget, active or not: a window that loses the
    // focus for a moment (another client, a pop-up) gives it back there.
    return m_input->window()->focusWidget() == m_input;
}

void ChatSendBoxFace::send() {
    // As the page: nothing while disabled or empty.
    if (!m_input->isEnabled() || m_input->text().isEmpty())
        return;
    const QString text = m_input->text();
    m_givenBack.clear();
    m_input->clear();
    emit textSent(text);
}

bool ChatSendBoxFace::holdsLines() const {
    return !m_input->text().isEmpty() || !m_refused.isEmpty();
}

void ChatSendBoxFace::giveBack(const QString& text) {
    m_refused.append(text);
    giveBackWhenFree();
}

void ChatSendBoxFace::giveBackWhenFree() {
    // Keys still coming would join what they type to the line given back.
    typing_pause::whenPaused(this, [this] {
        if (!m_refused.isEmpty() && m_input->text().isEmpty()) {
            m_givenBack = m_refused.takeFirst();
            m_input->setText(m_givenBack);
        }
    });
}

bool ChatSendBoxFace::showsInterest(const QEvent* event) {
    switch (event->type()) {
        case QEvent::Enter:
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            return true;
        case QEvent::FocusIn: {
            // A window coming up may give the input focus on its own: that is
            // nobody reaching for the chat.
            const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
            return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
                   reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
        }
        default:
            return false;
    }
}

bool ChatSendBoxFace::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent()) {
        if (event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }
    const bool interest = showsInterest(event);
    if (interest || event->type() == QEvent::InputMethod)
        typing_pause::noteTyping();
    // After the note: the line stepping aside waits for these keys to pause.
    if (watched == m_input && event->type() == QEvent::KeyPress)
        onKeyOverGivenBack(static_cast<const QKeyEvent*>(event));
    if (!m_wanted && interest) {
        m_wanted = true;
        emit wanted();
    }
    return false;
}

void ChatSendBoxFace::onKeyOverGivenBack(const QKeyEvent* key) {
    if (m_givenBack.isEmpty() || m_input->text() != m_givenBack) {
        m_givenBack.clear();
        return;
    }
    const bool command = key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    const bool typesText = !command && !key->text().isEmpty() && key->text().at(0).isPrint();
    if (typesText || key->matches(QKeySequence::Paste)) {
        // The line steps aside for the new one, and comes back after it.
        m_refused.prepend(m_givenBack);
        m_givenBack.clear();
        m_input->clear();
        return;
    }
    switch (key->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
            m_givenBack.clear();
            return;
        default:
            // Another shortcut (a selection of all, a cut) edits the line
            // too; a modifier alone (Shift before a capital) does nothing yet.
            if (command)
                m_givenBack.clear();
            return;
    }
}

void ChatSendBoxFace::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(36, 36, 36, qRound(0.85 * 255)));
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
}
