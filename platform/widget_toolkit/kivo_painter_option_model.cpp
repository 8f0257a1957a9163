/*
 * Reads the entry named after the object once, at construction, into a list of sections, then
 * answers and changes selection and check state by section name. Lookups by name go through
 * section(), with find() as its writable form. A change of state emits changed(); the ByUser calls
 * wrap the plain setters and add a second signal when the state really moved. Sections are added
 * only while loading.
 */
#include "platform/widget_toolkit/kivo_painter_option_model.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include "platform/widget_toolkit/kivo_tool_element_list.h"

namespace {

Q_LOGGING_CATEGORY(lcPainterOption, "kivo.toolkit.painteroption")

constexpr qint64 kMaxConfigurationBytes = 1 << 20;
// More items than any pop-up can show are a broken configuration.
constexpr int kMaxItems = 64;

// Returns false for a text outside the table and leaves *kind as it was, so the caller has to
// check the result.
bool kindFrom(const QString& text, KivoPainterOptionModel::Kind* kind) {
    using Kind = KivoPainterOptionModel::Kind;
    static const QHash<QString, Kind> kinds{{QStringLiteral("color"), Kind::kColor},
                                            {QStringLiteral("size"), Kind::kSize},
                                            {QStringLiteral("shape"), Kind::kShape},
                                            {QStringLiteral("check"), Kind::kCheck}};
    const auto found = kinds.constFind(text);
    if (found == kinds.constEnd())
        return false;
    *kind = found.value();
    return true;
}

}  // namespace

KivoPainterOptionModel::KivoPainterOptionModel(const QString& name, QObject* parent)
    : QObject(parent) {
    setObjectName(name);
    load();
}

KivoPainterOptionModel::~KivoPainterOptionModel() = default;

void KivoPainterOptionModel::load() {
    if (objectName().isEmpty())
        return;
    const QString path = KivoToolElementList::configurationPath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxConfigurationBytes) {
        qCWarning(lcPainterOption) << "toolbar configuration unreadable:" << path;
        return;
    }
    // Text that does not parse gives a null document, whose object() is empty, so the lookups
    // below end in an empty array and no section is added.
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    const QByteArray context =
        document.object().value(QStringLiteral("translation_context")).toString().toUtf8();
    const QJsonArray sections = document.object()
                                    .value(objectName())
                                    .toObject()
                                    .value(QStringLiteral("sections"))
                                    .toArray();
    for (const QJsonValue& value : sections) {
        const QJsonObject object = value.toObject();
        Section section;
        section.name = object.value(QStringLiteral("name")).toString();
        const QJsonArray items = object.value(QStringLiteral("items")).toArray();
        // Lookups return the first section of a name, so a later duplicate could never be reached.
        // An empty section is refused because selected starts at 0 and must point at a real item.
        // kindFrom() also fills section.kind here. Only the refused section is dropped; the loop
        // goes on.
        if (section.name.isEmpty() || find(section.name) != nullptr ||
            !kindFrom(object.value(QStringLiteral("kind")).toString(), &section.kind) ||
            items.isEmpty() || items.size() > kMaxItems) {
            qCWarning(lcPainterOption) << "painter option section refused in" << objectName();
            continue;
        }
        for (const QJsonValue& entry : items) {
            const QJsonObject item = entry.toObject();
            // The tooltip is translated once, here; without a translation context it is kept as
            // written.
            const QByteArray tooltip = item.value(QStringLiteral("tooltip")).toString().toUtf8();
            section.items.push_back(
                {item.value(QStringLiteral("data")).toVariant(),
                 item.value(QStringLiteral("icon")).toString(),
                 context.isEmpty() || tooltip.isEmpty()
                     ? QString::fromUtf8(tooltip)
                     : QCoreApplication::translate(context.constData(), tooltip.constData()),
                 false});
        }
        m_sections.push_back(section);
    }
}

QStringList KivoPainterOptionModel::sectionNames() const {
    QStringList names;
    for (const Section& section : m_sections)
        names << section.name;
    return names;
}

const KivoPainterOptionModel::Section* KivoPainterOptionModel::section(const QString& name) const {
    for (const Section& section : m_sections) {
        if (section.name == name)
            return &section;
    }
    return nullptr;
}

KivoPainterOptionModel::Section* KivoPainterOptionModel::find(const QString& name) {
    return const_cast<Section*>(section(name));
}

int KivoPainterOptionModel::currentSelectIndex(const QString& name) const {
    const Section* found = section(name);
    return found == nullptr ? -1 : found->selected;
}

void KivoPainterOptionModel::setCurrentSelectIndex(const QString& name, int index) {
    Section* found = find(name);
    if (found == nullptr || index < 0 || index >= found->items.size() || found->selected == index)
        return;
    found->selected = index;
    emit changed();
}

QVariant KivoPainterOptionModel::curSelUserData(const QString& name) const {
    const Section* found = section(name);
    // at() needs no range check: load() stores no empty section, and setCurrentSelectIndex() keeps
    // selected within the items.
    return found == nullptr ? QVariant() : found->items.at(found->selected).data;
}

bool KivoPainterOptionModel::isItemChecked(const QString& name, int index) const {
    const Section* found = section(name);
    return found != nullptr && index >= 0 && index < found->items.size() &&
           found->items.at(index).checked;
}

void KivoPainterOptionModel::setItemChecked(const QString& name, int index, bool checked) {
    Section* found = find(name);
    if (found == nullptr || index < 0 || index >= found->items.size() ||
        found->items.at(index).checked == checked)
        return;
    found->items[index].checked = checked;
    emit changed();
}

void KivoPainterOptionModel::selectByUser(const QString& name, int index) {
    // Comparing before and after leaves the range checks to the setter. With 4 items and item 0
    // selected, index 2 emits changed(), then sigCurSelUserDataChanged with item 2's data; index 9
    // reads 0 both times and emits neither. An unknown section reads -1 both times.
    const int before = currentSelectIndex(name);
    setCurrentSelectIndex(name, index);
    if (currentSelectIndex(name) != before)
        emit sigCurSelUserDataChanged(name, curSelUserData(name));
}

void KivoPainterOptionModel::setItemCheckedByUser(const QString& name, int index, bool checked) {
    // An unknown section or index reads false before and after, so nothing is announced for it.
    const bool before = isItemChecked(name, index);
    setItemChecked(name, index, checked);
    if (isItemChecked(name, index) != before)
        emit sigCurCheckedChanged(name, index, checked);
}
