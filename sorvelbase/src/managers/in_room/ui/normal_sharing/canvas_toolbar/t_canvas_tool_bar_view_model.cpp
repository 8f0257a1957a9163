/*
 * Holds the bar's state: which tool is checked, the options chosen for pen, shape and text, and
 * whether the bar is folded. Clicks, hot keys and resets end in signals, chiefly tooIndexChanged,
 * which the UI manager turns into whiteboard settings. An option change emits its own value first
 * and the tool index after it, so choosing a colour also picks that tool. Undo, redo and clear
 * skip the signals and call the courseware manager directly.
 */
#include "managers/in_room/ui/normal_sharing/canvas_toolbar/t_canvas_tool_bar_view_model.h"

#include <utility>

#include <QAction>
#include <QActionGroup>
#include <QPointer>

#include "common/context/context_helper.h"
#include "common/log/log_stream.h"
#include "interfaces/managers/it_share_courseware_mgr.h"
#include "platform/widget_toolkit/kivo_painter_option_model.h"
#include "platform/widget_toolkit/kivo_tool_element_list.h"

namespace {

constexpr char kToolList[] = "canvas_tool";
constexpr char kPathOption[] = "painter_path_option";
constexpr char kShapeOption[] = "painter_shape_option";
constexpr char kTextOption[] = "painter_text_option";

// The path_ sections serve both the pen and the shape option, so a section name alone does not
// tell which tool changed; the tool index travels with it.
const QString kPathColor = QStringLiteral("path_color");
const QString kPathSize = QStringLiteral("path_size");
const QString kPathShape = QStringLiteral("path_shape");
const QString kTextColor = QStringLiteral("text_color");
const QString kTextSize = QStringLiteral("text_size");
const QString kTextType = QStringLiteral("text_type");

// The item a reset selects in a colour and a size section.
constexpr int kDefaultColorItem = 4;
// Values carried by the items of the path_shape section, not positions in it. The manager uses the
// same numbers as whiteboard tool types.
constexpr int kShapeEllipse = 3;
constexpr int kShapeRectangle = 4;
constexpr int kDefaultSizeItem = 1;

using ToolIndex = ITCanvasToolBarUIMgr::ToolIndex;

}  // namespace

TCanvasToolBarViewModel::TCanvasToolBarViewModel(QObject* parent) : QObject(parent) {
    // Read by enum value, so the order here has to follow ToolIndex from kClick to kMore.
    const char* const names[] = {"click", "selection", "drag",   "path",
                                 "shape", "text",      "eraser", "more"};
    for (int index = ITCanvasToolBarUIMgr::kClick; index <= ITCanvasToolBarUIMgr::kMore; ++index) {
        m_names.insert(index, QString::fromLatin1(names[index]));
        m_indexes.insert(QString::fromLatin1(names[index]), index);
    }

    m_tools = new KivoToolElementList(QString::fromLatin1(kToolList), this);
    // The tool list is a child, destroyed inside QObject's destructor after this class's members
    // are gone. The guard is null by then, so a late evaluation answers false and does not touch
    // them.
    QPointer<TCanvasToolBarViewModel> guard(this);
    m_tools->attachEvalInterpreter([guard](const QString& name, const QString&) {
        return guard != nullptr && guard->isElementShown(name);
    });
    // One drawing tool at a time; "more" only opens its pop-up beside them.
    auto* drawing = new QActionGroup(this);
    drawing->setExclusive(true);
    for (int index = ITCanvasToolBarUIMgr::kClick; index < ITCanvasToolBarUIMgr::kMore; ++index) {
        // A tool missing from the list's configuration has no action and is simply left out of the
        // group.
        if (QAction* action = m_tools->action(m_names.value(index)))
            drawing->addAction(action);
    }
    connect(m_tools, &KivoToolElementList::triggered, this,
            &TCanvasToolBarViewModel::onToolbarTriggered);

    m_pathOption = new KivoPainterOptionModel(QString::fromLatin1(kPathOption), this);
    m_shapeOption = new KivoPainterOptionModel(QString::fromLatin1(kShapeOption), this);
    m_textOption = new KivoPainterOptionModel(QString::fromLatin1(kTextOption), this);
    const std::pair<KivoPainterOptionModel*, ToolIndex> options[] = {
        {m_pathOption, ITCanvasToolBarUIMgr::kPath},
        {m_shapeOption, ITCanvasToolBarUIMgr::kShape},
        {m_textOption, ITCanvasToolBarUIMgr::kText}};
    for (const auto& option : options) {
        // Copied into the lambda because the three option models emit the same signal, with
        // section names that partly overlap.
        const ToolIndex index = option.second;
        connect(option.first, &KivoPainterOptionModel::sigCurSelUserDataChanged, this,
                [this, index](const QString& section, const QVariant& data) {
                    canvasToolSelectedItemChanged(index, section, data);
                });
    }
    // Only the text option has items that are switched on and off independently; the other choices
    // pick one item per section.
    connect(m_textOption, &KivoPainterOptionModel::sigCurCheckedChanged, this,
            [this](const QString& section, int item, bool checked) {
                canvasToolItemCheckdChanged(section, item, checked);
            });
}

