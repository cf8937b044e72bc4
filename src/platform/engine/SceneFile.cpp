#include "platform/engine/SceneFile.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <unordered_map>

#include "platform/engine/SceneExpand.h"
#include "platform/engine/World.h"

namespace dog {

using namespace std::string_view_literals;

namespace {

constexpr std::string_view kSceneSuffix = ".scene.json";
constexpr std::string_view kTemplateSuffix = ".template.json";

const std::vector<std::pair<std::string_view, int>>& LayerTable() {
    static const std::vector<std::pair<std::string_view, int>> table = {
        {"Default", 0},  {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4},   {"UI", 5},
        {"Animal", 8},   {"Ground", 9},        {"Enemy", 10},         {"Player", 11}, {"Ally", 12},
        {"Minimap", 13}, {"Vehicle", 14},      {"Obstacle", 15},
    };
    return table;
}

// Asks the cache for the first `bytes` of a parsed object. The parser
// allocates an object's map and then its keys and values one after another,
// so most of an object sits in one stretch from its map on. A walk over a
// scene too big for the cache asks a few objects ahead, so it does not wait
// on memory at every key. Does nothing for anything but an object.
constexpr std::size_t kPrefetchAhead = 4;  // objects
void PrefetchObject(const json& j, std::size_t bytes) {
    if (!j.is_object()) return;
    const char* at = reinterpret_cast<const char*>(j.get_ptr<const json::object_t*>());
    for (std::size_t o = 0; o < bytes; o += 64) __builtin_prefetch(at + o);
}

// An origin written by the expander: ["file", "/json/path"], or an index
// into the origins kept beside the document; viewed in place.
bool OriginOf(const SceneOrigins* origins, const json& at, std::string_view& file,
              std::string_view& path) {
    if (at.is_array()) {
        if (at.size() != 2 || !at[0].is_string() || !at[1].is_string()) return false;
        file = at[0].get_ref<const std::string&>();
        path = at[1].get_ref<const std::string&>();
        return true;
    }
    if (!origins || !at.is_number_unsigned() || at.get<std::uint64_t>() >= origins->entries.size())
        return false;
    const SceneOrigins::Entry& e = origins->entries[at.get<std::size_t>()];
    file = origins->files[e.file];
    path = origins->PathOf(e);
    return true;
}

// While in scope the context names where an expanded value was written.
// Most origins name the file already in the context, so only the path moves,
// and it moves as a view: nothing is copied unless an error names it.
class OriginScope {
  public:
    OriginScope(const SceneOrigins* origins, LoadContext& ctx, const json& holder,
                std::string_view key)
        : ctx_(ctx) {
        if (auto it = holder.find(key); it != holder.end()) Enter(origins, *it);
    }
    // `at`: the holder's "$at" (or null), else the origin numbered `entry` (or null).
    OriginScope(const SceneOrigins* origins, LoadContext& ctx, const json* at,
                const std::uint32_t* entry = nullptr)
        : ctx_(ctx) {
        if (at)
            Enter(origins, *at);
        else if (entry && origins && *entry < origins->entries.size())
            Enter(*origins, origins->entries[*entry]);
    }
    // Where one overridden key was written: `over` is the holder's "$over" (or null).
    OriginScope(const SceneOrigins* origins, LoadContext& ctx, const json* over,
                std::string_view field, const json* over2 = nullptr)
        : ctx_(ctx) {
        for (const json* o : {over, over2})
            if (o)
                if (auto it = o->find(field); it != o->end()) {
                    Enter(origins, *it);
                    return;
                }
    }
    ~OriginScope() {
        if (!active_) return;
        if (fileMoved_) ctx_.file = std::move(savedFile_);
        ctx_.Restore(savedBase_);
    }
    bool active() const { return active_; }
    OriginScope(const OriginScope&) = delete;
    OriginScope& operator=(const OriginScope&) = delete;

  private:
    void Enter(const SceneOrigins* origins, const json& at) {
        std::string_view f, p;
        if (OriginOf(origins, at, f, p)) Enter(f, p);
    }
    void Enter(const SceneOrigins& origins, const SceneOrigins::Entry& e) {
        Enter(origins.files[e.file], origins.PathOf(e));
    }
    void Enter(std::string_view f, std::string_view p) {
        active_ = true;
        if (ctx_.file != f) {
            savedFile_ = std::exchange(ctx_.file, std::string(f));
            fileMoved_ = true;
        }
        savedBase_ = ctx_.Rebase(p);
    }

    LoadContext& ctx_;
    bool active_ = false;
    bool fileMoved_ = false;
    std::string savedFile_;
    LoadContext::Base savedBase_;
};

// The "$over" block of an expanded object or component, null when nothing was overridden.
const json* OverridesOf(const json& holder) {
    auto it = holder.find("$over"sv);
    return it == holder.end() ? nullptr : &*it;
}

// nlohmann keeps the last of a key written twice in one object, so a second
// "children" would silently drop the first; a scene file says so instead.
// A DOM builder of our own: a key goes straight into its object's map (a
// second one finds itself already there), and nothing else is kept per key.
// An array's values wait in one shared list until it closes and then move
// into a vector of their exact size: grown one value at a time, every short
// list ([x, y, z]) left two freed blocks behind, and later allocations of a
// load were scattered into those holes all over the document.
// Keys and strings are copied, not moved: the lexer reuses its buffer.
class StrictDom {
  public:
    explicit StrictDom(json& root) : root_(root) {}

