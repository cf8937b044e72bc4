/*
 * Maps each supported field type to one set of static functions, chosen at compile time: Name,
 * Read, Write, Copy and Show. Containers and records call the codecs of their elements or fields,
 * so nested types work without extra code. Reading reports errors through LoadContext, whose Step
 * objects add the current key or index to the path while they are in scope. Copy takes a
 * CloneContext because references inside a cloned tree have to point at the copies, whereas plain
 * values are simply assigned.
 */
#pragma once
// Codec<V>: how one field type reads from scene JSON, writes back, copies
// during a clone and shows in play scripts. Supported: bool, int, float,
// double, std::string, glm vec2/vec3/vec4, glm::quat (Euler degrees in JSON),
// registered enums, Ref<SceneObject>, Ref<Component type>, TemplateRef,
// std::vector of any of these, and registered record types.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Reflection.h"
#include "platform/engine/SceneObject.h"

namespace dog {

class SceneObject;

// A template (an object tree instantiated at run time), read as {"template": "Name"}.
struct TemplateRef {
    std::string name;
    // Shared ownership: copying a TemplateRef copies the pointer, not the tree, so every copy
    // refers to the same template objects.
    std::shared_ptr<SceneObject> root;  // unattached tree, owned by the template library
    explicit operator bool() const { return static_cast<bool>(root); }
};

namespace codec {
// Shared readers; each fails through ctx with the JSON path.
float ReadFloat(const json& in, LoadContext& ctx);
int ReadInt(const json& in, LoadContext& ctx);
bool ReadBool(const json& in, LoadContext& ctx);
std::string ReadString(const json& in, LoadContext& ctx);
std::string FormatFloat(double v);
// {"ref": "id", "component": "Type"} or null. Returns the object, and in
// `component` the named component type (empty if none given).
SceneObject* ReadRef(const json& in, LoadContext& ctx, std::string& component);
// A component of `wanted` (or the named subtype) on `obj`; fails when absent.
Component* PickComponent(SceneObject* obj, const TypeInfo& wanted, const std::string& named,
                         LoadContext& ctx);
json WriteObjectRef(const SceneObject* o);
// The fallback to the original is what lets a clone keep references to objects outside the cloned
// tree.
SceneObject* MapObject(SceneObject* original, const CloneContext& c);  // the copy, or the original
std::string ShowObject(const SceneObject* o);
std::string ShowComponent(const Component* c);
void ReadRecord(void* self, const TypeInfo& info, const json& in, LoadContext& ctx);
json WriteRecord(const void* self, const TypeInfo& info, const TypeRegistry& reg);
const TypeInfo& RecordInfo(const TypeRegistry& reg, std::type_index id, const char* cppName);
const TypeInfo& ComponentInfo(const TypeRegistry& reg, std::type_index id, const char* cppName);
std::shared_ptr<SceneObject> ReadTemplate(const json& in, LoadContext& ctx, std::string& name);
// Enum names registered with TypeRegistry::Enum.
int ReadEnum(const json& in, LoadContext& ctx, std::type_index id);
std::string EnumName(const TypeRegistry* reg, std::type_index id, int v);
}  // namespace codec

template <class V, class = void>
struct Codec;  // not defined: the field type is not supported

// A record is a type with a Describe member that is not a component. Components have Describe too,
// so without the second condition one held by value would be taken for a record; they are meant to
// be held through Ref.
template <class T>
concept Record = requires {
    &T::Describe;
}
&&!std::is_base_of_v<Component, T>;

// READ and SHOW are pasted into the function bodies, so they may use the parameter names in, ctx
// and v. The macro is undefined again after its last use.
#define DOG_PLAIN_CODEC(TYPE, NAME, READ, SHOW)                                   \
    template <>                                                                   \
    struct Codec<TYPE> {                                                          \
        static std::string Name() { return NAME; }                                \
        static void Read(TYPE& v, const json& in, LoadContext& ctx) { v = READ; } \
        static json Write(const TYPE& v, const TypeRegistry&) { return v; }       \
        static void Copy(TYPE& d, const TYPE& s, const CloneContext&) { d = s; }  \
        static std::string Show(const TYPE& v) { return SHOW; }                   \
    };
DOG_PLAIN_CODEC(bool, "bool", codec::ReadBool(in, ctx), v ? "true" : "false")
DOG_PLAIN_CODEC(int, "int", codec::ReadInt(in, ctx), std::to_string(v))
DOG_PLAIN_CODEC(float, "float", codec::ReadFloat(in, ctx), codec::FormatFloat(v))
DOG_PLAIN_CODEC(double, "float", codec::ReadFloat(in, ctx), codec::FormatFloat(v))
DOG_PLAIN_CODEC(std::string, "string", codec::ReadString(in, ctx), v)
#undef DOG_PLAIN_CODEC

template <int N>
struct Codec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static std::string Name() { return "vec" + std::to_string(N); }
    static void Read(V& v, const json& in, LoadContext& ctx) {
        // The size must match exactly: a vec3 field refuses both [1, 2] and [1, 2, 3, 4].
        if (!in.is_array() || in.size() != N)
            ctx.Fail("expected an array of " + std::to_string(N) + " numbers");
        for (int i = 0; i < N; ++i) {
            // Puts the index on the error path, so a bad second number is reported at element 1 of
            // the array.
            LoadContext::Step s(ctx, static_cast<std::size_t>(i));
            v[i] = codec::ReadFloat(in[i], ctx);
        }
    }
    static json Write(const V& v, const TypeRegistry&) {
        json a = json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
    static void Copy(V& d, const V& s, const CloneContext&) { d = s; }
    static std::string Show(const V& v) {
        std::string s;
        // The separator goes before each number except the first, so a vec3 shows in the form
        // "1,2,3" with no spaces.
        for (int i = 0; i < N; ++i) s += (i ? "," : "") + codec::FormatFloat(v[i]);
        return s;
    }
};

template <>
struct Codec<glm::quat> {
    static std::string Name() { return "rotation"; }
    // Borrows the vec3 reader, so a rotation obeys the same rules: exactly three numbers, with the
    // same errors.
    static void Read(glm::quat& q, const json& in, LoadContext& ctx) {
        glm::vec3 e;
        Codec<glm::vec3>::Read(e, in, ctx);
        q = EulerDegrees(e);
    }
    // Converts back to degrees, so the JSON has the form Read accepts. The angles may differ from
    // those first read, because several Euler triples describe the same rotation.
    static json Write(const glm::quat& q, const TypeRegistry& r) {
        return Codec<glm::vec3>::Write(ToEulerDegrees(q), r);
    }
    static void Copy(glm::quat& d, const glm::quat& s, const CloneContext&) { d = s; }
    static std::string Show(const glm::quat& q) {
        return Codec<glm::vec3>::Show(ToEulerDegrees(q));
    }
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string Name() { return "enum"; }
    // The enum's typeid selects the name table, so an enum has to be registered before a field of
    // its type can be read by name.
    static void Read(E& v, const json& in, LoadContext& ctx) {
        v = static_cast<E>(codec::ReadEnum(in, ctx, typeid(E)));
    }
    static json Write(const E& v, const TypeRegistry& r) {
        return codec::EnumName(&r, typeid(E), static_cast<int>(v));
    }
    static void Copy(E& d, const E& s, const CloneContext&) { d = s; }
    // Show receives no registry, so it can give only the number; Write has one and gives the name.
    static std::string Show(const E& v) { return std::to_string(static_cast<int>(v)); }
};

template <>
struct Codec<Ref<SceneObject>> {
    static std::string Name() { return "object"; }
    static void Read(Ref<SceneObject>& v, const json& in, LoadContext& ctx) {
        std::string component;
        v = codec::ReadRef(in, ctx, component);
        // Naming a component here is an error, not ignored: a field that wants a component has to
        // be a Ref to that component type.
        if (!component.empty()) ctx.Fail("an object reference takes no \"component\"");
    }
    static json Write(const Ref<SceneObject>& v, const TypeRegistry&) {
        return codec::WriteObjectRef(v.get());
    }
    // Assigning s directly would leave the clone pointing into the tree it was copied from.
    static void Copy(Ref<SceneObject>& d, const Ref<SceneObject>& s, const CloneContext& c) {
        d = codec::MapObject(s.get(), c);
    }
    static std::string Show(const Ref<SceneObject>& v) { return codec::ShowObject(v.get()); }
};

// Handles references to components. The object is found first and the component is then picked
// from it, by the type C or by a subtype named in the JSON.
template <class C>
struct Codec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static std::string Name() { return "ref"; }
    static void Read(Ref<C>& v, const json& in, LoadContext& ctx) {
        std::string named;
        SceneObject* obj = codec::ReadRef(in, ctx, named);
        if (!obj) {
            // A null reference is valid and clears the field, so a default set in the constructor
            // does not survive an explicit null.
            v = nullptr;
            return;
        }
        const TypeInfo& wanted = codec::ComponentInfo(ctx.registry, typeid(C), typeid(C).name());
        Component* c = codec::PickComponent(obj, wanted, named, ctx);
        v = dynamic_cast<C*>(c);
    }
    static json Write(const Ref<C>& v, const TypeRegistry&) {
        // The cast to Component reaches its own object() even if C declares a member of that name.
        json j = codec::WriteObjectRef(v ? &static_cast<Component*>(v.get())->object() : nullptr);
        if (v) j["component"] = static_cast<Component*>(v.get())->type().name;
        return j;
    }
    // The map works on Handled pointers, so the component is cast up to Handled for the lookup and
    // back down through Component to C. When the map gives nothing, the reference keeps its
    // original target, as for objects.
    static void Copy(Ref<C>& d, const Ref<C>& s, const CloneContext& c) {
        Handled* mapped =
            c.Map(static_cast<const Handled*>(static_cast<const Component*>(s.get())));
        d = mapped ? dynamic_cast<C*>(static_cast<Component*>(mapped)) : s.get();
    }
    static std::string Show(const Ref<C>& v) { return codec::ShowComponent(v.get()); }
};