TCanvasToolBarViewModel::~TCanvasToolBarViewModel() = default;

// Decides visibility for the tool list: everything while unfolded, and only the first checked tool
// while folded. If nothing is checked, a folded bar shows no element.
bool TCanvasToolBarViewModel::isElementShown(const QString& name) const {
    if (!m_folded)
        return true;
    const QStringList checked = currentCheckedTool();
    return !checked.isEmpty() && checked.first() == name;
}

// Handles a click on the bar. Names outside the eight known ones are ignored, and the option
// pop-up is told before the tool index is announced.
void TCanvasToolBarViewModel::onToolbarTriggered(const QString& name, bool checked) {
    const auto found = m_indexes.constFind(name);
    if (found == m_indexes.constEnd())
        return;
    emit showOption(name, checked);
    emit tooIndexChanged(static_cast<ToolIndex>(found.value()));
}

// Checks the tool before announcing it, so a listener that asks for the checked tool sees the new
// one. Silent skips only the announcement; the button still changes.
void TCanvasToolBarViewModel::setToolChecked(ToolIndex index, bool checked, bool silent) {
    const auto found = m_names.constFind(index);
    if (found == m_names.constEnd())
        return;
    // Not blocked: the exclusive group and the button follow the action.
    m_tools->setToolChecked(found.value(), checked, false, false);
    if (!silent)
        emit tooIndexChanged(index);
}

// Runs the tool a hot key names and returns whether the name was known. On false nothing has
// changed, so the caller can skip its refresh.
bool TCanvasToolBarViewModel::pickTool(const QString& tool) {
    if (tool == QLatin1String("undo")) {
        onToolBarHandUndo();
        return true;
    }
    const int shape = tool == QLatin1String("rect")      ? kShapeRectangle
                      : tool == QLatin1String("ellipse") ? kShapeEllipse
                                                         : 0;
    if (shape == 0) {
        // Checked before the index lookup because value() returns 0 for an unknown name, which
        // would pass for a real index.
        static const QStringList plain = {QStringLiteral("selection"), QStringLiteral("path"),
                                          QStringLiteral("text"), QStringLiteral("eraser")};
        if (!plain.contains(tool))
            return false;
        setToolChecked(static_cast<ToolIndex>(m_indexes.value(tool)), true, false);
        return true;
    }
    // Silent because the wanted shape is not selected yet; announcing now would first switch the
    // whiteboard to the previous shape.
    setToolChecked(ITCanvasToolBarUIMgr::kShape, true, true);
    const KivoPainterOptionModel::Section* section = m_shapeOption->section(kPathShape);
    // Finds the item by its value, so the order of items may change freely. For "rect" the search
    // is for 4: if another item is selected, selecting the match does the announcing; if it is
    // already selected, the loop ends and the tool is announced below.
    for (int item = 0; section != nullptr && item < section->items.size(); ++item) {
        if (section->items.at(item).data.toInt() != shape)
            continue;
        // Announces the shape and the tool when the selection moves.
        if (m_shapeOption->currentSelectIndex(kPathShape) != item) {
            m_shapeOption->selectByUser(kPathShape, item);
            return true;
        }
        break;
    }
    // Reached when the shape was already selected or the section has no such item. In the second
    // case the shape tool is picked with whatever shape is current.
    emit tooIndexChanged(ITCanvasToolBarUIMgr::kShape);
    return true;
}

