#include "platform/engine/World.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <thread>
#include <type_traits>

#include "platform/engine/SceneFile.h"

namespace dog {

namespace {
constexpr double kEpsilon = 1e-6;  // frame times are sums of 1/fps; absorb the rounding
constexpr int kMaxPhysicsStepsPerFrame = 8;

// A list of objects for one walk over a tree. A scene load or unload walks
// every object, once per root: the outermost walk reuses one buffer rather
// than growing a fresh one each time; walks started from its hooks get their own.
class ObjectList {
  public:
    ObjectList() : list_(depth_++ == 0 ? &shared_ : &own_) { list_->clear(); }
    ~ObjectList() {
        --depth_;
        list_->clear();
    }
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;
    std::vector<SceneObject*>& operator*() { return *list_; }

  private:
    static thread_local std::vector<SceneObject*> shared_;
    static thread_local int depth_;
    std::vector<SceneObject*> own_;
    std::vector<SceneObject*>* list_;
};
thread_local std::vector<SceneObject*> ObjectList::shared_;
thread_local int ObjectList::depth_ = 0;
}  // namespace

struct World::SequenceRecord {
    std::uint64_t id = 0;
    std::uint64_t parent = 0;  // a sequence awaiting this one
    std::uint64_t child = 0;   // the sequence this one awaits
    Ref<Component> owner;
    const Component* ownerKey = nullptr;  // in sequencesByOwner_, at ownerSlot
    std::size_t ownerSlot = 0;
    Sequence::Handle handle;
    SequenceWait::Kind kind = SequenceWait::Kind::None;
    std::uint64_t stamp = 0;  // counts waits; queue entries of earlier ones are stale
    double deadline = 0;
    long frame = 0;  // frame the current wait began in
    std::function<bool()> until;
    bool running = false, done = false, stopRequested = false;
};

struct World::DelayedCall {
    Ref<Component> owner;
    std::string op;
    double due = 0;
    double interval = 0;  // 0 = once
    std::uint64_t order = 0;
    const Component* ownerKey = nullptr;  // in delayedByOwner_, at ownerSlot
    std::size_t ownerSlot = 0;
    std::function<void(Component&)> fn;  // a typed call; empty: the registered op
};

struct World::AsyncJob {
    std::shared_ptr<AsyncLoad> status;
    std::thread worker;
    std::mutex mutex;
    std::unique_ptr<StagedScene> staged;
    std::string error;
    bool finished = false;
};

std::size_t World::NextSystemSlot() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

World::World(const TypeRegistry& registry, Console& console)
    : registry_(registry), console_(console) {}

World::~World() {
    for (auto& job : asyncJobs_)
        if (job->worker.joinable()) job->worker.join();
    // Tear down without hooks: the process or test is ending.
    for (auto& [id, s] : sequences_)
        if (s->handle) s->handle.destroy();
    sequences_.clear();
    objects_.clear();
    systems_.clear();
    systemSlots_.clear();
}

SettingsStore& World::store() {
    assert(store_ && "the application sets the settings store before the first scene");
    return *store_;
}

// ---------------------------------------------------------------- objects --

namespace {
// Asks for the lines a pose read checks (the object's first two), ahead of
// the hook that will most likely read them.
inline void PrefetchPose(const SceneObject* o) {
    const char* at = reinterpret_cast<const char*>(o);
    __builtin_prefetch(at);
    __builtin_prefetch(at + 64);
}
}  // namespace

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& o = *owned;
    std::vector<std::unique_ptr<SceneObject>> all;
    all.push_back(std::move(owned));
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
    }
    Attach(std::move(all), false);
    return o;
}

// Adds a staged tree (parents before children) and runs its lifecycle. On a
// scene load the objects enter inactive first so systems can see the whole
// scene (e.g. build the navigation mesh) before any hook runs.
void World::Attach(std::vector<std::unique_ptr<SceneObject>> all, bool sceneLoad) {
    ++structureVersion_;
    std::vector<SceneObject*> tops;
    for (auto& o : all)
        if (!o->parent_ || o->parent_->attached_) tops.push_back(o.get());
    for (auto& o : all) {
        o->attached_ = true;
        o->worldSlot_ = objects_.size();
        objects_.push_back(std::move(o));
    }
    if (sceneLoad)
        for (std::size_t s = 0; s < systems_.size(); ++s) systems_[s].second->OnSceneLoaded();
    RefreshActive(tops);
}

void World::Reparent(SceneObject& o, SceneObject* parent) {
    if (o.parent_ == parent) return;
    ++structureVersion_;
    if (o.parent_) std::erase(o.parent_->children_, &o);
    o.parent_ = parent;
    if (parent) parent->children_.push_back(&o);
    if (o.attached_) RefreshActive(o);
}

void World::SetObjectActive(SceneObject& o, bool on) {
    if (o.activeSelf_ == on) return;
    o.activeSelf_ = on;
    if (o.attached_) RefreshActive(o);
}

