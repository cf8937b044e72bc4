/*
 * Builds a tabbed developer window from the live state of the world on each visible frame. The
 * scene tab selects an object in a tree and lists its components; each field is written to JSON,
 * edited in a widget and read back through SetField. Clicked operations are only noted during that
 * walk and run once it is over. The settings tab edits the store directly, the console tab shows a
 * copy of the log refreshed on a timer, and the stats tab reports counters and sets the time
 * scale.
 */
#include "platform/render/Inspector.h"

#include <charconv>
#include <cstdio>

#include <imgui.h>
#include <imgui_stdlib.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Input.h"
#include "platform/engine/SettingsStore.h"
#include "platform/engine/World.h"

namespace dog {
namespace {

const ImVec4 kGrey(0.55f, 0.55f, 0.55f, 1.0f);
const ImVec4 kRed(1.0f, 0.45f, 0.4f, 1.0f);

// Every object of the world by name and by path, so an edited reference
// can say {"ref": "Canvas/Play"} or {"ref": "Dog"}.
void AddIds(SceneObject& o, LoadContext& ctx) {
    // emplace keeps the entry already there, so of several objects with one name the first in the
    // walk, parents before children, answers to it.
    ctx.ids.emplace(o.name(), &o);
    // Assignment overwrites, so a path wins over a plain name spelled the same.
    ctx.ids[o.Path()] = &o;
    for (SceneObject* c : o.children()) AddIds(*c, ctx);
}

// Reads a new value into a field the way a scene file sets it; the error
// text when it does not read.
std::string SetField(World& world, const FieldInfo& f, void* self, const json& value) {
    // Built anew for each edit, so references resolve against the objects that exist now. The walk
    // over the whole world is paid only when a value changes.
    LoadContext ctx(world.registry(), "inspector");
    for (SceneObject* r : world.Roots()) AddIds(*r, ctx);
    // A codec that rejects the value throws. Catching it here turns that into text for the panel
    // and keeps the exception from skipping the ImGui End and Pop calls of the callers. An empty
    // string means success.
    try {
        LoadContext::Step step(ctx, f.name);
        f.read(self, value, ctx);
        return {};
    } catch (const std::exception& e) {
        return e.what();
    }
}

}  // namespace

void Inspector::Draw(World& world, SettingsStore& store, Console& console,
                     const SceneStats& stats) {
    if (!visible) return;
    // FirstUseEver applies only while ImGui has no stored placement, so a window the user moved or
    // resized stays where it was put.
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(500, 660), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.97f);
    // Passing the flag adds a close button that clears it, which ends drawing from the next frame
    // on.
    if (ImGui::Begin("Inspector (F1)", &visible)) {
        if (ImGui::BeginTabBar("tabs")) {
            // Only the open tab's body runs, so a hidden tab costs nothing and its data is not
            // refreshed.
            if (ImGui::BeginTabItem("Scene")) {
                SceneTab(world);
                ImGui::EndTabItem();
            }
            if (ImGui::BeginTabItem("Settings")) {
                StoreTab(store);
                ImGui::EndTabItem();
            }
            if (ImGui::BeginTabItem("Console")) {
                ConsoleTab(world, console);
                ImGui::EndTabItem();
            }
            if (ImGui::BeginTabItem("Stats")) {
                StatsTab(world, stats);
                ImGui::EndTabItem();
            }
            // EndTabBar and EndTabItem may run only after their Begin returned true, unlike the
            // window's End below, which must run even when it is collapsed.
            ImGui::EndTabBar();
        }
    }
    ImGui::End();
}

// ---------------------------------------------------------------- scene --

