/*
 * Turns a scene into one document without includes, with templates expanded, overrides applied and
 * named values filled in. Document runs Part on the scene; each element goes through Into to
 * Object, then to Instance if it uses a template, and Include calls Part again for another file.
 * Values are substituted last, once all files are read. With origins, "$at" is a number in a table
 * and an instance may be a number too, standing for a SceneInstance that points into the source
 * documents and expanded trees, so those are handed over with the origins. Without origins,
 * everything is written out in full.
 */
#include "platform/engine/SceneExpand.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

#include "platform/engine/SceneFile.h"
#include "platform/engine/TypeRegistry.h"

namespace dog {

using namespace std::string_view_literals;

namespace {

// What an override may set on an inner object besides component fields.
// Looked up for every key of every object, so by length rather than a set.
bool IsOverridableObjectKey(std::string_view k) {
    // A key must stand under the case of its own length to be found, so "tag" is under 3 and
    // "position" under 8.
    switch (k.size()) {
        case 3:
            return k == "tag"sv;
        case 4:
            return k == "name"sv;
        case 5:
            return k == "layer"sv || k == "scale"sv;
        case 6:
            return k == "active"sv;
        case 8:
            return k == "position"sv || k == "rotation"sv;
    }
    return false;
}

// The keys an object may have: the overridable ones and its structure.
bool IsObjectKey(std::string_view k) {
    // Overridable keys come first, so a key added to IsOverridableObjectKey is accepted on plain
    // objects too.
    if (IsOverridableObjectKey(k)) return true;
    switch (k.size()) {
        case 2:
            return k == "id"sv;
        case 7:
            return k == "include"sv;
        case 8:
            return k == "children"sv || k == "template"sv || k == "idPrefix"sv;
        case 9:
            return k == "overrides"sv;
        case 10:
            return k == "persistent"sv || k == "components"sv;
    }
    return false;
}

std::string List(const std::vector<std::string>& names) {
    std::string s;
    for (auto& n : names) s += (s.empty() ? "" : ", ") + n;
    return s.empty() ? "none" : s;
}

// How deep a value nests, counting no further than `limit`.
int DepthOf(const json& v, int limit) {
    // A scalar counts 0, [] counts 1 and [[1]] counts 2. The result never exceeds `limit`, so
    // callers test for >= limit to mean too deep, and the recursion is bounded by the same number.
    if (limit <= 0 || !v.is_structured()) return 0;
    int deepest = 0;
    for (auto& e : v) deepest = std::max(deepest, DepthOf(e, limit - 1));
    return deepest + 1;
}

// NameOf(o) == name, without a copy.
bool NameIs(const json& o, std::string_view name) {
    // The first of the two keys that holds a string decides, even when it does not match. An
    // object with name "Gate" and id "door" is found as "Gate" only; without the name it is found
    // as "door".
    for (std::string_view key : {"name"sv, "id"sv})
        if (auto it = o.find(key); it != o.end() && it->is_string())
            return it->get_ref<const std::string&>() == name;
    return name == "Object"sv;
}

std::string NameOf(const json& o) {
    // Must choose as NameIs does, or the names listed in an error would not be the ones a path can
    // use.
    if (auto it = o.find("name"sv); it != o.end() && it->is_string()) return it->get<std::string>();
    if (auto it = o.find("id"sv); it != o.end() && it->is_string()) return it->get<std::string>();
    return "Object";
}

// The templates a file can see: its own block, then its includer's.
struct Scope {
    // Points into the document of the file, which therefore has to stay alive as long as the
    // scope; null when the file has no templates block.
    const json* templates = nullptr;
    std::string file;
    const Scope* outer = nullptr;
};

// Says where a template's JSON is and how to name it in errors. `doc` does not own anything; for a
// library template `keep` holds a share of the document, for a file's own template it is null.
struct TemplateSource {
    const json* doc = nullptr;
    std::string file;
    std::string path;              // the JSON path of the template inside its file
    const Scope* scope = nullptr;  // null: a library template sees the library only
    std::shared_ptr<const json> keep;
};

// While in scope the context reads another file (an include, a template);
// restored on the way out, errors included.
class Elsewhere {
  public:
    // The context keeps only a view of the path, so the text is stored in path_ and lives as long
    // as this object. The old file name is swapped out and the old base saved for the destructor.
    Elsewhere(LoadContext& ctx, std::string file, std::string path = {})
        : ctx_(ctx), file_(std::exchange(ctx.file, std::move(file))), path_(std::move(path)) {
        base_ = ctx_.Rebase(path_);
    }
    ~Elsewhere() {
        ctx_.file = std::move(file_);
        ctx_.Restore(base_);
    }
    // Moves on to another place, still restoring the first on the way out.
    void Set(std::string file, std::string path) {
        ctx_.file = std::move(file);
        path_ = std::move(path);
        // The base returned here is the place being left, not the first one, so it is dropped and
        // base_ keeps what the destructor has to restore.
        ctx_.Rebase(path_);
    }
    Elsewhere(const Elsewhere&) = delete;
    Elsewhere& operator=(const Elsewhere&) = delete;

  private:
    LoadContext& ctx_;
    std::string file_;
    std::string path_;
    LoadContext::Base base_;
};

// Holds the state of one expansion: the caches, the stacks of open files and templates, and the
// values found so far. Pointers run between these members and into the documents, so an Expander
// is used for one Document call and then discarded.
class Expander {
  public:
    Expander(const TypeRegistry& registry, SceneLibrary* library, const std::string& file,
             std::vector<std::filesystem::path>* included, SceneOrigins* origins)
        : registry_(registry),
          library_(library),
          ctx_(registry, file),
          included_(included),
          origins_(origins) {}

    // `owned`: the document is ours to take values from, not to keep.
    json Document(const json& doc, bool owned) {
        json out = json::object();
        out["objects"] = json::array();
        out["templates"] = json::object();
        // Publish writes templates through this pointer while Part fills "objects" by reference.
        // Both keys are created beforehand.
        out_ = &out;
        owned_ = owned;
        // With origins, the parser's flag tells whether the scene holds a "$value"; without them
        // nothing is known, so Part searches for itself.
        Part(doc, ctx_.file, nullptr, out["objects"], 0, true, !origins_ || origins_->docHasValues);
        // Without a "$value" in any file read, the copies hold none either.
        if (sawValueRef_) {
            // Runs after every file has been read, because a value may be used in one file and
            // defined in another that is included later.
            for (auto& o : out["objects"]) SubstituteObject(o);
            // A published template keeps its "./" values: only an instance gives them a name.
            inTemplates_ = true;
            for (auto& [name, t] : out["templates"].items()) SubstituteObject(t);
            inTemplates_ = false;
        }
        if (out["templates"].empty()) out.erase("templates");
        if (origins_) {
            // Instances built by Direct hold pointers to these expanded trees, so the trees pass
            // to the origins instead of ending with the Expander.
            origins_->templates = std::move(expanded_);
            // Instances point into the parts they were written in.
            for (auto& part : parts_) origins_->sources.push_back(std::move(part));
            for (auto& list : kept_) origins_->sources.push_back(std::move(list));
        }
        return out;
    }

