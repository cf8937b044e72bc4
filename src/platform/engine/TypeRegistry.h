/*
 * Builds runtime descriptions of C++ types: each TypeInfo holds type-erased callbacks that read,
 * write, copy and show fields and call operations on an object passed as void*. Register hands a
 * TypeBuilder for a fresh TypeInfo to T::Describe and enters the result in the lookup maps once
 * Describe has returned. The field and operation callbacks cast their void* straight back to T*,
 * so a caller must pass the address of the T itself, which fromComponent yields for components. A
 * base type must be registered before a type that names it in Base, because Base copies its
 * finished entries.
 */
#pragma once
// TypeBuilder<T> (what Describe receives) and the TypeRegistry it fills.
//
//   static void Describe(TypeBuilder<Door>& t) {
//       t.Field("speed", &Door::speed)           // any type with a Codec
//        .Property("open", &Door::isOpen, &Door::SetOpen)
//        .Op("Open", &Door::Open);               // no arg or one int/float/bool/string/object
//   }
//   registry.Register<Door>("Door");
#include <cassert>
#include <map>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "platform/engine/Codecs.h"
#include "platform/engine/Component.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Sequence.h"

namespace dog {

namespace detail {
// Const and reference are stripped first, so const std::string& and std::string both give
// ArgKind::String. The failing static_assert depends on A, so it fires only when an unsupported
// type is actually used.
template <class A>
constexpr ArgKind ArgKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, int>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return ArgKind::String;
    else if constexpr (std::is_same_v<D, SceneObject*> || std::is_same_v<D, Ref<SceneObject>>)
        return ArgKind::Object;
    else
        static_assert(sizeof(A) == 0, "operation arguments: int, float, bool, string or object");
}
// Unpacks the argument as the method's parameter type; std::get throws if v holds another type. A
// string_view result points into the string inside v, so it is valid only as long as that Value
// is.
template <class A>
decltype(auto) ArgFrom(const Value& v) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, SceneObject*>)
        return std::get<Ref<SceneObject>>(v).get();
    else if constexpr (std::is_same_v<D, std::string_view>)
        return std::string_view(std::get<std::string>(v));
    else
        return std::get<D>(v);
}
}  // namespace detail

template <class T>
class TypeBuilder {
  public:
    TypeBuilder(TypeInfo& info, const TypeRegistry& reg) : info_(info), reg_(reg) {}

    // Inherits B's fields and operations; B must be registered first.
    template <class B>
    TypeBuilder& Base();

