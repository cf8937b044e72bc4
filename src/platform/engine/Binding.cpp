/*
 * Runs scene-wired calls and reads them from JSON. ReadBinding checks target, component type,
 * operation and argument in that order, each against the one before, so a bad binding fails the
 * load at the key that caused it. FireWith looks the component up again by name for each call,
 * because the target may have been destroyed or lost the component since loading. Both Fire
 * overloads go through FireWith with an empty value.
 */
#include "platform/engine/Binding.h"

#include <nlohmann/json.hpp>

#include "platform/engine/World.h"

namespace dog {

void Fire(World& world, const Binding& b) {
    FireWith(world, {b}, {});
}

void Fire(World& world, const Bindings& list) {
    FireWith(world, list, {});
}

void FireWith(World& world, const Bindings& list, const Value& value) {
    // Copy first: a handler may change the list it was called from.
    Bindings calls = list;
    for (const Binding& b : calls) {
        SceneObject* target = b.target.get();
        if (!target) {
            world.console().Logf("binding {}.{}: its target is gone; skipped", b.component, b.op);
            continue;
        }
        Component* c = target->GetComponent(b.component);
        if (!c) {
            world.console().Logf("binding {}.{}: '{}' has no {}; skipped", b.component, b.op,
                                 target->Path(), b.component);
            continue;
        }
        // The binding's own argument wins over the caller's value. With a slider at 0.5, a binding
        // without "arg" passes 0.5, while one with "arg": 2 passes 2.
        world.CallOp(*c, b.op, std::holds_alternative<std::monostate>(b.arg) ? value : b.arg);
    }
}

namespace codec {

Value ReadValue(const json& in, LoadContext& ctx) {
    if (in.is_null()) return std::monostate{};
    if (in.is_boolean()) return in.get<bool>();
    // Must come before is_number, which is also true for integers: 2 becomes an int, 2.0 a float.
    if (in.is_number_integer()) return ReadInt(in, ctx);
    if (in.is_number()) return ReadFloat(in, ctx);
    if (in.is_string()) return in.get<std::string>();
    std::string component;
    SceneObject* o = ReadRef(in, ctx, component);
    if (!component.empty()) ctx.Fail("an object argument takes no \"component\"");
    return Ref<SceneObject>(o);
}

void ReadBinding(Binding& b, const json& in, LoadContext& ctx) {
    if (!in.is_object())
        ctx.Fail("expected a binding {\"target\", \"component\", \"op\", \"arg\"}");
    // Unknown keys are refused, so a misspelt "args" fails the load instead of silently dropping
    // the argument.
    for (auto& [k, v] : in.items())
        if (k != "target" && k != "component" && k != "op" && k != "arg") {
            LoadContext::Step s(ctx, k);
            ctx.Fail("unknown key in a binding");
        }
    for (const char* key : {"target", "component", "op"})
        if (!in.contains(key)) ctx.Fail(std::string("a binding needs \"") + key + "\"");
    std::string id;
    {
        LoadContext::Step s(ctx, "target");
        id = ReadString(in["target"], ctx);
        // Only ids already in ctx.ids resolve. The dereference below relies on Fail not returning.
        auto it = ctx.ids.find(id);
        if (it == ctx.ids.end()) ctx.Fail("no object with id '" + id + "' in this file");
        b.target = it->second;
    }
    const TypeInfo* type = nullptr;
    {
        LoadContext::Step s(ctx, "component");
        b.component = ReadString(in["component"], ctx);
        type = ctx.registry.Find(b.component);
        if (!type || !type->isComponent) ctx.Fail("unknown component type '" + b.component + "'");
        if (!b.target->GetComponent(b.component))
            ctx.Fail("object '" + id + "' has no " + b.component);
    }
    const OpInfo* op = nullptr;
    {
        LoadContext::Step s(ctx, "op");
        b.op = ReadString(in["op"], ctx);
        op = type->Op(b.op);
        if (!op) ctx.Fail(b.component + " has no operation '" + b.op + "'");
    }
    b.arg = std::monostate{};
    if (in.contains("arg")) {
        LoadContext::Step s(ctx, "arg");
        Value raw = ReadValue(in["arg"], ctx);
        if (op->arg == ArgKind::None) ctx.Fail(b.component + "." + b.op + " takes no argument");
        // Stores the argument converted to the kind the operation declares, not the kind the JSON
        // happened to have.
        if (!ConvertValue(raw, op->arg, b.arg))
            ctx.Fail(b.component + "." + b.op + " takes " + ArgKindName(op->arg) + ", not " +
                     ArgKindName(KindOf(raw)));
    }
}

json WriteBinding(const Binding& b) {
    json j{{"target", b.target ? b.target->Path() : ""}, {"component", b.component}, {"op", b.op}};
    if (!std::holds_alternative<std::monostate>(b.arg)) j["arg"] = ShowValue(b.arg);
    return j;
}

}  // namespace codec
}  // namespace dog