    bool null() { return Value(nullptr); }
    bool boolean(bool v) { return Value(v); }
    bool number_integer(json::number_integer_t v) { return Value(v); }
    bool number_unsigned(json::number_unsigned_t v) { return Value(v); }
    bool number_float(json::number_float_t v, const std::string&) { return Value(v); }
    bool string(std::string& v) {
        // The innermost open object's "id", to name it in the error.
        if (!open_.empty() && open_.back().idKey) open_.back().id = v;
        return Value(v);
    }
    bool binary(json::binary_t& v) { return Value(std::move(v)); }
    bool start_object(std::size_t) {
        stack_.push_back(Place(json::value_t::object));
        open_.emplace_back();
        return true;
    }
    bool key(std::string& k) {
        Open& o = open_.back();
        o.idKey = k == "id"sv;
        sawValue = sawValue || k == "$value"sv;
        auto& map = Top().get_ref<json::object_t&>();
        auto [it, fresh] = map.try_emplace(k);
        if (!fresh && twice.empty()) twice = it->first;
        element_ = &it->second;
        return true;
    }
    bool end_object() {
        // Named after the first object with an id to close once a key was written twice.
        if (!twice.empty() && where.empty()) where = open_.back().id;
        open_.pop_back();
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        Frame f = Place(json::value_t::array);
        f.start = items_.size();
        stack_.push_back(f);
        return true;
    }
    bool end_array() {
        const Frame f = stack_.back();
        json& array = At(f);
        auto first = items_.begin() + static_cast<std::ptrdiff_t>(f.start);
        array.get_ref<json::array_t&>().assign(std::make_move_iterator(first),
                                               std::make_move_iterator(items_.end()));
        items_.erase(first, items_.end());
        stack_.pop_back();
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& e) {
        throw e;
    }

    std::string twice, where;
    bool sawValue = false;  // a "$value" key somewhere, for expansion to substitute

  private:
    // An open object or array: in place (the root, a value in a map) or,
    // inside an array still open, by its index in items_ (which moves as it grows).
    struct Frame {
        json* place = nullptr;
        std::size_t item = 0;
        std::size_t start = 0;  // an array's first value in items_
    };
    json& At(const Frame& f) { return f.place ? *f.place : items_[f.item]; }
    json& Top() { return At(stack_.back()); }

    template <class V>
    Frame Place(V&& v) {
        if (stack_.empty()) {
            root_ = json(std::forward<V>(v));
            return {&root_};
        }
        if (Top().is_array()) {
            items_.emplace_back(std::forward<V>(v));
            return {nullptr, items_.size() - 1};
        }
        *element_ = json(std::forward<V>(v));
        return {element_};
    }
    template <class V>
    bool Value(V&& v) {
        Place(std::forward<V>(v));
        return true;
    }

    struct Open {
        bool idKey = false;  // the last key written was "id"
        std::string id;      // the object's "id", to name it in the error
    };
    json& root_;
    std::vector<Frame> stack_;
    std::vector<json> items_;  // values of the open arrays, innermost last
    std::vector<Open> open_;
    json* element_ = nullptr;  // where the value after a key goes
};

json ParseStrict(std::string_view text, const std::string& file, bool* hasValues = nullptr) {
    json doc;
    StrictDom dom(doc);
    try {
        json::sax_parse(text, &dom);
    } catch (const json::exception& e) {  // parse errors and numbers out of range alike
        throw LoadError(file + ": not valid JSON: " + e.what());
    }
    if (!dom.twice.empty())
        throw LoadError(file + ": the key '" + dom.twice + "' is written twice in one object" +
                        (dom.where.empty() ? "" : " (id '" + dom.where + "')"));
    if (hasValues) *hasValues = dom.sawValue;
    return doc;
}

}  // namespace

json ParseSceneFile(const std::filesystem::path& file) {
    bool hasValues = false;
    return ParseScenePart(file, hasValues);
}

json ParseScenePart(const std::filesystem::path& file, bool& hasValues) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw LoadError(
            file.string() + ": " +
            (std::filesystem::exists(file, ec) ? "not a regular file" : "no such file"));
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(file.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return ParseStrict(text.str(), file.string(), &hasValues);
}

// What staging an expanded scene did, kept to do it again without walking the
// JSON: each object's plain state, each component's type, and which field read
// which value (pointers into the kept document, in the order they were read).
struct StagePlan {
    static constexpr std::uint32_t kRoot = ~0u;
    struct Object {
        std::uint32_t parent = kRoot;  // index of an earlier object
        bool hasId = false;
        std::string id, name, tag;
        int layer = 0;
        bool active = true, persistent = false;
        glm::vec3 position{0.0f}, scale{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        std::uint32_t components = 0;
    };
    struct Component {
        const TypeInfo* type = nullptr;
        bool enabled = true;
        std::uint32_t fields = 0;
    };
    struct Field {
        const FieldInfo* info;
        const json* value;
        const IdRemap* remap;  // an instance's, for its template's values
    };
    std::vector<Object> objects;
    std::vector<Component> components;
    std::vector<Field> fields;
};

// Two passes: build every object and component first, so that references in
// the second pass (fields) can point anywhere in the file.
class SceneStager {
  public:
    SceneStager(World& world, const std::string& file, SceneLibrary* library,
                const json* localTemplates, const SceneOrigins* origins)
        : world_(world),
          ctx_(world.registry(), file),
          file_(file),
          library_(library),
          localTemplates_(localTemplates),
          origins_(origins) {
        ctx_.findTemplate = [this](std::string_view name) { return FindTemplate(name); };
    }

    void Objects(const json& list, const std::function<void(float)>& progress) {
        LoadContext::Step s(ctx_, "objects");
        if (!list.is_array()) ctx_.Fail("expected an array of objects");
        progress_ = progress;
        // Counting walks the whole tree: only for progress. Otherwise the
        // origins (one an object or component written out) give a first size.
        total_ = progress ? CountObjects(list) : 0;
        std::size_t expect = progress ? total_ : origins_ ? origins_->entries.size() : 0;
        if (!progress && origins_)
            for (auto& inst : origins_->instances) expect += inst.ids->objects;
        ctx_.ids.reserve(ctx_.ids.size() + expect);
        out_->all.reserve(out_->all.size() + expect);
        pending_.reserve(pending_.size() + expect);
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i + kPrefetchAhead < list.size()) PrefetchObject(list[i + kPrefetchAhead], 1024);
            LoadContext::Step e(ctx_, i);
            out_->roots.push_back(&Object(list[i], nullptr));
        }
    }

