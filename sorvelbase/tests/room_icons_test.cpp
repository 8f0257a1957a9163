// The icons the library's toolbar configuration names: every tool of every
// list (drop-down children included) names a picture of the theme, and none
// of them is drawn as a placeholder.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/widget_toolkit/kivo_themer.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"

namespace {

// Walks the tools depth first and puts each one's icon in one list, or its name in the other when
// it has no icon. A separator is skipped together with its children. A tool without children
// yields an empty array, which ends the recursion.
void collectIcons(const QJsonArray& tools, QStringList& icons, QStringList& without) {
    for (const QJsonValue& value : tools) {
        const QJsonObject tool = value.toObject();
        if (tool.value(QStringLiteral("separator")).toBool())
            continue;
        const QString icon = tool.value(QStringLiteral("icon")).toString();
        if (icon.isEmpty())
            without << tool.value(QStringLiteral("name")).toString();
        else
            icons << icon;
        collectIcons(tool.value(QStringLiteral("children")).toArray(), icons, without);
    }
}

TEST(RoomIconsTest, EveryToolOfTheConfigurationHasAPicture) {
    QFile file(QString::fromLatin1(KivoToolElementList::kDefaultConfiguration));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject lists = QJsonDocument::fromJson(file.readAll()).object();
    // Text that does not parse gives a null document and so an empty object, which makes broken
    // JSON fail here.
    ASSERT_FALSE(lists.isEmpty());
    QStringList icons;
    QStringList without;
    for (const QJsonValue& list : lists)
        collectIcons(list.toArray(), icons, without);
    EXPECT_TRUE(without.isEmpty()) << without.join(' ').toStdString();
    // The loop below would pass on an empty list, so a minimum number of icons is required first.
    ASSERT_GT(icons.size(), 20);

    KivoThemer* theme = KivoThemer::instance();
    for (const QString& icon : icons) {
        EXPECT_FALSE(theme->placeholderNames().contains(icon)) << icon.toStdString();
        // Each icon must give a picture in all four modes, not just the normal one.
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Active, QIcon::Selected, QIcon::Disabled})
            EXPECT_FALSE(theme->truncateIcon(icon, mode).isNull()) << icon.toStdString() << mode;
    }
}

}  // namespace