void Inspector::SceneTab(World& world) {
    ImGui::Text("scene %s", world.sceneName().c_str());
    // Measured before the tree takes its part: of 600 pixels the tree gets 240 and the object
    // panel fills what is left.
    float h = ImGui::GetContentRegionAvail().y;
    if (ImGui::BeginChild("tree", ImVec2(0, h * 0.4f), true))
        for (SceneObject* r : world.Roots()) Tree(*r);
    ImGui::EndChild();
    if (ImGui::BeginChild("object", ImVec2(0, 0), true)) {
        // The handle is looked up each frame and may give nothing, in which case the hint is
        // shown.
        if (SceneObject* o = selected_.get())
            ObjectPanel(world, *o);
        else
            ImGui::TextDisabled("select an object above");
    }
    ImGui::EndChild();
}

// Draws one row and, if it is open, its children by recursion. A click on the row selects the
// object for the panel below.
void Inspector::Tree(SceneObject& o) {
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (o.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (selected_.get() == &o) flags |= ImGuiTreeNodeFlags_Selected;
    // Nothing between this push and the pop below changes the active state, so both tests agree
    // and the style stack stays balanced.
    if (!o.activeInHierarchy()) ImGui::PushStyleColor(ImGuiCol_Text, kGrey);
    // The object's address is the id, so siblings with the same name open and close separately.
    bool open = ImGui::TreeNodeEx(&o, flags, "%s%s", o.name().c_str(),
                                  o.persistent() ? "  (persistent)" : "");
    if (!o.activeInHierarchy()) ImGui::PopStyleColor();
    // A click on the arrow only folds the row. Any other click selects, and drops the error text
    // and open JSON edit, which belonged to the former selection.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) {
        selected_ = &o;
        fieldError_.clear();
        editing_.clear();
    }
    if (open) {
        for (SceneObject* c : o.children()) Tree(*c);
        // A leaf also counts as open and pushes onto ImGui's stack, so it needs the pop too.
        ImGui::TreePop();
    }
}

void Inspector::ObjectPanel(World& world, SceneObject& o) {
    ImGui::TextUnformatted(o.Path().c_str());
    bool active = o.activeSelf();
    if (ImGui::Checkbox("active", &active)) o.SetActive(active);
    ImGui::SameLine();
    ImGui::Text("tag %s  layer %d", o.tag().c_str(), o.layer());
    Transform& t = o.transform();
    // Position and scale are dragged in place. Rotation goes through a copy of its angles and is
    // set only when the user changes it.
    ImGui::DragFloat3("position", &t.localPosition.x, 0.05f);
    glm::vec3 euler = t.localEulerAngles();
    if (ImGui::DragFloat3("rotation", &euler.x, 0.5f)) t.SetLocalEulerAngles(euler);
    ImGui::DragFloat3("scale", &t.localScale.x, 0.01f);
    if (!fieldError_.empty()) ImGui::TextColored(kRed, "%s", fieldError_.c_str());
    for (auto& c : o.components()) ComponentPanel(world, *c);
    // Run a clicked operation after the walk: it may add or remove components.
    if (Component* c = pendingOp_.get()) world.CallOp(*c, pendingOpName_);
    // Cleared whether or not the component was still there, so one click runs an operation at most
    // once.
    pendingOp_.reset();
}