    SceneObject& Object(const json& j, SceneObject* parent) {
        // A number stands for a prefab instance built from its template.
        if (j.is_number_unsigned()) {
            if (!origins_ || j.get<std::size_t>() >= origins_->instances.size())
                ctx_.Fail("not an instance this scene was expanded with");
            const SceneInstance& inst = origins_->instances[j.get<std::size_t>()];
            // Its own keys as written, then what overrides set on its root.
            const json* key[kObjectKeyCount] = {};
            Scan(*inst.own, key);
            if (inst.nameFromId) key[kName] = key[kId];
            if (const json* root = inst.ObjectLayer(0)) Scan(*root, key);
            std::uint32_t next = 0;
            return InstanceObject(*inst.tree, key, parent, inst, next, &inst.at);
        }
        // The expander has checked the keys; what is left is plain. One walk
        // over the keys finds them all, then they are read in a fixed order.
        if (!j.is_object()) ctx_.Fail("expected an object");
        const json* key[kObjectKeyCount] = {};
        Scan(j, key);
        return Build(key, parent, nullptr);
    }

    static void Scan(const json& j, const json** key) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (int k = ObjectKey(it.key()); k >= 0) key[k] = &*it;
    }

    // An object of an instance's template, with what the instance lays over
    // it (`layer`: its keys, or null; `at`: where the instance was written, for its root).
    SceneObject& InstanceObject(const json& t, const json* const* layer, SceneObject* parent,
                                const SceneInstance& inst, std::uint32_t& next,
                                const std::uint32_t* at = nullptr) {
        if (!t.is_object()) ctx_.Fail("expected an object");
        InstanceSite site{&inst, next++, nullptr, &next, nullptr};
        const json* key[kObjectKeyCount] = {};
        Scan(t, key);
        site.templateId = key[kId];
        site.over = key[kOver];
        key[kOver] = nullptr;
        if (layer)
            for (int k = 0; k < kObjectKeyCount; ++k)
                if (layer[k]) key[k] = layer[k];
        if (at) key[kAt] = nullptr;
        return Build(key, parent, &site, at);
    }

    struct InstanceSite {
        const SceneInstance* inst;
        std::uint32_t index;     // the object's number in the template
        const json* over;        // the template object's own "$over"
        std::uint32_t* next;     // the next object's number
        const json* templateId;  // the template object's id
    };

    SceneObject& Build(const json* const* key, SceneObject* parent, const InstanceSite* in,
                       const std::uint32_t* at = nullptr) {
        OriginScope origin(origins_, ctx_, key[kAt], at);
        const json* over = key[kOver];
        const json* over2 = in ? in->over : nullptr;
        out_->all.push_back(std::make_unique<SceneObject>(world_, "Object"));
        SceneObject* o = out_->all.back().get();
        if (parent) {
            o->parent_ = parent;
            parent->children_.push_back(o);
        }
        if (key[kId]) {
            LoadContext::Step s(ctx_, "id");
            const json& v = *key[kId];
            if (!v.is_string()) codec::ReadString(v, ctx_);  // fails, naming what it found
            const std::string& written = v.get_ref<const std::string&>();
            // A template's own id moves under the instance's prefix; its name stays.
            const bool renamed = in && key[kId] == in->templateId && !in->inst->prefix.empty();
            std::string_view id = written;
            if (renamed) id = renamedIds_.emplace_back(in->inst->prefix + "/" + written);
            if (id.empty()) ctx_.Fail("an id cannot be empty");
            if (!ctx_.ids.emplace(id, o).second)
                ctx_.Fail("id '" + std::string(id) + "' is used twice");
            if (in && key[kId] == in->templateId && !key[kName])
                o->name_ = written;
            else
                o->name_ = id;
            if (record_) recordedIds_.emplace_back(out_->all.size() - 1, std::string(id));
        }
        Read(key[kName], over, over2, "name", [&](const json& v) {
            if (v.is_string())
                o->name_ = v.get_ref<const std::string&>();
            else
                o->name_ = codec::ReadString(v, ctx_);
        });
        Read(key[kTag], over, over2, "tag",
             [&](const json& v) { o->tag_ = codec::ReadString(v, ctx_); });
        Read(key[kLayer], over, over2, "layer", [&](const json& v) {
            if (v.is_string()) {
                int l = LayerFromName(v.get_ref<const std::string&>());
                if (l < 0) ctx_.Fail("unknown layer '" + v.get<std::string>() + "'");
                o->layer_ = l;
            } else {
                o->layer_ = codec::ReadInt(v, ctx_);
                if (o->layer_ < 0 || o->layer_ > 31) ctx_.Fail("a layer is 0..31");
            }
        });
        Read(key[kActive], over, over2, "active",
             [&](const json& v) { o->activeSelf_ = codec::ReadBool(v, ctx_); });
        Read(key[kPersistent], over, over2, "persistent",
             [&](const json& v) { o->persistent_ = codec::ReadBool(v, ctx_); });
        Read(key[kPosition], over, over2, "position",
             [&](const json& v) { Codec<glm::vec3>::Read(o->transform_.localPosition, v, ctx_); });
        Read(key[kRotation], over, over2, "rotation",
             [&](const json& v) { Codec<glm::quat>::Read(o->transform_.localRotation, v, ctx_); });
        Read(key[kScale], over, over2, "scale",
             [&](const json& v) { Codec<glm::vec3>::Read(o->transform_.localScale, v, ctx_); });
        Read(key[kComponents], over, over2, "components", [&](const json& list) {
            if (!list.is_array()) ctx_.Fail("expected an array of components");
            o->components_.reserve(list.size());
            // A component without an origin of its own has the one after its object's.
            const bool implied = !in && key[kAt] && key[kAt]->is_number_unsigned();
            const auto first = implied ? key[kAt]->get<std::uint32_t>() + 1 : kNoEntry;
            for (std::size_t i = 0; i < list.size(); ++i) {
                LoadContext::Step e(ctx_, i);
                if (in)
                    NewComponent(
                        *o, list[i], in->inst,
                        in->inst->ComponentLayer(in->index, static_cast<std::uint32_t>(i)));
                else
                    NewComponent(*o, list[i], nullptr, nullptr,
                                 implied ? first + static_cast<std::uint32_t>(i) : kNoEntry);
            }
        });
        Tick();
        Read(key[kChildren], over, over2, "children", [&](const json& list) {
            if (!list.is_array()) ctx_.Fail("expected an array of objects");
            o->children_.reserve(list.size());
            for (std::size_t i = 0; i < list.size(); ++i) {
                LoadContext::Step e(ctx_, i);
                if (!in) {
                    Object(list[i], o);
                    continue;
                }
                const json* layer[kObjectKeyCount] = {};
                const json* has = in->inst->ObjectLayer(*in->next);
                if (has) Scan(*has, layer);
                InstanceObject(list[i], has ? layer : nullptr, o, *in->inst, *in->next);
            }
        });
        return *o;
    }

    // Second pass: every field of every component, references now resolvable.
    void Fields() {
        for (std::size_t n = 0; n < pending_.size(); ++n) {
            if (n + kPrefetchAhead < pending_.size())
                PrefetchObject(*pending_[n + kPrefetchAhead].doc, 512);
            auto& p = pending_[n];
            std::string_view f, at;
            if (p.entry != kNoEntry) {
                const SceneOrigins::Entry& e = origins_->entries[p.entry];
                if (ctx_.file != origins_->files[e.file]) ctx_.file = origins_->files[e.file];
                ctx_.Rebase(origins_->PathOf(e));
            } else if (auto it = p.doc->find("$at"sv);
                       p.origin && it != p.doc->end() && OriginOf(origins_, *it, f, at)) {
                if (ctx_.file != f) ctx_.file.assign(f);
                ctx_.Rebase(at);
            } else {
                ctx_.file = p.file;
                ctx_.Rebase(p.path);
            }
            const TypeInfo& type = p.component->type();
            void* self = type.fromComponent(p.component);
            const json* over = p.over;
            const std::size_t firstField = record_ ? record_->fields.size() : 0;
            assert(!record_ || record_->components[n].type == &type);
            auto field = [&](const std::string& k, const json& v, const IdRemap* remap) {
                const FieldInfo* f = type.Field(k);
                if (!f) ctx_.Fail(type.name + " has no field '" + k + "'");
                ctx_.remap = remap;
                f->read(self, v, ctx_);
                ctx_.remap = nullptr;
                if (record_) record_->fields.push_back({f, &v, remap});
            };
            auto skip = [](const std::string& k) {
                return k == "type"sv || k == "enabled"sv || k == "$at"sv || k == "$over"sv;
            };
            auto read = [&](const std::string& k, const json& v, const json* from,
                            const IdRemap* remap) {
                if (skip(k)) return;
                LoadContext::Step s(ctx_, k);
                OriginScope origin(origins_, ctx_, from, k);
                field(k, v, remap);
            };
            // An instance's override: written at the layer's origin, under the field's name.
            auto readOver = [&](const std::string& k, const json& v) {
                if (skip(k)) return;
                OriginScope origin(origins_, ctx_, nullptr, &p.layer->at);
                LoadContext::Step s(ctx_, k);
                field(k, v, nullptr);
            };
            if (!p.layer) {
                for (auto it = p.doc->begin(); it != p.doc->end(); ++it)
                    read(it.key(), *it, over, p.inst);
            } else {
                // The template's fields and the instance's, in key order; the instance's win.
                auto a = p.doc->begin(), b = p.layer->fields->begin();
                const auto aEnd = p.doc->end(), bEnd = p.layer->fields->end();
                while (a != aEnd || b != bEnd) {
                    if (b == bEnd || (a != aEnd && a.key() < b.key())) {
                        read(a.key(), *a, over, p.inst);
                        ++a;
                    } else {
                        if (a != aEnd && a.key() == b.key()) ++a;
                        readOver(b.key(), *b);
                        ++b;
                    }
                }
            }
            if (record_)
                record_->components[n].fields =
                    static_cast<std::uint32_t>(record_->fields.size() - firstField);
            if (progress_ && n % 64 == 0)
                progress_(0.5f +
                          0.5f * static_cast<float>(n) / static_cast<float>(pending_.size()));
        }
        ctx_.Restore({});
        ctx_.file = file_;
    }

    std::unique_ptr<StagedScene> Take() { return std::move(out_); }
    LoadContext& ctx() { return ctx_; }

    // Keeps what this stage does in `plan` (call before Objects).
    void Record(StagePlan& plan) { record_ = &plan; }
    // Between Objects and Fields: every object and component as built so far
    // (Fields then adds which field read which value).
    void RecordObjects() {
        StagePlan& plan = *record_;
        std::unordered_map<const SceneObject*, std::uint32_t> index;
        index.reserve(out_->all.size());
        plan.objects.reserve(out_->all.size());
        for (auto& owned : out_->all) {
            const SceneObject& o = *owned;
            StagePlan::Object r;
            if (o.parent_) r.parent = index.at(o.parent_);
            r.name = o.name_;
            r.tag = o.tag_;
            r.layer = o.layer_;
            r.active = o.activeSelf_;
            r.persistent = o.persistent_;
            r.position = o.transform_.localPosition;
            r.rotation = o.transform_.localRotation;
            r.scale = o.transform_.localScale;
            r.components = static_cast<std::uint32_t>(o.components_.size());
            for (auto& c : o.components_) plan.components.push_back({c->type_, c->enabled_, 0});
            index.emplace(&o, static_cast<std::uint32_t>(plan.objects.size()));
            plan.objects.push_back(std::move(r));
        }
        for (auto& [i, id] : recordedIds_) {
            plan.objects[i].hasId = true;
            plan.objects[i].id = std::move(id);
        }
    }

    // Stages what `plan` recorded: the same objects, components and field
    // reads, with no JSON walked but the field values. Throws LoadError
    // (without a useful path: the caller stages the usual way to name it).
    void Replay(const StagePlan& plan, const std::function<void(float)>& progress) {
        const std::size_t n = plan.objects.size();
        out_->all.reserve(n);
        ctx_.ids.reserve(n);
        std::size_t ci = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const StagePlan::Object& r = plan.objects[i];
            out_->all.push_back(std::make_unique<SceneObject>(world_, r.name));
            SceneObject* o = out_->all.back().get();
            if (r.parent == StagePlan::kRoot) {
                out_->roots.push_back(o);
            } else {
                SceneObject* parent = out_->all[r.parent].get();
                o->parent_ = parent;
                parent->children_.push_back(o);
            }
            if (r.hasId && !ctx_.ids.emplace(r.id, o).second) ctx_.Fail("id used twice");
            o->tag_ = r.tag;
            o->layer_ = r.layer;
            o->activeSelf_ = r.active;
            o->persistent_ = r.persistent;
            o->transform_.localPosition = r.position;
            o->transform_.localRotation = r.rotation;
            o->transform_.localScale = r.scale;
            o->components_.reserve(r.components);
            for (std::uint32_t k = 0; k < r.components; ++k) {
                const StagePlan::Component& rc = plan.components[ci++];
                auto c = rc.type->make();
                c->object_ = o;
                c->type_ = rc.type;
                c->hooks_ = rc.type->hooks;
                c->enabled_ = rc.enabled;
                o->components_.push_back(std::move(c));
            }
            if (progress && i % 64 == 0)
                progress(0.5f * static_cast<float>(i) / static_cast<float>(n));
        }
        std::size_t fi = 0;
        ci = 0;
        for (auto& o : out_->all)
            for (auto& c : o->components_) {
                const StagePlan::Component& rc = plan.components[ci++];
                void* self = rc.type->fromComponent(c.get());
                for (std::uint32_t k = 0; k < rc.fields; ++k, ++fi) {
                    ctx_.remap = plan.fields[fi].remap;
                    plan.fields[fi].info->read(self, *plan.fields[fi].value, ctx_);
                }
                ctx_.remap = nullptr;
                if (progress && ci % 64 == 0)
                    progress(0.5f + 0.5f * static_cast<float>(ci) /
                                        static_cast<float>(plan.components.size()));
            }
    }

  private:
    static constexpr std::uint32_t kNoEntry = ~0u;
    struct Pending {
        Component* component;
        const nlohmann::json* doc;
        const nlohmann::json* origin;  // the component, when its "$at" names where it was read
        std::uint32_t entry;           // else the origin its object implies (or kNoEntry)
        std::string path;              // else where the context stood
        std::string file;
        const nlohmann::json* over;  // its "$over" (found while the component is in the cache)
        const SceneInstance* inst;   // its template's values are renamed for it
        const SceneInstance::Component* layer;  // what the instance overrides (or null)
    };

    // The keys of an expanded object the stager reads.
    enum ObjectKeys {
        kId,
        kName,
        kTag,
        kLayer,
        kActive,
        kPersistent,
        kPosition,
        kRotation,
        kScale,
        kComponents,
        kChildren,
        kAt,
        kOver,
        kObjectKeyCount
    };
    static int ObjectKey(std::string_view k) {
        auto is = [&](std::string_view name, int slot) { return k == name ? slot : -1; };
        switch (k.size()) {
            case 2:
                return is("id", kId);
            case 3:
                return k[0] == '$' ? is("$at", kAt) : is("tag", kTag);
            case 4:
                return is("name", kName);
            case 5:
                return k[0] == '$'   ? is("$over", kOver)
                       : k[0] == 'l' ? is("layer", kLayer)
                                     : is("scale", kScale);
            case 6:
                return is("active", kActive);
            case 8:
                return k[0] == 'p'   ? is("position", kPosition)
                       : k[0] == 'r' ? is("rotation", kRotation)
                                     : is("children", kChildren);
            case 10:
                return k[0] == 'p' ? is("persistent", kPersistent) : is("components", kComponents);
        }
        return -1;
    }

    template <class F>
    void Read(const json* value, const json* over, const json* over2, std::string_view key, F&& f) {
        if (!value) return;
        LoadContext::Step s(ctx_, key);
        OriginScope origin(origins_, ctx_, over, key, over2);
        f(*value);
    }

    // `implied`: where it was written when it has no "$at" (an origin, or kNoEntry).
    void NewComponent(SceneObject& o, const json& j, const SceneInstance* inst = nullptr,
                      const SceneInstance::Component* layer = nullptr,
                      std::uint32_t implied = kNoEntry) {
        const json* written = nullptr;
        if (j.is_object())
            if (auto it = j.find("$at"sv); it != j.end()) written = &*it;
        if (written || !origins_ || implied >= origins_->entries.size()) implied = kNoEntry;
        OriginScope origin(origins_, ctx_, written, implied == kNoEntry ? nullptr : &implied);
        if (!j.is_object()) ctx_.Fail("expected a component object with a \"type\"");
        const auto typeIt = j.find("type"sv);
        if (typeIt == j.end()) ctx_.Fail("a component needs a \"type\"");
        {
            LoadContext::Step s(ctx_, "type");
            if (!typeIt->is_string()) codec::ReadString(*typeIt, ctx_);  // fails, naming it
            const std::string& typeName = typeIt->get_ref<const std::string&>();
            const TypeInfo* t = ctx_.registry.Find(typeName);
            if (!t) ctx_.Fail("unknown component type '" + typeName + "'");
            if (!t->isComponent || !t->make)
                ctx_.Fail("'" + typeName + "' is not a component type");
            auto c = t->make();
            c->object_ = &o;
            c->type_ = t;
            c->hooks_ = t->hooks;
            o.components_.push_back(std::move(c));
        }
        Component& c = *o.components_.back();
        const json* overrides = OverridesOf(j);
        if (auto it = layer ? layer->fields->find("enabled"sv) : j.end();
            layer && it != layer->fields->end()) {
            OriginScope over(origins_, ctx_, nullptr, &layer->at);
            LoadContext::Step s(ctx_, "enabled");
            c.enabled_ = codec::ReadBool(*it, ctx_);
        } else if (auto it = j.find("enabled"sv); it != j.end()) {
            LoadContext::Step s(ctx_, "enabled");
            OriginScope over(origins_, ctx_, overrides, "enabled");
            c.enabled_ = codec::ReadBool(*it, ctx_);
        }
        if (implied != kNoEntry)
            pending_.push_back({&c, &j, nullptr, implied, {}, {}, overrides, inst, layer});
        else if (origin.active())
            pending_.push_back({&c, &j, &j, kNoEntry, {}, {}, overrides, inst, layer});
        else
            pending_.push_back(
                {&c, &j, nullptr, kNoEntry, ctx_.Path(), ctx_.file, overrides, inst, layer});
    }

    std::shared_ptr<SceneObject> FindTemplate(std::string_view name) {
        if (auto it = staged_.find(name); it != staged_.end()) return it->second;
        if (localTemplates_ && localTemplates_->contains(name)) {
            // A file's own template: staged with ids of its own. Each inner
            // stager starts with no staged templates, so fields that name each
            // other would stage forever.
            thread_local std::vector<std::string> staging;
            for (auto& open : staging)
                if (open == name) {
                    std::string chain;
                    for (auto& t : staging) chain += t + " -> ";
                    ctx_.Fail("template '" + std::string(name) + "' refers to itself: " + chain +
                              std::string(name));
                }
            staging.emplace_back(name);
            struct Pop {
                ~Pop() { staging.pop_back(); }
            } pop;
            SceneStager inner(world_, file_, library_, localTemplates_, origins_);
            const std::string at = "/templates/" + std::string(name);
            inner.ctx().Rebase(at);
            SceneObject& root = inner.Object((*localTemplates_)[std::string(name)], nullptr);
            inner.Fields();
            auto tree = std::shared_ptr<StagedScene>(inner.Take());
            tree->roots.push_back(&root);
            std::shared_ptr<SceneObject> alias(tree, &root);
            staged_.emplace(std::string(name), alias);
            return alias;
        }
        return library_ ? library_->Template(world_, name) : nullptr;
    }

    std::size_t CountObjects(const json& list) const {
        std::size_t n = 0;
        if (!list.is_array()) return 0;
        for (auto& o : list) {
            ++n;
            if (o.is_number_unsigned() && origins_ &&
                o.get<std::size_t>() < origins_->instances.size())
                n += origins_->instances[o.get<std::size_t>()].ids->objects - 1;
            if (!o.is_object()) continue;
            if (o.contains("children"sv)) n += CountObjects(o["children"]);
        }
        return n;
    }

    void Tick() {
        ++done_;
        if (progress_ && total_ && done_ % 64 == 0)
            progress_(0.5f * static_cast<float>(done_) / static_cast<float>(total_));
    }

    World& world_;
    LoadContext ctx_;
    std::string file_;
    SceneLibrary* library_;
    const json* localTemplates_;
    const SceneOrigins* origins_;
    std::unique_ptr<StagedScene> out_ = std::make_unique<StagedScene>();
    std::vector<Pending> pending_;
    std::map<std::string, std::shared_ptr<SceneObject>, std::less<>> staged_;
    std::function<void(float)> progress_;
    std::size_t total_ = 0, done_ = 0;
    StagePlan* record_ = nullptr;
    std::vector<std::pair<std::size_t, std::string>> recordedIds_;  // object index, id
    std::deque<std::string> renamedIds_;  // ids made under a prefix, viewed by ctx_.ids
};

