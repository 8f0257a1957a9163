/*
 * Builds a flat list of tool actions from one named array of a JSON file, then decides which of
 * them show, are enabled and may fire. Loading happens once, in the constructor; m_index maps each
 * name to its position in m_elements, and nearly every later operation goes through that lookup.
 * Visibility is worked out from the control flags, the conditions and the interpreter, and reaches
 * the actions only in updateByEvalInterpreter, so changed inputs need that call. A user's trigger
 * runs through the use check and the validator before the list's own signals go out.
 */
#include "platform/widget_toolkit/kivo_tool_element_list.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSignalBlocker>

namespace {

Q_LOGGING_CATEGORY(lcToolList, "kivo.toolkit.toollist")

// A configuration larger than this is refused rather than parsed.
constexpr qint64 kMaxConfigurationBytes = 1 << 20;
constexpr char kAllowUse[] = "allow_use";

// One path is shared by all lists. It is read while a list is constructed, so changing it does not
// affect lists that already exist.
QString& configuredPath() {
    static QString path = QString::fromLatin1(KivoToolElementList::kDefaultConfiguration);
    return path;
}

}  // namespace

// Before C++17 a static constexpr array whose address is used, as fromLatin1 does here, needs this
// definition outside the class to link.
constexpr char KivoToolElementList::kDefaultConfiguration[];

KivoToolElementList::KivoToolElementList(const QString& listName,
                                         QObject* parent,
                                         ActionFactory actionFactory)
    : QObject(parent), m_listName(listName), m_factory(std::move(actionFactory)) {
    setObjectName(listName);
    // An empty function passed explicitly is replaced too, and this must happen before load(),
    // which calls the factory for each accepted element.
    if (!m_factory)
        m_factory = defaultActionFactory();
    load();
}

KivoToolElementList::~KivoToolElementList() = default;

KivoToolElementList::ActionFactory KivoToolElementList::defaultActionFactory() {
    return [](const KivoToolElementData& data) {
        // No parent is given because the shared pointer owns the action; a parent would delete it
        // a second time.
        QSharedPointer<QAction> action(new QAction(nullptr));
        action->setText(data.text);
        action->setToolTip(data.tooltip);
        action->setCheckable(data.checkable);
        return action;
    };
}

void KivoToolElementList::setConfigurationPath(const QString& path) {
    configuredPath() = path.isEmpty() ? QString::fromLatin1(kDefaultConfiguration) : path;
}

QString KivoToolElementList::configurationPath() {
    return configuredPath();
}

void KivoToolElementList::load() {
    if (m_listName.isEmpty())
        return;
    QFile file(configuredPath());
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxConfigurationBytes) {
        qCWarning(lcToolList) << "toolbar configuration unreadable:" << configuredPath();
        return;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCWarning(lcToolList) << "toolbar configuration is no JSON object:" << error.errorString();
        return;
    }
    // Must be set before loadElements, since translated() reads it for each text and tooltip.
    m_translationContext =
        document.object().value(QStringLiteral("translation_context")).toString().toUtf8();
    const QJsonValue list = document.object().value(m_listName);
    if (list.isArray())
        loadElements(list.toArray(), QString(), 0);
}