// Fields show through their codec's JSON: plain types get a widget of their
// own, everything else (enums, references, lists, records) a JSON line.
void Inspector::ComponentPanel(World& world, Component& c) {
    const TypeInfo& type = c.type();
    // The address as id scope keeps two components of the same type from sharing widget state; the
    // field name does the same for the widgets inside.
    ImGui::PushID(&c);
    bool open = ImGui::CollapsingHeader(type.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen);
    if (open) {
        bool enabled = c.enabled();
        if (ImGui::Checkbox("enabled", &enabled)) c.SetEnabled(enabled);
        ImGui::SameLine();
        ImGui::TextDisabled(c.live() ? "live" : "not live");
        // The codecs take this pointer, not the Component: write, show and SetField all work on
        // it.
        void* self = type.fromComponent(&c);
        for (const FieldInfo& f : type.fields) {
            ImGui::PushID(f.name.c_str());
            // Read again each frame, so the widgets follow changes the running game makes.
            json v = f.write(self, world.registry());
            json changed;
            bool edited = false;
            const std::string& kind = f.typeName;
            // The registered type name and the kind of JSON must both match. A value that fits no
            // branch falls through to the JSON line instead of making get throw.
            if (kind == "bool" && v.is_boolean()) {
                bool b = v.get<bool>();
                if ((edited = ImGui::Checkbox(f.name.c_str(), &b))) changed = b;
            } else if (kind == "int" && v.is_number()) {
                int i = v.get<int>();
                if ((edited = ImGui::DragInt(f.name.c_str(), &i))) changed = i;
            } else if (kind == "float" && v.is_number()) {
                float x = v.get<float>();
                if ((edited = ImGui::DragFloat(f.name.c_str(), &x, 0.01f))) changed = x;
            } else if (kind.starts_with("vec") && v.is_array() && v.size() >= 2 && v.size() <= 4) {
                // The size test above keeps the index within these four floats; [1, 2, 3] fills
                // three and picks the three-float widget.
                float x[4] = {};
                for (std::size_t i = 0; i < v.size(); ++i) x[i] = v[i].get<float>();
                const int n = static_cast<int>(v.size());
                // "olor" matches both "color" and "Color". Only four-part values get the colour
                // editor; a three-part one is dragged as plain numbers.
                edited = n == 2   ? ImGui::DragFloat2(f.name.c_str(), x, 0.01f)
                         : n == 3 ? ImGui::DragFloat3(f.name.c_str(), x, 0.01f)
                                  : (f.name.find("olor") != std::string::npos
                                         ? ImGui::ColorEdit4(f.name.c_str(), x)
                                         : ImGui::DragFloat4(f.name.c_str(), x, 0.01f));
                if (edited) {
                    changed = json::array();
                    for (int i = 0; i < n; ++i) changed.push_back(x[i]);
                }
            } else if (kind == "string" && v.is_string()) {
                std::string s = v.get<std::string>();
                // Returns true on Enter only, so half-typed text never reaches the component.
                // ImGui holds the text being typed, although s is filled anew each frame.
                if ((edited = ImGui::InputText(f.name.c_str(), &s,
                                               ImGuiInputTextFlags_EnterReturnsTrue)))
                    changed = s;
            } else {
                // The address tells apart equal field names on different components. One key is
                // stored, so one JSON edit is open at a time.
                std::string key =
                    std::to_string(reinterpret_cast<std::uintptr_t>(&c)) + "/" + f.name;
                if (editing_ == key) {
                    if (ImGui::InputText(f.name.c_str(), &editText_,
                                         ImGuiInputTextFlags_EnterReturnsTrue)) {
                        // The false turns off exceptions, and bad text comes back as a discarded
                        // value: {"ref": "Dog"} parses, a bare Dog does not.
                        json parsed = json::parse(editText_, nullptr, false);
                        if (parsed.is_discarded())
                            fieldError_ = f.name + ": not JSON";
                        else {
                            changed = std::move(parsed);
                            edited = true;
                        }
                        // Enter closes the edit even when the text did not parse; the next click
                        // on "edit" starts from the current value again.
                        editing_.clear();
                    }
                } else {
                    ImGui::Text("%s: %s", f.name.c_str(), f.show(self).c_str());
                    ImGui::SameLine();
                    if (ImGui::SmallButton("edit")) {
                        editing_ = key;
                        editText_ = v.dump();
                    }
                    if (ImGui::IsItemHovered())
                        ImGui::SetTooltip("%s as JSON: %s", kind.c_str(), v.dump().c_str());
                }
            }
            if (edited) {
                // A good edit clears the previous error. Text that was not JSON leaves edited
                // false, so its message is not overwritten here.
                std::string error = SetField(world, f, self, changed);
                fieldError_ = error.empty() ? std::string() : type.name + "." + error;
            }
            ImGui::PopID();
        }
        // Operations without an argument run on a click.
        bool first = true;
        for (const OpInfo& op : type.ops) {
            if (op.arg != ArgKind::None) continue;
            // Counts only the buttons shown, so skipped operations leave no gap and the first
            // button starts a line of its own.
            if (!first) ImGui::SameLine();
            first = false;
            if (ImGui::SmallButton(op.name.c_str())) {
                // Only noted here, because the caller is still walking the component list;
                // ObjectPanel runs it afterwards.
                pendingOp_ = &c;
                pendingOpName_ = op.name;
            }
        }
    }
    ImGui::PopID();
}

