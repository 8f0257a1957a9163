/*
 * Builds a frameless invitation window from an information map, then sizes it to what it shows.
 * The constructor stores the map, the password and the live flag first, because createFormLayout()
 * reads them to decide which rows exist; an optional row that is left out keeps its null pointer,
 * and later code tests for that. fitCaptions() then settles the caption column, the window's width
 * follows from it and the widest value, and fitValues() fills in subject and host, shortened to
 * the column that results. A click on the copy button has getContent() read the labels back into
 * one text, which leaves through inviteMemberRequested.
 */
#include "common/widgets/kivo_room_invite_window.h"

#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRect>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "common/widgets/style_property.h"
#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_escape_key.h"
#include "platform/widget_toolkit/kivo_indicator_wrapper.h"
#include "platform/widget_toolkit/kivo_name_fit.h"
#include "platform/widget_toolkit/kivo_theme_names.h"
#include "platform/widget_toolkit/kivo_tool_button.h"
#include "platform/widget_toolkit/kivo_translucency.h"
#include "platform/widget_toolkit/kivo_unblended_rounding.h"

namespace {

// A text of the table used as a caption ("Host: %1" read as "Host"): the
// value it introduces stands beside it, so its placeholders go, and with them
// the separator before them; the form adds its own.
QString captionText(const QString& text) {
    // Matches optional spaces, an optional ASCII or full-width colon, more spaces and a numbered
    // placeholder, so "Host: %1" becomes "Host". A colon with no placeholder after it stays.
    // Static, so the pattern is built once.
    static const QRegularExpression placeholder(QStringLiteral("\\s*[:\\x{ff1a}]?\\s*%\\d+"));
    return QString(text).remove(placeholder).trimmed();
}

// A caption: the text and the colon of the language's own width.
QString withColon(const QString& text) {
    return text + KivoWordings::m_symbol_colon;
}

// Elided with the font `label` shows, the theme sheet's once polished.
QString elided(const QString& text, QWidget* label, int width) {
    label->ensurePolished();
    return QFontMetrics(label->font()).elidedText(text, Qt::ElideMiddle, width);
}

// A name is shortened at its end, as everywhere.
QString shortenedName(const QString& name, QWidget* label, int width) {
    label->ensurePolished();
    return kivo_name_fit::fitted(QFontMetrics(label->font()), name, QString(), width);
}

// The window's size; it grows wider only for a value that must show whole.
constexpr int kWidth = 395;
// The body's border radius in the common sheet.
constexpr int kCornerRadius = 6;
// The least height; the window grows past it when its rows need more.
constexpr int kHeight = 270;
constexpr int kContentMargin = 44;
constexpr int kCaptionWidth = 78;
constexpr int kCaptionSpacing = 10;
constexpr int kElidedValueWidth = 300;

// The width `label` needs to show its whole text on one line.
int wholeWidth(QLabel* label) {
    // Polishing comes first because the style sheet can change both the font and the margins
    // measured below. The result adds the label's margin() twice, for its left and right sides.
    label->ensurePolished();
    const QMargins margins = label->contentsMargins();
    return QFontMetrics(label->font()).horizontalAdvance(label->text()) + margins.left() +
           margins.right() + 2 * label->margin();
}

// The copied toast's top-left: on the button's line, right of the button it
// answers, else left of it, so that it hides neither the button nor the
// texts it copied above.
QPoint besideButton(const QRect& button, const QSize& toast, int windowWidth) {
    constexpr int kGap = 8;
    // For a 395 px window and a 120 px button at x = 144, the band to the right starts at 264 and
    // is 131 px wide. A toast of 80 px needs 96 with its gaps, fits, and lands at 264 + 51 / 2 =
    // 289. One of 130 px needs 146, so it goes left, to (144 - 130) / 2 = 7.
    const int top = button.center().y() - toast.height() / 2;
    // In the middle of the free band beside the button: hard against the
    // button it reads as one more button.
    const int rightBand = windowWidth - (button.right() + 1);
    if (toast.width() + 2 * kGap <= rightBand)
        return QPoint(button.right() + 1 + (rightBand - toast.width()) / 2, top);
    // A toast wider than the left band would get a negative x; it is held at the window's edge
    // instead.
    return QPoint(qMax(0, (button.left() - toast.width()) / 2), top);
}

QLabel* plainLabel(const QString& text, QWidget* parent) {
    // The format is set before the text: left to guess, QLabel would render a room subject or a
    // name that looks like HTML as rich text.
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

}  // namespace

QString KivoRoomInviteWindow::formatRoomId(const QString& id) {
    if (id.size() < 9)
        return id;
    // Whatever follows the sixth character forms the last group, so "1234567890" gives
    // "123-456-7890". The three-argument arg() fills the places in one pass, so a "%" sequence
    // inside an ID is not taken for a placeholder.
    return QStringLiteral("%1-%2-%3").arg(id.left(3), id.mid(3, 3), id.mid(6));
}

KivoRoomInviteWindow::KivoRoomInviteWindow(QObject* parent,
                                           QMap<QString, QVariant> info,
                                           KivoWindow::Flags flags)
    : KivoWindow(QStringLiteral("room_share_window"), flags, qobject_cast<QWidget*>(parent), 1) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool);
    // The sheet rounds its body: clear corners where a compositing manager
    // blends them, and cut elsewhere.
    kivo_translucency::requestTranslucentBackground(this);
    kivo_rounding::roundWhileUnblended(this, kCornerRadius);
    setDragable(true);
    setDeleteOnClose(true);
    setTitleBarHeight(0);
    sorvel_style::applyThemeSheet(this, QStringLiteral("common"));

    // These three come before createFormLayout(), and m_live also before the title, which picks
    // its wording by it.
    m_info = info;
    m_password = m_info.value(QStringLiteral("password")).toString();
    m_live = m_info.value(QStringLiteral("is_live")).toBool();

    auto* container = new QWidget(centralWidget());
    container->setObjectName(QStringLiteral("room_share_window_container"));
    auto* frame = new QHBoxLayout(centralWidget());
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(container);
    auto* column = new QVBoxLayout(container);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    auto* titleBar = new QWidget(container);
    titleBar->setObjectName(QStringLiteral("title_container"));
    titleBar->setFixedHeight(35);
    auto* titleRow = new QHBoxLayout(titleBar);
    titleRow->setSpacing(0);
    titleRow->setContentsMargins(0, 0, 0, 0);
    QLabel* title = plainLabel(m_live ? KivoWordings::m_send_live_invite
                                    : KivoWordings::m_invite_attendees,
                               titleBar);
    title->setObjectName(QStringLiteral("title_label"));
    title->setAlignment(Qt::AlignCenter);
    setWindowTitle(title->text());
    auto* close = new KivoToolButton(QStringLiteral("close_button"), titleBar);
    close->setIconName(Theme::Icon::kGeneralClose);
    close->setFixedSize(30, 30);
    // Hiding instead of closing keeps the object, since setDeleteOnClose(true) above ties deletion
    // to closing. The window can be shown again with the same labels.
    connect(close, &QToolButton::clicked, this, &QWidget::hide);
    kivo_escape_key::clickOnEscape(close);
    // As wide as the close button at the other end, so that the title stands in the middle of the
    // whole bar and not of the space left beside the button.
    titleRow->addSpacing(30);
    titleRow->addStretch();
    titleRow->addWidget(title);
    titleRow->addStretch();
    titleRow->addWidget(close);

    auto* content = new QWidget(container);
    content->setObjectName(QStringLiteral("content_container"));
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setSpacing(0);
    contentColumn->setContentsMargins(kContentMargin, 0, kContentMargin, 16);
    // Made empty and named first: shortenedName() below measures with this label's font, and a
    // sheet rule that goes by the object name has to match before that.
    m_heading = plainLabel(QString(), content);
    m_heading->setObjectName(QStringLiteral("content_title"));
    m_heading->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_heading->setFixedHeight(56);
    m_heading->setWordWrap(true);
    // The name gets at most 230 px so that a long one leaves room for the sentence after it within
    // the fixed 56 px of height. Both values go into one arg() call, so a name containing "%2" is
    // not filled in by the second.
    m_heading->setText(QStringLiteral("%1 %2").arg(
        shortenedName(m_info.value(QStringLiteral("self_name")).toString(), m_heading, 230),
        m_live ? KivoWordings::m_live_invite_watching_live : KivoWordings::m_invite_description));
    contentColumn->addWidget(m_heading);
    // Creates the labels that fitCaptions(), fitValues() and getContent() work on, so it has to
    // run before them.
    m_form = createFormLayout(content);
    contentColumn->addLayout(m_form);

    auto* bottomBar = new QWidget(container);
    bottomBar->setObjectName(QStringLiteral("bottom_container"));
    bottomBar->setFixedHeight(54);
    auto* bottomRow = new QHBoxLayout(bottomBar);
    bottomRow->setSpacing(0);
    bottomRow->setContentsMargins(0, 0, 0, 24);
    auto* copy = new KivoToolButton(QStringLiteral("copy_text_button"), bottomBar);
    copy->setFixedSize(120, 30);
    copy->setText(KivoWordings::m_copy_Invite_text);
    // Nothing here writes to the clipboard: the text goes out with the signal, put together at the
    // moment of the click. The toast is moved after it is made because its place depends on its
    // size, and the button's corner is mapped to window coordinates because the button lies inside
    // the bottom bar.
    connect(copy, &QToolButton::clicked, this, [this, copy] {
        QLabel* toast =
            KivoIndicatorWrapper::showTextHUD(this, KivoWordings::m_copy_succeeded, QPoint(), false);
        if (toast != nullptr)
            toast->move(besideButton(QRect(copy->mapTo(this, QPoint(0, 0)), copy->size()),
                                     toast->size(), width()));
        emit inviteMemberRequested(getContent());
    });
    bottomRow->addStretch();
    // The two stretches share the remaining width equally, so these 14 px put the button 7 px
    // right of the middle.
    bottomRow->addSpacing(14);
    bottomRow->addWidget(copy);
    bottomRow->addStretch();

    column->addWidget(titleBar);
    column->addWidget(content);
    column->addWidget(bottomBar);
    // A start time, an ID, a password or the search text cut at the
    // window's edge would be passed on wrong, and so would a caption: the
    // window takes the width the widest ones need, and the height of its
    // rows.
    const int captionWidth = fitCaptions();
    int widest = 0;
    // Password, start time and mini program labels are null when their rows were left out. Subject
    // and host are not in the list because they are shortened to the width found here rather than
    // widening it.
    for (QLabel* whole : {m_roomId, m_startTime, m_passwordValue, m_miniProgramValue}) {
        if (whole != nullptr)
            widest = qMax(widest, wholeWidth(whole));
    }
    // Polished before its margins are read, so that a border from the sheet is counted in them.
    ensurePolished();
    const QMargins border = contentsMargins();
    // Without a border the fixed parts take 2 * 44 + 78 + 10 = 176 px, which leaves 219 px for
    // values at the usual 395. A room ID or password row needing 250 px makes the window 426 px
    // wide.
    const int width = qMax(kWidth, border.left() + 2 * kContentMargin + captionWidth +
                                       kCaptionSpacing + widest + border.right());
    // The same sum turned round: what the chosen width leaves for the value column. It needs the
    // final width, so it cannot move above the line that computes it.
    fitValues(width - border.left() - border.right() - 2 * kContentMargin - captionWidth -
              kCaptionSpacing);
    // By the heights set here, the bars, heading and bottom margin take 35 + 56 + 16 + 54 = 161 px
    // and a row takes 30. Three rows need 251 and stay at 270; four need 281 and make the window
    // taller.
    setFixedSize(width, qMax(kHeight, border.top() + column->sizeHint().height() + border.bottom()));
}

