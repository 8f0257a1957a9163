// The shipped texts read as a person wrote them for each language: not the
// key's words strung together, Chinese in the Chinese files, and a file of
// its own for each language.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTranslator>

#include "common/wordings/kivo_wordings.h"
#include "common/wordings/kivo_wordings_index.h"
#include "support/qt_print.h"

namespace {

// Texts that need no Chinese characters in Chinese either: the product's
// name, units, brands, platform and language names, brackets and the colon.
const QSet<QString> kWithoutChinese = {
    "about_app_name_placeholder",
    // Each language is named in itself.
    "settings_lang_switch_english",
    "settings_lang_switch_korean",
    "cpu",
    "english",
    "device_manage_pf_android",
    "device_manage_pf_ios",
    "device_manage_pf_mac",
    "device_manage_pf_windows",
    "file_folder_create_left_brackets",
    "file_folder_create_right_brackets",
    "file_size_eb",
    "file_size_gb",
    "file_size_kb",
    "file_size_mb",
    "file_size_pb",
    "file_size_tb",
    "file_size_yb",
    "file_size_zb",
    "qq",
    "symbol_colon",
    "caption_value_p",
    "room_title_with_id_p",
    // Arrow keys are drawn as arrows in every language.
    "text_down",
    "text_left",
    "text_right",
    "text_up",
};

// Every key's text in `language`, in table order, read from the shipped file.
QStringList textsIn(const QString& language) {
    QTranslator translator;
    if (!translator.load(":/_sorvel_base_internal/locale/class/sorvel_" + language))
        return {};
    QCoreApplication::installTranslator(&translator);
    KivoWordings::translate();
    QStringList texts;
    for (int i = 0; i < kivoWordingCount(); ++i)
        texts << *kivoWordingByKey(QString::fromLatin1(kivoWordingKey(i)));
    QCoreApplication::removeTranslator(&translator);
    KivoWordings::translate();
    return texts;
}

QString keyAt(int index) {
    return QString::fromLatin1(kivoWordingKey(index));
}

// The key's words: "share_screen_start_p" reads "share screen start".
QStringList keyWords(QString key) {
    if (key.endsWith("_p"))
        key.chop(2);
    return key.toLower().split('_', Qt::SkipEmptyParts);
}

// A text as plain lower-case words, without placeholders and punctuation.
QString plainWords(QString text) {
    static const QRegularExpression placeholder("%\\d+");
    static const QRegularExpression other("[^a-z0-9]+");
    return text.toLower().remove(placeholder).replace(other, " ").simplified();
}

TEST(WordingsTableTest, EnglishTextsAreNotTheKeysOwnWords) {
    const QStringList english = textsIn("en");
    ASSERT_EQ(english.size(), kivoWordingCount());
    int longKeys = 0;
    QStringList asKey;
    for (int i = 0; i < english.size(); ++i) {
        const QStringList words = keyWords(keyAt(i));
        if (words.size() < 3)
            continue;
        ++longKeys;
        if (plainWords(english.at(i)) == words.join(' '))
            asKey << keyAt(i);
    }
    ASSERT_GT(longKeys, 1000);
    EXPECT_LT(asKey.size() * 100, longKeys * 5)
        << asKey.size() << " of " << longKeys
        << ", the first: " << asKey.mid(0, 20).join(", ").toStdString();
}

TEST(WordingsTableTest, ChineseTextsHoldChineseCharacters) {
    static const QRegularExpression han("[\\x{3400}-\\x{4dbf}\\x{4e00}-\\x{9fff}]");
    for (const char* language : {"zh_CN", "zh_TW"}) {
        const QStringList texts = textsIn(language);
        ASSERT_EQ(texts.size(), kivoWordingCount()) << language;
        QStringList without;
        for (int i = 0; i < texts.size(); ++i) {
            if (!kWithoutChinese.contains(keyAt(i)) && !texts.at(i).contains(han))
                without << keyAt(i) + "=" + texts.at(i);
        }
        EXPECT_TRUE(without.isEmpty())
            << language << ": " << without.size()
            << ", the first: " << without.mid(0, 20).join(", ").toStdString();
    }
}

TEST(WordingsTableTest, EachLanguageHasTextsOfItsOwn) {
    const QStringList english = textsIn("en");
    ASSERT_EQ(english.size(), kivoWordingCount());
    for (const char* language : {"zh_CN", "zh_TW", "ja", "ko"}) {
        const QStringList texts = textsIn(language);
        ASSERT_EQ(texts.size(), english.size()) << language;
        int differing = 0;
        for (int i = 0; i < texts.size(); ++i)
            differing += texts.at(i) != english.at(i) ? 1 : 0;
        EXPECT_GE(differing * 100, texts.size() * 90) << language << ": " << differing;
    }
    // Taiwan's words, not the mainland's in other characters.
    const QStringList simplified = textsIn("zh_CN");
    const QStringList traditional = textsIn("zh_TW");
    int same = 0;
    for (int i = 0; i < simplified.size(); ++i)
        same += simplified.at(i) == traditional.at(i) ? 1 : 0;
    EXPECT_LT(same * 100, simplified.size() * 50) << same;
}

// The buttons of one bar read in one style in English: title case, as the
// table writes its buttons.
TEST(WordingsTableTest, TheButtonsOfOneBarAreTitleCaseInEnglish) {
    const QStringList english = textsIn("en");
    ASSERT_EQ(english.size(), kivoWordingCount());
    const QMap<QString, QStringList> bars = {
        {"cloud disk", {"upload_file", "file_btn_folder_create", "file_move_to", "delete"}},
        {"member list",
         {"control_all_mic_off", "control_all_mic_on", "more", "memberlist_lock_conference"}},
    };
    QHash<QString, QString> byKey;
    for (int i = 0; i < english.size(); ++i)
        byKey.insert(keyAt(i), english.at(i));
    for (auto bar = bars.cbegin(); bar != bars.cend(); ++bar) {
        for (const QString& key : bar.value()) {
            ASSERT_TRUE(byKey.contains(key)) << key.toStdString();
            const QString text = byKey.value(key);
            for (const QString& word : text.split(' ', Qt::SkipEmptyParts))
                EXPECT_TRUE(word.at(0).isUpper())
                    << (bar.key() + ": " + key + " = " + text).toStdString();
        }
    }
}

// A bracket holds its text tight, half-width or full-width alike: "(3)",
// "（3）", never "( 3 )".
TEST(WordingsTableTest, NoBracketHasABlankInside) {
    static const QRegularExpression blankInside("[(\\x{FF08}] | [)\\x{FF09}]");
    for (const char* language : {"en", "zh_CN", "zh_TW", "ja", "ko"}) {
        const QStringList texts = textsIn(language);
        ASSERT_EQ(texts.size(), kivoWordingCount()) << language;
        QStringList loose;
        for (int i = 0; i < texts.size(); ++i) {
            if (texts.at(i).contains(blankInside))
                loose << keyAt(i) + "=" + texts.at(i);
        }
        EXPECT_TRUE(loose.isEmpty()) << language << ": " << loose.join(", ").toStdString();
    }
}

// Chinese and Japanese set the full-width colon: "仅音频：关闭", never
// "仅音频: 关闭". A narrow colon stays where it is a sign of its own (a time
// "12:30", an address "https://", the hour:minute pattern a setting names).
TEST(WordingsTableTest, ChineseAndJapaneseTextsSetTheFullWidthColon) {
    static const QRegularExpression narrowColon(
        ":(?=[ \\x{3040}-\\x{30ff}\\x{3400}-\\x{4dbf}\\x{4e00}-\\x{9fff}%]|$)");
    const QSet<QString> colonAsSign = {"use_hour_minutes_time_format"};
    for (const char* language : {"zh_CN", "zh_TW", "ja"}) {
        const QStringList texts = textsIn(language);
        ASSERT_EQ(texts.size(), kivoWordingCount()) << language;
        QStringList narrow;
        for (int i = 0; i < texts.size(); ++i) {
            if (!colonAsSign.contains(keyAt(i)) && texts.at(i).contains(narrowColon))
                narrow << keyAt(i) + "=" + texts.at(i);
        }
        EXPECT_TRUE(narrow.isEmpty()) << language << ": " << narrow.join(", ").toStdString();
    }
}

// One apostrophe across the table, the straight one its English sets some
// four hundred times: "Can't", "'파일 전환'", never a curly one beside it.
TEST(WordingsTableTest, EveryLanguageSetsTheStraightApostrophe) {
    static const QRegularExpression curly("[\\x{2018}\\x{2019}]");
    for (const char* language : {"en", "zh_CN", "zh_TW", "ja", "ko"}) {
        const QStringList texts = textsIn(language);
        ASSERT_EQ(texts.size(), kivoWordingCount()) << language;
        QStringList curled;
        for (int i = 0; i < texts.size(); ++i) {
            if (texts.at(i).contains(curly))
                curled << keyAt(i) + "=" + texts.at(i);
        }
        EXPECT_TRUE(curled.isEmpty()) << language << ": " << curled.join(", ").toStdString();
    }
}

// The room window's title, its subject and then the room's ID in a bracket
// as the language sets it: a blank before a half-width one in English,
// full width in Chinese and Japanese, none before Korean's.
TEST(WordingsTableTest, TheRoomTitleBracketsTheIdAsItsLanguageDoes) {
    const struct {
        const char* language;
        const char* subject;
        const char* title;
    } languages[] = {
        {"en", "Ann's Class", "Ann's Class (Meeting ID: 12)"},
        {"zh_CN", "Ann创建的课堂", "Ann创建的课堂（会议号：12）"},
        {"zh_TW", "Ann建立的課堂", "Ann建立的課堂（會議 ID：12）"},
        {"ja", "Annさんの授業", "Annさんの授業（会議ID：12）"},
        {"ko", "Ann 님의 수업", "Ann 님의 수업(회의 ID: 12)"},
    };
    int title = -1;
    int id = -1;
    for (int i = 0; i < kivoWordingCount(); ++i) {
        title = keyAt(i) == "room_title_with_id_p" ? i : title;
        id = keyAt(i) == "conference_id_placeholder_p" ? i : id;
    }
    ASSERT_GE(title, 0);
    ASSERT_GE(id, 0);
    for (const auto& l : languages) {
        const QStringList texts = textsIn(l.language);
        ASSERT_EQ(texts.size(), kivoWordingCount()) << l.language;
        EXPECT_EQ(texts.at(title).arg(QString::fromUtf8(l.subject), texts.at(id).arg(12)),
                  QString::fromUtf8(l.title))
            << l.language;
    }
}

}  // namespace