// Activation in three passes so that, within one change, every OnCreate runs
// before any OnEnable (singletons set in OnCreate are seen by every OnEnable).
void World::RefreshActive(SceneObject& root) {
    RefreshActive(std::vector<SceneObject*>{&root});
}

void World::RefreshActive(const std::vector<SceneObject*>& roots) {
    ObjectList list;
    std::vector<SceneObject*>& changed = *list;
    struct Mark {  // a plain recursion: a scene load walks every object through it
        static void Run(SceneObject& o, bool pa, std::vector<SceneObject*>& changed) {
            bool now = pa && o.activeSelf_ && o.attached_;
            if (now != o.activeInHierarchy_) {
                o.activeInHierarchy_ = now;
                changed.push_back(&o);
            }
            for (SceneObject* c : o.children_) Run(*c, now, changed);
        }
    };
    for (SceneObject* root : roots)
        Mark::Run(*root, !root->parent_ || root->parent_->activeInHierarchy_, changed);
    for (SceneObject* o : changed) {
        if (!o->activeInHierarchy_) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (!c.created_ && o->activeInHierarchy_) CreateComponent(c);
        }
    }
    for (SceneObject* o : changed) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            UpdateLive(c);
            if (!o->activeInHierarchy_ && c.sequences_ > 0) StopSequences(c);
        }
    }
}

void World::CreateComponent(Component& c) {
    c.created_ = true;
    Guard(c, "OnCreate", [&] { c.OnCreate(); });
}

void World::UpdateLive(Component& c) {
    bool should = c.created_ && c.enabled_ && !c.destroying_ && c.object_->activeInHierarchy_;
    if (should == c.live_) return;
    c.live_ = should;
    if (should) {
        if (c.hooks_ & kHookFrame) ListAdd(kFrameList, c);
        if (c.hooks_ & kHookPhysicsStep) ListAdd(kPhysicsList, c);
        if (c.hooks_ & kHookGui) ListAdd(kGuiList, c);
        if (!c.firstRunDone_ && !c.firstRunQueued_) {
            c.firstRunQueued_ = true;
            firstRuns_.emplace_back(&c);
        }
        Guard(c, "OnEnable", [&] { c.OnEnable(); });
    } else {
        for (int l = 0; l < 3; ++l)
            if (c.listSlot_[l] >= 0) ListRemove(static_cast<List>(l), c);
        Guard(c, "OnDisable", [&] { c.OnDisable(); });
    }
}

void World::SetComponentEnabled(Component& c, bool on) {
    if (c.enabled_ == on) return;
    c.enabled_ = on;
    if (c.object_->attached_) UpdateLive(c);
}

Component& World::AddComponent(SceneObject& o, const TypeInfo& type) {
    assert(type.make && "not a constructible component type");
    auto owned = type.make();
    Component& c = *owned;
    c.object_ = &o;
    c.type_ = &type;
    c.hooks_ = type.hooks;
    o.components_.push_back(std::move(owned));
    ++structureVersion_;
    if (o.attached_ && o.activeInHierarchy_) {
        CreateComponent(c);
        UpdateLive(c);
    }
    return c;
}

void World::ListAdd(List l, Component& c) {
    c.listSlot_[l] = static_cast<int>(lists_[l].size());
    lists_[l].push_back(&c);
}

void World::ListRemove(List l, Component& c) {
    lists_[l][static_cast<std::size_t>(c.listSlot_[l])] = nullptr;
    c.listSlot_[l] = -1;
    listsDirty_ = true;
    if (iterating_ == 0) CompactLists();
}

void World::CompactLists() {
    if (!listsDirty_) return;
    for (int l = 0; l < 3; ++l) {
        auto& list = lists_[l];
        std::size_t w = 0;
        for (std::size_t r = 0; r < list.size(); ++r)
            if (list[r]) {
                list[w] = list[r];
                list[w]->listSlot_[l] = static_cast<int>(w);
                ++w;
            }
        list.resize(w);
    }
    listsDirty_ = false;
}

void World::MarkPersistent(SceneObject& obj) {
    SceneObject* root = &obj;
    while (root->parent_) root = root->parent_;
    root->persistent_ = true;
}

void World::Destroy(SceneObject* obj) {
    if (!obj || obj->destroying_) return;
    std::function<void(SceneObject&)> mark = [&](SceneObject& o) {
        o.destroying_ = true;
        for (SceneObject* c : o.children_) mark(*c);
    };
    mark(*obj);
    destroyQueue_.emplace_back(obj);
}

void World::Destroy(Component* c) {
    if (!c || c->destroying_) return;
    c->destroying_ = true;
    componentDestroyQueue_.emplace_back(c);
}

void World::Destroy(SceneObject* obj, double delaySeconds) {
    if (!obj) return;
    if (delaySeconds <= 0) return Destroy(obj);
    timedDestroys_.emplace_back(time_.time_ + delaySeconds, Ref<SceneObject>(obj));
}

