// A named list of tool elements read from the toolbar configuration (a JSON
// resource: {list name: [{"name", "text", "tooltip", "icon", "checkable",
// "menu_type", "condition", "separator", "children"}]}), each with its own
// QAction (object name = tool name). "children" is an array of elements of
// the same form: the sub-elements the tool bar shows in the element's
// drop-down (at most kMaxNesting levels below the list; deeper ones are
// dropped with a log line). A "separator" element is drawn as a line. Tool
// names are unique across the whole list, children included; every
// operation taking a name works on children as on top-level elements.
// With a top-level "translation_context", "text" and "tooltip" are source
// texts that the application's translators look up in that context when
// the list loads.
//
// An element shows when its visibility control flag is kShow or unset, the
// attached interpreter accepts its condition and it accepts the control
// condition too ("true" and "false" are decided here, an empty condition
// always holds). A tool registered with addNeedJudgeAllowUseAction whose
// action has the property "allow_use" false is disabled and its triggers are
// dropped. The trigger validation can cancel a trigger; a child's trigger is
// validated under each of its ancestors' names first (outermost first), so
// a parent's refusal also holds for what its drop-down offers. A dropped or
// cancelled trigger puts the check state back; an accepted one emits
// triggerAccepted, then triggered.
//
// Main thread only. The actions are shared with the caller's factory and
// live as long as the list or the caller's copies.
#pragma once

#include <functional>

#include <QHash>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class QAction;
class QJsonArray;

struct KivoToolElementData {
    QString name;
    QString text;
    QString tooltip;
    QString icon;
    QString menuType;
    QString condition;
    bool checkable = false;
    bool separator = false;
    // Empty for a top-level element.
    QString parent;
    QStringList children;
};

class KivoToolElementList : public QObject {
    Q_OBJECT
  public:
    enum ToolVisibleControlFlag { kToolVisibleShow = 0, kToolVisibleHide = 1 };
    static constexpr int kMaxNesting = 3;

    struct Element {
        KivoToolElementData data;
        QSharedPointer<QAction> action;
    };

    using ActionFactory = std::function<QSharedPointer<QAction>(const KivoToolElementData&)>;
    using EvalInterpreter = std::function<bool(const QString& name, const QString& condition)>;
    using TriggerValidate = std::function<bool(const QString& name, bool checked)>;

    static constexpr char kDefaultConfiguration[] = ":/_sorvel_base_internal/config/toolbar";

    // An unknown or empty list name gives an empty list.
    KivoToolElementList(const QString& listName,
                        QObject* parent = nullptr,
                        ActionFactory actionFactory = defaultActionFactory());
    ~KivoToolElementList() override;

    // A new QAction without parent per element, with text, tooltip and
    // checkable from the element.
    static ActionFactory defaultActionFactory();
    // Where lists are read from (a file or resource path); tests point it
    // at their own resource. An empty path restores the default.
    static void setConfigurationPath(const QString& path);
    static QString configurationPath();

    QString listName() const { return m_listName; }
    // Every element, each parent followed by its children.
    const QList<Element>& elements() const { return m_elements; }
    QStringList toolNames() const;
    // The names of the elements without a parent, in order.
    QStringList topLevelNames() const;
    bool contains(const QString& name) const { return m_index.contains(name); }
    // Null when absent.
    QAction* action(const QString& name) const;
    const KivoToolElementData* element(const QString& name) const;
    bool isToolVisible(const QString& name) const { return m_visible.value(name, false); }

    void attachEvalInterpreter(EvalInterpreter interpreter);
    // Decides every element's visibility again; emits visibleChanged when
    // some element's visibility changed.
    void updateByEvalInterpreter();
    void setTriggerValidate(TriggerValidate validate);
    void addNeedJudgeAllowUseAction(const QString& name);
    // Takes effect at the next updateByEvalInterpreter.
    void updateToolVisibleControlFlag(const QString& name,
                                      ToolVisibleControlFlag flag,
                                      const QString& condition);
    // Sets the action's check state; `notify` also emits triggered, `silent`
    // blocks the action's own signals while setting it.
    void setToolChecked(const QString& name, bool checked, bool notify, bool silent);
    bool isToolChecked(const QString& name) const;
    // The checked elements' names, in list order.
    QStringList currentCheckedTool() const;
    // Hides (or shows again) one element whatever its condition says; the
    // visibility is decided again at once.
    void setVisible(const QString& name, bool visible);

  signals:
    void triggered(const QString& name, bool checked);
    // A trigger of the element's action passed the use and validation
    // checks; emitted just before triggered (never for setToolChecked).
    void triggerAccepted(const QString& name, bool checked);
    // Emitted after a visibility pass that changed something; the argument
    // says whether any top-level element is visible now.
    void visibleChanged(bool anyVisible);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Control {
        ToolVisibleControlFlag flag = kToolVisibleShow;
        QString condition;
    };

    void load();
    void loadElements(const QJsonArray& array, const QString& parent, int depth);
    QString translated(const QString& source) const;
    bool validateTrigger(const QString& name, bool checked) const;
    bool holds(const QString& name, const QString& condition) const;
    bool decideVisible(const Element& element) const;
    bool allowUse(const QString& name) const;
    void applyAllowUse(const QString& name);
    void onActionTriggered(const QString& name, bool checked);

    QString m_listName;
    QByteArray m_translationContext;
    ActionFactory m_factory;
    QList<Element> m_elements;
    QHash<QString, int> m_index;
    QHash<QString, bool> m_visible;
    QHash<QString, Control> m_controls;
    QStringList m_judgeAllowUse;
    EvalInterpreter m_interpreter;
    TriggerValidate m_validate;
};
