/*
 * Turns the live NavSurfaces into one mesh and answers path, nearest-point and straight-walk
 * questions on it. Both ways of building filter components through WouldBeLive and end in the
 * private BuildFrom, which replaces mesh and query and then has ResetCrowd place the agents again.
 * Queries build on first use, leave early through ReportEmpty when there is no mesh, and snap
 * their points onto it with Nearest before asking Detour. They share the buffers in Impl with the
 * crowd code, so a polygon list lasts only until the next query.
 */
#include "platform/navigation/NavMesh.h"

#include <chrono>
#include <cmath>

#include "platform/navigation/NavMeshImpl.h"

namespace dog {

using namespace navimpl;

namespace {

// Live now, or about to be when a scene's objects are activated after the build.
// A staged scene (not attached yet) counts what its load would make live.
bool WouldBeLive(const Component& c, bool staged = false) {
    if (!c.enabled()) return false;
    // Starts at the component's own object, so one inactive or dying link anywhere up the chain
    // rules it out. Staging waives only the attached test.
    for (const SceneObject* o = &c.object(); o; o = o->parent())
        if (!o->activeSelf() || o->destroying() || (!staged && !o->attached())) return false;
    return true;
}

}  // namespace

// Returns 0 when nothing lies within extents() of p, and then leaves onMesh untouched; callers
// must test the ref before using the point.
dtPolyRef NavMesh::Impl::Nearest(glm::vec3 p, glm::vec3& onMesh) const {
    dtPolyRef ref = 0;
    float nearest[3];
    if (!query || dtStatusFailed(query->findNearestPoly(Ptr(p), extents(), &filter, &ref, nearest)))
        return 0;
    if (ref) onMesh = Vec(nearest);
    return ref;
}

// Pulls the polygon path taut and sums the legs between corners: (0,0,0), (3,0,0), (3,0,4) gives 3
// + 4 = 7. Corners are appended, so the caller clears the list; fewer than two corners give length
// 0.
float NavMesh::Impl::StraightPath(glm::vec3 from, glm::vec3 to, const dtPolyRef* path, int count,
                                  std::vector<glm::vec3>* corners) {
    // A path of count polygons crosses count - 1 shared edges; a corner at each plus both ends
    // makes count + 1, which fits.
    const int max = count + 2;
    straight.resize(static_cast<std::size_t>(max) * 3);
    int n = 0;
    query->findStraightPath(Ptr(from), Ptr(to), path, count, straight.data(), nullptr, nullptr, &n,
                            max);
    float length = 0;
    for (int i = 0; i < n; ++i) {
        glm::vec3 c = Vec(&straight[static_cast<std::size_t>(i) * 3]);
        if (i > 0) length += glm::distance(c, Vec(&straight[static_cast<std::size_t>(i - 1) * 3]));
        if (corners) corners->push_back(c);
    }
    return length;
}

NavMesh::NavMesh(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    // Detour accepts a polygon that has at least one included flag and no excluded one, so these
    // masks turn away only polygons whose flags are 0.
    impl_->filter.setIncludeFlags(0xffff);
    impl_->filter.setExcludeFlags(0);
}

// Defaulted here because unique_ptr needs the complete Impl to delete it, and the header only
// declares that type.
NavMesh::~NavMesh() = default;

void NavMesh::OnSceneLoaded() {
    Build();
}

void NavMesh::EnsureBuilt() {
    // Tests built rather than mesh: a build that came out empty also counts, so queries on an
    // empty scene don't start a new build each time.
    if (!impl_->built) Build();
}

bool NavMesh::ready() {
    EnsureBuilt();
    return impl_->mesh != nullptr;
}

int NavMesh::polygonCount() const {
    return impl_->polygons;
}
const NavMeshConfig& NavMesh::config() const {
    return impl_->config;
}
int NavMesh::agentCount() const {
    return static_cast<int>(impl_->agents.size());
}

bool NavMesh::Build() {
    std::vector<NavMeshSettings*> settings;
    for (NavMeshSettings* s : world_.FindComponents<NavMeshSettings>(true))
        if (WouldBeLive(*s)) settings.push_back(s);
    std::vector<NavSurface*> surfaces;
    for (NavSurface* s : world_.FindComponents<NavSurface>(true))
        if (WouldBeLive(*s)) surfaces.push_back(s);
    return BuildFrom(surfaces, settings);
}

bool NavMesh::BuildFrom(std::span<SceneObject* const> objects) {
    std::vector<NavMeshSettings*> settings;
    std::vector<NavSurface*> surfaces;
    for (SceneObject* o : objects) {
        for (NavMeshSettings* s : o->GetComponents<NavMeshSettings>())
            if (WouldBeLive(*s, true)) settings.push_back(s);
        for (NavSurface* s : o->GetComponents<NavSurface>())
            if (WouldBeLive(*s, true)) surfaces.push_back(s);
    }
    return BuildFrom(surfaces, settings);
}

bool NavMesh::BuildFrom(const std::vector<NavSurface*>& surfaces,
                        const std::vector<NavMeshSettings*>& settings) {
    auto started = std::chrono::steady_clock::now();
    Impl& d = *impl_;
    Console& console = world_.console();

    NavMeshConfig config;
    // The first settings component wins; with none, the defaults of NavMeshConfig stand.
    if (!settings.empty()) config = static_cast<const NavMeshConfig&>(*settings.front());
    if (settings.size() > 1)
        console.Logf(
            "navigation: {} NavMeshSettings in scene '{}'; using the one on '{}' (remove the "
            "others)",
            settings.size(), world_.sceneName(), settings.front()->object().Path());

    std::vector<NavBox> boxes;
    int walkable = 0;
    for (NavSurface* s : surfaces) {
        boxes.push_back({s->transform().localToWorld(), s->center, s->size, s->obstacle, s->area});
        if (!s->obstacle) ++walkable;
    }

    // The crowd and the query point into the old mesh: drop them first.
    d.crowd.reset();
    d.crowdCapacity = 0;
    d.query.reset();
    d.mesh.reset();
    d.polygons = 0;
    d.config = config;
    // Set before the outcome is known, so a failed build is not retried until someone asks for
    // one.
    d.built = true;
    d.emptyReported = false;

    NavBuildResult r = BuildNavMesh(boxes, config);
    for (const std::string& note : r.notes)
        console.Logf("navigation: scene '{}': {}", world_.sceneName(), note);
    if (r.mesh) {
        d.query.reset(dtAllocNavMeshQuery());
        if (!d.query || dtStatusFailed(d.query->init(r.mesh.get(), kQueryNodes))) {
            d.query.reset();
            console.Error("navigation: out of memory for path queries; the mesh is left empty");
        } else {
            // The mesh is kept only once its query works, so a non-null mesh implies a usable
            // query; ReportEmpty and its callers rely on that. Moving the owner leaves the mesh at
            // the address the query holds.
            d.mesh = std::move(r.mesh);
            d.polygons = r.polygons;
        }
    }
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    if (d.mesh) {
        console.Logf(
            "navigation: mesh for scene '{}' built in {:.1f} ms: {} polygons from {} surfaces ({} "
            "obstacles)",
            world_.sceneName(), ms, d.polygons, boxes.size(), boxes.size() - walkable);
    } else if (walkable > 0) {
        console.Logf(
            "navigation: scene '{}': {} walkable NavSurfaces gave no walkable polygons (too small "
            "for "
            "the agent radius, too steep, or carved away); paths will be Invalid",
            world_.sceneName(), walkable);
        // The message above already explains the empty mesh, so ReportEmpty stays quiet until the
        // next build.
        d.emptyReported = true;
    }
    // Needed after an empty build too: it then clears the agents' paths and their indices into the
    // crowd just dropped.
    ResetCrowd(0);
    return d.mesh != nullptr;
}

bool NavMesh::ReportEmpty() {
    Impl& d = *impl_;
    if (d.mesh) return false;
    if (!d.emptyReported) {
        d.emptyReported = true;
        world_.console().Logf(
            "navigation: scene '{}' has no navigation mesh (no live NavSurface marks walkable "
            "ground); "
            "paths are Invalid and agents stand still",
            world_.sceneName());
    }
    return true;
}

NavPathStatus NavMesh::CalculatePath(glm::vec3 from, glm::vec3 to, NavPath& out) {
    // Clearing also sets the status to Invalid, which is what the early returns below hand back.
    out.Clear();
    EnsureBuilt();
    if (ReportEmpty()) return out.status;
    Impl& d = *impl_;
    glm::vec3 start, end;
    dtPolyRef startRef = d.Nearest(from, start);
    dtPolyRef endRef = d.Nearest(to, end);
    if (!startRef || !endRef) return out.status;

    d.polys.resize(kMaxPathPolys);
    int n = 0;
    dtStatus status = d.query->findPath(startRef, endRef, Ptr(start), Ptr(end), &d.filter,
                                        d.polys.data(), &n, kMaxPathPolys);
    if (dtStatusFailed(status) || n == 0) return out.status;
    // A path too long for the buffer also stops short of the goal.
    bool partial =
        dtStatusDetail(status, DT_PARTIAL_RESULT) || dtStatusDetail(status, DT_BUFFER_TOO_SMALL);
    // The search ended in another polygon, so the end moves to that polygon's point nearest the
    // goal, and the corners finish there.
    if (d.polys[n - 1] != endRef)
        d.query->closestPointOnPoly(d.polys[n - 1], Ptr(end), &end.x, nullptr);
    d.StraightPath(start, end, d.polys.data(), n, &out.corners);
    out.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
    return out.status;
}

bool NavMesh::SamplePosition(glm::vec3 p, float maxDistance, glm::vec3& hit) {
    EnsureBuilt();
    // Written as a negation so that NaN is refused along with zero and negative distances.
    if (ReportEmpty() || !(maxDistance > 0)) return false;
    Impl& d = *impl_;
    float half[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(d.query->findNearestPoly(Ptr(p), half, &d.filter, &ref, nearest)) || !ref)
        return false;
    // The search volume is a box, whose corners reach further than maxDistance: with 2 m, a point
    // off by 1.5 m in both x and z is inside the box but 2.12 m away.
    if (glm::distance(p, Vec(nearest)) > maxDistance) return false;
    hit = Vec(nearest);
    return true;
}

bool NavMesh::Raycast(glm::vec3 from, glm::vec3 to, NavRayHit& hit) {
    // Preset to blocked at the start with distance 0, the answer for each early return below.
    hit = NavRayHit{from, glm::vec3(0.0f), 0.0f, true};
    EnsureBuilt();
    if (ReportEmpty()) return true;
    Impl& d = *impl_;
    glm::vec3 start;
    dtPolyRef startRef = d.Nearest(from, start);
    if (!startRef) return true;  // not on the mesh: blocked where it stands
    d.polys.resize(kMaxPathPolys);
    float t = 0;
    float normal[3] = {0, 0, 0};
    int n = 0;
    if (dtStatusFailed(d.query->raycast(startRef, Ptr(start), Ptr(to), &d.filter, &t, normal,
                                        d.polys.data(), &n, kMaxPathPolys)))
        return true;
    // Detour gives t as a fraction of the way to the wall, or a huge value when the end is
    // reached. For a 10 m walk, t = 0.4 stops 4 m along.
    glm::vec3 end = t > 1.0f ? to : start + (to - start) * t;
    // The ray is traced in the horizontal plane, so the height comes from the last polygon
    // visited; if that lookup fails, the interpolated y remains.
    if (n > 0) d.query->getPolyHeight(d.polys[n - 1], Ptr(end), &end.y);
    hit.position = end;
    hit.hit = t <= 1.0f;
    hit.normal = hit.hit ? Vec(normal) : glm::vec3(0.0f);
    hit.distance = glm::distance(start, end);
    return hit.hit;
}

}  // namespace dog
