#pragma once
// The UI widgets in one include: canvases and layout (UiCanvas.h), graphics
// (UiGraphics.h), controls (UiControls.h), pointer routing and draw order
// (UiSystem.h). The immediate-mode GUI is separate (Gui.h).
#include "platform/engine/UiCanvas.h"
#include "platform/engine/UiControls.h"
#include "platform/engine/UiGraphics.h"
#include "platform/engine/UiSystem.h"

namespace dog {

class TypeRegistry;
// Canvas, RectTransform, Graphic, Image, Text, UiHighlight, Button, Slider,
// PointerEvents, the GUI's GuiStyle record and their enums.
void RegisterUi(TypeRegistry& reg);

}  // namespace dog
