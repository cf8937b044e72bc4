/*
 * Checks and converts the values that described fields and operations take, and looks up the type
 * descriptions that say which fields exist. ReadRecord walks a JSON object, finds each key's
 * FieldInfo and hands the value to its `read`, with the codec readers below as building blocks.
 * Each reader gets a LoadContext whose stack of steps is turned into a JSON path when something is
 * wrong. A bad value leaves by a thrown LoadError, so a reader that returns has a usable result.
 * References are resolved through `ctx.ids`, which has to be filled before the first field is
 * read.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

// ------------------------------------------------------------------ values --

const char* ArgKindName(ArgKind k) {
    switch (k) {
        case ArgKind::None:
            return "nothing";
        case ArgKind::Int:
            return "an int";
        case ArgKind::Float:
            return "a float";
        case ArgKind::Bool:
            return "a bool";
        case ArgKind::String:
            return "a string";
        case ArgKind::Object:
            return "an object";
    }
    return "?";
}

ArgKind KindOf(const Value& v) {
    // The variant's index is cast straight to the enum, so ArgKind's enumerators must stay in the
    // same order as the alternatives of Value. A new kind goes at the same position in both.
    return static_cast<ArgKind>(v.index());
}

// Leaves `out` untouched when it returns false. Besides equal kinds it accepts int to float, whole
// floats to int, and nothing to a null object.
bool ConvertValue(const Value& in, ArgKind want, Value& out) {
    ArgKind have = KindOf(in);
    if (have == want) {
        out = in;
        return true;
    }
    if (want == ArgKind::Float && have == ArgKind::Int) {
        out = static_cast<float>(std::get<int>(in));
        return true;
    }
    if (want == ArgKind::Int && have == ArgKind::Float) {
        float f = std::get<float>(in);
        // Only a whole number may become an int: 3.0 converts to 3, while 2.5 is refused rather
        // than rounded.
        if (std::floor(f) != f) return false;
        out = static_cast<int>(f);
        return true;
    }
    if (want == ArgKind::Object && have == ArgKind::None) {
        // An operation that takes an object can be called without an argument; it then gets an
        // empty Ref.
        out = Ref<SceneObject>();
        return true;
    }
    return false;
}

std::string ShowValue(const Value& v) {
    switch (KindOf(v)) {
        case ArgKind::None:
            return "";
        case ArgKind::Int:
            return std::to_string(std::get<int>(v));
        case ArgKind::Float:
            return codec::FormatFloat(std::get<float>(v));
        case ArgKind::Bool:
            return std::get<bool>(v) ? "true" : "false";
        case ArgKind::String:
            return std::get<std::string>(v);
        case ArgKind::Object:
            return codec::ShowObject(std::get<Ref<SceneObject>>(v).get());
    }
    return "";
}

// ------------------------------------------------------------- LoadContext --

std::string LoadContext::Path() const {
    std::string p;
    AppendPath(p);
    return p;
}

void LoadContext::AppendPath(std::string& out) const {
    // `out` may already hold text, so the start is remembered to tell whether this call added
    // anything. With base "/objects/3" and the step "name" the result is "/objects/3/name"; with
    // neither base nor steps it is "/".
    const std::size_t start = out.size();
    out += base_;
    // Steps below baseDepth_ belong to the place the context was in before Rebase and stay out of
    // the path.
    for (std::size_t i = baseDepth_; i < steps_.size(); ++i) {
        out += '/';
        if (steps_[i].key)
            out.append(steps_[i].key, steps_[i].n);
        else
            out += std::to_string(steps_[i].n);
    }
    if (out.size() == start) out += '/';
}

void LoadContext::Fail(std::string_view message) const {
    // The path is written out before the throw, while the Step objects of the callers are still on
    // the stack; unwinding then pops them.
    throw LoadError(file + ": " + Path() + ": " + std::string(message));
}

LoadContext::Step::Step(LoadContext& c, std::string_view key) : c_(c) {
    // Only the pointer and length are stored, so the key's characters must outlive the Step. A
    // null pointer marks an array index, which is why a view without data is stored as "" instead.
    c_.steps_.push_back({key.data() ? key.data() : "", key.size()});
}
LoadContext::Step::Step(LoadContext& c, std::size_t index) : c_(c) {
    c_.steps_.push_back({nullptr, index});
}
LoadContext::Step::~Step() {
    // Pops whatever is last, so Steps must be destroyed in the reverse order of their creation, as
    // scoped locals are.
    c_.steps_.pop_back();
}

// ---------------------------------------------------------------- TypeInfo --

const FieldInfo* TypeInfo::Field(std::string_view n) const {
    // Searches this type's own list and does not walk `base`.
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::Op(std::string_view n) const {
    for (auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    // Starts at the type itself, so a type is also its own kind. Descriptions are compared by
    // address here, by name in the other overload.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

bool TypeInfo::IsA(std::string_view typeName) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t->name == typeName) return true;
    return false;
}

// ------------------------------------------------------------ TypeRegistry --

TypeRegistry::TypeRegistry() = default;

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    // The map holds the descriptions through smart pointers, so the pointer returned stays good
    // when more types are added. Null means the name is unknown.
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : byName_) out.push_back(t.get());
    return out;
}

const TypeRegistry::EnumInfo* TypeRegistry::FindEnum(std::type_index id) const {
    auto it = enums_.find(id);
    return it == enums_.end() ? nullptr : &it->second;
}

// ------------------------------------------------------------------ codecs --

namespace codec {

namespace {
std::string Found(const json& in) {
    std::string s = in.dump();
    // Cuts long values to 37 characters plus the dots, 40 in all, so that an error does not print
    // a whole subtree.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}
}  // namespace

float ReadFloat(const json& in, LoadContext& ctx) {
    if (!in.is_number()) ctx.Fail("expected a number, found " + Found(in));
    // Read as a double first, so that the range can be checked before narrowing: 1e39 is a finite
    // double but does not fit a float.
    double d = in.get<double>();
    if (!std::isfinite(d)) ctx.Fail("expected a finite number");
    // Past float's range the cast gives infinity (or UB), not the number written.
    if (std::abs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        ctx.Fail("number out of range for a float field: " + Found(in));
    return static_cast<float>(d);
}

int ReadInt(const json& in, LoadContext& ctx) {
    // The library's is_number_integer is also true for unsigned numbers, so this test has to come
    // first.
    if (in.is_number_unsigned()) {
        // Read as unsigned: a value above INT64_MAX must not wrap to a negative.
        auto v = in.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(INT32_MAX))
            ctx.Fail("integer out of range: " + Found(in));
        return static_cast<int>(v);
    }
    if (in.is_number_integer()) {
        auto v = in.get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) ctx.Fail("integer out of range: " + Found(in));
        return static_cast<int>(v);
    }
    if (in.is_number_float()) {
        double d = in.get<double>();
        // Accepts a whole number written with a fraction or exponent, so 5.0 reads as 5 and 5.5
        // falls through to the error. The bound keeps the cast within int.
        if (std::floor(d) == d && std::abs(d) < 2147483647.0) return static_cast<int>(d);
    }
    ctx.Fail("expected an integer, found " + Found(in));
}

bool ReadBool(const json& in, LoadContext& ctx) {
    if (!in.is_boolean()) ctx.Fail("expected true or false, found " + Found(in));
    return in.get<bool>();
}

std::string ReadString(const json& in, LoadContext& ctx) {
    if (!in.is_string()) ctx.Fail("expected a string, found " + Found(in));
    return in.get<std::string>();
}

std::string FormatFloat(double v) {
    // Whole numbers print without a fraction, 3.0 as "3", and the limit keeps the cast within long
    // long. Everything else, NaN and infinity included, gets six significant digits.
    if (std::floor(v) == v && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// Gives the object a reference names, or null for JSON null. The component name is handed back in
// `component` unchecked, empty when none was written; PickComponent resolves it.
SceneObject* ReadRef(const json& in, LoadContext& ctx, std::string& component) {
    component.clear();
    if (in.is_null()) return nullptr;
    // One walk over the keys: a reference is read for every field that holds one.
    const json* ref = nullptr;
    const json* named = nullptr;
    if (in.is_object())
        for (auto it = in.begin(); it != in.end(); ++it) {
            if (it.key() == std::string_view("ref"))
                ref = &*it;
            else if (it.key() == std::string_view("component"))
                named = &*it;
        }
    if (!ref) ctx.Fail("expected {\"ref\": \"id\"} or null, found " + Found(in));
    for (auto it = in.begin(); it != in.end(); ++it)
        if (&*it != ref && &*it != named) {
            LoadContext::Step s(ctx, it.key());
            ctx.Fail("unknown key in a reference");
        }
    if (named) {
        LoadContext::Step s(ctx, "component");
        component = ReadString(*named, ctx);
    }
    LoadContext::Step s(ctx, "ref");
    if (!ref->is_string()) ReadString(*ref, ctx);  // fails, naming what it found
    const std::string& written = ref->get_ref<const std::string&>();
    auto it = ctx.ids.end();
    std::string id;
    // The id is copied only when it has to be renamed for a template instance; otherwise the
    // written string is looked up directly.
    if (ctx.remap) {
        id = written;
        ctx.remap->Map(id);
        it = ctx.ids.find(id);
    } else {
        it = ctx.ids.find(written);
    }
    if (it == ctx.ids.end())
        ctx.Fail("no object with id '" + (ctx.remap ? id : written) + "' in this file");
    return it->second;
}

Component* PickComponent(SceneObject* obj, const TypeInfo& wanted, const std::string& named,
                         LoadContext& ctx) {
    // `obj` must not be null, so callers deal with a null from ReadRef first. A written component
    // name narrows the search and must be `wanted` or derive from it; the object's first component
    // that fits is taken.
    const TypeInfo* type = &wanted;
    if (!named.empty()) {
        type = ctx.registry.Find(named);
        if (!type) ctx.Fail("unknown component type '" + named + "'");
        if (!type->IsA(wanted)) ctx.Fail("'" + named + "' is not a " + wanted.name);
    }
    for (auto& c : obj->components())
        if (c->type().IsA(*type)) return c.get();
    ctx.Fail("object '" + obj->name() + "' has no " + type->name);
}

SceneObject* MapObject(SceneObject* original, const CloneContext& c) {
    Handled* mapped = c.Map(original);
    // An object outside the cloned tree has no copy, so the reference keeps pointing at the
    // original.
    return mapped ? static_cast<SceneObject*>(mapped) : original;
}

json WriteObjectRef(const SceneObject* o) {
    if (!o) return nullptr;
    return json{{"ref", o->Path()}};
}

std::string ShowObject(const SceneObject* o) {
    if (!o) return "none";
    // An object that is not attached reads as "active" whatever its hierarchy says.
    return o->activeInHierarchy() || !o->attached() ? "active" : "inactive";
}

std::string ShowComponent(const Component* c) {
    if (!c) return "none";
    const TypeInfo& t = c->type();
    // A type's own `show` comes before the active state. fromComponent takes a mutable pointer,
    // hence the cast; the result is passed on as const.
    if (t.show) return t.show(t.fromComponent(const_cast<Component*>(c)));
    return c->object().activeInHierarchy() && c->enabled() ? "active" : "inactive";
}

void ReadRecord(void* self, const TypeInfo& info, const json& in, LoadContext& ctx) {
    if (!in.is_object()) ctx.Fail("expected an object (" + info.name + "), found " + Found(in));
    // Only the keys present are read, so a field left out keeps the value `self` already had. When
    // a key fails, the fields read before it stay written.
    for (auto& [k, v] : in.items()) {
        LoadContext::Step s(ctx, k);
        const FieldInfo* f = info.Field(k);
        if (!f) ctx.Fail(info.name + " has no field '" + k + "'");
        f->read(self, v, ctx);
    }
}

json WriteRecord(const void* self, const TypeInfo& info, const TypeRegistry& reg) {
    json j = json::object();
    for (auto& f : info.fields) j[f.name] = f.write(self, reg);
    return j;
}

const TypeInfo& RecordInfo(const TypeRegistry& reg, std::type_index id, const char* cppName) {
    const TypeInfo* t = reg.Find(id);
    if (!t) throw LoadError(std::string("record type not registered: ") + cppName);
    return *t;
}

const TypeInfo& ComponentInfo(const TypeRegistry& reg, std::type_index id, const char* cppName) {
    const TypeInfo* t = reg.Find(id);
    if (!t) throw LoadError(std::string("component type not registered: ") + cppName);
    return *t;
}

std::shared_ptr<SceneObject> ReadTemplate(const json& in, LoadContext& ctx, std::string& name) {
    name.clear();
    if (in.is_null()) return nullptr;
    if (!in.is_object() || !in.contains("template") || in.size() != 1)
        ctx.Fail("expected {\"template\": \"Name\"} or null, found " + Found(in));
    {
        LoadContext::Step s(ctx, "template");
        name = ReadString(in["template"], ctx);
    }
    // An unset findTemplate counts as an unknown name, since calling an empty std::function would
    // throw. The inner block has ended the "template" step, so the error names the whole value.
    auto root = ctx.findTemplate ? ctx.findTemplate(name) : nullptr;
    if (!root) ctx.Fail("no template named '" + name + "'");
    return root;
}

int ReadEnum(const json& in, LoadContext& ctx, std::type_index id) {
    const auto* e = ctx.registry.FindEnum(id);
    // A string for an enum that is not registered goes on to ReadInt and fails there as not an
    // integer. A number is taken without looking it up among the names.
    if (in.is_string() && e) {
        const std::string& name = in.get_ref<const std::string&>();
        for (auto& [n, v] : e->values)
            if (n == name) return v;
        std::string names;
        for (auto& [n, v] : e->values) names += (names.empty() ? "" : ", ") + n;
        ctx.Fail("unknown " + e->name + " '" + in.get<std::string>() + "' (one of: " + names + ")");
    }
    return ReadInt(in, ctx);
}

std::string EnumName(const TypeRegistry* reg, std::type_index id, int v) {
    // When several names share a value, the first one listed is given. Without a registry, enum or
    // matching name the number itself is the text.
    if (reg)
        if (const auto* e = reg->FindEnum(id))
            for (auto& [n, val] : e->values)
                if (val == v) return n;
    return std::to_string(v);
}

}  // namespace codec
}  // namespace dog