QStringList TCanvasToolBarViewModel::currentCheckedTool() const {
    return m_tools->currentCheckedTool();
}

void TCanvasToolBarViewModel::setToolVisible(const QString& name, bool visible) {
    if (m_tools != nullptr)
        m_tools->setVisible(name, visible);
}

// Selects the item and calls the change handler itself, so the default is announced even if it was
// already selected.
void TCanvasToolBarViewModel::selectDefault(KivoPainterOptionModel* model,
                                            ToolIndex index,
                                            const QString& section,
                                            int item) {
    if (model == nullptr)
        return;
    model->setCurrentSelectIndex(section, item);
    canvasToolSelectedItemChanged(index, section, model->curSelUserData(section));
}

// Puts every option back to its default and ends on the pen. The shape comes first because the
// manager files the shape tool's colour and size under the shape selected at that moment; in
// another order they would go to the old shape.
void TCanvasToolBarViewModel::resetToDefaultChecked() {
    selectDefault(m_shapeOption, ITCanvasToolBarUIMgr::kShape, kPathShape, 0);
    selectDefault(m_shapeOption, ITCanvasToolBarUIMgr::kShape, kPathColor, kDefaultColorItem);
    selectDefault(m_textOption, ITCanvasToolBarUIMgr::kText, kTextColor, kDefaultColorItem);
    selectDefault(m_pathOption, ITCanvasToolBarUIMgr::kPath, kPathColor, kDefaultColorItem);
    selectDefault(m_shapeOption, ITCanvasToolBarUIMgr::kShape, kPathSize, kDefaultSizeItem);
    selectDefault(m_textOption, ITCanvasToolBarUIMgr::kText, kTextSize, kDefaultSizeItem);
    selectDefault(m_pathOption, ITCanvasToolBarUIMgr::kPath, kPathSize, kDefaultSizeItem);
    // Comes last because the calls above announce shape and text along the way but check no button
    // themselves.
    setToolChecked(ITCanvasToolBarUIMgr::kPath, true, false);
}

// Finds the option model of a tool and the names of its colour and size sections. For tools
// without options it returns null and leaves both names untouched, so callers test the pointer
// first.
KivoPainterOptionModel* TCanvasToolBarViewModel::optionModel(ToolIndex index,
                                                             QString* colorSection,
                                                             QString* sizeSection) const {
    switch (index) {
    case ITCanvasToolBarUIMgr::kPath:
        *colorSection = kPathColor;
        *sizeSection = kPathSize;
        return m_pathOption;
    case ITCanvasToolBarUIMgr::kShape:
        *colorSection = kPathColor;
        *sizeSection = kPathSize;
        return m_shapeOption;
    case ITCanvasToolBarUIMgr::kText:
        *colorSection = kTextColor;
        *sizeSection = kTextSize;
        return m_textOption;
    default:
        return nullptr;
    }
}

// Tools without options report 1; a selected value that is not a number reads as 0.
int TCanvasToolBarViewModel::size(ToolIndex index) const {
    QString colorSection;
    QString sizeSection;
    const KivoPainterOptionModel* model = optionModel(index, &colorSection, &sizeSection);
    return model == nullptr ? 1 : model->curSelUserData(sizeSection).toInt();
}

// An invalid colour stands for a tool without options.
QColor TCanvasToolBarViewModel::color(ToolIndex index) const {
    QString colorSection;
    QString sizeSection;
    const KivoPainterOptionModel* model = optionModel(index, &colorSection, &sizeSection);
    return model == nullptr ? QColor() : QColor(model->curSelUserData(colorSection).toString());
}