// ------------------------------------------------------------- settings --

void Inspector::StoreTab(SettingsStore& store) {
    ImGui::TextDisabled("%s",
                        store.persistent() ? store.path().string().c_str() : "in memory only");
    // The table scrolls and leaves 60 pixels below it for the row that adds an entry.
    if (ImGui::BeginTable("store", 4,
                          ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders | ImGuiTableFlags_ScrollY,
                          ImVec2(0, ImGui::GetContentRegionAvail().y - 60))) {
        ImGui::TableSetupColumn("key");
        ImGui::TableSetupColumn("type", ImGuiTableColumnFlags_WidthFixed, 50);
        ImGui::TableSetupColumn("value");
        ImGui::TableSetupColumn("", ImGuiTableColumnFlags_WidthFixed, 24);
        ImGui::TableHeadersRow();
        for (const StoreEntry& e : store.List()) {
            // The key as id scope lets each row reuse "##v" and "x".
            ImGui::PushID(e.key.c_str());
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(e.key.c_str());
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(StoreTypeName(e.type));
            ImGui::TableNextColumn();
            // InputText needs a string it can change; the entry keeps its value until Enter.
            std::string value = e.value;
            ImGui::SetNextItemWidth(-1);
            if (ImGui::InputText("##v", &value, ImGuiInputTextFlags_EnterReturnsTrue)) {
                if (e.type == StoreType::String)
                    store.SetString(e.key, value);
                else if (e.type == StoreType::Int) {
                    int i = 0;
                    // The whole text must be a number that fits an int: "12" is stored, while
                    // "12a" and an empty text leave the entry as it was.
                    auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), i);
                    if (ec == std::errc() && p == value.data() + value.size())
                        store.SetInt(e.key, i);
                } else {
                    char* end = nullptr;
                    float x = std::strtof(value.c_str(), &end);
                    // The same rule for floats: end must have moved and must stand on the
                    // terminator, so "1.5" passes and "1.5x" does not.
                    if (end && *end == '\0' && end != value.c_str()) store.SetFloat(e.key, x);
                }
            }
            ImGui::TableNextColumn();
            if (ImGui::SmallButton("x")) store.DeleteKey(e.key);
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    // The order matters: newType_ is an index into this list, and the chain under the button tests
    // 0, 1 and the rest.
    const char* types[] = {"int", "float", "string"};
    ImGui::SetNextItemWidth(140);
    ImGui::InputTextWithHint("##k", "key", &newKey_);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(70);
    ImGui::Combo("##t", &newType_, types, 3);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(120);
    ImGui::InputTextWithHint("##nv", "value", &newValue_);
    ImGui::SameLine();
    // Numbers are read loosely here, unlike in the rows above: as an int, "12a" stores 12 and
    // "abc" stores 0. An empty key does nothing.
    if (ImGui::Button("set") && !newKey_.empty()) {
        if (newType_ == 0)
            store.SetInt(newKey_, std::atoi(newValue_.c_str()));
        else if (newType_ == 1)
            store.SetFloat(newKey_, std::strtof(newValue_.c_str(), nullptr));
        else
            store.SetString(newKey_, newValue_);
    }
}

// -------------------------------------------------------------- console --