// Also enters the label in m_captions. A caption made another way would be missed by fitCaptions()
// and could be cut or push its column out of line.
QLabel* KivoRoomInviteWindow::makeCaption(const QString& text, QWidget* container) {
    QLabel* caption = plainLabel(text, container);
    caption->setFixedHeight(30);
    m_captions << caption;
    return caption;
}

// Selectable by mouse, so that a single value can be copied without the whole invitation text.
QLabel* KivoRoomInviteWindow::makeValue(const QString& text, QWidget* container) {
    QLabel* value = plainLabel(text, container);
    value->setFixedHeight(30);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return value;
}

// Used for the caption and for the invitation text alike, so the two name the ID in the same
// words; subjectWording() does this for the subject.
QString KivoRoomInviteWindow::idWording() const {
    return m_live ? KivoWordings::m_live_id : KivoWordings::m_conference_id;
}

QString KivoRoomInviteWindow::subjectWording() const {
    return m_live ? KivoWordings::m_live_title : KivoWordings::m_conference_title;
}

// The labels belong to `container`, while the returned layout has no parent until the caller adds
// it to one. Rows appear in the order they are added here.
QFormLayout* KivoRoomInviteWindow::createFormLayout(QWidget* container) {
    auto* form = new QFormLayout;
    form->setSpacing(0);
    form->setContentsMargins(0, 0, 0, 0);
    form->setHorizontalSpacing(kCaptionSpacing);
    form->setVerticalSpacing(0);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setFormAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    QLabel* idCaption = makeCaption(withColon(idWording()), container);
    idCaption->setObjectName(QStringLiteral("room_invite_id_label"));
    // The dashes are for reading; getContent() takes them out again.
    m_roomId = makeValue(formatRoomId(m_info.value(QStringLiteral("conference_id")).toString()),
                         container);
    form->addRow(idCaption, m_roomId);

    // Without a password the row is absent. getContent() tests the same string, so window and text
    // agree on whether there is one.
    if (!m_password.isEmpty()) {
        m_passwordCaption = makeCaption(KivoWordings::m_conference_pwd, container);
        m_passwordValue = makeValue(m_password, container);
        form->addRow(m_passwordCaption, m_passwordValue);
    }

    QLabel* subjectCaption = makeCaption(withColon(subjectWording()), container);
    subjectCaption->setObjectName(QStringLiteral("room_invite_subject_label"));
    // Its text, elided, once the column's width is known.
    m_subject = makeValue(QString(), container);
    form->addRow(subjectCaption, m_subject);

    const QString startTime = m_info.value(QStringLiteral("start_time")).toString();
    if (!startTime.isEmpty()) {
        m_startTime = makeValue(startTime, container);
        form->addRow(makeCaption(withColon(KivoWordings::m_conference_start_time), container),
                     m_startTime);
    }

    // A host not known (a class whose host has not come in, and none told)
    // gets no line rather than an empty one.
    if (!m_info.value(QStringLiteral("host_name")).toString().trimmed().isEmpty()) {
        // Left empty like the subject until fitValues() knows the width. The test above trims, so
        // a name made of spaces counts as unknown too.
        m_host = makeValue(QString(), container);
        form->addRow(makeCaption(withColon(captionText(
                                     KivoWordings::m_conference_detail_host_description_p)),
                                 container),
                     m_host);
    }

    if (m_live) {
        m_miniProgramCaption = makeCaption(
            withColon(captionText(KivoWordings::m_live_mini_program_join_p)), container);
        // The ID goes into this sentence as it stands in the map, without the dashes of the ID
        // row.
        m_miniProgramValue =
            makeValue(KivoWordings::m_live_mini_program_desc_p.arg(
                          m_info.value(QStringLiteral("conference_id")).toString()),
                      container);
        form->addRow(m_miniProgramCaption, m_miniProgramValue);
    }
    return form;
}

