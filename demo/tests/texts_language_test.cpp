// Every text of every table, the demo's and the in-room library's, is in
// its table's language, as the compiled translations ship: no text of the
// English, Japanese or Korean table is Chinese, unless its key names a
// language (a language list may show a language in its own script).
// English and Korean texts hold no Chinese characters (nor the full-width
// punctuation that comes with them); a Japanese text holds only characters
// the Japanese character set has (Shift-JIS), which every simplified form
// such as 课, 你 or 结 lacks.
#include <gtest/gtest.h>

#include <QSet>
#include <QStringList>
#include <QTextCodec>
#include <QTranslator>

#include "common/wordings/kivo_translation_files.h"
#include "common/wordings/kivo_wordings_index.h"
#include "resources/demo_resources.h"

namespace {

struct Table {
    const char* name;
    const char* context;
    QString (*file)(const QString& language);
    QStringList (*keys)();
};

QString demoFile(const QString& language) {
    return kivo_halla_demo::demoTranslationFile(language);
}

QStringList demoKeys() {
    return {
#define KIVO_DEMO_WORDING(key) QStringLiteral(#key),
#include "wordings/kivo_wordings_keys.inc"
#undef KIVO_DEMO_WORDING
    };
}

QString inRoomFile(const QString& language) {
    return kivo_translation_files::path(QStringLiteral("sorvel"), language);
}

QStringList inRoomKeys() {
    QStringList keys;
    for (int i = 0; i < kivoWordingCount(); ++i)
        keys << QString::fromLatin1(kivoWordingKey(i));
    return keys;
}

const Table kTables[] = {
    {"demo", "halla", demoFile, demoKeys},
    {"in-room", "sorvel", inRoomFile, inRoomKeys},
};

const QSet<QString> kLanguageNames{
    "chinese", "english", "settings_lang_switch_chinese", "settings_lang_switch_english",
    "settings_lang_switch_japanese", "settings_lang_switch_korean", "settings_lang_switch_transcn"};

bool isHan(QChar c) {
    const ushort u = c.unicode();
    return (u >= 0x3400 && u <= 0x4dbf) || (u >= 0x4e00 && u <= 0x9fff) ||
           (u >= 0xf900 && u <= 0xfaff);
}

bool isChineseMark(QChar c) {
    const ushort u = c.unicode();
    return (u >= 0x3000 && u <= 0x303f) || (u >= 0xff00 && u <= 0xffef);
}

// The characters of `text` that make it Chinese in a table of `language`.
QString chineseIn(const QString& language, const QString& text) {
    static QTextCodec* const japanese = QTextCodec::codecForName("Shift-JIS");
    QString found;
    for (const QChar c : text) {
        const bool chinese = language == "ja"
                                 ? isHan(c) && !japanese->canEncode(c)
                                 : isHan(c) || isChineseMark(c);
        if (chinese)
            found += c;
    }
    return found;
}

TEST(TextsLanguageTest, JapaneseSetTellsChineseFromJapanese) {
    ASSERT_NE(QTextCodec::codecForName("Shift-JIS"), nullptr);
    const struct {
        const char* language;
        const char* text;
        const char* chinese;
    } cases[] = {
        {"en", "The class has ended.", ""},    {"en", "课程已结束", "课程已结束"},
        {"en", "Class ID：", "："},             {"ko", "수업이 종료되었습니다", ""},
        {"ko", "課程已結束", "課程已結束"},     {"ja", "授業は終了しました", ""},
        {"ja", "設定", ""},                     {"ja", "学生", ""},
        {"ja", "课程已结束", "课结"},           {"ja", "你已被移出教室", "你"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chineseIn(c.language, QString::fromUtf8(c.text)), QString::fromUtf8(c.chinese))
            << c.language << " " << c.text;
    }
}

TEST(TextsLanguageTest, NoEnglishJapaneseOrKoreanTextIsChinese) {
    kivo_halla_demo::initDemoResources();
    for (const Table& table : kTables) {
        const QStringList keys = table.keys();
        ASSERT_FALSE(keys.isEmpty()) << table.name;
        for (const char* language : {"en", "ja", "ko"}) {
            QTranslator file;
            ASSERT_TRUE(file.load(table.file(QLatin1String(language))))
                << table.name << " " << language;
            int read = 0;
            for (const QString& key : keys) {
                const QString text = file.translate(table.context, key.toUtf8().constData());
                read += text.isEmpty() ? 0 : 1;
                if (kLanguageNames.contains(key))
                    continue;
                EXPECT_EQ(chineseIn(QLatin1String(language), text), QString())
                    << table.name << " " << language << " " << key.toStdString() << ": "
                    << text.toStdString();
            }
            // The demo's key list holds keys no window reads, without texts.
            EXPECT_GT(read, 0) << table.name << " " << language;
        }
    }
}

// The marks of a Chinese sentence that have a full-width form of their own.
bool isHalfWidthSentenceMark(QChar c) {
    return c == ',' || c == ';' || c == '!' || c == '?';
}

// A Chinese sentence takes the full-width marks: "互通，请" and never
// "互通,请"; a half-width mark beside a Chinese character (spaces between
// counted as beside) is a fault in either Chinese table.
TEST(TextsLanguageTest, ChineseSentencesUseFullWidthMarks) {
    const auto halfWidthBesideHan = [](const QString& text) {
        for (int i = 0; i < text.size(); ++i) {
            if (!isHalfWidthSentenceMark(text.at(i)))
                continue;
            int before = i - 1;
            while (before >= 0 && text.at(before) == ' ')
                --before;
            int after = i + 1;
            while (after < text.size() && text.at(after) == ' ')
                ++after;
            if ((before >= 0 && isHan(text.at(before))) ||
                (after < text.size() && isHan(text.at(after))))
                return true;
        }
        return false;
    };
    const struct {
        const char* text;
        bool fault;
    } cases[] = {{"互通,请确保", true},  {"互通，请确保", false}, {"好吗?", true},
                 {"ID %1, 3 s", false},  {"完成 , 好", true},     {"a,b", false}};
    for (const auto& c : cases)
        EXPECT_EQ(halfWidthBesideHan(QString::fromUtf8(c.text)), c.fault) << c.text;

    kivo_halla_demo::initDemoResources();
    for (const Table& table : kTables) {
        for (const char* language : {"zh_CN", "zh_TW"}) {
            QTranslator file;
            ASSERT_TRUE(file.load(table.file(QLatin1String(language))))
                << table.name << " " << language;
            int read = 0;
            for (const QString& key : table.keys()) {
                const QString text = file.translate(table.context, key.toUtf8().constData());
                read += text.isEmpty() ? 0 : 1;
                EXPECT_FALSE(halfWidthBesideHan(text))
                    << table.name << " " << language << " " << key.toStdString() << ": "
                    << text.toStdString();
            }
            EXPECT_GT(read, 0) << table.name << " " << language;
        }
    }
}

}  // namespace
