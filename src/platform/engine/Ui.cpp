/*
 * Enters the UI enums, components and the GuiStyle record into a type registry, so they can be
 * found by name or by C++ type. The enums go in first, then the types one after another.
 */
#include "platform/engine/Ui.h"

#include "platform/engine/Gui.h"
#include "platform/engine/PanelSwitch.h"
#include "platform/engine/SceneLink.h"

namespace dog {

// Call this once per registry: a second run would append every enum value again and trip the
// assert against registering a type twice.
void RegisterUi(TypeRegistry& reg) {
    reg.Enum<ImageType>("ImageType",
                        {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
    reg.Enum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                        {"Vertical", FillMethod::Vertical},
                                        {"Radial90", FillMethod::Radial90},
                                        {"Radial180", FillMethod::Radial180},
                                        {"Radial360", FillMethod::Radial360}});
    reg.Enum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                        {"UpperCenter", TextAnchor::UpperCenter},
                                        {"UpperRight", TextAnchor::UpperRight},
                                        {"MiddleLeft", TextAnchor::MiddleLeft},
                                        {"MiddleCenter", TextAnchor::MiddleCenter},
                                        {"MiddleRight", TextAnchor::MiddleRight},
                                        {"LowerLeft", TextAnchor::LowerLeft},
                                        {"LowerCenter", TextAnchor::LowerCenter},
                                        {"LowerRight", TextAnchor::LowerRight}});
    // Order matters for types whose Describe calls Base: the base must already be in the registry,
    // so keep a base such as Graphic above anything derived from it. New UI types belong below
    // their bases.
    reg.Register<Canvas>("Canvas");
    reg.Register<RectTransform>("RectTransform");
    reg.Register<Graphic>("Graphic");
    reg.Register<Image>("Image");
    reg.Register<Text>("Text");
    reg.Register<UiHighlight>("UiHighlight");
    reg.Register<Button>("Button");
    reg.Register<Slider>("Slider");
    reg.Register<PointerEvents>("PointerEvents");
    reg.Register<PanelSwitch>("PanelSwitch");
    reg.Register<SceneLink>("SceneLink");
    reg.Register<GuiStyle>("GuiStyle");
}

}  // namespace dog