namespace {

std::unique_ptr<StagedScene> StageExpanded(World& world, const json& expanded,
                                           const SceneOrigins& origins, const std::string& file,
                                           SceneLibrary* library,
                                           const std::function<void(float)>& progress,
                                           StagePlan* record = nullptr) {
    auto t = expanded.find("templates"sv);
    SceneStager stager(world, file, library, t == expanded.end() ? nullptr : &*t, &origins);
    if (record) stager.Record(*record);
    stager.Objects(expanded["objects"], progress);
    if (record) stager.RecordObjects();
    stager.Fields();
    if (progress) progress(1.0f);
    return stager.Take();
}

// Frees a scene's JSON in the order it was written, which is the order its
// blocks were handed out. nlohmann's destructor first moves every container's
// values into a list of its own and frees them last to first. And glibc keeps
// small freed blocks unmerged until a large block is asked for, then merges
// all of them in one pass: for a big scene that pass walks tens of megabytes
// that left the cache long ago, and costs more than the parse. Asking for a
// large block every few hundred objects keeps each merge small and in cache.
class DocumentRelease {
  public:
    void operator()(json& j, int depth = 0) {
        if (!j.is_array() && !j.is_object()) return;
        if (depth > kMaxSceneDepth) {
            j = nullptr;  // nlohmann's own walk has no recursion
            return;
        }
        if (j.is_array()) {
            auto& a = j.get_ref<json::array_t&>();
            for (std::size_t i = 0; i < a.size(); ++i) {
                if (i + kPrefetchAhead < a.size()) PrefetchObject(a[i + kPrefetchAhead], 1024);
                (*this)(a[i], depth + 1);
            }
            a.clear();
        } else {
            auto& m = j.get_ref<json::object_t&>();
            for (auto& [k, v] : m) (*this)(v, depth + 1);
            m.clear();
        }
        j = nullptr;
        if (++containers_ % kMergeEvery == 0) {
            void* volatile block = std::malloc(kLargeBlock);
            std::free(block);
        }
    }