    // C may be T or a base of T, since a pointer to an inherited member has the base as its class.
    // Each callback captures only the member pointer and gets its object per call, so one
    // FieldInfo serves all instances.
    template <class C, class V>
    TypeBuilder& Field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = Codec<V>::Name();
        f.read = [member](void* self, const json& in, LoadContext& ctx) {
            Codec<V>::Read(static_cast<T*>(self)->*member, in, ctx);
        };
        f.write = [member](const void* self, const TypeRegistry& r) {
            return Codec<V>::Write(static_cast<const T*>(self)->*member, r);
        };
        f.copy = [member](void* dst, const void* src, const CloneContext& c) {
            Codec<V>::Copy(static_cast<T*>(dst)->*member, static_cast<const T*>(src)->*member, c);
        };
        f.show = [member](const void* self) {
            return Codec<V>::Show(static_cast<const T*>(self)->*member);
        };
        return Add(std::move(f));
    }

    // A field behind a getter and a setter (the setter may clamp or react).
    template <class C, class G, class S>
    TypeBuilder& Property(std::string name, G (C::*get)() const, void (C::*set)(S)) {
        static_assert(std::is_base_of_v<C, T>);
        using V = std::remove_cvref_t<G>;
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = Codec<V>::Name();
        // Reads into a fresh V and passes it to the setter, so V must be default constructible and
        // the setter runs on every load. The read does not start from the object's current value.
        f.read = [set](void* self, const json& in, LoadContext& ctx) {
            V v{};
            Codec<V>::Read(v, in, ctx);
            (static_cast<T*>(self)->*set)(v);
        };
        f.write = [get](const void* self, const TypeRegistry& r) {
            return Codec<V>::Write((static_cast<const T*>(self)->*get)(), r);
        };
        // Copying goes through the destination's setter as well, so whatever the setter does
        // besides storing also happens when an object is cloned.
        f.copy = [get, set](void* dst, const void* src, const CloneContext& c) {
            V v{};
            Codec<V>::Copy(v, (static_cast<const T*>(src)->*get)(), c);
            (static_cast<T*>(dst)->*set)(v);
        };
        f.show = [get](const void* self) {
            return Codec<V>::Show((static_cast<const T*>(self)->*get)());
        };
        return Add(std::move(f));
    }

    template <class C, class R, class... A>
    TypeBuilder& Op(std::string name, R (C::*method)(A...)) {
        static_assert(std::is_base_of_v<C, T>);
        static_assert(sizeof...(A) <= 1, "an operation takes at most one argument");
        OpInfo op;
        op.name = std::move(name);
        // Without a parameter op.arg keeps the default OpInfo gives it.
        if constexpr (sizeof...(A) == 1) op.arg = detail::ArgKindOf<A...>();
        op.call = [method](void* self, const Value& arg) {
            T* t = static_cast<T*>(self);
            (void)arg;
            // A method returning a Sequence has only produced it; it must be handed to
            // StartSequence on the component to run. Any other return value is dropped.
            if constexpr (std::is_same_v<R, Sequence>) {
                static_assert(std::is_base_of_v<Component, T>, "only components run sequences");
                if constexpr (sizeof...(A) == 1)
                    t->StartSequence((t->*method)(detail::ArgFrom<A...>(arg)));
                else
                    t->StartSequence((t->*method)());
            } else if constexpr (sizeof...(A) == 1) {
                (t->*method)(detail::ArgFrom<A...>(arg));
            } else {
                (t->*method)();
            }
        };
        for (auto& existing : info_.ops)
            if (existing.name == op.name) {
                // Replacing in place keeps one entry per name at its old position. Base appends
                // without this check, so call Base before Op, or the base version is added as a
                // second entry.
                existing = std::move(op);  // an override of a base operation
                return *this;
            }
        info_.ops.push_back(std::move(op));
        return *this;
    }

    // How a reference to this type reads in `expect field` (a label as its text...).
    TypeBuilder& Shows(std::function<std::string(const T&)> show) {
        info_.show = [show = std::move(show)](const void* self) {
            return show(*static_cast<const T*>(self));
        };
        return *this;
    }

  private:
    TypeBuilder& Add(FieldInfo f) {
        // Inherited fields count too: after Base, describing a field under a name the base already
        // uses trips this assert.
        assert(!info_.Field(f.name) && "field described twice");
        info_.fields.push_back(std::move(f));
        return *this;
    }
    TypeInfo& info_;
    const TypeRegistry& reg_;
};

class TypeRegistry {
  public:
    TypeRegistry();
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    // Registers T (a Component or a record with Describe) under `name`; once.
    template <class T>
    const TypeInfo& Register(std::string name);