// Children follow their parent in m_elements; a parent learns its children's
// names as they are accepted.
void KivoToolElementList::loadElements(const QJsonArray& array, const QString& parent, int depth) {
    for (const QJsonValue& value : array) {
        // An entry that is not an object becomes an empty one, so it has no name and is skipped
        // below.
        const QJsonObject object = value.toObject();
        KivoToolElementData data;
        data.name = object.value(QStringLiteral("name")).toString();
        // m_index covers the levels loaded so far, so the first use of a name wins. Skipping an
        // element also skips its children, which are read only at the end of the loop body.
        if (data.name.isEmpty() || m_index.contains(data.name)) {
            qCWarning(lcToolList) << "tool element without a name or repeated in" << m_listName;
            continue;
        }
        data.text = translated(object.value(QStringLiteral("text")).toString());
        data.tooltip = translated(object.value(QStringLiteral("tooltip")).toString());
        data.icon = object.value(QStringLiteral("icon")).toString();
        data.menuType = object.value(QStringLiteral("menu_type")).toString();
        data.condition = object.value(QStringLiteral("condition")).toString();
        data.checkable = object.value(QStringLiteral("checkable")).toBool();
        data.separator = object.value(QStringLiteral("separator")).toBool();
        data.parent = parent;
        // The factory sees the parent's name, but `children` is still empty. Returning null drops
        // the element together with its children.
        QSharedPointer<QAction> action = m_factory(data);
        if (action.isNull())
            continue;
        // eventFilter identifies the tool by this object name, so renaming the action later would
        // cut it off from its "allow_use" updates.
        action->setObjectName(data.name);
        action->installEventFilter(this);
        const QString name = data.name;
        connect(action.data(), &QAction::triggered, this,
                [this, name](bool checked) { onActionTriggered(name, checked); });
        // The parent is found by index on each pass because push_back may move the elements, which
        // would leave a held reference dangling.
        if (!parent.isEmpty())
            m_elements[m_index.value(parent)].data.children << name;
        // Taken before push_back, so the current size is the position the new element gets.
        m_index.insert(name, m_elements.size());
        m_elements.push_back({data, action});
        // No interpreter or control flag exists yet, so only a "false" condition counts as hidden
        // here. This is a record only; setVisible on the action comes with
        // updateByEvalInterpreter.
        m_visible.insert(name, decideVisible(m_elements.back()));

        const QJsonValue children = object.value(QStringLiteral("children"));
        if (!children.isArray())
            continue;
        // Elements of the list itself have depth 0. With kMaxNesting 3, depths 1 to 3 are loaded
        // and the children of an element at depth 3 are dropped.
        if (depth >= kMaxNesting) {
            qCWarning(lcToolList) << "children nested too deep under" << name << "in" << m_listName;
            continue;
        }
        loadElements(children.toArray(), name, depth + 1);
    }
}

QString KivoToolElementList::translated(const QString& source) const {
    if (m_translationContext.isEmpty() || source.isEmpty())
        return source;
    const QByteArray key = source.toUtf8();
    return QCoreApplication::translate(m_translationContext.constData(), key.constData());
}

QStringList KivoToolElementList::toolNames() const {
    QStringList names;
    for (const Element& element : m_elements)
        names << element.data.name;
    return names;
}

QStringList KivoToolElementList::topLevelNames() const {
    QStringList names;
    for (const Element& element : m_elements) {
        if (element.data.parent.isEmpty())
            names << element.data.name;
    }
    return names;
}

QAction* KivoToolElementList::action(const QString& name) const {
    const auto found = m_index.constFind(name);
    return found == m_index.constEnd() ? nullptr : m_elements.at(found.value()).action.data();
}

const KivoToolElementData* KivoToolElementList::element(const QString& name) const {
    const auto found = m_index.constFind(name);
    return found == m_index.constEnd() ? nullptr : &m_elements.at(found.value()).data;
}

void KivoToolElementList::attachEvalInterpreter(EvalInterpreter interpreter) {
    m_interpreter = std::move(interpreter);
}

// Trimming serves the comparisons only; the interpreter gets the condition as written. Without an
// interpreter, any condition other than "false" holds.
bool KivoToolElementList::holds(const QString& name, const QString& condition) const {
    const QString trimmed = condition.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String("true"))
        return true;
    if (trimmed == QLatin1String("false"))
        return false;
    return !m_interpreter || m_interpreter(name, condition);
}

// The hide flag wins outright. Otherwise the control condition and the element's own must both
// hold, so kToolVisibleShow does not override a condition that fails.
bool KivoToolElementList::decideVisible(const Element& element) const {
    const auto control = m_controls.constFind(element.data.name);
    if (control != m_controls.constEnd()) {
        if (control->flag == kToolVisibleHide)
            return false;
        if (!holds(element.data.name, control->condition))
            return false;
    }
    return holds(element.data.name, element.data.condition);
}

void KivoToolElementList::updateByEvalInterpreter() {
    bool changed = false;
    bool anyVisible = false;
    for (const Element& element : m_elements) {
        const bool visible = decideVisible(element);
        bool& stored = m_visible[element.data.name];
        changed = changed || stored != visible;
        stored = visible;
        // Only top-level elements count here. A child is decided on its own conditions, so it can
        // be recorded as visible under a hidden parent.
        anyVisible = anyVisible || (visible && element.data.parent.isEmpty());
        element.action->setVisible(visible);
    }
    for (const QString& name : m_judgeAllowUse)
        applyAllowUse(name);
    // Emitted after the loops, so a slot finds all actions and m_visible already up to date.
    if (changed)
        emit visibleChanged(anyVisible);
}