  private:
    static constexpr std::size_t kMergeEvery = 4096;  // containers: a few hundred objects
    static constexpr std::size_t kLargeBlock = 4096;  // past glibc's small sizes
    std::size_t containers_ = 0;
};

// `doc` is a const document or one handed over (then expansion moves its values).
template <class Doc>
std::unique_ptr<StagedScene> StageDocument(World& world, Doc&& doc, const std::string& file,
                                           SceneLibrary* library,
                                           const std::function<void(float)>& progress,
                                           bool hasValues = true) {
    SceneOrigins origins;
    origins.docHasValues = hasValues;
    json expanded =
        ExpandScene(world.registry(), std::forward<Doc>(doc), file, library, nullptr, &origins);
    auto staged = StageExpanded(world, expanded, origins, file, library, progress);
    DocumentRelease release;
    release(expanded);
    for (auto& part : origins.sources) release(part);
    return staged;
}

// When a file was last written, to tell whether what was built from it is current.
struct FileStamp {
    std::filesystem::file_time_type time{};
    std::uintmax_t size = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp StampOf(const std::filesystem::path& file) {
    std::error_code ec;
    FileStamp s;
    s.time = std::filesystem::last_write_time(file, ec);
    if (ec) return {};
    s.size = std::filesystem::file_size(file, ec);
    return ec ? FileStamp{} : s;
}

}  // namespace

struct SceneLibrary::ExpandedScene {
    const TypeRegistry* registry = nullptr;
    json doc;
    SceneOrigins origins;
    // Every file it was built from (the scene, its parts, the library's
    // templates), as it was when read.
    std::vector<std::pair<std::filesystem::path, FileStamp>> files;
    // How it was staged the first time, to stage it again (set once).
    mutable std::mutex planMutex;
    mutable std::shared_ptr<const StagePlan> plan;