    template <class E>
    void Enum(std::string name, std::vector<std::pair<std::string, E>> values) {
        // Keyed by the C++ type, so code that knows only E can find the names. Values are appended
        // to what is already there, so register each enum once.
        auto& e = enums_[typeid(E)];
        e.name = std::move(name);
        for (auto& [n, v] : values) e.values.emplace_back(n, static_cast<int>(v));
    }

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index id) const;
    template <class T>
    const TypeInfo& Get() const {
        const TypeInfo* t = Find(typeid(T));
        // Checked in debug builds only; the next line dereferences the pointer regardless, so use
        // Find where a type may be absent.
        assert(t && "type not registered; add it to its subsystem's Register function");
        return *t;
    }
    // Every registered type, by name.
    std::vector<const TypeInfo*> All() const;

    struct EnumInfo {
        std::string name;
        std::vector<std::pair<std::string, int>> values;
    };
    const EnumInfo* FindEnum(std::type_index id) const;

  private:
    // Owns the TypeInfos. They sit on the heap, so the pointers in byId_, the base links and the
    // references Register returns stay valid as more types are added. std::less<> allows lookup by
    // string_view without building a string.
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::unordered_map<std::type_index, TypeInfo*> byId_;
    std::unordered_map<std::type_index, EnumInfo> enums_;
};

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo& b = reg_.template Get<B>();
    // The link stays valid because the registry keeps the base's TypeInfo at a fixed address.
    info_.base = &b;
    // Base lambdas take a B*; adjust from T* first.
    for (const FieldInfo& bf : b.fields) {
        // The copy keeps the name and type name; the callbacks are then wrapped. With several
        // bases, B may lie at an offset inside T, and a void* cannot carry that offset, so it is
        // cast to T* and then to B*.
        FieldInfo f = bf;
        f.read = [r = bf.read](void* self, const json& in, LoadContext& ctx) {
            r(static_cast<B*>(static_cast<T*>(self)), in, ctx);
        };
        f.write = [w = bf.write](const void* self, const TypeRegistry& reg) {
            return w(static_cast<const B*>(static_cast<const T*>(self)), reg);
        };
        f.copy = [c = bf.copy](void* d, const void* s, const CloneContext& ctx) {
            c(static_cast<B*>(static_cast<T*>(d)), static_cast<const B*>(static_cast<const T*>(s)),
              ctx);
        };
        f.show = [sh = bf.show](const void* self) {
            return sh(static_cast<const B*>(static_cast<const T*>(self)));
        };
        info_.fields.push_back(std::move(f));
    }
    for (const OpInfo& bo : b.ops) {
        OpInfo o = bo;
        o.call = [c = bo.call](void* self, const Value& v) {
            c(static_cast<B*>(static_cast<T*>(self)), v);
        };
        info_.ops.push_back(std::move(o));
    }
    // A show function set earlier by Shows wins over the base's, and a later Shows call overwrites
    // the inherited one, so the two may come in either order.
    if (b.show && !info_.show)
        info_.show = [sh = b.show](const void* self) {
            return sh(static_cast<const B*>(static_cast<const T*>(self)));
        };
    return *this;
}

template <class T>
const TypeInfo& TypeRegistry::Register(std::string name) {
    assert(!Find(typeid(T)) && "type registered twice");
    auto info = std::make_unique<TypeInfo>();
    // Copied here because name itself is moved into the map key at the end.
    info->name = name;
    info->id = typeid(T);
    info->slot = TypeSlot<T>();
    if constexpr (std::is_base_of_v<Component, T>) {
        info->isComponent = true;
        info->hooks = HookMask<T>();
        // Abstract types and those without a default constructor get no make function, but can
        // still be described and serve as bases.
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info->make = [] {
                void* mem = ObjectPool::Of<T>().Allocate();
                try {
                    return std::unique_ptr<Component>(::new (mem) T());
                } catch (...) {
                    // If the constructor throws, no object exists to release the slot, so it goes
                    // back to the pool by hand before the exception continues.
                    ObjectPool::Free(mem, sizeof(T));
                    throw;
                }
            };
        // Callers hold a Component*, whose address may differ from the T's under multiple
        // inheritance. This cast gives the address the field and operation callbacks expect.
        info->fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
    }
    TypeBuilder<T> builder(*info, *this);
    // T is not in the maps yet, so Base can find only types registered earlier. If Describe
    // throws, the registry is left without a half-filled entry.
    T::Describe(builder);
    // Taken before the move below, which leaves info null.
    TypeInfo* raw = info.get();
    byId_[typeid(T)] = raw;
    byName_.emplace(std::move(name), std::move(info));
    return *raw;
}

}  // namespace dog