  private:
    struct SiteStep {
        std::string key;
        std::size_t index = 0;
        bool isIndex = false;
    };
    using Site = std::vector<SiteStep>;
    // Knowledge about one expanded template that its instances share. The pointers in `objects`
    // lead into that tree, and a position in the list is the object number used in a
    // SceneInstance, with the root at 0.
    struct Plan {
        std::vector<Site> refs;  // each ends at the string to rename
        bool hasValues = false;
        bool hasTargets = false;           // a binding names one of its ids
        std::vector<const json*> objects;  // the tree's objects, root first, in tree order
        std::shared_ptr<SceneTemplateIds> ids;
    };

    // A scene or an included part: its templates, objects and includes.
    // `mayHaveValues`: false when the parser saw no "$value" in it.
    void Part(const json& doc, const std::string& file, const Scope* outer, json& into, int depth,
              bool isScene, bool mayHaveValues) {
        if (!doc.is_object())
            ctx_.Fail(isScene ? "a scene file is an object with \"objects\""
                              : "an included file is an object with \"objects\"");
        // Once true it stays true for the whole expansion. The search is skipped when an earlier
        // file had a reference or the parser saw none in this one.
        sawValueRef_ = sawValueRef_ || (mayHaveValues && HasValueRef(doc));
        for (auto& [k, v] : doc.items())
            if (k != "objects"sv && k != "templates"sv && k != "include"sv && k != "values"sv) {
                LoadContext::Step s(ctx_, k);
                ctx_.Fail("unknown key '" + k + "' (a " + (isScene ? "scene" : "part") +
                          " has: objects, templates, include, values)");
            }
        // Values go into one table for all files, so a name may be defined once in the whole
        // expansion. Names starting with "./" are kept for values that a template leaves to its
        // instances.
        if (auto it = doc.find("values"sv); it != doc.end()) {
            LoadContext::Step s(ctx_, "values");
            if (!it->is_object()) ctx_.Fail("expected an object of named values");
            for (auto& [name, v] : it->items()) {
                LoadContext::Step e(ctx_, name);
                if (name.empty() || name.starts_with("./"))
                    ctx_.Fail("a value's name is not empty and does not start with './'");
                if (DepthOf(v, kMaxSceneDepth) >= kMaxSceneDepth)
                    ctx_.Fail("value nests too deeply");
                // The place is stored along with the value, so that a second definition can name
                // the first.
                auto [slot, fresh] =
                    values_.emplace(name, Named{v, ctx_.file + ": " + ctx_.Path()});
                if (!fresh)
                    ctx_.Fail("value '" + name + "' is defined twice (first at " + slot->second.at +
                              ")");
            }
        }
        // Each scope is allocated on its own, so its address holds when scopes_ grows. Inner
        // scopes and template sources keep pointers to it.
        auto scope = std::make_unique<Scope>();
        scope->file = file;
        scope->outer = outer;
        if (auto it = doc.find("templates"sv); it != doc.end()) {
            LoadContext::Step s(ctx_, "templates");
            if (!it->is_object()) ctx_.Fail("expected an object of named templates");
            scope->templates = &*it;
        }
        // The block is set on the scope before any template is published, so templates of one file
        // can use each other in any order.
        const Scope& sc = *scopes_.emplace_back(std::move(scope));
        if (sc.templates)
            for (auto& [name, t] : sc.templates->items()) Publish(name, sc);
        if (auto it = doc.find("objects"sv); it != doc.end()) {
            LoadContext::Step s(ctx_, "objects");
            if (!it->is_array()) ctx_.Fail("expected an array of objects");
            // `into` may still be null, for children of an object whose empty list was left out;
            // push_back then makes it an array. As an example of the growth, 10 objects added to a
            // full array of 100 reserve room for 200, not 110.
            if (into.is_array()) {  // room for them at once, still doubling for many parts
                auto& a = into.get_ref<json::array_t&>();
                if (a.capacity() < a.size() + it->size())
                    a.reserve(std::max(a.size() + it->size(), 2 * a.capacity()));
            }
            for (std::size_t i = 0; i < it->size(); ++i) {
                LoadContext::Step e(ctx_, i);
                Into((*it)[i], sc, into, depth);
            }
        }
        // The files of the "include" key come after the file's own objects. An include written
        // inside the objects array is expanded at its own position instead.
        Includes(doc, sc, into, depth);
    }

    // A file's own template goes to the staged scene too (template fields use it).
    void Publish(const std::string& name, const Scope& sc) {
        TemplateSource src = Local(name, sc);
        json& published = (*out_)["templates"];
        // A name may be met again only for the very same template document. Two templates of one
        // name in different files are an error, because template fields look them up by name
        // alone.
        if (auto it = published.find(name); it != published.end()) {
            if (publishedFrom_[name] != src.doc)
                ctx_.Fail("template '" + name + "' is defined twice (again in " + sc.file + ")");
            return;
        }
        publishedFrom_[name] = src.doc;
        // The scene gets a copy; the tree in expanded_ stays for the instances.
        published[name] = Expanded(name, src, 0);
    }

    void Includes(const json& holder, const Scope& sc, json& into, int depth) {
        if (auto it = holder.find("include"sv); it != holder.end())
            IncludeList(*it, sc, into, depth);
    }

    void IncludeList(const json& list, const Scope& sc, json& into, int depth) {
        LoadContext::Step s(ctx_, "include");
        if (!list.is_array()) ctx_.Fail("expected an array of files to include");
        for (std::size_t i = 0; i < list.size(); ++i) {
            LoadContext::Step e(ctx_, i);
            Include(list[i], sc, into, depth);
        }
    }

    void Include(const json& name, const Scope& sc, json& into, int depth) {
        if (!name.is_string()) ctx_.Fail("expected the name of a file in the scene folder");
        if (!library_) ctx_.Fail("includes need the scene folder; this scene was given as text");
        // The depth counts nested objects and includes together, since both add to it on the way
        // down.
        if (depth > kMaxSceneDepth) ctx_.Fail("includes nest too deeply");
        std::string rel = name.get<std::string>();
        std::filesystem::path file;
        // Errors from the library are raised again through the context, so that they name the
        // include that asked for the file.
        try {
            file = library_->PartFile(rel);
        } catch (const LoadError& e) {
            ctx_.Fail(e.what());
        }
        const std::string shown = file.string();
        // Only files still being read are on the stack, so a file that is finished does not count
        // as a cycle. If a includes b and b includes a, the message shows the chain a -> b -> a.
        for (auto& open : includeStack_)
            if (open == shown) {
                std::string chain;
                for (auto& f : includeStack_) chain += f + " -> ";
                ctx_.Fail("include cycle: " + chain + shown);
            }
        bool hasValues = true;
        json doc = ParseScenePart(file, hasValues);
        // A file included in several places is reported once.
        if (included_ && std::find(included_->begin(), included_->end(), file) == included_->end())
            included_->push_back(file);
        includeStack_.push_back(shown);
        {
            Elsewhere there(ctx_, shown);
            // The document was parsed just above and nobody else uses it, so its objects may be
            // moved out. The flag is put back for the file that goes on after this one.
            const bool wasOwned = std::exchange(owned_, true);
            Part(doc, shown, &sc, into, depth + 1, false, hasValues);
            owned_ = wasOwned;
        }
        includeStack_.pop_back();
        // Moving a json hands over its heap storage, so pointers to the elements inside stay good.
        // Scopes and instances rely on that.
        parts_.push_back(std::move(doc));  // scopes point into it
    }

