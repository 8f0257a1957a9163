/*
 * Collects a category, a question of limited length and a contact, and emits them together as
 * commitFeedback. setupUi creates the widgets without captions; retranslateUi fills those in and
 * can run again for another language. Each edit of the question goes through onQuestionChanged,
 * which either trims the text with overflowCut and so triggers itself once more, or updates the
 * counter through showCount. The contact field is restricted while typing by its validator.
 * Nothing is cleared after a submit unless reset is called.
 */
#include "old_controllers/settings/kivo_settings_feedback_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegExpValidator>
#include <QStringListModel>
#include <QStyle>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "common/log/preformatted_line.h"
#include "common/wordings/kivo_wordings.h"
#include "old_controllers/settings/kivo_settings_keys.h"
#include "old_controllers/settings/kivo_settings_page_parts.h"
#include "platform/widget_toolkit/kivo_float_scroll_bar.h"
#include "platform/widget_toolkit/kivo_tool_button.h"

namespace {

constexpr char kTag[] = "Settings";
constexpr int kFieldWidth = 318;

// 1 to 20 digits, or an e-mail address.
const QString kContactPattern =
    QStringLiteral("%1|%2").arg(QStringLiteral("^[0-9]{1,20}$"),
                                QStringLiteral("^\\w[\\w\\-.+]*@([A-Za-z0-9][A-Za-z0-9\\-]+\\.)+[A-Za-z]{2,14}$"));

// A run of more than 20 digits could still become an address by the
// pattern alone; as typed into this field it is a phone number too long.
class ContactValidator : public QRegExpValidator {
  public:
    explicit ContactValidator(QObject* parent)
        : QRegExpValidator(QRegExp(kContactPattern, Qt::CaseSensitive, QRegExp::RegExp), parent) {}
    // QLineEdit refuses an edit that yields Invalid, so a 21st digit cannot be typed or pasted
    // onto 20 digits. The extra test matches only if the whole input is digits: 20 digits followed
    // by "@" still go to the pattern, where they count as the start of an address and give
    // Intermediate.
    State validate(QString& input, int& position) const override {
        static const QRegExp tooManyDigits(QStringLiteral("[0-9]{21,}"));
        if (tooManyDigits.exactMatch(input))
            return Invalid;
        return QRegExpValidator::validate(input, position);
    }
};

QLabel* fieldLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setFixedHeight(20);
    return label;
}

}  // namespace

KivoSettingsFeedbackPage::KivoSettingsFeedbackPage(QWidget* parent) : KivoSettingsPage(parent) {
    // Only the key is set here; the title depends on the language and is set in retranslateUi.
    m_pageKey = kSettingsItemFeedBack;
}

KivoSettingsFeedbackPage::~KivoSettingsFeedbackPage() {
    HALLA_LINE(kTag, "[destruct] feedback page");
}

void KivoSettingsFeedbackPage::setupUi() {
    QWidget* content = settings_page_parts::scrolledContent(this, QMargins(24, 24, 50, 0));

    m_categoryLabel = fieldLabel(content);
    m_categoryList = settings_page_parts::deviceList(content);
    m_categoryList->setFixedSize(kFieldWidth, 30);
    m_questionLabel = fieldLabel(content);

    m_questionEdit = new QTextEdit(content);
    m_questionEdit->setObjectName(QStringLiteral("question_textedit"));
    // Pasted content is reduced to plain text, in keeping with toPlainText, which is what gets
    // counted and submitted.
    m_questionEdit->setAcceptRichText(false);
    m_questionEdit->setLineWrapMode(QTextEdit::WidgetWidth);
    // Lets a long run without spaces break at the field's width instead of running past it.
    m_questionEdit->setWordWrapMode(QTextOption::WrapAnywhere);
    m_questionEdit->setContextMenuPolicy(Qt::NoContextMenu);
    m_questionEdit->setFixedSize(kFieldWidth, 80);
    auto* bar = new KivoFloatScrollBar(Qt::Vertical, m_questionEdit);
    bar->setObjectName(QStringLiteral("floatscrollbar"));
    bar->setFixedWidth(6);

    m_counter = new QLabel(content);
    m_counter->setObjectName(QStringLiteral("edit_count_label"));
    m_counter->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    m_counter->setFixedSize(kFieldWidth, 16);
    m_counter->setProperty("is_maxlen", false);
    // textChanged has not fired yet, so the counter needs its first text from here.
    showCount(0);

    m_contactLabel = fieldLabel(content);
    m_contactEdit = new QLineEdit(content);
    m_contactEdit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_contactEdit->setFixedSize(kFieldWidth, 30);
    m_contactEdit->setValidator(new ContactValidator(m_contactEdit));

    auto* submitRow = new QWidget(content);
    submitRow->setFixedHeight(24);
    m_submitButton = settings_page_parts::textButton(QStringLiteral("commit_btn"), submitRow, QSize(64, 24));
    QHBoxLayout* row = settings_page_parts::flatRow(submitRow);
    row->addWidget(m_submitButton);
    row->addStretch();

    // The unchecked cast relies on scrolledContent installing a QVBoxLayout on the content widget.
    auto* column = static_cast<QVBoxLayout*>(content->layout());
    column->addWidget(m_categoryLabel);
    column->addSpacing(10);
    column->addWidget(m_categoryList);
    column->addSpacing(14);
    column->addWidget(m_questionLabel);
    column->addSpacing(10);
    column->addWidget(m_questionEdit);
    column->addWidget(m_counter);
    column->addWidget(m_contactLabel);
    column->addSpacing(10);
    column->addWidget(m_contactEdit);
    column->addSpacing(20);
    column->addWidget(submitRow);
    column->addStretch();

    connect(m_questionEdit, &QTextEdit::textChanged, this, &KivoSettingsFeedbackPage::onQuestionChanged);
    connect(m_submitButton, &KivoToolButton::clicked, this, &KivoSettingsFeedbackPage::onSubmitClicked);
}