void World::FlushDestroyed() {
    for (std::size_t i = 0; i < timedDestroys_.size();) {
        auto& [due, ref] = timedDestroys_[i];
        if (!ref || due <= time_.time_ + kEpsilon) {
            if (ref) Destroy(ref.get());
            timedDestroys_.erase(timedDestroys_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // Hooks may destroy more; keep going until the queues are empty.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c) continue;
            UpdateLive(*c);
            if (c->created_) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
            StopSequences(*c);
            CancelInvoke(*c, {});
            auto& list = c->object_->components_;
            auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
            if (it != list.end()) {
                c->ClearHandles();
                list.erase(it);
                ++structureVersion_;
            }
        }
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        ++removing_;
        for (auto& r : objs)
            if (r) DestroyNow(*r);
        EndRemovals();
    }
}

// Disables the whole tree, runs OnDestroy, then frees it, children first.
void World::DestroyNow(SceneObject& root) {
    ObjectList list;
    std::vector<SceneObject*>& tree = *list;
    struct Collect {  // a plain recursion: unloading a scene walks every object through it
        static void Run(SceneObject& o, std::vector<SceneObject*>& tree) {
            o.destroying_ = true;
            tree.push_back(&o);
            for (SceneObject* c : o.children_) Run(*c, tree);
        }
    };
    Collect::Run(root, tree);
    for (SceneObject* o : tree)
        for (auto& c : o->components_) {
            c->destroying_ = true;
            UpdateLive(*c);
        }
    for (SceneObject* o : tree)
        for (auto& c : o->components_) {
            if (c->created_) Guard(*c, "OnDestroy", [&] { c->OnDestroy(); });
            if (c->sequences_ > 0) StopSequences(*c);
            CancelInvoke(*c, {});
        }
    if (root.parent_) std::erase(root.parent_->children_, &root);
    ++structureVersion_;
    ++removing_;
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) RemoveFromWorld(**it);
    EndRemovals();
}

// Handles go at once; the object leaves the list (and is freed) when the
// outermost removal ends, so unloading a whole scene is one pass, not one per object.
void World::RemoveFromWorld(SceneObject& o) {
    o.ClearHandles();
    for (auto& c : o.components_) c->ClearHandles();
    if (!o.attached_) return;
    assert(objects_[o.worldSlot_].get() == &o);
    o.attached_ = false;
    removed_.push_back(&o);
}

void World::EndRemovals() {
    if (--removing_ > 0 || removed_.empty()) return;
    // Keep the order of the remaining objects: lookups and the inspector list them in scene order.
    // Only the part from the first removed one on moves (a spent projectile
    // is among the newest objects, so that is usually a short tail).
    std::size_t from = objects_.size();
    for (SceneObject* o : removed_) from = std::min(from, o->worldSlot_);
    std::size_t w = from;
    for (std::size_t r = from; r < objects_.size(); ++r) {
        if (!objects_[r]->attached_) {
            objects_[r].release();  // freed below, in removal order (children first)
            continue;
        }
        if (w != r) objects_[w] = std::move(objects_[r]);
        objects_[w]->worldSlot_ = w;
        ++w;
    }
    objects_.resize(w);
    auto dead = std::move(removed_);
    removed_.clear();
    for (SceneObject* o : dead) delete o;
}

SceneObject& World::Instantiate(const SceneObject& original, SceneObject* parent) {
    auto staged = CloneTree(*this, original);
    SceneObject* root = staged->roots.front();
    if (parent) {
        root->parent_ = parent;
        parent->children_.push_back(root);
    }
    Attach(std::move(staged->all), false);
    return *root;
}

SceneObject& World::Instantiate(const TemplateRef& t, glm::vec3 position, glm::quat rotation,
                                SceneObject* parent) {
    assert(t && "instantiating an empty template");
    auto staged = CloneTree(*this, *t.root);
    SceneObject* root = staged->roots.front();
    if (parent) {
        root->parent_ = parent;
        parent->children_.push_back(root);
    }
    root->transform_.SetPosition(position);
    root->transform_.SetRotation(rotation);
    Attach(std::move(staged->all), false);
    return *root;
}

SceneObject* World::FindByName(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) {
        SceneObject* o = FindByPath(name, false);
        return o && o->activeInHierarchy_ ? o : nullptr;
    }
    for (auto& o : objects_)
        if (!o->destroying_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
    return nullptr;
}

SceneObject* World::FindByPath(std::string_view path, bool includeInactive) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    std::size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (auto& o : objects_) {
        if (o->parent_ || o->destroying_ || o->name_ != first) continue;
        SceneObject* found = rest.empty() ? o.get() : o->FindChild(rest);
        if (found && (includeInactive || found->activeInHierarchy_)) return found;
    }
    return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->destroying_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->destroying_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

std::vector<Component*> World::FindComponents(const TypeInfo& type, bool includeInactive) const {
    std::vector<Component*> out;
    for (auto& o : objects_) {
        if (o->destroying_ || (!includeInactive && !o->activeInHierarchy_)) continue;
        for (auto& c : o->components_)
            if (c->type().IsA(type)) out.push_back(c.get());
    }
    return out;
}