// Captions do not get narrower than kCaptionWidth: with 78 as the floor, a widest caption of 96 px
// makes the column 96, one of 60 leaves it at 78. Two passes, because the widest must be known
// before a width is fixed.
int KivoRoomInviteWindow::fitCaptions() {
    int widest = kCaptionWidth;
    for (QLabel* caption : m_captions)
        widest = qMax(widest, wholeWidth(caption));
    for (QLabel* caption : m_captions)
        caption->setFixedWidth(widest);
    return widest;
}

// The text width is the column less the label's own margins, capped at kElidedValueWidth. Without
// margins, a column of 219 px gives 219, one of 344 gives 300.
void KivoRoomInviteWindow::fitValues(int valueWidth) {
    m_subject->ensurePolished();
    const QMargins margins = m_subject->contentsMargins();
    const int width = qMin(kElidedValueWidth, valueWidth - margins.left() - margins.right() -
                                                  2 * m_subject->margin());
    m_subject->setText(
        elided(m_info.value(QStringLiteral("conference_subject")).toString(), m_subject, width));
    // Measured with m_subject: both labels come from makeValue(), and the width was worked out
    // from the subject's margins.
    if (m_host != nullptr)
        m_host->setText(
            shortenedName(m_info.value(QStringLiteral("host_name")).toString(), m_subject, width));
}