    // One element of an objects or children array.
    void Into(const json& j, const Scope& sc, json& into, int depth) {
        // An element with "include" as its single key stands for the objects of that file, placed
        // right here. With further keys it is an ordinary object, and the included objects become
        // its children.
        if (j.is_object() && j.size() == 1 && j.contains("include"sv)) {
            LoadContext::Step s(ctx_, "include");
            return Include(j["include"], sc, into, depth);
        }
        into.push_back(Object(j, sc, depth));
    }

    // A value of the source, moved out when the source is a file read for this
    // expansion alone (an object is expanded once; templates are never taken from).
    json Take(const json& v) const { return owned_ ? std::move(const_cast<json&>(v)) : json(v); }

    json At() {
        // Without origins the place is written out as a pair of file and path, such as
        // ["a.scene.json", "/objects/2"]. With origins it is the number of a table entry.
        if (!origins_) return json::array({ctx_.file, ctx_.Path()});
        return AtIndex();
    }

    // The origin of the current place, kept beside the document (origins only).
    std::uint32_t AtIndex() {
        auto& files = origins_->files;
        // Neighbouring origins mostly share a file, so the last one is tried before the map. The
        // empty test is needed because lastFile_ starts at 0 when there is no file yet.
        if (files.empty() || files[lastFile_] != ctx_.file) {
            auto [it, fresh] = fileIndex_.try_emplace(ctx_.file, files.size());
            if (fresh) files.push_back(ctx_.file);
            lastFile_ = it->second;
        }
        std::string& paths = origins_->paths;
        // All paths lie end to end in one string, and an entry holds its start and length. Each
        // call adds one entry, so calls in a row give numbers in a row, which ImpliedAt depends
        // on.
        const std::size_t start = paths.size();
        ctx_.AppendPath(paths);
        origins_->entries.push_back({static_cast<std::uint32_t>(lastFile_),
                                     static_cast<std::uint32_t>(start),
                                     static_cast<std::uint32_t>(paths.size() - start)});
        return static_cast<std::uint32_t>(origins_->entries.size() - 1);
    }

    json Object(const json& j, const Scope& sc, int depth) {
        if (depth > kMaxSceneDepth)
            ctx_.Fail("objects nest more than " + std::to_string(kMaxSceneDepth) + " deep");
        if (!j.is_object()) ctx_.Fail("expected an object");
        for (auto& [k, v] : j.items())
            if (!IsObjectKey(k)) {
                LoadContext::Step s(ctx_, k);
                ctx_.Fail("unknown key '" + k +
                          "' (an object has: id, name, tag, layer, active, persistent, "
                          "position, rotation, scale, components, children, include, template, "
                          "idPrefix, overrides)");
            }
        // Comes before the check below, because idPrefix and overrides are allowed on an instance
        // only.
        if (j.contains("template"sv)) return Instance(j, sc, depth);
        for (const char* k : {"idPrefix", "overrides"})
            if (j.contains(k)) {
                LoadContext::Step s(ctx_, k);
                ctx_.Fail(std::string(k) + " belongs to a template instance");
            }
        // Components have a limit of their own in CheckComponent, and children are limited by
        // `depth`, so only the object's plain keys are measured here.
        for (auto& [k, v] : j.items())
            if (k != "components"sv && k != "children"sv && k != "include"sv &&
                DepthOf(v, 8) >= 8) {
                LoadContext::Step s(ctx_, k);
                ctx_.Fail("value nests too deeply");
            }
        // The checks are done by now, so the object is taken apart only after its keys have
        // passed.
        if (owned_) return Owned(const_cast<json&>(j), sc, depth);
        json out = json::object();
        for (auto& [k, v] : j.items())
            if (k != "components"sv && k != "children"sv && k != "include"sv) out[k] = v;
        out["$at"] = At();
        out["components"] = json::array();
        AddComponents(j, out);
        out["children"] = json::array();
        AddChildren(j, sc, out, depth);
        Compact(out);
        return out;
    }

    // An object of a file read for this expansion alone: its own map becomes
    // the expanded object (no key is copied), its children are taken out and
    // expanded back in. Its components stay where they were parsed, each
    // given its origin in place: no list or key is built again, and they stay
    // beside their object in memory for the stager's walks.
    json Owned(json& j, const Scope& sc, int depth) {
        auto& map = j.get_ref<json::object_t&>();
        json lists[2];
        bool has[2] = {};
        const char* names[2] = {"children", "include"};
        // The two lists must leave the map before it becomes the result, as the expanded children
        // are written under the same "children" key.
        for (int i = 0; i < 2; ++i)
            if (auto it = map.find(names[i]); it != map.end()) {
                lists[i] = std::move(it->second);
                has[i] = true;
                map.erase(it);
            }
        const auto components = map.find("components"sv);  // the map itself moves with j
        json out = std::move(j);
        // The object's origin must be taken directly before those of its components: with the
        // object at 10, its first two components are 11 and 12. Any origin taken in between would
        // shift them.
        out["$at"] = At();
        if (components != map.end())
            MarkComponentList(components->second);
        else if (!origins_)
            out["components"] = json::array();
        if (!origins_) out["children"] = json::array();
        // Children come after the components for the same reason, since expanding them adds
        // origins as well.
        AddChildList(has[0] ? &lists[0] : nullptr, has[1] ? &lists[1] : nullptr, sc, out, depth);
        // Instances among the children point into their list.
        if (has[0] && lists[0].is_array() && !lists[0].empty())
            kept_.push_back(std::move(lists[0]));
        Compact(out);
        return out;
    }

    // For the stager (a loader passes origins) an object without components
    // or children leaves the empty lists out: two fewer nodes to build and
    // free for most objects of a scene. Printed scenes keep them.
    void Compact(json& o) const {
        if (!origins_) return;
        for (std::string_view key : {"components"sv, "children"sv})
            if (auto it = o.find(key); it != o.end() && (it->is_null() || it->empty())) o.erase(it);
    }

    void AddComponents(const json& j, json& out) {
        if (auto it = j.find("components"sv); it != j.end()) AddComponentList(*it, out);
    }

    void AddComponentList(const json& list, json& out) {
        LoadContext::Step s(ctx_, "components");
        if (!list.is_array()) ctx_.Fail("expected an array of components");
        for (std::size_t i = 0; i < list.size(); ++i) {
            LoadContext::Step e(ctx_, i);
            CheckComponent(list[i]);
            // Moves the component when the source is owned and copies it otherwise.
            json copy = Take(list[i]);
            // Here a component carries its own origin. On an instance it lands behind the
            // template's components, so its position in the list no longer tells where it was
            // written.
            copy["$at"] = At();
            out["components"].push_back(std::move(copy));
        }
    }