std::vector<SceneObject*> World::Roots() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->parent_ && !o->destroying_) out.push_back(o.get());
    return out;
}

// --------------------------------------------------------------- messages --

bool World::SendMessage(SceneObject& obj, std::string_view op, const Value& arg,
                        bool requireReceiver) {
    bool received = false;
    if (obj.activeInHierarchy_) {
        std::vector<Ref<Component>> targets;
        for (auto& c : obj.components_)
            if (c->type().Op(op)) targets.emplace_back(c.get());
        for (auto& t : targets)
            if (t) received = CallOp(*t, op, arg) || received;
    }
    if (!received && requireReceiver)
        console_.LogOncef("SendMessage {} on '{}' has no receiver", op, obj.Path());
    return received;
}

bool World::CallOp(Component& c, std::string_view opName, const Value& arg) {
    const OpInfo* op = c.type().Op(opName);
    if (!op) {
        console_.Logf("'{}' ({}) has no operation {}", c.object().Path(), c.type().name, opName);
        return false;
    }
    Value converted;
    if (op->arg == ArgKind::None) {
        converted = std::monostate{};
    } else if (!ConvertValue(arg, op->arg, converted)) {
        console_.Logf("{}.{} on '{}' takes {}, not {}", c.type().name, opName, c.object().Path(),
                      ArgKindName(op->arg), ArgKindName(KindOf(arg)));
        return false;
    }
    void* self = c.type().fromComponent(&c);
    bool ok = true;
    try {
        op->call(self, converted);
    } catch (const std::exception& e) {
        ok = false;
        console_.Errorf("{}.{} on '{}' threw: {}", c.type().name, opName, c.object().Path(),
                        e.what());
    }
    return ok;
}

// -------------------------------------------------------------- sequences --

namespace {
// Owner indexes hold ids in any order; a record knows its slot so leaving is O(1).
template <class SlotOf>
void Unindex(std::unordered_map<const Component*, std::vector<std::uint64_t>>& index,
             const Component* owner, std::size_t slot, SlotOf&& slotOf) {
    auto it = index.find(owner);
    if (it == index.end()) return;
    auto& ids = it->second;
    if (slot + 1 != ids.size()) {
        ids[slot] = ids.back();
        slotOf(ids[slot]) = slot;
    }
    ids.pop_back();
    if (ids.empty()) index.erase(it);
}
}  // namespace

World::SequenceRecord* World::FindSequence(std::uint64_t id) const {
    auto it = sequences_.find(id);
    return it == sequences_.end() ? nullptr : it->second.get();
}

SequenceHandle World::StartSequence(Component& owner, Sequence s) {
    if (!s.valid()) return {};
    if (!owner.object_->activeInHierarchy_ || owner.destroying_) {
        console_.Logf("a sequence of {} was not started: '{}' is inactive", owner.type().name,
                      owner.object().Path());
        return {};
    }
    auto rec = std::make_unique<SequenceRecord>();
    rec->id = nextSequenceId_++;
    rec->owner = &owner;
    rec->ownerKey = &owner;
    rec->handle = s.Release();
    rec->frame = time_.frame_;
    std::uint64_t id = rec->id;
    owner.sequences_++;
    auto& ids = sequencesByOwner_[&owner];
    rec->ownerSlot = ids.size();
    ids.push_back(id);
    SequenceRecord* raw = rec.get();
    sequences_.emplace(id, std::move(rec));
    Resume(raw);
    return SequenceRunning({id}) ? SequenceHandle{id} : SequenceHandle{};
}

void World::FinishSequence(SequenceRecord& rec) {
    rec.done = true;
    if (Component* o = rec.owner.get()) o->sequences_--;
    finishedSequences_.push_back(rec.id);
}