// Heading, subject and host are read from their labels and so go out as shortened there. It relies
// on fitValues() having run, since the subject is empty before.
QString KivoRoomInviteWindow::getContent() const {
    QString text = m_heading->text() + QStringLiteral("\n\n");
    // "123-456-789" on the label goes out as "123456789".
    text += idWording() + QStringLiteral("\t\t") +
            QString(m_roomId->text()).remove(QLatin1Char('-')) + QLatin1Char('\n');
    text += subjectWording() + QLatin1Char('\t') + m_subject->text() + QLatin1Char('\n');
    if (!m_password.isEmpty())
        text += KivoWordings::m_conference_pwd + QLatin1Char('\t') + m_password + QLatin1Char('\n');
    // A null label means the row was left out, and the text then has no line for it; host and mini
    // program below work the same way.
    if (m_startTime != nullptr)
        text += KivoWordings::m_conference_start_time + QLatin1Char('\t') + m_startTime->text() +
                QLatin1Char('\n');
    if (m_host != nullptr)
        text += captionText(KivoWordings::m_conference_detail_host_description_p) +
                QStringLiteral("\t\t") + m_host->text() + QLatin1Char('\n');
    if (m_miniProgramValue != nullptr)
        text += captionText(KivoWordings::m_live_mini_program_join_p) + QLatin1Char('\t') +
                m_miniProgramValue->text() + QLatin1Char('\n');
    return text;
}
