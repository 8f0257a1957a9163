// Overload choice, argument conversion and object tables of the page bridge.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include "bridge/kivo_meta_object_publisher.h"
#include "kivo_qcef_global.h"
#include "support/captured_warnings.h"
#include "view/kivo_qcef_abstract_view_p.h"
#include "view/kivo_qcef_std_view.h"

namespace {

// Stands for an object an embedder publishes. Each slot writes the overload that ran and the
// values it got into calls, so a test compares one list to see the choice, the conversion and the
// number of calls.
class Target : public QObject {
    Q_OBJECT
  public:
    // Flags alone: their enumeration is not published.
    enum Side { Left = 1, Right = 2, Both = 3 };
    Q_DECLARE_FLAGS(Sides, Side)
    Q_FLAG(Sides)

    QStringList calls;

  public slots:
    // The overloads of pick differ in kind: a JSON number fits this one, a JSON string the other.
    void pick(int v) { calls << QString("int:%1").arg(v); }
    void pick(const QString& v) { calls << "string:" + v; }
    void real(double v) { calls << QString("double:%1").arg(v); }
    void real(float v) { calls << QString("float:%1").arg(v); }
    // The two overloads of sign fit a JSON number equally well, which makes the tie the ambiguity
    // test needs.
    void sign(int v) { calls << QString("int:%1").arg(v); }
    void sign(unsigned int v) { calls << QString("uint:%1").arg(v); }
    void mixed(bool b, const QString& s, double d) {
        calls << QString("mixed:%1:%2:%3").arg(b).arg(s).arg(d);
    }
    void json(const QJsonObject& o) { calls << "object:" + o.value("k").toString(); }
    void takesObject(QObject* o) { calls << QString("qobject:%1").arg(o != nullptr); }
    int answer(int v) {
        calls << QString("answer:%1").arg(v);
        return v * 2;
    }
    void many(int a, int b, int c, int d, int e, int f, int g, int h, int i, int j) {
        calls << "ten:" + joined({a, b, c, d, e, f, g, h, i, j});
    }
    int manyBack(int a, int b, int c, int d, int e, int f, int g, int h, int i, int j) {
        calls << "back:" + joined({a, b, c, d, e, f, g, h, i, j});
        return a + j;
    }
    // Gives "1,2,3" for {1, 2, 3}, so two arguments that changed places show up in the text.
    static QString joined(std::initializer_list<int> values) {
        QStringList texts;
        for (int value : values)
            texts << QString::number(value);
        return texts.join(',');
    }
    // Neighbouring rungs of the numeric ladder, two at a time.
    void wide(int) { calls << "int"; }
    void wide(short) { calls << "short"; }
    void narrow(short) { calls << "short"; }
    void narrow(char) { calls << "char"; }
    void least(char) { calls << "char"; }
    void least(bool) { calls << "bool"; }

    // The type is spelled with its class because the meta-object keeps the name as written here,
    // and the test registers the type under that same name.
    void sides(Target::Sides v) { calls << QString("sides:%1").arg(int(v)); }

  signals:
    // A signal is a method in the meta-object too, so it has to be refused and left out of the
    // description by its kind.
    void happened(int v);

  protected slots:
    // Known to the meta-object although it is protected: access has to be checked by the
    // publisher, as the compiler does not stand between a page and this slot.
    void hidden() { calls << "hidden"; }
};

// Flags published after another enumeration.
class Layers : public QObject {
    Q_OBJECT
  public:
    enum Mode { Quiet, Loud };
    Q_ENUM(Mode)
    enum Layer { Pen = 1, Text = 2 };
    Q_DECLARE_FLAGS(LayerSet, Layer)
    Q_FLAG(LayerSet)
    QStringList calls;