// Runs one sequence to its next wait; a child it awaits starts at once, and a
// finished child resumes its parent in the same frame.
bool World::Resume(SequenceRecord* rec) {
    if (rec->done) return false;
    rec->running = true;
    rec->handle.resume();
    rec->running = false;
    auto& promise = rec->handle.promise();
    if (promise.error) {
        Component* owner = rec->owner.get();
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            console_.Errorf("a sequence of '{}' threw: {}", owner ? owner->object().Path() : "?",
                            e.what());
        } catch (...) {
            console_.Errorf("a sequence of '{}' threw", owner ? owner->object().Path() : "?");
        }
        rec->stopRequested = true;
    }
    if (rec->stopRequested || rec->handle.done()) {
        std::uint64_t parent = rec->parent;
        bool finishedNormally = !rec->stopRequested;
        FinishSequence(*rec);
        if (parent && finishedNormally)
            if (SequenceRecord* p = FindSequence(parent); p && !p->done) {
                p->child = 0;
                return Resume(p);
            }
        return false;
    }
    SequenceWait& w = promise.wait;
    rec->kind = w.kind;
    rec->frame = time_.frame_;
    std::uint64_t stamp = ++rec->stamp;
    switch (w.kind) {
        case SequenceWait::Kind::GameSeconds:
            rec->deadline = time_.time_ + w.seconds;
            gameWaits_.Push(rec->deadline, rec->id, stamp);
            break;
        case SequenceWait::Kind::RealSeconds:
            rec->deadline = time_.unscaledTime_ + w.seconds;
            realWaits_.Push(rec->deadline, rec->id, stamp);
            break;
        case SequenceWait::Kind::Until:
            rec->until = std::move(w.until);
            frameWaiters_.emplace_back(rec->id, stamp);
            break;
        case SequenceWait::Kind::Child: {
            auto child = std::make_unique<SequenceRecord>();
            child->id = nextSequenceId_++;
            child->parent = rec->id;
            child->owner = rec->owner;
            child->ownerKey = rec->ownerKey;
            child->handle = Sequence::Handle::from_address(w.child.address());
            child->frame = time_.frame_;
            w.child = {};
            rec->child = child->id;
            if (Component* o = rec->owner.get()) o->sequences_++;
            auto& ids = sequencesByOwner_[child->ownerKey];
            child->ownerSlot = ids.size();
            ids.push_back(child->id);
            SequenceRecord* raw = child.get();
            sequences_.emplace(raw->id, std::move(child));
            Resume(raw);
            break;
        }
        default:
            frameWaiters_.emplace_back(rec->id, stamp);
            break;
    }
    return true;
}

// Only what is due is touched: the sequences waiting a frame or a condition,
// and the front of the two wait queues. They resume in start order, as if every
// sequence were visited in turn; a wait armed in this frame waits for the next.
void World::RunSequences() {
    struct Due {
        SequenceRecord* rec;
        std::uint64_t stamp;
        TimerQueue* from;  // null: a frame waiter
    };
    std::vector<Due> due;
    auto live = [&](std::uint64_t id, std::uint64_t stamp) -> SequenceRecord* {
        SequenceRecord* r = FindSequence(id);
        return r && !r->done && r->stamp == stamp ? r : nullptr;
    };
    auto waiting = std::move(frameWaiters_);
    frameWaiters_.clear();
    for (auto [id, stamp] : waiting)
        if (SequenceRecord* r = live(id, stamp)) due.push_back({r, stamp, nullptr});
    auto take = [&](TimerQueue& q, double now) {
        while (!q.empty() && q.top().due <= now + kEpsilon) {
            TimerQueue::Entry e = q.Pop();
            if (SequenceRecord* r = live(e.key, e.stamp)) due.push_back({r, e.stamp, &q});
        }
    };
    take(gameWaits_, time_.time_);
    take(realWaits_, time_.unscaledTime_);
    std::sort(due.begin(), due.end(),
              [](const Due& a, const Due& b) { return a.rec->id < b.rec->id; });

    for (const Due& d : due) {
        SequenceRecord& r = *d.rec;  // records are freed only after this pass
        if (r.done || r.stamp != d.stamp) continue;
        bool keep = r.running || r.frame >= time_.frame_ ||
                    (r.kind == SequenceWait::Kind::Until && r.until && !r.until());
        if (!keep) {
            Resume(&r);
        } else if (d.from) {
            d.from->Push(r.deadline, r.id, r.stamp);
        } else {
            frameWaiters_.emplace_back(r.id, r.stamp);
        }
    }
    ReapSequences();
    // Waits of stopped sequences linger in the queues until they come up; drop
    // them when they crowd out the live ones.
    for (TimerQueue* q : {&gameWaits_, &realWaits_})
        if (q->size() > 64 && q->size() > 2 * sequences_.size())
            q->Compact([&](const TimerQueue::Entry& e) { return live(e.key, e.stamp) != nullptr; });
}

void World::ReapSequences() {
    auto finished = std::move(finishedSequences_);
    finishedSequences_.clear();
    for (std::uint64_t id : finished) {
        auto it = sequences_.find(id);
        if (it == sequences_.end()) continue;
        SequenceRecord& r = *it->second;
        if (r.running) {
            finishedSequences_.push_back(id);
            continue;
        }
        r.handle.destroy();
        Unindex(
            sequencesByOwner_, r.ownerKey, r.ownerSlot,
            [&](std::uint64_t moved) -> std::size_t& { return sequences_.at(moved)->ownerSlot; });
        sequences_.erase(it);
    }
}

void World::StopSequence(SequenceHandle h) {
    // A stopped sequence takes the children it awaits with it.
    for (std::uint64_t id = h.id; id;) {
        SequenceRecord* r = FindSequence(id);
        if (!r) break;
        id = r->child;
        if (r->done) continue;
        if (r->running) {
            r->stopRequested = true;
            continue;
        }
        FinishSequence(*r);
    }
}