    // AddComponentList for a list the expansion owns: the same checks, and
    // each component keeps its place. For a loader a component here gets no
    // "$at" of its own: its origin is the one after its object's (see
    // ImpliedAt), which spares a key per component that the stager's walks
    // would have to fetch from wherever it was allocated.
    void MarkComponentList(json& list) {
        LoadContext::Step s(ctx_, "components");
        if (!list.is_array()) ctx_.Fail("expected an array of components");
        for (std::size_t i = 0; i < list.size(); ++i) {
            LoadContext::Step e(ctx_, i);
            CheckComponent(list[i]);
            if (origins_) {
                // A "$at" that came from the file would make ImpliedAt believe the component has
                // an origin of its own.
                list[i].erase("$at");
                // The number is not needed here. The call keeps one entry per component, which
                // lets ImpliedAt count from the object's origin.
                AtIndex();
            } else {
                list[i]["$at"] = At();
            }
        }
    }

    // The origin of component `i` of `object` when it has no "$at": the one
    // written after its object's (MarkComponentList); null when there is none.
    json ImpliedAt(const json& object, const json& component, std::size_t i) const {
        if (!origins_ || component.contains("$at"sv)) return nullptr;
        auto at = object.find("$at"sv);
        if (at == object.end() || !at->is_number_unsigned()) return nullptr;
        // The object's own entry is followed by one for each component, so with the object at 10,
        // component 2 has origin 13.
        return at->get<std::uint64_t>() + 1 + i;
    }

    void CheckComponent(const json& c) {
        if (!c.is_object()) ctx_.Fail("expected a component object with a \"type\"");
        if (DepthOf(c, kMaxSceneDepth) >= kMaxSceneDepth) ctx_.Fail("values nest too deeply");
    }

    void AddChildren(const json& j, const Scope& sc, json& out, int depth) {
        auto c = j.find("children"sv);
        auto i = j.find("include"sv);
        AddChildList(c == j.end() ? nullptr : &*c, i == j.end() ? nullptr : &*i, sc, out, depth);
    }

    void AddChildList(const json* children, const json* include, const Scope& sc, json& out,
                      int depth) {
        if (children) {
            LoadContext::Step s(ctx_, "children");
            if (!children->is_array()) ctx_.Fail("expected an array of objects");
            // Children are expanded before the files of "include" and sit one level deeper than
            // `out`. Indexing "children" creates it as null if missing; Compact removes it again
            // when nothing was added.
            for (std::size_t i = 0; i < children->size(); ++i) {
                LoadContext::Step e(ctx_, i);
                Into((*children)[i], sc, out["children"], depth + 1);
            }
        }
        if (include) IncludeList(*include, sc, out["children"], depth + 1);
    }

    TemplateSource Local(const std::string& name, const Scope& sc) {
        TemplateSource src;
        // The name must exist in this scope's block, because a const lookup of a missing key is
        // undefined. Callers check that first or take the name from the block.
        src.doc = &(*sc.templates)[name];
        src.file = sc.file;
        src.path = "/templates/" + name;
        src.scope = &sc;
        return src;
    }

    std::optional<TemplateSource> Find(const std::string& name, const Scope* sc) {
        // Looks from the innermost file outward and then in the library, so a template of a file
        // hides a library template of the same name.
        for (; sc; sc = sc->outer)
            if (sc->templates && sc->templates->contains(name)) return Local(name, *sc);
        if (!library_) return std::nullopt;
        TemplateSource src;
        try {
            auto lib = library_->TemplateSource(name);
            if (!lib.doc) return std::nullopt;
            src.keep = lib.doc;
            src.doc = lib.doc.get();
            src.file = lib.file.string();
        } catch (const LoadError& e) {
            // A library template that cannot be loaded is reported at the instance that uses it,
            // with the library's message behind the name.
            ctx_.Fail(std::string("template '") + name + "': " + e.what());
        }
        return src;
    }

    // A template's tree expanded once per load, before any instance prefix.
    const json& Expanded(const std::string& name, const TemplateSource& src, int depth) {
        // The cache is keyed by the address of the source, so one template reached by different
        // ways is expanded once. References into a std::map stay good when it grows; plans_ and
        // the instances hold on to these trees.
        if (auto it = expanded_.find(src.doc); it != expanded_.end()) return it->second;
        // A template still being expanded would need its own result. If A uses B and B uses A, the
        // message reads A -> B -> A.
        for (auto& open : templateStack_)
            if (open.second == src.doc) {
                std::string chain;
                for (auto& t : templateStack_) chain += t.first + " -> ";
                ctx_.Fail("template '" + name + "' uses itself: " + chain + name);
            }
        if (templateStack_.size() > 64) ctx_.Fail("templates nest more than 64 deep");
        templateStack_.emplace_back(name, src.doc);
        // Library templates do not pass through Part, so their "$value"s are noticed here.
        sawValueRef_ = sawValueRef_ || HasValueRef(*src.doc);
        // A scope without templates or an outer scope, so that Find goes straight to the library.
        static const Scope kLibraryOnly;
        json tree;
        {
            Elsewhere there(ctx_, src.file, src.path);
            // Template documents are shared, so nothing may be moved out of them even when the
            // instance stands in an owned file.
            const bool wasOwned = std::exchange(owned_, false);
            tree = Object(*src.doc, src.scope ? *src.scope : kLibraryOnly, depth);
            owned_ = wasOwned;
        }
        templateStack_.pop_back();
        return expanded_.emplace(src.doc, std::move(tree)).first->second;
    }

