#pragma once
// Reflection core: every component and record type describes its fields and
// operations once, in `static void Describe(TypeBuilder<T>&)`. The registry
// built from those descriptions drives scene files, bindings, messages,
// cloning, the play-script `call` and `expect field`, and the inspector.
//
// Index:  Value and ArgKind (operation arguments) · LoadContext (reading JSON,
// errors with file and JSON path) · CloneContext · FieldInfo / OpInfo /
// TypeInfo · Codec<V> (one per supported field type, in Codecs.h) ·
// TypeBuilder<T> · TypeRegistry.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/engine/Handle.h"

namespace dog {

using json = nlohmann::json;
class SceneObject;
class Component;
class TypeRegistry;
struct TypeInfo;

// ---- Operation arguments -------------------------------------------------
enum class ArgKind { None, Int, Float, Bool, String, Object };
using Value = std::variant<std::monostate, int, float, bool, std::string, Ref<SceneObject>>;
const char* ArgKindName(ArgKind k);
ArgKind KindOf(const Value& v);
// Converts a value to the kind an operation takes (int -> float is allowed);
// false when it cannot.
bool ConvertValue(const Value& in, ArgKind want, Value& out);
std::string ShowValue(const Value& v);

// ---- Reading scene JSON --------------------------------------------------
// A load error names the file and the JSON path: "scenes/A.scene.json: /objects/2/name: ...".
class LoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Inside a template instance the ids a reference names are the template's
// own; the instance renames them to its copies.
struct IdRemap {
    virtual ~IdRemap() = default;
    virtual void Map(std::string& id) const = 0;
};

class LoadContext {
  public:
    LoadContext(const TypeRegistry& registry, std::string file)
        : registry(registry), file(std::move(file)) {}

    const TypeRegistry& registry;
    std::string file;
    // Ids of the file being read; filled before any field is read. The keys
    // view strings the reader keeps for as long as the context is used.
    std::unordered_map<std::string_view, SceneObject*> ids;
    // While reading a template instance's own values (null elsewhere).
    const IdRemap* remap = nullptr;
    // Templates by name, for template fields; empty result = unknown name.
    std::function<std::shared_ptr<SceneObject>(std::string_view)> findTemplate;

    std::string Path() const;
    void AppendPath(std::string& out) const;  // Path() written onto `out`
    [[noreturn]] void Fail(std::string_view message) const;

    // Where the path starts when not at the file's root ("/objects/3"): a
    // view that must outlive its use. Steps pushed before it are hidden
    // until the previous base is restored. Nothing is copied: the path is
    // only written out when an error names it.
    struct Base {
        std::string_view path;
        std::size_t depth = 0;
    };
    Base Rebase(std::string_view path) {
        Base old{base_, baseDepth_};
        base_ = path == "/" ? std::string_view{} : path;
        baseDepth_ = steps_.size();
        return old;
    }
    void Restore(const Base& b) {
        base_ = b.path;
        baseDepth_ = b.depth;
    }

    // Pushes one step of the JSON path while in scope.
    class Step {
      public:
        Step(LoadContext& c, std::string_view key);
        Step(LoadContext& c, std::size_t index);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

      private:
        LoadContext& c_;
    };

  private:
    struct PathStep {
        const char* key;  // null: an array index
        std::size_t n;    // the key's length, or the index
    };
    std::vector<PathStep> steps_;
    std::string_view base_;
    std::size_t baseDepth_ = 0;
};

// ---- Cloning ---------------------------------------------------------------
// Originals to copies inside the tree being cloned; references to targets
// outside the tree are kept as they are.
struct CloneContext {
    const TypeRegistry& registry;
    std::unordered_map<const Handled*, Handled*> copies;
    Handled* Map(const Handled* original) const {
        auto it = copies.find(original);
        return it == copies.end() ? nullptr : it->second;
    }
};

// ---- Descriptions ----------------------------------------------------------
struct FieldInfo {
    std::string name;
    std::string typeName;  // for the inspector and error messages
    std::function<void(void* self, const json& in, LoadContext& ctx)> read;
    std::function<json(const void* self, const TypeRegistry& reg)> write;
    std::function<void(void* dst, const void* src, const CloneContext& ctx)> copy;
    // How play scripts read the field: a label reads as its text, an object as
    // "active"/"inactive", plain values as themselves.
    std::function<std::string(const void* self)> show;
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(void* self, const Value& arg)> call;  // arg already converted
};

struct TypeInfo {
    std::string name;
    std::type_index id{typeid(void)};
    std::uint32_t slot = ~0u;  // the C++ type's TypeSlot, for the component cast cache
    const TypeInfo* base = nullptr;
    bool isComponent = false;
    std::uint32_t hooks = 0;  // ComponentHook bits the type overrides
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::function<std::unique_ptr<Component>()> make;  // components only
    std::function<void*(Component*)> fromComponent;    // Component* -> T* as void*
    std::function<std::string(const void*)> show;      // how a reference to one reads in scripts

    const FieldInfo* Field(std::string_view n) const;
    const OpInfo* Op(std::string_view n) const;
    bool IsA(const TypeInfo& other) const;
    bool IsA(std::string_view typeName) const;
};

}  // namespace dog