void World::StopSequences(Component& owner) {
    auto it = sequencesByOwner_.find(&owner);
    if (it == sequencesByOwner_.end()) return;
    for (std::uint64_t id : it->second) {
        SequenceRecord& r = *sequences_.at(id);
        if (r.done || r.owner.get() != &owner) continue;
        if (r.running)
            r.stopRequested = true;
        else
            FinishSequence(r);
    }
}

bool World::SequenceRunning(SequenceHandle h) const {
    SequenceRecord* r = FindSequence(h.id);
    return r && !r->done && !r->stopRequested;
}

// ---------------------------------------------------------- delayed calls --

void World::Invoke(Component& owner, std::string_view op, double delay, double interval) {
    if (!owner.type().Op(op)) {
        console_.Logf("Invoke: {} has no operation {}; nothing will run", owner.type().name, op);
        return;
    }
    QueueDelayed(owner, std::string(op), delay, interval, {});
}

void World::QueueDelayed(Component& owner, std::string key, double delay, double interval,
                         std::function<void(Component&)> fn) {
    std::uint64_t order = ++delayedOrder_;
    auto& ids = delayedByOwner_[&owner];
    DelayedCall d{Ref<Component>(&owner),
                  std::move(key),
                  time_.time_ + std::max(0.0, delay),
                  std::max(0.0, interval),
                  order,
                  &owner,
                  ids.size(),
                  std::move(fn)};
    ids.push_back(order);
    delayedQueue_.Push(d.due, order, 0);
    delayed_.emplace(order, std::move(d));
}

void World::EraseDelayed(std::uint64_t order) {
    auto it = delayed_.find(order);
    if (it == delayed_.end()) return;
    Unindex(delayedByOwner_, it->second.ownerKey, it->second.ownerSlot,
            [&](std::uint64_t moved) -> std::size_t& { return delayed_.at(moved).ownerSlot; });
    delayed_.erase(it);
}

void World::Invoke(Component& owner, std::string key, std::function<void(Component&)> fn,
                   double delay) {
    QueueDelayed(owner, std::move(key), delay, 0.0, std::move(fn));
}

void World::CancelInvoke(Component& owner, std::string_view op) {
    auto it = delayedByOwner_.find(&owner);
    if (it == delayedByOwner_.end()) return;
    std::vector<std::uint64_t> cancel;
    for (std::uint64_t order : it->second) {
        const DelayedCall& d = delayed_.at(order);
        Component* o = d.owner.get();
        if (!o || (o == &owner && (op.empty() || d.op == op))) cancel.push_back(order);
    }
    for (std::uint64_t order : cancel) EraseDelayed(order);
    if (delayedQueue_.size() > 64 && delayedQueue_.size() > 2 * delayed_.size())
        delayedQueue_.Compact([&](const TimerQueue::Entry& e) {
            auto d = delayed_.find(e.key);
            return d != delayed_.end() && d->second.due == e.due;
        });
}

bool World::IsInvoking(const Component& owner, std::string_view op) const {
    auto it = delayedByOwner_.find(&owner);
    if (it == delayedByOwner_.end()) return false;
    for (std::uint64_t order : it->second) {
        const DelayedCall& d = delayed_.at(order);
        if (d.owner.get() == &owner && (op.empty() || d.op == op)) return true;
    }
    return false;
}

// Due calls run soonest first (ties in the order they were asked for); a call
// asked for while they run waits for the next frame, and a repeating call fires
// at most once a frame.
void World::RunDelayedCalls() {
    std::vector<DelayedCall> due;
    std::vector<std::uint64_t> again;
    while (!delayedQueue_.empty() && delayedQueue_.top().due <= time_.time_ + kEpsilon) {
        TimerQueue::Entry e = delayedQueue_.Pop();
        auto it = delayed_.find(e.key);
        if (it == delayed_.end() || it->second.due != e.due) continue;  // cancelled
        DelayedCall& d = it->second;
        if (!d.owner) {
            EraseDelayed(e.key);
            continue;
        }
        due.push_back(d);
        if (d.interval <= 0) {
            EraseDelayed(e.key);
        } else {
            d.due += d.interval;
            again.push_back(e.key);
        }
    }
    for (std::uint64_t order : again) delayedQueue_.Push(delayed_.at(order).due, order, 0);
    for (auto& d : due)
        if (Component* c = d.owner.get()) {
            if (d.fn)
                Guard(*c, "a delayed call", [&] { d.fn(*c); });
            else
                CallOp(*c, d.op);
        }
}

// ------------------------------------------------------------------ scenes --

bool World::LoadFailedBefore(std::string_view name) const {
    return std::any_of(failedLoads_.begin(), failedLoads_.end(),
                       [&](const auto& f) { return f.first == name; });
}

void World::LoadFailed(std::string_view name, const std::string& error) {
    if (LoadFailedBefore(name)) return;
    failedLoads_.emplace_back(std::string(name), error);
    console_.Errorf("{}", error);
}