void Inspector::ConsoleTab(World& world, Console& console) {
    double now = world.time().unscaledTime();
    // Copies on first use, after a quarter second, or when the clock has gone back. A copy made at
    // 10.00 is still shown at 10.20 and replaced at 10.26.
    if (linesAt_ < 0 || now - linesAt_ > 0.25 || now < linesAt_) {
        lines_ = console.Captured();
        linesAt_ = now;
    }
    ImGui::SetNextItemWidth(200);
    ImGui::InputTextWithHint("##filter", "filter", &filter_);
    ImGui::SameLine();
    ImGui::Checkbox("errors only", &errorsOnly_);
    ImGui::SameLine();
    if (ImGui::SmallButton("clear")) {
        console.ClearCapture();
        // The copy is emptied too, or the old lines would stay until the next refresh.
        lines_.clear();
    }
    if (ImGui::BeginChild("lines", ImVec2(0, 0), true, ImGuiWindowFlags_HorizontalScrollbar)) {
        // Taken before the lines are added, with 4 pixels of slack. New lines pull the view down
        // only if it was already at the end, so a reader who scrolled up is left alone.
        const bool atBottom = ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 4;
        auto shown = [&](const LogLine& l) {
            if (errorsOnly_ && l.level != LogLevel::Error) return false;
            return filter_.empty() || l.text.find(filter_) != std::string::npos;
        };
        if (filter_.empty() && !errorsOnly_) {
            // The clipper submits just the rows in view, which keeps a long log cheap. It needs
            // row i to be line i, so it serves only the unfiltered list.
            ImGuiListClipper clip;
            clip.Begin(static_cast<int>(lines_.size()));
            while (clip.Step())
                for (int i = clip.DisplayStart; i < clip.DisplayEnd; ++i) {
                    const LogLine& l = lines_[static_cast<std::size_t>(i)];
                    // Log text goes in as an argument or unformatted, because a percent sign in it
                    // must not be taken as a format.
                    if (l.level == LogLevel::Error)
                        ImGui::TextColored(kRed, "%s", l.text.c_str());
                    else
                        ImGui::TextUnformatted(l.text.c_str());
                }
        } else {
            // With a filter the row count is not known ahead, so each line is tested and each
            // match submitted. The text match is case-sensitive.
            for (const LogLine& l : lines_)
                if (shown(l)) {
                    if (l.level == LogLevel::Error)
                        ImGui::TextColored(kRed, "%s", l.text.c_str());
                    else
                        ImGui::TextUnformatted(l.text.c_str());
                }
        }
        if (atBottom) ImGui::SetScrollHereY(1.0f);
    }
    ImGui::EndChild();
}

// ---------------------------------------------------------------- stats --

void Inspector::StatsTab(World& world, const SceneStats& stats) {
    ImGuiIO& io = ImGui::GetIO();
    // The floor avoids dividing by zero while ImGui has no frame rate yet; 60 fps reads as 16.67
    // ms.
    ImGui::Text("%.1f fps (%.2f ms)", io.Framerate, 1000.0f / std::max(io.Framerate, 0.001f));
    ImGui::Text("scene %s, loaded %ld times", world.sceneName().c_str(), world.sceneLoads());
    ImGui::Text("game time %.2f s, frame %ld", world.time().time(), world.time().frameCount());
    ImGui::Text(stats.camera ? "main camera live" : "no live camera");
    ImGui::Text("shapes %d, draw calls %d, particles %d, line segments %d", stats.shapes,
                stats.drawCalls, stats.particles, stats.lineSegments);
    // A world without an Input system just leaves this line out.
    if (const Input* in = world.FindSystem<Input>()) {
        glm::vec2 m = in->mousePosition();
        ImGui::Text("axes: Horizontal %.2f, Vertical %.2f; mouse %.0f, %.0f%s",
                    in->GetAxis("Horizontal"), in->GetAxis("Vertical"), m.x, m.y,
                    in->anyKey() ? "; a key is held" : "");
    }
    float scale = world.time().timeScale();
    if (ImGui::SliderFloat("time scale", &scale, 0.0f, 4.0f)) world.time().SetTimeScale(scale);
}

}  // namespace dog