// The value doubles as a whiteboard tool type, so the manager uses it without conversion.
int TCanvasToolBarViewModel::shape() const {
    return m_shapeOption == nullptr ? 0 : m_shapeOption->curSelUserData(kPathShape).toInt();
}

// Entry point for user selections and resets alike; an index other than pen, shape or text stops
// here.
void TCanvasToolBarViewModel::canvasToolSelectedItemChanged(int index,
                                                            const QString& sectionName,
                                                            const QVariant& data) {
    HALLA_INFO.nospace().noquote() << "index:" << index << " sectionName:" << sectionName
               << " data:" << data.toString();
    if (index == ITCanvasToolBarUIMgr::kPath || index == ITCanvasToolBarUIMgr::kShape ||
        index == ITCanvasToolBarUIMgr::kText)
        graphicsChanged(static_cast<ToolIndex>(index), sectionName, data);
}

// Sends the value by kind of section, then the tool. Data 6 in path_size for the pen emits
// toolSizeChanged(kPath, 6) and then tooIndexChanged(kPath).
void TCanvasToolBarViewModel::graphicsChanged(ToolIndex index,
                                              const QString& sectionName,
                                              const QVariant& data) {
    HALLA_INFO.nospace().noquote() << "index:" << static_cast<int>(index) << " sectionName:" << sectionName
               << " data:" << data.toString();
    if (sectionName == kPathSize || sectionName == kTextSize)
        emit toolSizeChanged(index, data.toUInt());
    else if (sectionName == kPathColor || sectionName == kTextColor)
        emit toolColorChanged(index, QColor(data.toString()));
    else if (sectionName == kPathShape)
        emit toolShapeChanged(index, data.toUInt());
    // Emitted for unknown sections too. For the shape tool this is also what makes the manager
    // send colour and size again after a new shape has set the type.
    emit tooIndexChanged(index);
}

// Works by item position: 0 is bold and 1 is italic, so the order in the text_type section
// matters. Unlike other option changes, this does not announce the tool.
void TCanvasToolBarViewModel::canvasToolItemCheckdChanged(const QString& sectionName,
                                                          int itemIndex,
                                                          bool checked) {
    if (sectionName != kTextType)
        return;
    if (itemIndex == 0)
        emit toolTextStyleChanged(ITCanvasToolBarUIMgr::kText, QStringLiteral("bold"), checked);
    else if (itemIndex == 1)
        emit toolTextStyleChanged(ITCanvasToolBarUIMgr::kText, QStringLiteral("italic"), checked);
}

// Only sets the flag; it takes effect the next time the tool list evaluates isElementShown().
void TCanvasToolBarViewModel::onToolBarHandCollapse() {
    m_folded = true;
}

void TCanvasToolBarViewModel::onToolBarHandExpand() {
    m_folded = false;
}

// Serves both the bar's button and the undo hot key. Without a courseware manager it does nothing,
// though pickTool() still reports the key as handled.
void TCanvasToolBarViewModel::onToolBarHandUndo() {
    if (auto* courseware = context_helper::inMeetingInstance<ITShareCoursewareMgr>())
        courseware->undoCanvas();
}

void TCanvasToolBarViewModel::onToolBarHandRedo() {
    if (auto* courseware = context_helper::inMeetingInstance<ITShareCoursewareMgr>())
        courseware->redoCanvas();
}

void TCanvasToolBarViewModel::onToolBarHandClear() {
    if (auto* courseware = context_helper::inMeetingInstance<ITShareCoursewareMgr>())
        courseware->clearCanvas();
}

// Unchecks "more" only if it is checked, which avoids a needless announcement. The manager ignores
// that index, so the drawing tool stays as it was.
void TCanvasToolBarViewModel::onChangeMoreChecked() {
    if (m_tools->isToolChecked(m_names.value(ITCanvasToolBarUIMgr::kMore)))
        setToolChecked(ITCanvasToolBarUIMgr::kMore, false, false);
}