void World::UnknownScene(std::string_view name, const char* call) {
    if (std::find(unknownScenes_.begin(), unknownScenes_.end(), name) != unknownScenes_.end())
        return;
    unknownScenes_.emplace_back(name);
    console_.Errorf("{}: there is no scene named '{}'", call, name);
}

bool World::LoadScene(std::string_view name) {
    if (LoadFailedBefore(name)) return false;
    if (!scenes_ || !scenes_->Has(name)) {
        UnknownScene(name, "LoadScene");
        return false;
    }
    pendingScene_ = std::string(name);
    return true;
}

std::shared_ptr<AsyncLoad> World::LoadSceneAsync(std::string_view name) {
    auto status = std::make_shared<AsyncLoad>();
    status->scene = std::string(name);
    if (LoadFailedBefore(name)) {
        status->failed = true;
        return status;
    }
    if (!scenes_ || !scenes_->Has(name)) {
        UnknownScene(name, "LoadSceneAsync");
        status->failed = true;
        return status;
    }
    auto job = std::make_shared<AsyncJob>();
    job->status = status;
    SceneLibrary* lib = scenes_;
    std::string sceneName(name);
    job->worker = std::thread([this, job, lib, sceneName] {
        std::unique_ptr<StagedScene> staged;
        std::string error;
        try {
            staged = lib->Stage(*this, sceneName,
                                [&](float p) { job->status->progress = std::min(p, 0.99f); });
        } catch (const std::exception& e) {
            error = e.what();
        }
        std::lock_guard lock(job->mutex);
        job->staged = std::move(staged);
        job->error = std::move(error);
        job->finished = true;
    });
    asyncJobs_.push_back(job);
    return status;
}

bool World::LoadSceneNow(std::string_view name) {
    if (!scenes_ || !scenes_->Has(name)) {
        UnknownScene(name, "LoadScene");
        return false;
    }
    try {
        SwapScene(scenes_->Stage(*this, name), std::string(name));
        return true;
    } catch (const std::exception& e) {
        LoadFailed(name, e.what());
        return false;
    }
}

void World::LoadStaged(std::unique_ptr<StagedScene> staged, std::string name) {
    assert(!inStep_ && "use LoadScene inside a step");
    SwapScene(std::move(staged), name);
}

void World::UnloadCurrentScene() {
    std::vector<Ref<SceneObject>> roots;
    for (auto& o : objects_)
        if (!o->parent_ && !o->persistent_) roots.emplace_back(o.get());
    ++removing_;
    ++iterating_;  // the frame lists close their holes once, after
    for (auto& r : roots)
        if (r) DestroyNow(*r);
    --iterating_;
    CompactLists();
    EndRemovals();
}

void World::SwapScene(std::unique_ptr<StagedScene> staged, const std::string& name) {
    UnloadCurrentScene();
    FlushDestroyed();  // persistent objects queued for destruction still go
    // First runs queued for the scene just unloaded would only be skipped;
    // dropped now, their handle blocks go with the scene's objects.
    std::erase_if(firstRuns_, [](const Ref<Component>& r) { return !r; });
    sceneName_ = name;
    ++sceneLoads_;
    Attach(std::move(staged->all), true);
}

// -------------------------------------------------------------- frame loop --

void World::Post(std::function<void()> work) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(work));
}

void World::SetAppPaused(bool paused) {
    std::vector<Ref<Component>> targets;
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (c->live_ && (c->hooks_ & kHookAppPause)) targets.emplace_back(c.get());
    for (auto& t : targets)
        if (Component* c = t.get()) Guard(*c, "OnAppPause", [&] { c->OnAppPause(paused); });
}

void World::RunFirstRuns() {
    for (int pass = 0; pass < 16 && !firstRuns_.empty(); ++pass) {
        auto batch = std::move(firstRuns_);
        firstRuns_.clear();
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c) continue;
            c->firstRunQueued_ = false;
            if (!c->live_ || c->firstRunDone_) continue;  // queued again when it is next live
            c->firstRunDone_ = true;
            Guard(*c, "OnFirstRun", [&] { c->OnFirstRun(); });
        }
    }
}