    json Instance(const json& j, const Scope& sc, int depth) {
        std::string name;
        {
            LoadContext::Step s(ctx_, "template");
            if (!j["template"].is_string()) ctx_.Fail("expected the name of a template");
            name = j["template"].get<std::string>();
        }
        auto src = Find(name, &sc);
        if (!src) {
            LoadContext::Step s(ctx_, "template");
            std::vector<std::string> known;
            for (const Scope* s2 = &sc; s2; s2 = s2->outer)
                if (s2->templates)
                    for (auto& [n, t] : s2->templates->items()) known.push_back(n);
            if (library_)
                for (auto& n : library_->TemplateNames()) known.push_back(n);
            ctx_.Fail("no template named '" + name + "' (templates: " + List(known) + ")");
        }
        const json& base = Expanded(name, *src, depth + 1);
        const Plan& plan = PlanFor(base);

        // The prefix keeps the inner ids of two instances apart. An inner "knob" becomes
        // "doorA/knob" for an instance with id "doorA", and "~1/knob" for the first one with
        // neither idPrefix nor id. An idPrefix wins over the id, and an empty one leaves the inner
        // ids as they are.
        std::string prefix;
        if (j.contains("idPrefix"sv)) {
            LoadContext::Step s(ctx_, "idPrefix");
            if (!j["idPrefix"].is_string()) ctx_.Fail("an idPrefix is a string");
            prefix = j["idPrefix"].get<std::string>();
        } else if (j.contains("id"sv) && j["id"].is_string()) {
            prefix = j["id"].get<std::string>();
        } else {
            prefix = "~" + std::to_string(++privatePrefixes_);
        }
        // Inside a template the full copy is needed, because the enclosing template's tree is
        // copied, searched and renamed for its own instances.
        if (origins_ && templateStack_.empty())
            if (auto node = Direct(j, base, plan, prefix)) return std::move(*node);
        json tree = base;
        // Inner ids move under the prefix; the root takes the instance's id.
        std::unordered_map<std::string, std::string> ids;
        Rename(tree, prefix, ids, true, j);
        // The sites were recorded on the unchanged template, so they are followed before overrides
        // can alter the tree, and after Rename has filled `ids`.
        for (auto& site : plan.refs) {
            json& v = Follow(tree, site);
            if (auto m = ids.find(v.get_ref<const std::string&>()); m != ids.end()) v = m->second;
        }
        // Done before the instance's own keys and overrides go in, so a "./" value written there
        // is left alone. In a template it belongs to the instance further out.
        if (!prefix.empty() && plan.hasValues) RelativeValues(tree, prefix);

        // The instance's keys replace those of the template's root; "template" and "idPrefix" have
        // served their purpose and are not copied.
        for (auto& [k, v] : j.items())
            if (IsOverridableObjectKey(k) || k == "id"sv || k == "persistent"sv) tree[k] = v;
        // An instance with an id but no name is called by its id, even when the template's root
        // has a name.
        if (j.contains("id"sv) && !j.contains("name"sv)) tree["name"] = j["id"];
        tree["$at"] = At();
        // Additions come before overrides, so an override path or component name is looked up in
        // the tree with the added parts in it.
        AddComponents(j, tree);
        AddChildren(j, sc, tree, depth);
        if (auto it = j.find("overrides"sv); it != j.end()) {
            LoadContext::Step s(ctx_, "overrides");
            Overrides(*it, tree, name);
        }
        Compact(tree);
        return tree;
    }

    // An instance for the stager to build from the template's tree, without
    // copying it: the instance's keys, its renames and its overrides. Null
    // where the copy is needed (values to substitute, added components or
    // children, binding targets, renaming overrides, two overrides of one
    // component) or an override is wrong (the copy then names the error).
    // What stands for it in the document is its number in the instance table.
    std::optional<json> Direct(const json& j, const json& base, const Plan& plan,
                               const std::string& prefix) {
        // Giving up at any point is harmless: `inst` is pushed to the table only at the end, and
        // origins taken so far are just unused entries.
        if (plan.hasValues || plan.hasTargets) return std::nullopt;
        bool hasName = false;
        const json* id = nullptr;
        const json* all = nullptr;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if (k == "components"sv || k == "children"sv || k == "include"sv) return std::nullopt;
            if (k == "name"sv)
                hasName = true;
            else if (k == "id"sv)
                id = &*it;
            else if (k == "overrides"sv)
                all = &*it;
        }
        if (sawValueRef_ && HasValueRef(j)) return std::nullopt;  // no file read so far has one
        SceneInstance inst;
        inst.tree = &base;
        inst.ids = plan.ids;
        inst.prefix = prefix;
        if (id && id->is_string()) {
            inst.hasId = true;
            inst.id = id->get_ref<const std::string&>();
        }
        // Its own keys are read where they were written (the documents are
        // kept beside the expansion); the copy names the instance by its id.
        inst.own = &j;
        inst.nameFromId = id && !hasName;
        inst.at = AtIndex();
        if (all) {
            LoadContext::Step s(ctx_, "overrides");
            if (!all->is_object()) return std::nullopt;
            for (auto p = all->begin(); p != all->end(); ++p) {
                const std::string& path = p.key();
                const json& ov = *p;
                LoadContext::Step ps(ctx_, path);
                // FindInner is shared with the copying way and hands out a mutable pointer. Here
                // the tree is only looked at, since all instances share it.
                const json* target = FindInner(const_cast<json&>(base), path);
                if (!target || !ov.is_object()) return std::nullopt;
                // The position in the plan's list is the object's number, 0 for the root.
                const auto object = static_cast<std::uint32_t>(
                    std::find(plan.objects.begin(), plan.objects.end(), target) -
                    plan.objects.begin());
                for (auto o = ov.begin(); o != ov.end(); ++o) {
                    const std::string& key = o.key();
                    const json& value = *o;
                    LoadContext::Step k(ctx_, key);
                    // Paths are resolved against the unchanged tree here, while a new name would
                    // alter what later paths find, so that case needs the copy.
                    if (key == "addComponents"sv || key == "name"sv) return std::nullopt;
                    if (IsOverridableObjectKey(key)) {
                        // Two paths can lead to one object, as "" and "." both do for the root, so
                        // an existing layer is looked for before one is added.
                        auto layer = std::find_if(inst.objects.begin(), inst.objects.end(),
                                                  [&](auto& e) { return e.first == object; });
                        if (layer == inst.objects.end())
                            layer =
                                inst.objects.insert(inst.objects.end(), {object, json::object()});
                        layer->second[key] = value;
                        layer->second["$over"][key] = At();
                        continue;
                    }
                    auto c = DirectComponent(*target, key, value);
                    if (!c) return std::nullopt;
                    // "Type" and "Type#1" can name the same component. The copy applies one after
                    // the other, whereas a layer holds a single set of fields.
                    for (auto& e : inst.components)
                        if (e.object == object && e.component == *c) return std::nullopt;
                    // One origin for the override; a field's is that and its name.
                    inst.components.push_back({object, *c, &value, AtIndex()});
                }
            }
        }
        // ObjectLayer and ComponentLayer use binary search, so both lists must be in ascending
        // order.
        std::sort(inst.objects.begin(), inst.objects.end(),
                  [](auto& a, auto& b) { return a.first < b.first; });
        std::sort(inst.components.begin(), inst.components.end(), [](auto& a, auto& b) {
            return std::make_pair(a.object, a.component) < std::make_pair(b.object, b.component);
        });
        // Taken before the push, so it is the index the instance is about to get. A plain number
        // is also how later steps tell such a node from an object.
        json node = origins_->instances.size();
        origins_->instances.push_back(std::move(inst));
        return node;
    }

