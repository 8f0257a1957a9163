/*
 * Shows short-lived labels near the top of a widget and keeps a journal of the requests. Both show
 * functions record the call, get a new label from freshLabel, give it sheet and text, and leave
 * the rest to placeAtTop. Sheet and text have to be set before that step, since it measures the
 * label. The journal is one list for the whole process, also fed through record by the dialogs,
 * and grows until clearRecorded.
 */
#include <QLabel>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include "platform/widget_toolkit/kivo_indicator_wrapper.h"
#include "platform/widget_toolkit/kivo_notice_placement.h"

namespace {

const QString kTopTipName = QStringLiteral("top_tip");
const QString kTopTextName = QStringLiteral("top_text_hud");
// Below the target's top edge, where a title bar would end.
constexpr int kTopTextMargin = 40;

// The list is made on first use, so it does not depend on the order in which static objects are
// set up. Its entries hold plain target pointers, which may outlast their widgets.
QList<KivoIndicatorWrapper::RecordedCall>& journal() {
    static QList<KivoIndicatorWrapper::RecordedCall> calls;
    return calls;
}

QString tipSheet(int kind) {
    static const char* const colours[] = {"#2953ff", "#ff8f1f", "#00b365", "#ff4c4e"};
    // A kind outside 0 to 3 gets the first colour: 3 gives #ff4c4e, while 4 or -1 gives #2953ff.
    const char* colour = colours[kind >= 0 && kind < 4 ? kind : 0];
    return QStringLiteral("QLabel#top_tip { background-color: %1; color: white; border-radius: 4px; "
                          "padding: 6px 12px; }")
        .arg(QLatin1String(colour));
}

// One notice of a name per target: a new one replaces the old.
QLabel* freshLabel(QWidget* target, const QString& name) {
    // Deleting at once also drops the old label's pending deletion timer, which has that label as
    // its context. Pointers returned by earlier calls for this name are invalid from here on.
    delete target->findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
    auto* label = new QLabel(target);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(false);
    return label;
}

// A tip that would lie over a control of its window (the first row of a
// page just below the title bar) moves to the nearest clear band.
void placeAtTop(QLabel* label, QWidget* target, int y, int durationMs, bool keepClear) {
    label->adjustSize();
    // In a target 300 wide, a label 360 wide is wrapped at 280, and never set narrower than 40. It
    // is measured again because wrapping makes it taller.
    if (label->width() > target->width()) {
        label->setWordWrap(true);
        label->setFixedWidth(qMax(target->width() - 20, 40));
        label->adjustSize();
    }
    const QRect wanted(QPoint((target->width() - label->width()) / 2, y), label->size());
    const int top = keepClear ? kivo_notice_placement::clearTop(target, wanted, label) : y;
    label->move(wanted.left(), top);
    label->show();
    label->raise();
    QTimer::singleShot(qMax(durationMs, 0), label, &QObject::deleteLater);
}

}  // namespace

QLabel* KivoIndicatorWrapper::showTopTip(QWidget* window,
                                         int kind,
                                         const QString& text,
                                         int durationMs,
                                         int offset) {
    if (window == nullptr)
        return nullptr;
    record({kTopTipName, window, kind, text, durationMs, offset, {}, {}});
    QLabel* label = freshLabel(window, kTopTipName);
    // The style sheet colours the kinds through this property.
    label->setProperty("tip_kind", kind);
    label->setStyleSheet(tipSheet(kind));
    label->setText(text);
    placeAtTop(label, window, offset, durationMs, true);
    return label;
}

QLabel* KivoIndicatorWrapper::showTopTextHUD(QWidget* target,
                                             const QString& text,
                                             bool,
                                             QPoint offset) {
    if (target == nullptr)
        return nullptr;
    // The journal gets the bare offset, not the final position: a y of 10 is recorded as 10 but
    // asks for 40 + 10 = 50. The offset's x is not used.
    record({kTopTextName, target, 0, text, kDefaultDurationMs, offset.y(), {}, {}});
    QLabel* label = freshLabel(target, kTopTextName);
    label->setStyleSheet(
        QStringLiteral("QLabel#top_text_hud { background-color: rgba(0, 0, 0, 180); color: white; "
                       "border-radius: 4px; padding: 6px 12px; }"));
    label->setText(text);
    placeAtTop(label, target, kTopTextMargin + offset.y(), kDefaultDurationMs, false);
    return label;
}

QList<KivoIndicatorWrapper::RecordedCall> KivoIndicatorWrapper::recordedCalls() {
    return journal();
}

void KivoIndicatorWrapper::clearRecorded() {
    journal().clear();
}

void KivoIndicatorWrapper::record(const RecordedCall& call) {
    journal().append(call);
}
