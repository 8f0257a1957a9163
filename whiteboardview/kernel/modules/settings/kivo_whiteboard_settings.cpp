/*
 * Keeps the process-wide drawing tool state and pushes each change to the canvases. The public
 * class only forwards: to its private part for the tool, pen, brush and sizes, and straight to the
 * engine settings for the text style. A setter that touches sizes or colours writes the engine
 * first and then notifies, so a canvas that reads the engine while being told finds the new value.
 * Mode and graphic work the other way round: canvases get the new value as an argument, and the
 * member is updated after the loop. Canvases are looked up afresh for each notification, so none
 * are held here.
 */
#include "settings/kivo_whiteboard_settings.h"

#include <mutex>

#include "engine/kivo_whiteboard_view_engine.h"
#include "manager/kivo_whiteboard_manager.h"
#include "manager/kivo_whiteboard_manager_p.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas.h"
#include "model/whiteboard/canvas/kivo_whiteboard_canvas_p.h"
#include "service/whiteboard/kivo_whiteboard_graphic_setting.h"
#include "settings/kivo_operation_mode.h"
#include "settings/kivo_whiteboard_settings_p.h"

namespace KIVOWHITEBOARDVIEW {

namespace {

// One row of kTools. Tools that draw nothing carry kNoGraphic, which is how picking one of them
// clears the current graphic.
struct ToolEntry {
    unsigned mode;
    unsigned graphic;
};

// Indexed by ToolType 0..8.
constexpr ToolEntry kTools[] = {
    {kModeDrawing, KIVO_WHITEBOARD_GRAPHIC_PATH},  {kModeDrawing, KIVO_WHITEBOARD_GRAPHIC_TEXT},    {kModeDrawing, KIVO_WHITEBOARD_GRAPHIC_LINE},
    {kModeDrawing, KIVO_WHITEBOARD_GRAPHIC_ELLIPSE}, {kModeDrawing, KIVO_WHITEBOARD_GRAPHIC_RECT},  {kModeSelection, kNoGraphic},
    {kModeErasing, kNoGraphic},  {kModeClick, kNoGraphic},      {kModeDrag, kNoGraphic},
};

// The pen width reaches these, in this order; the text size is its own.
constexpr unsigned kPenGraphics[] = {KIVO_WHITEBOARD_GRAPHIC_PATH, KIVO_WHITEBOARD_GRAPHIC_LINE, KIVO_WHITEBOARD_GRAPHIC_RECT, KIVO_WHITEBOARD_GRAPHIC_ELLIPSE};

// The override for the canvas list, empty by default. It is a function-local static, so it is
// constructed on first use and can be set before any settings object exists.
KivoWhiteboardSettingsPrivate::CanvasList& canvasListSource() {
    static KivoWhiteboardSettingsPrivate::CanvasList source;
    return source;
}

KivoWhiteboardGraphicSetting* engineSettings() { return KivoWhiteboardGraphicSetting::instance(); }

}  // namespace

KivoWhiteboardSettings* KivoWhiteboardSettingsPrivate::m_singleton = nullptr;

// The first caller creates the object and call_once makes concurrent first callers wait for it.
// Until then m_singleton is null, and the static readers such as currentMode() fall back to 0.
KivoWhiteboardSettings* KivoWhiteboardSettings::global() {
    static std::once_flag once;
    std::call_once(once, [] { KivoWhiteboardSettingsPrivate::m_singleton = new KivoWhiteboardSettings; });
    return KivoWhiteboardSettingsPrivate::m_singleton;
}

KivoWhiteboardSettings::KivoWhiteboardSettings() : d(new KivoWhiteboardSettingsPrivate(this)) {}

KivoWhiteboardSettings::~KivoWhiteboardSettings() { delete d; }

void KivoWhiteboardSettings::setToolType(ToolType tool) { d->setToolType(tool); }

KivoWhiteboardSettings::ToolType KivoWhiteboardSettings::toolType() const { return d->m_toolType; }

void KivoWhiteboardSettings::setPenWidth(unsigned width) { d->setPenWidth(width); }

unsigned KivoWhiteboardSettings::penWidth() const { return d->m_penWidth; }

void KivoWhiteboardSettings::setBrushColor(const QColor& color) { d->setBrushColor(color); }

QColor KivoWhiteboardSettings::brushColor() const { return d->m_brushColor; }

void KivoWhiteboardSettings::setTextSize(unsigned size) { d->setGraphicSize(KIVO_WHITEBOARD_GRAPHIC_TEXT, size); }

unsigned KivoWhiteboardSettings::textSize() const { return d->graphicSize(KIVO_WHITEBOARD_GRAPHIC_TEXT); }

void KivoWhiteboardSettings::setTextBold(bool bold) { engineSettings()->setFontBold(bold); }

bool KivoWhiteboardSettings::textBold() const { return engineSettings()->getFontBold(); }

void KivoWhiteboardSettings::setTextItalic(bool italic) { engineSettings()->setFontItalic(italic); }

bool KivoWhiteboardSettings::textItalic() const { return engineSettings()->getFontItalic(); }

unsigned KivoWhiteboardSettings::operationMode() const { return d->operationMode(); }

KivoWhiteboardSettingsPrivate::KivoWhiteboardSettingsPrivate(KivoWhiteboardSettings* owner) : q(owner) {}

// Looks only at the object made by global(). A KivoWhiteboardSettings constructed directly has its
// own mode and graphic, which the static readers do not see.
KivoWhiteboardSettingsPrivate* KivoWhiteboardSettingsPrivate::current() {
    return m_singleton ? m_singleton->d_func() : nullptr;
}

unsigned KivoWhiteboardSettingsPrivate::currentMode() { return current() ? current()->operationMode() : kModeNone; }

unsigned KivoWhiteboardSettingsPrivate::currentGraphicType() {
    return current() ? current()->currentGraphic() : kNoGraphic;
}

// Looks the tool up in kTools and applies its mode and graphic through the two setters, each of
// which stays silent when its value is unchanged. Going from pen to line therefore sends only the
// graphic, as both tools use mode 2.
void KivoWhiteboardSettingsPrivate::setToolType(KivoWhiteboardSettings::ToolType tool) {
    const auto index = static_cast<qint64>(tool);
    // The signed 64-bit index lets a negative tool value fail the first test instead of wrapping
    // to a large one. For a value outside 0..8 the mode and graphic stay as they were.
    if (index >= 0 && index < qint64(std::size(kTools))) {
        const ToolEntry entry = kTools[index];
        if (entry.mode == kModeDrawing) {
            // Mode first, so that the canvases see the drawing mode before
            // the graphic's cursor.
            setOperationMode(entry.mode);
            setCurrentGraphic(entry.graphic);
        } else {
            // Graphic first here, because modeSwitched also receives the current graphic. From pen
            // to eraser the canvases get graphic 0 and then modeSwitched(3, 0); in the other order
            // the mode call would still carry the pen's graphic.
            setCurrentGraphic(entry.graphic);
            setOperationMode(entry.mode);
        }
    }
    m_toolType = tool;
}

void KivoWhiteboardSettingsPrivate::setOperationMode(unsigned mode) {
    // The member is assigned inside notifyModeSwitched, after the canvases were told, so this
    // comparison is the only guard against repeated notifications.
    if (mode != m_operationMode) notifyModeSwitched(mode);
}

void KivoWhiteboardSettingsPrivate::setCurrentGraphic(unsigned graphic) {
    if (graphic != m_currentGraphic) notifyGraphicSwitched(graphic);
}

unsigned KivoWhiteboardSettingsPrivate::graphicSize(unsigned graphic) const {
    return engineSettings()->getGraphicSize(asGraphic(graphic));
}

unsigned KivoWhiteboardSettingsPrivate::currentGraphicSize() const { return graphicSize(m_currentGraphic); }

// Writes the engine before notifying. The canvases are told whatever graphic was resized, even if
// it is not the current one.
void KivoWhiteboardSettingsPrivate::setGraphicSize(unsigned graphic, unsigned size) {
    engineSettings()->setGraphicSize(asGraphic(graphic), size);
    notifyGraphicSizeChanged();
}

void KivoWhiteboardSettingsPrivate::setCurrentGraphicSize(unsigned size) { setGraphicSize(m_currentGraphic, size); }

QColor KivoWhiteboardSettingsPrivate::graphicColor(unsigned graphic) const {
    return engineSettings()->getGraphicColor(asGraphic(graphic));
}

QColor KivoWhiteboardSettingsPrivate::currentGraphicColor() const { return graphicColor(m_currentGraphic); }

void KivoWhiteboardSettingsPrivate::setGraphicColor(unsigned graphic, const QColor& color) {
    engineSettings()->setGraphicColor(asGraphic(graphic), color.rgba());
    notifyGraphicColorChanged();
}

void KivoWhiteboardSettingsPrivate::setCurrentGraphicColor(const QColor& color) {
    setGraphicColor(m_currentGraphic, color);
}

void KivoWhiteboardSettingsPrivate::setPenWidth(unsigned width) {
    // The engine is written directly rather than through setGraphicSize, so that four writes lead
    // to one notification per canvas instead of four.
    for (unsigned graphic : kPenGraphics) engineSettings()->setGraphicSize(asGraphic(graphic), width);
    notifyGraphicSizeChanged();
    // Stored last, so penWidth() still returns the old width while the canvases are being told,
    // although the engine already has the new one.
    m_penWidth = width;
}

void KivoWhiteboardSettingsPrivate::setBrushColor(const QColor& color) {
    // QColor packs this as 0xAARRGGBB, so opaque red becomes 0xffff0000 and the alpha travels with
    // the colour.
    const unsigned argb = color.rgba();
    for (unsigned graphic : kPenGraphics) engineSettings()->setGraphicColor(asGraphic(graphic), argb);
    engineSettings()->setGraphicColor(KIVO_WHITEBOARD_GRAPHIC_TEXT, argb);
    notifyGraphicColorChanged();
    m_brushColor = color;
}

void KivoWhiteboardSettingsPrivate::notifyGraphicSwitched(unsigned graphic) {
    for (KivoWhiteboardCanvas* canvas : allCanvases()) canvas->d_func()->graphicsCursorSwitched(graphic);
    // Assigned only after the loop; a canvas that asks currentGraphic() from inside the call gets
    // the previous graphic and must use the argument for the new one.
    m_currentGraphic = graphic;
}

void KivoWhiteboardSettingsPrivate::notifyGraphicSizeChanged() {
    // The graphic itself has not changed; sending it again makes each canvas redo its cursor with
    // the size now in the engine.
    for (KivoWhiteboardCanvas* canvas : allCanvases()) canvas->d_func()->graphicsCursorSwitched(m_currentGraphic);
}

// Repeats the current mode and graphic to every canvas. Neither member changes, so this does not
// pass the equality checks in the setters, which would suppress it.
void KivoWhiteboardSettingsPrivate::notifyGraphicColorChanged() {
    for (KivoWhiteboardCanvas* canvas : allCanvases())
        canvas->d_func()->modeSwitched(m_operationMode, m_currentGraphic);
}

void KivoWhiteboardSettingsPrivate::notifyModeSwitched(unsigned mode) {
    for (KivoWhiteboardCanvas* canvas : allCanvases()) canvas->d_func()->modeSwitched(mode, m_currentGraphic);
    m_operationMode = mode;
}

void KivoWhiteboardSettingsPrivate::setCanvasListSource(CanvasList source) {
    canvasListSource() = std::move(source);
}

// Builds a fresh list for each call: from the override if one is set, otherwise from the manager.
// If there is no manager either, the list is empty and notifications reach nobody.
QList<KivoWhiteboardCanvas*> KivoWhiteboardSettingsPrivate::allCanvases() {
    QList<KivoWhiteboardCanvas*> canvases;
    if (canvasListSource()) {
        canvases = canvasListSource()();
    } else if (KivoWhiteboardManagerPrivate* manager =
                   KivoWhiteboardManagerPrivate::get(KivoWhiteboardViewEngine::instance()->whiteboardMananger())) {
        // The manager's list at this moment, in its order.
        canvases = manager->getAllCanvasList();
    }
    // The notify loops dereference each entry without a check, so null entries have to go here.
    canvases.removeAll(nullptr);
    return canvases;
}

}  // namespace KIVOWHITEBOARDVIEW