template <>
struct Codec<TemplateRef> {
    static std::string Name() { return "template"; }
    static void Read(TemplateRef& v, const json& in, LoadContext& ctx) {
        v.root = codec::ReadTemplate(in, ctx, v.name);
    }
    // Only the name is written, never the tree; an empty name becomes null.
    static json Write(const TemplateRef& v, const TypeRegistry&) {
        return v.name.empty() ? json(nullptr) : json{{"template", v.name}};
    }
    static void Copy(TemplateRef& d, const TemplateRef& s, const CloneContext&) { d = s; }
    static std::string Show(const TemplateRef& v) { return v.name.empty() ? "none" : v.name; }
};

template <class V>
struct Codec<std::vector<V>> {
    static std::string Name() { return "list of " + Codec<V>::Name(); }
    static void Read(std::vector<V>& v, const json& in, LoadContext& ctx) {
        if (!in.is_array()) ctx.Fail("expected an array");
        // Elements are read into a separate list and moved over at the end, so v never holds a
        // half-read list and its old elements are replaced, not appended to.
        std::vector<V> out(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            LoadContext::Step s(ctx, i);
            Codec<V>::Read(out[i], in[i], ctx);
        }
        v = std::move(out);
    }
    static json Write(const std::vector<V>& v, const TypeRegistry& r) {
        json a = json::array();
        for (auto& e : v) a.push_back(Codec<V>::Write(e, r));
        return a;
    }
    // Copies element by element, not by vector assignment, so that references inside the elements
    // are remapped too. The resize first drops surplus elements or adds default ones.
    static void Copy(std::vector<V>& d, const std::vector<V>& s, const CloneContext& c) {
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) Codec<V>::Copy(d[i], s[i], c);
    }
    // Shows the number of elements, not their contents: a list of three objects shows "3".
    static std::string Show(const std::vector<V>& v) { return std::to_string(v.size()); }
};

template <Record R>
struct Codec<R, void> {
    static std::string Name() { return "record"; }
    static void Read(R& v, const json& in, LoadContext& ctx) {
        codec::ReadRecord(&v, codec::RecordInfo(ctx.registry, typeid(R), typeid(R).name()), in,
                          ctx);
    }
    static json Write(const R& v, const TypeRegistry& r) {
        return codec::WriteRecord(&v, codec::RecordInfo(r, typeid(R), typeid(R).name()), r);
    }
    // Copies only the fields listed in the record's type info. A member left out of Describe keeps
    // whatever value d already had, so a new member that clones need must be described as well.
    static void Copy(R& d, const R& s, const CloneContext& c) {
        const TypeInfo& info = codec::RecordInfo(c.registry, typeid(R), typeid(R).name());
        for (auto& f : info.fields) f.copy(&d, &s, c);
    }
    static std::string Show(const R&) { return "record"; }
};

}  // namespace dog