    // Which of `target`'s components an override names, when all is well.
    std::optional<std::uint32_t> DirectComponent(const json& target, const std::string& key,
                                                 const json& fields) const {
        // Gives the index in the whole component list, not the count within the type. With
        // components A, B, A, the key "A#2" gives 2, and plain "A" gives nothing because it could
        // mean either.
        std::string_view type = key;
        int nth = 0;
        if (auto hash = key.find('#'); hash != std::string::npos) {
            type = type.substr(0, hash);
            try {
                nth = std::stoi(key.substr(hash + 1));
            } catch (const std::exception&) {
                return std::nullopt;
            }
            if (nth < 1) return std::nullopt;
        }
        const TypeInfo* info = registry_.Find(type);
        if (!info || !info->isComponent || !fields.is_object()) return std::nullopt;
        // The nth component of the type (the only one when nth is 0).
        int seen = 0;
        std::optional<std::uint32_t> picked;
        if (auto cs = target.find("components"sv); cs != target.end())
            for (std::size_t i = 0; i < cs->size(); ++i)
                if (auto t = (*cs)[i].find("type"sv); t != (*cs)[i].end() && t->is_string() &&
                                                      t->get_ref<const std::string&>() == type) {
                    ++seen;
                    if (seen == (nth == 0 ? 1 : nth)) picked = static_cast<std::uint32_t>(i);
                }
        // Any doubt returns nothing, so that the copying way runs and Component reports the exact
        // error.
        if (!picked || (nth == 0 && seen > 1)) return std::nullopt;
        for (auto f = fields.begin(); f != fields.end(); ++f)
            if ((f.key() != "enabled"sv && !info->Field(f.key())) ||
                DepthOf(*f, kMaxSceneDepth) >= kMaxSceneDepth)
                return std::nullopt;
        return picked;
    }

    void Rename(json& o, const std::string& prefix,
                std::unordered_map<std::string, std::string>& ids, bool root, const json& inst) {
        auto it = o.find("id"sv);
        if (it != o.end() && it->is_string()) {
            std::string old = it->get<std::string>();
            // An empty prefix keeps the ids: a template built on another template.
            std::string now = root && inst.contains("id"sv) && inst["id"].is_string()
                                  ? inst["id"].get<std::string>()
                              : prefix.empty() ? old
                                               : prefix + "/" + old;
            // The old id is kept as the name before it gets its prefix, so override paths still
            // find the object under the id written in the template.
            if (!o.contains("name"sv)) o["name"] = old;
            // The walk goes from the root down, so when an inner object repeats the root's id, the
            // inner one wins this entry. SceneInstance::Map follows the same rule by way of
            // rootIdTwice.
            ids[old] = now;
            *it = now;
        }
        if (auto c = o.find("children"sv); c != o.end())
            for (auto& child : *c) Rename(child, prefix, ids, false, inst);
    }

    // Whether a value holds a {"$value": ...} anywhere (most hold none, and
    // naming where each was written costs more than looking).
    static bool HasValueRef(const json& v) {
        // Finds the key at any depth, with or without other keys beside it, so it may say yes
        // where Substitute then changes nothing.
        if (v.is_object()) {
            if (v.contains("$value"sv)) return true;
            for (auto& e : v)
                if (e.is_structured() && HasValueRef(e)) return true;
        } else if (v.is_array()) {
            for (auto& e : v)
                if (e.is_structured() && HasValueRef(e)) return true;
        }
        return false;
    }

    // Every {"$value": NAME} of an object and its components, children after.
    void SubstituteObject(json& o) {
        if (!o.is_object()) return;  // an instance built from its template holds none
        for (auto& [k, v] : o.items()) {
            // Components and children have origins of their own and are handled below; the other
            // two keys hold origins, not values.
            if (k == "children"sv || k == "components"sv || k == "$at"sv || k == "$over"sv)
                continue;
            if (!HasValueRef(v)) continue;
            // Starts without a place; SetAt then points the context at where this value was
            // written, which may be another file than the object's.
            Elsewhere there(ctx_, "");
            SetAt(there, o, k);
            Substitute(v);
        }
        if (auto cs = o.find("components"sv); cs != o.end())
            for (std::size_t i = 0; i < cs->size(); ++i) {
                json& c = (*cs)[i];
                if (!c.is_object()) continue;
                const json implied = ImpliedAt(o, c, i);
                for (auto& [k, v] : c.items()) {
                    if (k == "$at"sv || k == "$over"sv || !HasValueRef(v)) continue;
                    Elsewhere there(ctx_, "");
                    SetAt(there, c, k, implied.is_null() ? nullptr : &implied);
                    Substitute(v);
                }
            }
        if (auto cs = o.find("children"sv); cs != o.end())
            for (auto& child : *cs) SubstituteObject(child);
    }

    bool ReadAt(const json& at, std::string& file, std::string& path) const {
        if (origins_) return origins_->Read(at, file, path);
        if (!at.is_array() || at.size() != 2) return false;
        file = at[0].get<std::string>();
        path = at[1].get<std::string>();
        return true;
    }

    // Points the context at where `holder[key]` was written (`implied`: the
    // holder's origin when it carries none).
    void SetAt(Elsewhere& there, const json& holder, const std::string& key,
               const json* implied = nullptr) {
        const json* at = nullptr;
        // An overridden key has its own origin under "$over", which goes before the holder's. That
        // path already ends in the key, so the key is added only to a holder's path.
        const bool overridden = holder.contains("$over"sv) && holder["$over"].contains(key);
        if (overridden)
            at = &holder["$over"][key];
        else if (auto a = holder.find("$at"sv); a != holder.end())
            at = &*a;
        else
            at = implied;
        std::string file, path;
        if (!at || !ReadAt(*at, file, path)) return;
        // Without this a key of the file's root would get the path "//key".
        if (path == "/"sv) path.clear();
        if (!overridden) path += "/" + key;
        there.Set(std::move(file), std::move(path));
    }

    void Substitute(json& v) {
        if (v.is_object()) {
            if (v.size() == 1 && v.contains("$value"sv)) {
                LoadContext::Step s(ctx_, "$value");
                if (!v["$value"].is_string()) ctx_.Fail("expected the name of a value");
                std::string name = v["$value"].get<std::string>();
                // In a published template the name has no instance to belong to yet, so the
                // reference stays.
                if (inTemplates_ && name.starts_with("./")) return;
                auto it = values_.find(name);
                if (it == values_.end())
                    ctx_.Fail("no value named '" + name + "' (values are defined in a file's " +
                              "\"values\"; './NAME' in a template is the instance's PREFIX/NAME)");
                // The value goes in as it stands and is not searched again, so references inside a
                // named value are not followed and values cannot loop.
                v = it->second.value;
                return;
            }
            for (auto& [k, e] : v.items()) {
                LoadContext::Step s(ctx_, k);
                Substitute(e);
            }
        } else if (v.is_array()) {
            for (std::size_t i = 0; i < v.size(); ++i) {
                LoadContext::Step s(ctx_, i);
                Substitute(v[i]);
            }
        }
    }

    // "./NAME" values inside a template copy belong to the instance.
    static void RelativeValues(json& v, const std::string& prefix) {
        if (v.is_object()) {
            if (v.size() == 1 && v.contains("$value"sv) && v["$value"].is_string()) {
                // With the prefix "doorA", "./speed" becomes "doorA/speed", which is then looked
                // up like any other value name.
                std::string name = v["$value"].get<std::string>();
                if (name.starts_with("./"))
                    v["$value"] = (prefix.empty() ? "" : prefix + "/") + name.substr(2);
                return;
            }
            for (auto& [k, e] : v.items())
                if (k != "$at"sv && k != "$over"sv) RelativeValues(e, prefix);
        } else if (v.is_array()) {
            for (auto& e : v) RelativeValues(e, prefix);
        }
    }