    bool Current(const TypeRegistry& r) const {
        if (registry != &r) return false;
        for (auto& [f, stamp] : files)
            if (!(StampOf(f) == stamp)) return false;
        return true;
    }
};

std::shared_ptr<const SceneLibrary::ExpandedScene> SceneLibrary::ExpandedFor(
    const TypeRegistry& registry, std::string_view name, const std::filesystem::path& file) {
    {
        std::lock_guard lock(expandedMutex_);
        if (auto it = expanded_.find(name); it != expanded_.end() && it->second->Current(registry))
            return it->second;
    }
    auto e = std::make_shared<ExpandedScene>();
    e->registry = &registry;
    // Stamped before reading, so a file written meanwhile reads as changed next time.
    e->files.emplace_back(file, StampOf(file));
    for (auto& [n, t] : templateFiles_) e->files.emplace_back(t, StampOf(t));
    std::vector<std::filesystem::path> parts;
    json doc = ParseScenePart(file, e->origins.docHasValues);
    e->doc = ExpandScene(registry, std::move(doc), file.string(), this, &parts, &e->origins);
    for (auto& p : parts) e->files.emplace_back(p, StampOf(p));
    std::lock_guard lock(expandedMutex_);
    expanded_[std::string(name)] = e;
    return e;
}

std::unique_ptr<StagedScene> StageSceneJson(World& world, const json& doc, const std::string& file,
                                            SceneLibrary* library,
                                            const std::function<void(float)>& progress) {
    return StageDocument(world, doc, file, library, progress);
}

std::unique_ptr<StagedScene> StageSceneText(World& world, std::string_view text,
                                            const std::string& file, SceneLibrary* library) {
    bool hasValues = true;
    json doc = ParseStrict(text, file, &hasValues);
    return StageDocument(world, std::move(doc), file, library, {}, hasValues);
}

std::unique_ptr<StagedScene> CloneTree(World& world, const SceneObject& root) {
    auto out = std::make_unique<StagedScene>();
    CloneContext ctx{world.registry(), {}};
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::function<SceneObject*(const SceneObject&, SceneObject*)> copy = [&](const SceneObject& src,
                                                                             SceneObject* parent) {
        out->all.push_back(std::make_unique<SceneObject>(world, src.name()));
        SceneObject* dst = out->all.back().get();
        ctx.copies[&src] = dst;
        dst->SetTag(src.tag());
        dst->SetLayer(src.layer());
        dst->activeSelf_ = src.activeSelf();
        dst->transform().localPosition = src.transform().localPosition;
        dst->transform().localRotation = src.transform().localRotation;
        dst->transform().localScale = src.transform().localScale;
        if (parent) {
            dst->parent_ = parent;
            parent->children_.push_back(dst);
        }
        for (auto& c : src.components()) {
            auto made = c->type().make();
            made->object_ = dst;
            made->type_ = &c->type();
            made->hooks_ = c->hooks_;
            made->enabled_ = c->enabled();
            ctx.copies[c.get()] = made.get();
            pairs.emplace_back(c.get(), made.get());
            dst->components_.push_back(std::move(made));
        }
        for (SceneObject* child : src.children())
            if (!child->destroying()) copy(*child, dst);
        return dst;
    };
    SceneObject* top = copy(root, nullptr);
    // A copied root stands where the original stands in the world.
    top->transform().localPosition = root.transform().position();
    top->transform().localRotation = root.transform().rotation();
    top->transform().localScale = root.transform().lossyScale();
    out->roots.push_back(top);
    for (auto& [src, dst] : pairs) {
        const TypeInfo& t = src->type();
        void* d = t.fromComponent(dst);
        const void* s = t.fromComponent(const_cast<Component*>(src));
        for (auto& f : t.fields) f.copy(d, s, ctx);
    }
    return out;
}

// ------------------------------------------------------------ SceneLibrary --

SceneLibrary::SceneLibrary(std::filesystem::path dir) : dir_(std::move(dir)) {
    auto scan = [](const std::filesystem::path& d, std::string_view suffix, auto& into) {
        std::error_code ec;
        for (auto& e : std::filesystem::directory_iterator(d, ec)) {
            std::string f = e.path().filename().string();
            if (e.is_regular_file() && f.size() > suffix.size() && f.ends_with(suffix))
                into.emplace(f.substr(0, f.size() - suffix.size()), e.path());
        }
    };
    scan(dir_, kSceneSuffix, scenes_);
    scan(dir_ / "templates", kTemplateSuffix, templateFiles_);
}

std::vector<std::string> SceneLibrary::Names() const {
    std::vector<std::string> out;
    for (auto& [n, p] : scenes_) out.push_back(n);
    return out;
}

std::vector<std::string> SceneLibrary::TemplateNames() const {
    std::vector<std::string> out;
    for (auto& [n, p] : templateFiles_) out.push_back(n);
    return out;
}

bool SceneLibrary::Has(std::string_view name) const {
    return scenes_.contains(name);
}

std::filesystem::path SceneLibrary::FileOf(std::string_view name) const {
    auto it = scenes_.find(name);
    return it == scenes_.end() ? std::filesystem::path{} : it->second;
}

std::unique_ptr<StagedScene> SceneLibrary::Stage(World& world, std::string_view name,
                                                 const std::function<void(float)>& progress) {
    auto file = FileOf(name);
    if (file.empty()) throw LoadError("there is no scene named '" + std::string(name) + "'");
    auto expanded = ExpandedFor(world.registry(), name, file);
    std::shared_ptr<const StagePlan> plan;
    {
        std::lock_guard lock(expanded->planMutex);
        plan = expanded->plan;
    }
    if (plan) {
        auto t = expanded->doc.find("templates"sv);
        SceneStager stager(world, file.string(), this, t == expanded->doc.end() ? nullptr : &*t,
                           &expanded->origins);
        try {
            stager.Replay(*plan, progress);
            if (progress) progress(1.0f);
            return stager.Take();
        } catch (const LoadError&) {
            // Staged the usual way below, so the error names where it was written.
        }
    }
    auto record = std::make_shared<StagePlan>();
    auto staged = StageExpanded(world, expanded->doc, expanded->origins, file.string(), this,
                                progress, record.get());
    std::lock_guard lock(expanded->planMutex);
    if (!expanded->plan) expanded->plan = std::move(record);
    return staged;
}

std::shared_ptr<SceneObject> SceneLibrary::Template(World& world, std::string_view name) {
    std::unique_lock lock(templatesMutex_);
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    auto fileIt = templateFiles_.find(name);
    if (fileIt == templateFiles_.end()) return nullptr;
    const std::filesystem::path file = fileIt->second;
    // Templates may use other templates, so the lock is not held while staging;
    // two threads staging the same one keep the first. A template whose fields
    // name itself, directly or through others, would stage forever.
    thread_local std::vector<std::string> staging;
    for (auto& open : staging)
        if (open == name) {
            std::string chain;
            for (auto& t : staging) chain += t + " -> ";
            throw LoadError(file.string() + ": template '" + std::string(name) +
                            "' refers to itself: " + chain + std::string(name));
        }
    lock.unlock();
    staging.emplace_back(name);
    struct Pop {
        ~Pop() { staging.pop_back(); }
    } pop;
    json wrapped = {{"objects", json::array({ParseSceneFile(file)})}};
    std::shared_ptr<StagedScene> tree =
        StageDocument(world, std::move(wrapped), file.string(), this, {});
    std::shared_ptr<SceneObject> alias(tree, tree->roots.front());
    lock.lock();
    return templates_.emplace(std::string(name), alias).first->second;
}

SceneLibrary::TemplateText SceneLibrary::TemplateSource(std::string_view name) {
    std::lock_guard lock(templatesMutex_);
    auto fileIt = templateFiles_.find(name);
    if (fileIt == templateFiles_.end()) return {};
    if (auto it = templateTexts_.find(name); it != templateTexts_.end())
        return {it->second, fileIt->second};
    auto doc = std::make_shared<const json>(ParseSceneFile(fileIt->second));
    templateTexts_.emplace(std::string(name), doc);
    return {doc, fileIt->second};
}

json SceneLibrary::Expand(const TypeRegistry& registry, std::string_view name,
                          std::vector<std::filesystem::path>* included) {
    auto file = FileOf(name);
    if (file.empty()) throw LoadError("there is no scene named '" + std::string(name) + "'");
    return ExpandScene(registry, ParseSceneFile(file), file.string(), this, included);
}

std::filesystem::path SceneLibrary::PartFile(std::string_view relative) const {
    const std::string shown(relative);
    std::filesystem::path rel(shown);
    auto refuse = [&](const std::string& why) -> std::filesystem::path {
        throw LoadError("cannot include '" + shown + "': " + why);
    };
    if (shown.empty()) return refuse("the name is empty");
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory())
        return refuse("name it relative to the scene folder");
    for (auto& part : rel)
        if (part == ".."sv || part == "."sv) return refuse("'.' and '..' are not allowed");
    if (shown.find('\\') != std::string::npos) return refuse("use '/' between folders");
    if (rel.extension() != ".json"sv) return refuse("an included file ends in .json");
    std::filesystem::path file = dir_ / rel;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return refuse("there is no such file in " + dir_.string());
    auto real = std::filesystem::weakly_canonical(file, ec);
    auto root = std::filesystem::weakly_canonical(dir_, ec);
    auto [r, f] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
    if (r != root.end()) return refuse("it leads outside " + dir_.string());
    if (!std::filesystem::is_regular_file(file, ec)) return refuse("it is not a regular file");
    return file;
}

std::vector<std::filesystem::path> SceneLibrary::PartFiles() const {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(dir_, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it.depth() > 16) {
            it.disable_recursion_pending();
            continue;
        }
        const auto& p = it->path();
        std::string f = p.filename().string();
        if (!it->is_regular_file() || !f.ends_with(".json")) continue;
        if (f.ends_with(kSceneSuffix) && p.parent_path() == dir_) continue;
        if (f.ends_with(kTemplateSuffix) && p.parent_path() == dir_ / "templates") continue;
        out.push_back(p);
    }
    std::sort(out.begin(), out.end());
    return out;
}

int LayerFromName(std::string_view name) {
    for (auto& [n, l] : LayerTable())
        if (n == name) return l;
    return -1;
}

std::string LayerName(int layer) {
    for (auto& [n, l] : LayerTable())
        if (l == layer) return std::string(n);
    return std::to_string(layer);
}

int LayerMask(std::initializer_list<std::string_view> names) {
    int m = 0;
    for (auto n : names)
        if (int l = LayerFromName(n); l >= 0) m |= 1 << l;
    return m;
}

}  // namespace dog
