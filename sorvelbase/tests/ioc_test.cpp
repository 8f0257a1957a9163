#include <gtest/gtest.h>

#include <memory>

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include "common/ioc/ioc_container.h"
#include "common/ioc/single_instance_ioc_container.h"
#include "support/log_capture.h"

using sorvel_test::LogCapture;
using sorvel_test::LogChannel;

namespace sorvel {
namespace ioc_test {

class TBean : public QObject {
    Q_OBJECT

  public:
    Q_INVOKABLE explicit TBean(QObject* parent = nullptr) : QObject(parent) {}
};

class TOtherBean : public QObject {
    Q_OBJECT

  public:
    Q_INVOKABLE explicit TOtherBean(QObject* parent = nullptr) : QObject(parent) {}
};

// Registered, but without an invokable constructor.
class TNoConstructorBean : public QObject {
    Q_OBJECT
};

// Never registered as a meta type.
class TUnregisteredBean : public QObject {
    Q_OBJECT

  public:
    Q_INVOKABLE explicit TUnregisteredBean(QObject* parent = nullptr) : QObject(parent) {}
};

}  // namespace ioc_test
}  // namespace sorvel

namespace {

using sorvel::ioc_test::TBean;
using sorvel::ioc_test::TOtherBean;

const QString kBeanClass = QStringLiteral("sorvel::ioc_test::TBean");

class IocTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        qRegisterMetaType<sorvel::ioc_test::TBean*>();
        qRegisterMetaType<sorvel::ioc_test::TOtherBean*>();
        qRegisterMetaType<sorvel::ioc_test::TNoConstructorBean*>();
    }

    QString writeFile(const QByteArray& content) {
        const QString path = m_dir.filePath(QStringLiteral("catalogue%1.json").arg(m_files++));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    QTemporaryDir m_dir;
    int m_files = 0;
};

