#pragma once
// Bindings: scene-wired calls (button clicks, slider changes, pointer events,
// animation events, cutscene signals). In a scene file:
//   "onClick": [ {"target": "menu", "component": "MainMenu", "op": "Play", "arg": 2} ]
// The target, type, operation and argument kind are checked when the scene loads.
#include <string>
#include <vector>

#include "platform/engine/Codecs.h"
#include "platform/engine/Reflection.h"

namespace dog {

class World;

struct Binding {
    Ref<SceneObject> target;
    std::string component;  // type name on the target
    std::string op;
    Value arg;
};
using Bindings = std::vector<Binding>;

// Runs one binding; a destroyed target or a missing component is logged and skipped.
void Fire(World& world, const Binding& b);
void Fire(World& world, const Bindings& list);
// Runs a binding with a value supplied by the caller (a slider's new value)
// when the binding gives no argument of its own.
void FireWith(World& world, const Bindings& list, const Value& value);

namespace codec {
void ReadBinding(Binding& b, const json& in, LoadContext& ctx);
json WriteBinding(const Binding& b);
Value ReadValue(const json& in, LoadContext& ctx);
}  // namespace codec

template <>
struct Codec<Binding> {
    static std::string Name() { return "binding"; }
    static void Read(Binding& v, const json& in, LoadContext& ctx) {
        codec::ReadBinding(v, in, ctx);
    }
    static json Write(const Binding& v, const TypeRegistry&) { return codec::WriteBinding(v); }
    static void Copy(Binding& d, const Binding& s, const CloneContext& c) {
        d = s;
        d.target = codec::MapObject(s.target.get(), c);
    }
    static std::string Show(const Binding& v) { return v.component + "." + v.op; }
};

}  // namespace dog