// The null checks allow a call before setupUi; then only the title is set, and another call is
// needed once the widgets exist.
void KivoSettingsFeedbackPage::retranslateUi() {
    m_pageTitle = KivoWordings::m_feedback;
    if (m_categoryLabel != nullptr)
        m_categoryLabel->setText(KivoWordings::m_feedback_question_type);
    if (m_questionLabel != nullptr)
        m_questionLabel->setText(KivoWordings::m_feedback_question);
    if (m_questionEdit != nullptr)
        m_questionEdit->setPlaceholderText(KivoWordings::m_feedback_question_hint);
    if (m_contactLabel != nullptr)
        m_contactLabel->setText(KivoWordings::m_contact_information);
    if (m_contactEdit != nullptr)
        m_contactEdit->setPlaceholderText(KivoWordings::m_contact_information_hint);
    if (m_submitButton != nullptr)
        m_submitButton->setText(KivoWordings::m_submit);
}

// Takes effect only after setupUi, as an earlier call is ignored. The combo box does not take
// ownership, so the model must be kept alive by its owner. Passing the current model again leaves
// the selection untouched.
void KivoSettingsFeedbackPage::setQuestionModel(QStringListModel* model) {
    if (m_categoryList != nullptr && model != nullptr && m_categoryList->model() != model)
        m_categoryList->setModel(model);
}

// Empties the two text fields and leaves the chosen category as it is.
void KivoSettingsFeedbackPage::reset() {
    // Clearing counts again through textChanged.
    if (m_questionEdit != nullptr)
        m_questionEdit->clear();
    if (m_contactEdit != nullptr)
        m_contactEdit->clear();
}

// Picks the range to remove so that the text loses excess characters just before the cursor, where
// freshly typed or pasted text ends. With 12 characters, cursor 7 and excess 2 it removes 5 up to
// 7. With cursor 1 the start would be -1, so the last two, 10 up to 12, go instead. excess must be
// positive, as it is in the caller, so that start stays a valid index.
KivoSettingsFeedbackPage::Cut KivoSettingsFeedbackPage::overflowCut(const QString& text, int cursor,
                                                                    int excess) {
    Cut cut;
    cut.end = qBound(0, cursor, text.size());
    cut.start = cut.end - excess;
    if (cut.start < 0) {
        cut.end = text.size();
        cut.start = qMax(cut.end - excess, 0);
    }
    // If the cut would begin between the halves of a surrogate pair, it moves back by one to
    // remove the pair whole. One unit more than excess is lost, but no stray half remains.
    if (cut.start > 0 && text.at(cut.start).isLowSurrogate() && text.at(cut.start - 1).isHighSurrogate())
        --cut.start;
    return cut;
}

void KivoSettingsFeedbackPage::onQuestionChanged() {
    // Lengths are in UTF-16 units, so an emoji outside the basic plane counts as two.
    const QString text = m_questionEdit->toPlainText();
    if (text.size() > kMaxLength) {
        const Cut cut = overflowCut(text, m_questionEdit->textCursor().position(), text.size() - kMaxLength);
        const QString shortened = QString(text).remove(cut.start, cut.end - cut.start);
        // setPlainText runs this again, which counts the shortened text.
        m_questionEdit->setPlainText(shortened);
        // setPlainText puts the cursor at the start, so it is moved back to where the cut was
        // made. textCursor() returns a copy, which takes effect only through setTextCursor.
        QTextCursor cursor = m_questionEdit->textCursor();
        cursor.setPosition(cut.start);
        m_questionEdit->setTextCursor(cursor);
        return;
    }
    showCount(text.size());
}

void KivoSettingsFeedbackPage::showCount(int length) {
    m_counter->setProperty("is_maxlen", length >= kMaxLength);
    // Style sheet rules that select on a dynamic property are not evaluated again when it changes;
    // unpolish and polish force that.
    m_counter->style()->unpolish(m_counter);
    m_counter->style()->polish(m_counter);
    m_counter->setText(QStringLiteral("%1/%2").arg(qMin(length, kMaxLength)).arg(kMaxLength));
}

void KivoSettingsFeedbackPage::onSubmitClicked() {
    // currentIndex is -1 without a selection, so the emitted category is 0 for none and counts
    // from 1 otherwise.
    const int row = m_categoryList != nullptr ? m_categoryList->currentIndex() : -1;
    // The contact is sent as it stands: the validator also lets unfinished input such as "a@b"
    // remain in the field.
    emit commitFeedback(row + 1, m_contactEdit != nullptr ? m_contactEdit->text() : QString(),
                        m_questionEdit != nullptr ? m_questionEdit->toPlainText() : QString());
}