TEST_F(IocTest, GetBeanCreatesANewObjectWithTheParentEachTime) {
    TIocContainer container({{QStringLiteral("Sorvel.ITBean"), kBeanClass}});
    QObject parent;
    QObject* first = container.getBean(QStringLiteral("Sorvel.ITBean"), &parent);
    QObject* second = container.getBean(QStringLiteral("Sorvel.ITBean"), nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_NE(qobject_cast<TBean*>(first), nullptr);
    EXPECT_EQ(first->parent(), &parent);
    EXPECT_EQ(second->parent(), nullptr);
    delete second;
}

TEST_F(IocTest, UnknownIdAndUncreatableClasses) {
    LogCapture capture;
    TIocContainer container;
    container.insertInterface(QStringLiteral("a"),
                              QStringLiteral("sorvel::ioc_test::TUnregisteredBean"));
    container.insertInterface(QStringLiteral("b"),
                              QStringLiteral("sorvel::ioc_test::TNoConstructorBean"));
    container.insertInterface(QStringLiteral("c"), QStringLiteral("no::Such"));

    EXPECT_EQ(container.getBean(QStringLiteral("Sorvel.Unknown"), nullptr), nullptr);
    EXPECT_EQ(capture.count(LogChannel::kError, "invalid interfaceId..."), 1);
    capture.clear();
    EXPECT_EQ(container.getBean(QStringLiteral("a"), nullptr), nullptr);
    EXPECT_EQ(container.getBean(QStringLiteral("b"), nullptr), nullptr);
    EXPECT_EQ(container.getBean(QStringLiteral("c"), nullptr), nullptr);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(IocTest, CatalogueEditing) {
    TIocContainer container;
    container.insertInterface(QStringLiteral("x"), QStringLiteral("one"));
    container.insertInterface(QStringLiteral("x"), kBeanClass);
    EXPECT_EQ(container.catalogue().value(QStringLiteral("x")), kBeanClass);
    EXPECT_TRUE(container.removeInterface(QStringLiteral("x")));
    EXPECT_FALSE(container.removeInterface(QStringLiteral("x")));
    container.setHashConfig({{QStringLiteral("y"), kBeanClass}});
    EXPECT_EQ(container.catalogue().size(), 1);
    container.clear();
    EXPECT_TRUE(container.catalogue().isEmpty());
}

// A kept table is copied, a temporary one moved: both containers hold it.
TEST_F(IocTest, ACatalogueTableIsTakenByCopyOrByMove) {
    const QHash<QString, QString> table{{QStringLiteral("Sorvel.ITBean"), kBeanClass}};
    TIocContainer copied(table);
    TIocContainer moved{QHash<QString, QString>(table)};
    for (TIocContainer* container : {&copied, &moved}) {
        EXPECT_EQ(container->catalogue(), table);
        std::unique_ptr<QObject> bean(container->getBean(QStringLiteral("Sorvel.ITBean"), nullptr));
        EXPECT_NE(qobject_cast<TBean*>(bean.get()), nullptr);
    }
    EXPECT_EQ(table.size(), 1);
}

TEST_F(IocTest, SingleInstanceSharesOneObjectPerClass) {
    LogCapture capture;
    TSingleInstanceIocContainer container(
        {{QStringLiteral("Sorvel.ITA"), kBeanClass},
         {QStringLiteral("Sorvel.ITB"), kBeanClass},
         {QStringLiteral("Sorvel.ITC"), QStringLiteral("sorvel::ioc_test::TOtherBean")}});
    QObject parent;
    QPointer<QObject> first = container.getBean(QStringLiteral("Sorvel.ITA"), nullptr);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(container.getBean(QStringLiteral("Sorvel.ITB"), &parent), first.data());
    EXPECT_EQ(first->parent(), nullptr);  // the parent of a later request is ignored
    EXPECT_EQ(capture.count(LogChannel::kNotice, "has exist instance"), 1);

    std::unique_ptr<QObject> other(container.getBean(QStringLiteral("Sorvel.ITC"), nullptr));
    EXPECT_NE(other.get(), first.data());

    delete first.data();
    std::unique_ptr<QObject> renewed(container.getBean(QStringLiteral("Sorvel.ITB"), nullptr));
    ASSERT_NE(renewed, nullptr);
    EXPECT_NE(qobject_cast<TBean*>(renewed.get()), nullptr);

    // setHashConfig keeps instances; clear forgets them (the objects live on).
    container.setHashConfig({{QStringLiteral("Sorvel.ITA"), kBeanClass}});
    EXPECT_EQ(container.getBean(QStringLiteral("Sorvel.ITA"), nullptr), renewed.get());
    container.clear();
    container.insertInterface(QStringLiteral("Sorvel.ITA"), kBeanClass);
    std::unique_ptr<QObject> fresh(container.getBean(QStringLiteral("Sorvel.ITA"), nullptr));
    EXPECT_NE(fresh.get(), renewed.get());
}

// The objects of a room that ended are only scheduled for deletion; the next
// room asks at once and must get new ones from the same catalogue.
TEST_F(IocTest, ForgettingInstancesKeepsTheCatalogue) {
    TSingleInstanceIocContainer container(
        {{QStringLiteral("Sorvel.ITA"), kBeanClass}, {QStringLiteral("Sorvel.ITB"), kBeanClass}});
    std::unique_ptr<QObject> old(container.getBean(QStringLiteral("Sorvel.ITA"), nullptr));
    container.forgetInstances();
    EXPECT_EQ(container.catalogue().size(), 2);
    std::unique_ptr<QObject> made(container.getBean(QStringLiteral("Sorvel.ITA"), nullptr));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made.get(), old.get());
    EXPECT_EQ(container.getBean(QStringLiteral("Sorvel.ITB"), nullptr), made.get());
}
TEST_F(IocTest, JsonCatalogueIsReadAndReplaced) {
    TIocContainer container(writeFile(R"([
        {"id": "Sorvel.ITA", "className": "first"},
        42, "text", [1],
        {"id": "Sorvel.ITA", "className": "sorvel::ioc_test::TBean"},
        {"id": "Sorvel.ITB", "className": "sorvel::ioc_test::TOtherBean"}
    ])"));
    EXPECT_EQ(container.catalogue().size(), 2);
    EXPECT_EQ(container.catalogue().value(QStringLiteral("Sorvel.ITA")), kBeanClass);
    std::unique_ptr<QObject> bean(container.getBean(QStringLiteral("Sorvel.ITB"), nullptr));
    EXPECT_NE(qobject_cast<TOtherBean*>(bean.get()), nullptr);
}

TEST_F(IocTest, BadCatalogueFilesGiveEmptyCatalogueWithCriticalLine) {
    struct Case {
        const char* name;
        QByteArray content;  // empty name of file: missing file
        const char* line;
    };
    const Case cases[] = {
        {"missing", QByteArray(), "context config path is invalid..."},
        {"malformed", R"([{"id": "a", "className": )",
         "context config parse failure,The reason is that:"},
        {"object top level", R"({"id": "a", "className": "b"})", nullptr},
        {"only non-objects", R"([1, "x", null, [2]])", nullptr},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        LogCapture capture;
        TSingleInstanceIocContainer container({{QStringLiteral("old"), kBeanClass}});
        const QString path = item.content.isEmpty() ? m_dir.filePath(QStringLiteral("none.json"))
                                                    : writeFile(item.content);
        container.setJsonConfig(path);
        EXPECT_TRUE(container.catalogue().isEmpty());
        if (item.line) {
            EXPECT_EQ(capture.count(LogChannel::kError, item.line), 1);
        } else {
            EXPECT_TRUE(capture.lines().empty());
        }
    }
}

TEST_F(IocTest, UnreadableCatalogueFile) {
    LogCapture capture;
    TIocContainer container({{QStringLiteral("old"), kBeanClass}});
    container.setJsonConfig(m_dir.path());  // a folder exists but cannot be read as a file
    EXPECT_TRUE(container.catalogue().isEmpty());
    EXPECT_EQ(capture.count(LogChannel::kError, "context config open failure..."), 1);
}

}  // namespace

#include "ioc_test.moc"
