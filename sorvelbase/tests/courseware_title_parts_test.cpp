// The parts of a cloud-disk name a rename edits apart, and the names the
// disk refuses.
#include <gtest/gtest.h>

#include "ui/in_room/cloud_disk/courseware_list/t_courseware_title_parts.h"

namespace {

using sorvel::inroom::ui::NameRefusal;
using sorvel::inroom::ui::nameRefusal;
using sorvel::inroom::ui::refusedNameCharacters;
using sorvel::inroom::ui::splitTitle;

// The extension includes its dot, so base and extension joined give the title back. A dot splits a
// file name only with text on both sides: "x.y" gives "x" and ".y", while ".profile" and
// "trailing." stay whole. A folder's dot is plain text.
TEST(CoursewareTitleParts, AFileKeepsItsLastExtensionApartAFolderNone) {
    const struct {
        const char* title;
        bool folder;
        const char* base;
        const char* extension;
    } cases[] = {
        {"notes.docx", false, "notes", ".docx"},
        {"report.final.pptx", false, "report.final", ".pptx"},
        {"a.b", true, "a.b", ""},
        {"plain", false, "plain", ""},
        {".profile", false, ".profile", ""},
        {"trailing.", false, "trailing.", ""},
        {"x.y", false, "x", ".y"},
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        const auto parts = splitTitle(c.title, c.folder);
        EXPECT_EQ(parts.base, c.base) << c.title;
        EXPECT_EQ(parts.extension, c.extension) << c.title;
    }
}

// Emptiness is judged on the base, so " \t.png" is refused although the full name is not blank.
// Taken names are matched on the full name with case counted: "Picture.png" may sit beside
// "picture.png".
TEST(CoursewareTitleParts, EmptyRefusedAndTakenNamesAreRefused) {
    const QStringList siblings{"picture.png", "Docs"};
    const struct {
        const char* base;
        const char* name;
        NameRefusal refusal;
    } cases[] = {
        {"", ".png", NameRefusal::kEmpty},
        {" \t", " \t.png", NameRefusal::kEmpty},
        {"a/b", "a/b.png", NameRefusal::kRefusedCharacter},
        {"a|b", "a|b", NameRefusal::kRefusedCharacter},
        {"a\nb", "a\nb", NameRefusal::kRefusedCharacter},
        {"picture", "picture.png", NameRefusal::kTaken},
        {"Docs", "Docs", NameRefusal::kTaken},
        {"Picture", "Picture.png", NameRefusal::kNone},
        {"photo", "photo.png", NameRefusal::kNone},
        {"a b-c_d（1）", "a b-c_d（1）.png", NameRefusal::kNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nameRefusal(c.base, c.name, siblings), c.refusal) << c.name;
    // The base passed is a harmless "a" and just the full name holds the character, so the
    // character check has to look at the full name. Each of the nine is tried alone between two
    // letters.
    for (const QChar refused : QStringLiteral("\\/:*?\"<>|"))
        EXPECT_EQ(nameRefusal("a", QStringLiteral("a%1b").arg(refused), {}),
                  NameRefusal::kRefusedCharacter)
            << QString(refused).toStdString();
    // The same nine characters, spaced apart for display.
    EXPECT_EQ(refusedNameCharacters(), QStringLiteral("\\ / : * ? \" < > |"));
}

}  // namespace