    // What every instance of a template does alike, found once: where its
    // references and binding targets name one of its own ids (each copy
    // renames those and nothing else, so the walk over every value is done
    // once, not once per instance), and whether it holds "$value"s.
    const Plan& PlanFor(const json& base) {
        // Keyed by the tree's address, so `base` must be the tree held in expanded_ and not a copy
        // of it.
        if (auto it = plans_.find(&base); it != plans_.end()) return it->second;
        Plan plan;
        plan.hasValues = HasValueRef(base);
        std::set<std::string, std::less<>> own;
        OwnIds(base, own);
        Site at;
        FindRefs(base, own, at, plan.refs);
        // FindRefs records a "target" only beside an "op", so a site ending in that key is a
        // binding that names an inner object.
        for (auto& site : plan.refs)
            plan.hasTargets = plan.hasTargets || site.back().key == "target"sv;
        ListObjects(base, plan.objects);
        plan.ids = std::make_shared<SceneTemplateIds>();
        plan.ids->own.insert(own.begin(), own.end());
        plan.ids->objects = static_cast<std::uint32_t>(plan.objects.size());
        if (auto id = base.find("id"sv); id != base.end() && id->is_string()) {
            plan.ids->rootId = id->get<std::string>();
            // Starts at 1 to skip the root itself. When an inner object has the root's id as well,
            // references to that id go to the inner one.
            for (std::size_t i = 1; i < plan.objects.size(); ++i)
                if (auto o = plan.objects[i]->find("id"sv);
                    o != plan.objects[i]->end() && *o == *id)
                    plan.ids->rootIdTwice = true;
        }
        return plans_.emplace(&base, std::move(plan)).first->second;
    }

    static void ListObjects(const json& o, std::vector<const json*>& out) {
        // Parents come before their children, in written order. A SceneInstance numbers objects by
        // this order, so changing it changes what its layers refer to.
        out.push_back(&o);
        if (auto c = o.find("children"sv); c != o.end())
            for (auto& child : *c) ListObjects(child, out);
    }

    static void OwnIds(const json& o, std::set<std::string, std::less<>>& own) {
        if (auto it = o.find("id"sv); it != o.end() && it->is_string())
            own.insert(it->get<std::string>());
        if (auto c = o.find("children"sv); c != o.end())
            for (auto& child : *c) OwnIds(child, own);
    }

    // The same places Remap visits, kept where the name is one of `own`.
    static void FindRefs(const json& v, const std::set<std::string, std::less<>>& own, Site& at,
                         std::vector<Site>& out) {
        if (v.is_object()) {
            // `at` is the path to `v`, grown and shrunk during the walk. A reference in a
            // component's field "door" gives the steps "components", 0, "door", "ref".
            for (std::string_view key : {"ref"sv, "target"sv}) {
                auto it = v.find(key);
                if (it == v.end() || !it->is_string()) continue;
                if (std::string_view(key) == "target"sv && !v.contains("op"sv)) continue;
                // Names from outside the template are left out, so they are not renamed.
                if (!own.contains(it->get_ref<const std::string&>())) continue;
                at.push_back({std::string(key), 0, false});
                out.push_back(at);
                at.pop_back();
            }
            for (auto& [k, e] : v.items()) {
                if (k == "$at"sv || k == "$over"sv || !e.is_structured()) continue;
                at.push_back({k, 0, false});
                FindRefs(e, own, at, out);
                at.pop_back();
            }
        } else if (v.is_array()) {
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_structured()) continue;
                at.push_back({{}, i, true});
                FindRefs(v[i], own, at, out);
                at.pop_back();
            }
        }
    }

    static json& Follow(json& v, const Site& site) {
        json* at = &v;
        // The tree must have the shape the site was recorded on, since indexing a missing key of a
        // mutable json would add it.
        for (auto& step : site) at = step.isIndex ? &(*at)[step.index] : &(*at)[step.key];
        return *at;
    }

    json* FindInner(json& root, const std::string& path) {
        json* o = &root;
        if (path.empty() || path == "."sv) return o;
        std::size_t start = 0;
        // Goes down one name at a time: "frame/knob" takes the root's child "frame", then its
        // child "knob". After the last part `start` is one past the end, which stops the loop.
        // Among children of the same name the first is taken.
        while (start <= path.size()) {
            std::size_t end = path.find('/', start);
            if (end == std::string::npos) end = path.size();
            std::string_view part = std::string_view(path).substr(start, end - start);
            json* next = nullptr;
            if (auto c = o->find("children"sv); c != o->end())
                for (auto& child : *c)
                    if (NameIs(child, part)) {
                        next = &child;
                        break;
                    }
            if (!next) return nullptr;
            o = next;
            start = end + 1;
        }
        return o;
    }

    void Overrides(const json& all, json& tree, const std::string& tname) {
        if (!all.is_object())
            ctx_.Fail("expected an object of inner paths (\"\" for the root) to overrides");
        for (auto& [path, ov] : all.items()) {
            LoadContext::Step s(ctx_, path);
            // Each path is looked up in the tree as the earlier overrides left it, so a name set
            // by one of them counts for the next.
            json* target = FindInner(tree, path);
            if (!target) {
                std::vector<std::string> names;
                if (auto cs = tree.find("children"sv); cs != tree.end())
                    for (auto& child : *cs) names.push_back(NameOf(child));
                ctx_.Fail("template '" + tname + "' has no object at '" + path +
                          "' (its root's children: " + List(names) + ")");
            }
            if (!ov.is_object()) ctx_.Fail("expected an object of component types and object keys");
            for (auto& [key, value] : ov.items()) {
                LoadContext::Step k(ctx_, key);
                if (key == "addComponents"sv) {
                    if (!value.is_array()) ctx_.Fail("expected an array of components to add");
                    for (std::size_t i = 0; i < value.size(); ++i) {
                        LoadContext::Step e(ctx_, i);
                        const json& c = value[i];
                        if (!c.is_object() || !c.contains("type"sv))
                            ctx_.Fail("expected a component object with a \"type\"");
                        if (DepthOf(c, kMaxSceneDepth) >= kMaxSceneDepth)
                            ctx_.Fail("values nest too deeply");
                        json copy = c;
                        // An added component was written by the instance, so it gets the place in
                        // the override and not one in the template.
                        copy["$at"] = At();
                        (*target)["components"].push_back(std::move(copy));
                    }
                    continue;
                }
                if (IsOverridableObjectKey(key)) {
                    (*target)[key] = value;
                    (*target)["$over"][key] = At();
                    continue;
                }
                Component(*target, key, value, tname, path);
            }
        }
    }

    void Component(json& target, const std::string& key, const json& fields,
                   const std::string& tname, const std::string& path) {
        std::string type = key;
        int nth = 0;  // 0: the only one
        if (auto hash = key.find('#'); hash != std::string::npos) {
            type = key.substr(0, hash);
            try {
                nth = std::stoi(key.substr(hash + 1));
            } catch (const std::exception&) {
                // Text that is not a number ends up in the same error as a number below 1.
                nth = -1;
            }
            if (nth < 1) ctx_.Fail("'" + key + "': write Type#N with N from 1");
        }
        const TypeInfo* info = registry_.Find(type);
        if (!info || !info->isComponent)
            ctx_.Fail("'" + key + "' is neither a component type nor an object key (" +
                      "name, tag, layer, active, position, rotation, scale)");
        // The pointers lead into the component list, which must not grow or shrink until the
        // chosen one has been changed.
        std::vector<json*> matches;
        auto cs = target.find("components"sv);
        if (cs != target.end())
            for (auto& c : *cs)
                if (auto t = c.find("type"sv);
                    t != c.end() && t->is_string() && t->get_ref<const std::string&>() == type)
                    matches.push_back(&c);
        // The messages are built only when needed: most overrides are fine.
        auto where = [&] {
            return "'" + (path.empty() ? std::string(".") : path) + "' in template '" + tname + "'";
        };
        if (matches.empty()) {
            std::vector<std::string> has;
            if (cs != target.end())
                for (auto& c : *cs) has.push_back(c.value("type", ""));
            ctx_.Fail(where() + " has no " + type + " (it has: " + List(has) + ")");
        }
        // A bare type name is accepted only if it is unambiguous; with two or more the override
        // must say which, counting from 1 in list order.
        if (nth == 0 && matches.size() > 1)
            ctx_.Fail(where() + " has " + std::to_string(matches.size()) + " " + type +
                      " components; write " + type + "#1 to " + type + "#" +
                      std::to_string(matches.size()));
        if (nth > static_cast<int>(matches.size()))
            ctx_.Fail(where() + " has only " + std::to_string(matches.size()) + " " + type);
        json& comp = *matches[nth == 0 ? 0 : nth - 1];
        if (!fields.is_object()) ctx_.Fail("expected an object of " + type + " fields");
        // Fields not named keep the template's value. A named field is replaced as a whole, not
        // merged, and its place goes under "$over" so that later errors point at the override.
        for (auto& [f, v] : fields.items()) {
            LoadContext::Step s(ctx_, f);
            if (f != "enabled"sv && !info->Field(f)) {
                std::vector<std::string> names;
                for (auto& fi : info->fields) names.push_back(fi.name);
                ctx_.Fail(type + " has no field '" + f + "' (fields: " + List(names) + ")");
            }
            if (DepthOf(v, kMaxSceneDepth) >= kMaxSceneDepth) ctx_.Fail("value nests too deeply");
            comp[f] = v;
            comp["$over"][f] = At();
        }
    }

    const TypeRegistry& registry_;
    SceneLibrary* library_;
    LoadContext ctx_;
    std::vector<std::filesystem::path>* included_;
    SceneOrigins* origins_;
    std::size_t lastFile_ = 0;
    std::unordered_map<std::string, std::size_t> fileIndex_;  // into origins_->files
    bool sawValueRef_ = false;
    bool owned_ = false;
    json* out_ = nullptr;
    std::vector<std::unique_ptr<Scope>> scopes_;
    std::vector<json> parts_;
    std::vector<json> kept_;  // children lists taken out of their objects
    std::vector<std::string> includeStack_;
    // The templates being expanded right now, outermost first. Besides finding cycles, it tells
    // Instance whether it is inside a template.
    std::vector<std::pair<std::string, const json*>> templateStack_;
    // Has to be a container with stable addresses, since plans_ uses the trees' addresses as keys
    // and instances point at the trees.
    std::map<const json*, json> expanded_;
    std::map<const json*, Plan> plans_;  // by expanded tree
    std::map<std::string, const json*> publishedFrom_;
    int privatePrefixes_ = 0;
    bool inTemplates_ = false;
    struct Named {
        json value;
        std::string at;  // where it is defined, for a second definition's error
    };
    std::map<std::string, Named, std::less<>> values_;
};