  public slots:
    void show(Layers::LayerSet v) { calls << QString("layers:%1").arg(int(v)); }
};

// Builds the message a page's call arrives as. The keys are the constants of KivoQCef, so the
// tests do not depend on their spelling.
QJsonObject call(const QString& id, const QString& function, const QJsonArray& args) {
    return QJsonObject{{KivoQCef::kJsonKeyId, id},
                       {KivoQCef::kJsonKeyFunc, function},
                       {KivoQCef::kJsonKeyArgs, args}};
}

// The order of the members matters: publisher is read out of view, so view has to be built first.
// On the way down target goes before view, so a published object ends while its publisher is still
// there.
class PublisherTest : public ::testing::Test {
  protected:
    KivoQCefStdView view;
    KivoMetaObjectPublisher* publisher = KivoQCefAbstractViewPrivate::get(&view)->publisher;
    Target target;
};

// JSON has one kind of number, a double. For 1.5 the double overload therefore fits exactly and
// wins over float, while 5 still reaches int because the only other choice is a string.
TEST_F(PublisherTest, ChoosesOverloadByConversionScore) {
    publisher->registerObject("t", &target);
    publisher->onJsCalled(call("t", "pick", {5}));
    publisher->onJsCalled(call("t", "pick", {"5"}));
    publisher->onJsCalled(call("t", "real", {1.5}));
    EXPECT_EQ(target.calls, QStringList({"int:5", "string:5", "double:1.5"}));
}

// Ten arguments, the most a method may take, each reach their own place,
// with or without a value to give back.
TEST_F(PublisherTest, TenArgumentsEachReachTheirPlace) {
    const QJsonArray ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    publisher->registerObject("t", &target);
    publisher->onJsCalled(call("t", "many", ten));
    // invokeMethod is called directly because the value given back is wanted here: the first and
    // the last argument, 1 + 10 = 11, so both ends of the list are checked.
    EXPECT_EQ(KivoMetaObjectPublisher::invokeMethod(&target, "manyBack", ten).toInt(), 11);
    EXPECT_EQ(target.calls, QStringList({"ten:1,2,3,4,5,6,7,8,9,10", "back:1,2,3,4,5,6,7,8,9,10"}));
}

// A page number goes to the widest of two integer overloads, without a
// tie between them.
TEST_F(PublisherTest, ANumberPrefersTheWiderOfNeighbouringIntegerTypes) {
    browserview_testing::CapturedMessages messages;
    publisher->registerObject("t", &target);
    // Each method has two neighbouring overloads: int and short, short and char, char and bool.
    // The expected list names the wider one of each pair.
    for (const char* method : {"wide", "narrow", "least"})
        publisher->onJsCalled(call("t", method, {7}));
    EXPECT_EQ(target.calls, QStringList({"int", "short", "char"}));
    EXPECT_FALSE(messages.contains("Ambiguous overloads")) << messages.all().join('\n').toStdString();
}

// Which of the two equal overloads runs is left open, so either text is accepted. What is fixed is
// that exactly one runs and that the warning names the method.
TEST_F(PublisherTest, EqualBadnessLogsAmbiguityAndCallsOne) {
    browserview_testing::CapturedMessages messages;
    publisher->registerObject("t", &target);
    publisher->onJsCalled(call("t", "sign", {1}));
    ASSERT_EQ(target.calls.size(), 1);
    EXPECT_TRUE(target.calls[0] == "int:1" || target.calls[0] == "uint:1");
    EXPECT_TRUE(messages.contains("Ambiguous overloads for method \"sign\". Choosing \"sign("))
        << messages.all().join('\n').toStdString();
}

TEST_F(PublisherTest, ConvertsMixedArgumentsAndJson) {
    publisher->registerObject("t", &target);
    publisher->onJsCalled(call("t", "mixed", {true, "x", 2.5}));
    publisher->onJsCalled(call("t", "json", {QJsonObject{{"k", "v"}}}));
    EXPECT_EQ(target.calls, QStringList({"mixed:1:x:2.5", "object:v"}));
    // The value comes back converted as well: 21 goes in as a JSON number and 42 comes out.
    EXPECT_EQ(KivoMetaObjectPublisher::invokeMethod(&target, "answer", {21}).toInt(), 42);
}

// A page gives a set of flags as its number.
TEST_F(PublisherTest, NumbersReachFlagParametersAsGiven) {
    // Makes the flags known to the meta-type system under the name in the slot's signature, so
    // that a value can be built from that name at run time.
    qRegisterMetaType<Target::Sides>("Target::Sides");
    publisher->registerObject("t", &target);
    // 3 is Left and Right together and 1 is Left alone. Neither may be changed on its way to the
    // slot.
    publisher->onJsCalled(call("t", "sides", {3}));
    publisher->onJsCalled(call("t", "sides", {1}));
    EXPECT_EQ(target.calls, QStringList({"sides:3", "sides:1"}));

    qRegisterMetaType<Layers::LayerSet>("Layers::LayerSet");
    // A local object, destroyed at the end of the test while the publisher that knows it still
    // lives.
    Layers layers;
    publisher->registerObject("l", &layers);
    publisher->onJsCalled(call("l", "show", {2}));
    EXPECT_EQ(layers.calls, QStringList({"layers:2"}));
}

// The rows are a signal, a protected slot, one argument more than the ten allowed, deleteLater,
// and an argument count that no overload of pick has. Each has to end in its warning without a
// slot having run.
TEST_F(PublisherTest, RefusesWhatThePageMayNotCall) {
    struct Case {
        const char* function;
        QJsonArray args;
        const char* warning;
    };
    QJsonArray eleven;
    for (int i = 0; i < 11; ++i)
        eleven.append(i);
    const Case cases[] = {
        {"happened", {1}, "No candidates found for"},
        {"hidden", {}, "No candidates found for"},
        {"many", eleven, "No candidates found for"},
        {"deleteLater", {}, "deleteLater dot invoke..."},
        {"pick", {1, 2}, "No candidates found for"},
    };
    QPointer<Target> alive(&target);
    publisher->registerObject("t", &target);
    for (const Case& c : cases) {
        // Made anew for each row, so a warning from an earlier row cannot satisfy a later one.
        browserview_testing::CapturedMessages messages;
        publisher->onJsCalled(call("t", c.function, c.args));
        // A deferred delete would otherwise wait for an event loop that this test does not run.
        // Delivering it here makes a deleteLater that got through show in alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(messages.contains(c.warning)) << c.function;
    }
    EXPECT_TRUE(alive);
    EXPECT_TRUE(target.calls.isEmpty()) << target.calls.join(',').toStdString();
}

TEST_F(PublisherTest, QObjectParameterCannotBeFilledFromThePage) {
    browserview_testing::CapturedMessages messages;
    publisher->registerObject("t", &target);
    // Even a JSON null is not taken as a null pointer: the slot does not run at all, where
    // takesObject would have written "qobject:0".
    publisher->onJsCalled(call("t", "takesObject", {QJsonValue()}));
    EXPECT_TRUE(messages.contains("to QObject*."));
    EXPECT_TRUE(target.calls.isEmpty());
}

TEST_F(PublisherTest, UnconvertibleArgumentArrivesAsDefaultOfItsType) {
    // A JSON object has no conversion to int: the slot gets 0, never other data.
    EXPECT_EQ(KivoMetaObjectPublisher::conversionScore(QJsonObject{{"a", 1}}, QMetaType::Int),
              10000);
    // The type of the variant matters as much as its value: the slot reads its argument as an int,
    // so the variant has to hold one even when nothing could be converted.
    const QVariant v = KivoMetaObjectPublisher::toVariant(QJsonObject{{"a", 1}}, QMetaType::Int);
    EXPECT_EQ(v.userType(), int(QMetaType::Int));
    EXPECT_EQ(v.toInt(), 0);
}

TEST_F(PublisherTest, DescriptionListsPublicNonSignalMethodsOnce) {
    const QJsonObject info = KivoMetaObjectPublisher::classInfoForObject("t", &target);
    const QJsonArray methods = info.value("methods").toArray();
    EXPECT_EQ(info.value("id").toString(), "t");
    ASSERT_FALSE(methods.isEmpty());
    // Methods inherited from QObject come before the class's own. deleteLater is listed even
    // though a call to it is refused.
    EXPECT_EQ(methods.first().toString(), "deleteLater");
    QStringList names;
    for (const QJsonValue& m : methods)
        names << m.toString();
    // The two overloads of pick share one entry, because a page calls by name and the overload is
    // chosen from the arguments.
    EXPECT_EQ(names.count("pick"), 1);
    EXPECT_FALSE(names.contains("happened"));
    EXPECT_FALSE(names.contains("hidden"));
    EXPECT_FALSE(names.contains("destroyed"));
    // The message for the page is an array with the id at 0 and the method names at 1.
    const QJsonArray message = KivoMetaObjectPublisher::objectInfoToCefMessage(info);
    EXPECT_EQ(message.at(0).toString(), "t");
    EXPECT_EQ(message.at(1).toArray().size(), methods.size());
}

TEST_F(PublisherTest, RegistrationChecksAndDestroyedObjectsLeaveEveryName) {
    browserview_testing::CapturedMessages messages;
    publisher->registerObject("", &target);
    publisher->registerObject("x", nullptr);
    EXPECT_TRUE(messages.contains("object is nullptr or id is empty"));
    // Both refused registrations leave nothing waiting: neither an empty id nor a null object
    // takes a place.
    EXPECT_EQ(publisher->pendingCount(), 0);

    // One object under two names. Waiting descriptions are counted by name, hence 2, and its
    // destruction has to clear both names, not just the first one found.
    auto* temporary = new Target();
    publisher->registerObject("first", temporary);
    publisher->registerObject("second", temporary);
    EXPECT_EQ(publisher->objectFor("first"), temporary);
    EXPECT_EQ(publisher->pendingCount(), 2);  // no browser yet
    delete temporary;
    EXPECT_EQ(publisher->objectFor("first"), nullptr);
    EXPECT_EQ(publisher->objectFor("second"), nullptr);
    publisher->onJsCalled(call("second", "pick", {1}));  // must not reach freed memory
}

// A browser announced, or a render process ready, while the handler holds
// none (it was cleared, or the view let it go): the descriptions keep
// waiting, the call returns.
TEST_F(PublisherTest, ABrowserAnnouncedWithoutABrowserKeepsTheDescriptionsWaiting) {
    publisher->registerObject("first", &target);
    publisher->registerObject("second", &target);
    ASSERT_EQ(publisher->pendingCount(), 2);
    KivoQCefHandler* handler = KivoQCefAbstractViewPrivate::get(&view)->handler.get();
    ASSERT_NE(handler, nullptr);
    ASSERT_EQ(handler->browser(), nullptr);
    // Emitted by hand, so the publisher's answer runs before the next line and the count can be
    // read at once.
    emit handler->browserCreated(0);
    EXPECT_EQ(publisher->pendingCount(), 2);
    // A render process ready with no browser to send the published ones to.
    emit handler->renderProcessReady();
    EXPECT_EQ(publisher->pendingCount(), 2);
}

// Every object published before the browser exists waits on the same
// handler: a page's call still runs its method once.
TEST_F(PublisherTest, APageCallRunsOnceHoweverManyObjectsWaitedForTheBrowser) {
    // Were each registration to connect to the handler again, one page call would run pick several
    // times, and calls would hold more than the two entries expected below.
    publisher->registerObject("first", &target);
    publisher->registerObject("second", &target);
    publisher->registerObject("third", &target);
    KivoQCefHandler* handler = KivoQCefAbstractViewPrivate::get(&view)->handler.get();
    ASSERT_NE(handler, nullptr);
    emit handler->JsCalled(call("second", "pick", {1}));
    emit handler->JsCalled(call("third", "pick", {"x"}));
    EXPECT_EQ(target.calls, QStringList({"int:1", "string:x"}));
}

}  // namespace

#include "meta_object_publisher_test.moc"
