// libFuzzer target of a page's call into a published object: the input is
// the call's JSON text ({"id", "function", "args"}), read and invoked as the
// publisher does. A call of a published method with its number of
// arguments runs exactly one method once, whatever the arguments hold; any
// other call runs none, nor does one of a method taking an object (a page
// has none to give). The whiteboard's dynamic slide bridge ("QWhiteboardView")
// hands each of its calls to its handler exactly once, with the page's
// function name and as many values as the call gave.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include "bridge/kivo_meta_object_publisher.h"
#include "kivo_qcef_global.h"
#include "platform/sdk_engine/kivo_qt_json.h"
#include "view/courseware/dynamic_ppt/kivo_dynamic_ppt_page_bridge.h"

// Outside the anonymous namespace: Q_ENUM's helpers are friends that only a
// named class leaves in use.
class Published : public QObject {
    Q_OBJECT
  public:
    enum class Side { Left, Right };
    Q_ENUM(Side)

    int calls = 0;

  public slots:
    void pick(int) { ++calls; }
    void pick(const QString&) { ++calls; }
    void real(double, float) { ++calls; }
    void flag(bool, quint8, qint64) { ++calls; }
    void json(const QJsonObject&, const QJsonArray&, const QJsonValue&) { ++calls; }
    void variant(const QVariant&, const QVariantMap&, const QStringList&) { ++calls; }
    void side(Published::Side) { ++calls; }
    void target(QObject*) { ++calls; }
    int answer(int value) {
        ++calls;
        return value;
    }
    QString many(int, const QString&, double, bool, qint64, quint8, float, const QStringList&,
                 const QVariantMap&, const QJsonValue&) {
        ++calls;
        return QString();
    }
};

namespace {

// The number of arguments each published method takes.
int arityOf(const QString& name) {
    static const QVariantMap arities{{"pick", 1},   {"real", 2},   {"flag", 3},
                                     {"json", 3},   {"variant", 3}, {"side", 1},
                                     {"answer", 1}, {"many", 10}};
    return arities.value(name, -1).toInt();
}

// The whiteboard bridge's handler: what it was given, by call.
struct Handled {
    int calls = 0;
    QString name;
    int values = 0;
};

void slideBridgeCall(const QString& function, const QJsonArray& args) {
    static Handled handled;
    static KIVOWHITEBOARDVIEW::KivoDynamicPPTPageBridge bridge(
        [](const QString& name, const QVariantList& values) {
            ++handled.calls;
            handled.name = name;
            handled.values = values.size();
        },
        nullptr);
    handled = Handled();
    KivoMetaObjectPublisher::invokeMethod(&bridge, function.toUtf8(), args);
    const bool reaches = function == QLatin1String("onJSCallback") && args.size() >= 2 &&
                         args.size() <= 4;
    if (handled.calls != (reaches ? 1 : 0))
        std::abort();
    if (reaches && (handled.name != args.at(0).toVariant().toString() ||
                    handled.values != args.size() - 1))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const QJsonObject call = KivoGateway::readJsonDocument(text).object();
    const QString id = call.value(KivoQCef::kJsonKeyId).toString();
    const QString function = call.value(KivoQCef::kJsonKeyFunc).toString();
    const QJsonArray args = call.value(KivoQCef::kJsonKeyArgs).toArray();
    if (id == QLatin1String("QWhiteboardView")) {
        slideBridgeCall(function, args);
        return 0;
    }
    if (id != QLatin1String("t"))
        return 0;
    static Published published;
    // A published object registers the enums its methods take.
    static const int sideType = qRegisterMetaType<Published::Side>();
    Q_UNUSED(sideType);
    published.calls = 0;
    KivoMetaObjectPublisher::invokeMethod(&published, function.toUtf8(), args);
    const int expected = arityOf(function) == args.size() ? 1 : 0;
    if (published.calls != expected)
        std::abort();
    return 0;
}

#include "page_call_fuzzer.moc"