void Strip(json& v) {
    // Removes both keys at every depth, within field values as well as on objects and components.
    if (v.is_object()) {
        v.erase("$at");
        v.erase("$over");
        for (auto& [k, e] : v.items()) Strip(e);
    } else if (v.is_array()) {
        for (auto& e : v) Strip(e);
    }
}

}  // namespace

json ExpandScene(const TypeRegistry& registry, const json& doc, const std::string& file,
                 SceneLibrary* library, std::vector<std::filesystem::path>* included,
                 SceneOrigins* origins) {
    // Nothing is taken out of `doc`, but with origins the instances point into it, so the caller
    // must keep it alive and unchanged as long as the origins are used.
    return Expander(registry, library, file, included, origins).Document(doc, false);
}

json ExpandScene(const TypeRegistry& registry, json&& doc, const std::string& file,
                 SceneLibrary* library, std::vector<std::filesystem::path>* included,
                 SceneOrigins* origins) {
    json mine = std::move(doc);
    json out = Expander(registry, library, file, included, origins).Document(mine, true);
    // The instances point at keys and overrides inside the document, so what is left of it is kept
    // with the origins.
    if (origins) origins->sources.push_back(std::move(mine));
    return out;
}

const json* SceneInstance::ObjectLayer(std::uint32_t object) const {
    // Relies on the ascending order Direct leaves; null means the instance overrides none of this
    // object's own keys.
    auto it = std::lower_bound(objects.begin(), objects.end(), object,
                               [](auto& e, std::uint32_t o) { return e.first < o; });
    return it != objects.end() && it->first == object ? &it->second : nullptr;
}

const SceneInstance::Component* SceneInstance::ComponentLayer(std::uint32_t object,
                                                              std::uint32_t component) const {
    auto it = std::lower_bound(
        components.begin(), components.end(), std::make_pair(object, component),
        [](auto& e, auto key) { return std::make_pair(e.object, e.component) < key; });
    return it != components.end() && it->object == object && it->component == component ? &*it
                                                                                        : nullptr;
}

void SceneInstance::Map(std::string& name) const {
    // A name that is not one of the template's ids refers to something outside and stays as it is.
    // With id "doorA" as prefix too, the root's id becomes "doorA" and an inner "knob" becomes
    // "doorA/knob".
    if (!ids->own.contains(name)) return;
    // As the copy's renaming does: the root takes the instance's id.
    if (hasId && name == ids->rootId && !ids->rootIdTwice)
        name = id;
    else if (!prefix.empty())
        name = prefix + "/" + name;
}

bool SceneOrigins::Read(const json& at, std::string& file, std::string& path) const {
    // Accepts both forms of an origin, the written pair and the table number. For anything else, a
    // number past the table included, it returns false and leaves `file` and `path` alone.
    if (at.is_array() && at.size() == 2 && at[0].is_string() && at[1].is_string()) {
        file = at[0].get<std::string>();
        path = at[1].get<std::string>();
        return true;
    }
    if (!at.is_number_unsigned() || at.get<std::uint64_t>() >= entries.size()) return false;
    const Entry& e = entries[at.get<std::size_t>()];
    file = files[e.file];
    path = PathOf(e);
    return true;
}

json StripOrigins(const json& doc) {
    json out = doc;
    Strip(out);
    return out;
}

}  // namespace dog
