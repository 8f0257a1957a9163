/*
 * Turns a member into the caption and the key-value map that the member lists show. The caption is
 * built in steps: roleTitle() picks the wording, nameSuffix() spaces it, and displayText() cuts
 * the name to the width left. shortenedCaption() runs the same steps and compares the result with
 * the uncut caption, so the tool tip cannot disagree with the row. The kept texts live in an
 * unlocked static, which ties displayText() and its callers to one thread.
 */
#include "ui/in_room/member_list/kivo_member_row_map.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPair>

#include "common/models/member_model.h"
#include "common/wordings/kivo_wordings.h"
#include "platform/widget_toolkit/kivo_name_fit.h"

namespace member_row {

namespace {

constexpr int kDisplayTextWidth = 200;
constexpr int kDisplayFontPixels = 14;

// The role is stored as a plain int, so readers take it with toInt() and compare it with the role
// constants.
QVariantMap commonRowMap(const TMemberModel& member) {
    return {
        {kId, member.id()},
        {kName, member.name()},
        {kCamera, member.cameraEnabled()},
        {kMicrophone, member.microphoneEnabled()},
        {kPermission, member.shareEnabled()},
        {kIsSelf, member.isCurrentMember()},
        {kRole, static_cast<int>(member.role())},
    };
}

}  // namespace

QString roleTitle(bool isSelf, int role) {
    switch (role) {
        case kMemberRoleHost:
            return isSelf ? KivoWordings::m_name_suffix_self_host : KivoWordings::m_name_suffix_host;
        case kMemberRoleAssistantHost:
            return isSelf ? KivoWordings::m_member_list_name_suffix_self_assist_host
                          : KivoWordings::m_member_list_name_suffix_assist_host;
        case kMemberRoleAdmin:
            return isSelf ? KivoWordings::m_name_suffix_self_admin : KivoWordings::m_name_suffix_admin;
        default:
            return isSelf ? KivoWordings::m_name_suffix_self : QString();
    }
}

QString nameSuffix(bool isSelf, int role) {
    const QString title = roleTitle(isSelf, role);
    // The wording's own first character decides, so no language setting is consulted and a new
    // translation needs no change here.
    return title.startsWith(QLatin1Char('(')) ? QLatin1Char(' ') + title : title;
}

QString displayText(const TMemberModel& member) {
    // Without a suffix the name ends in one space: the large list's closing
    // row, which has no name, is that space alone.
    const QString spaced = nameSuffix(member.isCurrentMember(), member.role());
    const QString suffix = spaced.isEmpty() ? QStringLiteral(" ") : spaced;
    QFont font;
    font.setPixelSize(kDisplayFontPixels);
    // Views ask for the same rows again and again: the texts are kept for
    // the display font, which follows the application's.
    struct Texts {
        QFont font;
        QFontMetrics metrics{QFont()};
        QHash<QPair<QString, QString>, QString> byNameAndSuffix;
    };
    static Texts texts{QFont(), QFontMetrics(QFont()), {}};
    constexpr int kMostKept = 20000;
    // Checked before the lookup, so a text cut with another font's metrics is not returned. The
    // static starts with the unsized default font, so the first call normally comes through here
    // and sets the 14 px metrics. A full store is emptied whole and fills again as rows are asked
    // for.
    if (!(texts.font == font) || texts.byNameAndSuffix.size() >= kMostKept) {
        texts.font = font;
        texts.metrics = QFontMetrics(font);
        texts.byNameAndSuffix.clear();
    }
    // Keyed by what is shown, not by member id: a renamed member or a changed role simply gets
    // another entry, and two members with the same name and suffix share one.
    const QPair<QString, QString> key(member.name(), suffix);
    const auto kept = texts.byNameAndSuffix.constFind(key);
    if (kept != texts.byNameAndSuffix.constEnd())
        return kept.value();
    // The suffix is measured first because it is never cut: one 60 px wide leaves the name 140 px.
    const int nameWidth = kDisplayTextWidth - texts.metrics.horizontalAdvance(suffix);
    const QString text =
        kivo_name_fit::fitted(texts.metrics, member.name(), QString(), nameWidth) + suffix;
    texts.byNameAndSuffix.insert(key, text);
    return text;
}

QString shortenedCaption(const TMemberModel& member) {
    const QString whole = member.name() + nameSuffix(member.isCurrentMember(), member.role());
    const QString shown = displayText(member);
    // The second comparison is for a member without a suffix: "Ann" is displayed as "Ann " with
    // the closing space, which does not count as shortened.
    return shown == whole || shown == whole + QLatin1Char(' ') ? QString() : whole;
}

// The meeting keys are absent here, so a large row reads as neither waiting nor speaker-muted.
QVariantMap largeRowMap(const TMemberModel& member) {
    QVariantMap map = commonRowMap(member);
    map.insert(kChatEnable, member.chatEnabled());
    // The closing row is an ordinary member object known by its id alone; the painter relies on
    // this flag to tell it apart.
    map.insert(kIsTipMember, member.id() == QLatin1String(kTipMemberId));
    map.insert(kIsOnStage, member.largeAttributes().onStageStatus() == kOnStageStatusOn);
    return map;
}

QVariantMap meetingRowMap(const TMemberModel& member) {
    QVariantMap map = commonRowMap(member);
    map.insert(kSpeakerMute, member.isSpeakerMute());
    map.insert(kIsWaiting, member.meetingAttributes().isWait());
    return map;
}

}  // namespace member_row