void World::Step(double realSeconds) {
    assert(!inStep_ && "World::Step is not reentrant");
    inStep_ = true;
    time_.frame_++;
    time_.unscaledDelta_ = static_cast<float>(realSeconds);
    time_.unscaledTime_ += realSeconds;
    double scaled = realSeconds * time_.timeScale_;
    time_.delta_ = static_cast<float>(scaled);
    time_.time_ += scaled;
    clock_.Tick(realSeconds);
    for (std::size_t s = 0; s < systems_.size(); ++s) systems_[s].second->BeginFrame();

    // 1. main-loop queue
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(postMutex_);
        posted.swap(posted_);
    }
    for (auto& work : posted) {
        try {
            work();
        } catch (const std::exception& e) {
            console_.Errorf("posted work threw: {}", e.what());
        }
    }

    // 2. first runs
    RunFirstRuns();

    // 3. physics steps
    if (time_.timeScale_ > 0) {
        int steps = 0;
        while (time_.physicsTime_ + Time::kFixedStep <= time_.time_ + kEpsilon &&
               steps < kMaxPhysicsStepsPerFrame) {
            time_.physicsTime_ += Time::kFixedStep;
            ++steps;
            time_.inPhysics_ = true;
            ++iterating_;
            auto& list = lists_[kPhysicsList];
            for (std::size_t i = 0, n = list.size(); i < n; ++i)
                if (Component* c = list[i]; c && c->firstRunDone_)
                    Guard(*c, "OnPhysicsStep", [&] { c->OnPhysicsStep(); });
            --iterating_;
            CompactLists();
            for (std::size_t s = 0; s < systems_.size(); ++s)
                systems_[s].second->Simulate(static_cast<float>(Time::kFixedStep));
            time_.inPhysics_ = false;
        }
        if (steps == kMaxPhysicsStepsPerFrame)
            time_.physicsTime_ = time_.time_;  // drop what cannot be caught up
    }

    // 4. frame
    ++iterating_;
    {
        auto& list = lists_[kFrameList];
        // Components sit in their pools in about the order of this list, so
        // the loop streams through them; their objects are far apart, and a
        // hook that reads its pose would wait on each. So the loop learns
        // which components read poses and asks for their objects a few
        // entries ahead; the objects of those that do not are never fetched.
        // Learning costs a flag write and read around every hook: one frame in
        // 32 is enough (a component that learnt stays learnt).
        auto run = [&](auto lookAhead, auto learn) {
            for (std::size_t i = 0, n = list.size(); i < n; ++i) {
                // Neighbours in the list are mostly of one kind: a reader 8 ahead
                // suggests the one 16 ahead is worth fetching too.
                if constexpr (decltype(lookAhead)::value)
                    if (i + 8 < n)
                        if (const Component* a = list[i + 8]; a && (a->hooks_ & kHookReadsPose)) {
                            PrefetchPose(a->object_);
                            if (i + 16 < n) __builtin_prefetch(list[i + 16]);
                        }
                if (Component* c = list[i]; c && c->firstRunDone_) {
                    if constexpr (decltype(learn)::value)
                        gPoseRead.store(false, std::memory_order_relaxed);
                    Guard(*c, "OnFrame", [&] { c->OnFrame(); });
                    if constexpr (decltype(learn)::value)
                        if (gPoseRead.load(std::memory_order_relaxed)) {
                            c->hooks_ |= kHookReadsPose;
                            poseReaders_ = true;
                        }
                }
            }
        };
        // Until some component has read a pose, the look-ahead would only test
        // bits that are all clear; a world that has had readers keeps looking.
        // Each case is a loop of its own, so the common one carries neither.
        if ((time_.frame_ & 31) == 1)
            run(std::true_type{}, std::true_type{});  // fetching ahead or not: a frame in 32
        else if (poseReaders_)
            run(std::true_type{}, std::false_type{});
        else
            run(std::false_type{}, std::false_type{});
    }
    --iterating_;
    CompactLists();
    for (std::size_t s = 0; s < systems_.size(); ++s) systems_[s].second->AfterFrame(time_.delta_);

    // 5, 6. delayed calls, then sequences
    RunDelayedCalls();
    RunSequences();

    // 7. GUI
    if (gui_) {
        ++iterating_;
        auto& list = lists_[kGuiList];
        for (std::size_t i = 0, n = list.size(); i < n; ++i)
            if (Component* c = list[i]; c && c->firstRunDone_)
                Guard(*c, "OnGui", [&] { c->OnGui(*gui_); });
        --iterating_;
        CompactLists();
    }

    // 8. destruction
    FlushDestroyed();

    // 9. scene loads: a finished asynchronous load, then a requested one
    bool swapped = false;
    for (auto it = asyncJobs_.begin(); it != asyncJobs_.end();) {
        auto& job = *it;
        std::unique_lock lock(job->mutex);
        // Headless runs wait for the worker so a load takes the same frames every run.
        if (!job->finished && !headless_) {
            ++it;
            continue;
        }
        lock.unlock();
        job->worker.join();
        if (job->staged) {
            SwapScene(std::move(job->staged), job->status->scene);
            swapped = true;
            job->status->progress = 1.0f;
            job->status->done = true;
        } else {
            LoadFailed(job->status->scene, job->error);
            job->status->failed = true;
        }
        it = asyncJobs_.erase(it);
    }
    if (pendingScene_) {
        std::string name = std::move(*pendingScene_);
        pendingScene_.reset();
        try {
            SwapScene(scenes_->Stage(*this, name), name);
            swapped = true;
        } catch (const std::exception& e) {
            LoadFailed(name, e.what());
        }
    }
    // 10. the new scene's first runs, so the frame drawn after this step and
    // the clicks before the next one meet it set up (locks shown, labels set).
    if (swapped) RunFirstRuns();
    inStep_ = false;
}

}  // namespace dog