void KivoToolElementList::setTriggerValidate(TriggerValidate validate) {
    m_validate = std::move(validate);
}

void KivoToolElementList::addNeedJudgeAllowUseAction(const QString& name) {
    if (!m_judgeAllowUse.contains(name))
        m_judgeAllowUse << name;
    applyAllowUse(name);
}

// Refuses only when the tool is registered, its action exists and the property is set to a false
// value; an unset property allows use.
bool KivoToolElementList::allowUse(const QString& name) const {
    if (!m_judgeAllowUse.contains(name))
        return true;
    const QAction* found = action(name);
    if (found == nullptr)
        return true;
    const QVariant value = found->property(kAllowUse);
    return !value.isValid() || value.toBool();
}

// Writes the enabled state in both directions, so for a registered tool a setEnabled made
// elsewhere lasts only until the next visibility pass or property change.
void KivoToolElementList::applyAllowUse(const QString& name) {
    QAction* found = action(name);
    if (found != nullptr)
        found->setEnabled(allowUse(name));
}

// The property may change after registration; the action tells us.
bool KivoToolElementList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::DynamicPropertyChange) {
        const auto* change = static_cast<QDynamicPropertyChangeEvent*>(event);
        if (change->propertyName() == kAllowUse && m_judgeAllowUse.contains(watched->objectName()))
            applyAllowUse(watched->objectName());
    }
    return QObject::eventFilter(watched, event);
}

void KivoToolElementList::updateToolVisibleControlFlag(const QString& name,
                                                       ToolVisibleControlFlag flag,
                                                       const QString& condition) {
    // Replaces the whole entry, condition included; a caller that changes just the flag must pass
    // the old condition back, as setVisible does.
    m_controls.insert(name, {flag, condition});
}

void KivoToolElementList::setToolChecked(const QString& name,
                                         bool checked,
                                         bool notify,
                                         bool silent) {
    QAction* found = action(name);
    if (found == nullptr)
        return;
    {
        // A blocker on null does nothing. It covers the action, not this list, so `notify` still
        // emits triggered when `silent` is set. setChecked does not emit QAction::triggered, so no
        // validation runs on this path.
        const QSignalBlocker blocker(silent ? found : nullptr);
        found->setChecked(checked);
    }
    if (notify)
        emit triggered(name, checked);
}

bool KivoToolElementList::isToolChecked(const QString& name) const {
    const QAction* found = action(name);
    return found != nullptr && found->isChecked();
}

QStringList KivoToolElementList::currentCheckedTool() const {
    QStringList names;
    for (const Element& element : m_elements) {
        if (element.action->isChecked())
            names << element.data.name;
    }
    return names;
}

void KivoToolElementList::setVisible(const QString& name, bool visible) {
    if (!contains(name))
        return;
    // A name without an entry yields the default: shown, with an empty condition that always
    // holds.
    const Control kept = m_controls.value(name);
    updateToolVisibleControlFlag(name, visible ? kToolVisibleShow : kToolVisibleHide,
                                 kept.condition);
    updateByEvalInterpreter();
}

bool KivoToolElementList::validateTrigger(const QString& name, bool checked) const {
    if (!m_validate)
        return true;
    QStringList chain;
    // Walks from the tool up to its top-level ancestor, prepending each name. For c under b under
    // a, the validator is asked about a, b and c, each with the check state of c, and stops at the
    // first refusal.
    for (const KivoToolElementData* data = element(name); data != nullptr;
         data = data->parent.isEmpty() ? nullptr : element(data->parent))
        chain.prepend(data->name);
    for (const QString& link : chain) {
        if (!m_validate(link, checked))
            return false;
    }
    return true;
}

void KivoToolElementList::onActionTriggered(const QString& name, bool checked) {
    QAction* found = action(name);
    // The use check comes first, so the validator is not asked about a tool that may not be used.
    const bool refused = !allowUse(name) || !validateTrigger(name, checked);
    if (refused) {
        // QAction toggles a checkable action before it emits triggered, so the opposite value
        // restores the old state. This emits toggled again but not triggered, so the handler is
        // not re-entered.
        if (found != nullptr && found->isCheckable())
            found->setChecked(!checked);
        return;
    }
    emit triggerAccepted(name, checked);
    emit triggered(name, checked);
}
