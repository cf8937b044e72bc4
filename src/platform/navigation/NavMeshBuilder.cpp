#include "platform/navigation/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace dog {

void NavMeshDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}

namespace {

// More cells than this and the build gets slow and large; the cell size grows instead.
constexpr long kMaxCells = 2048L * 2048L;
// Recast stores span heights in 13 bits.
constexpr float kMaxHeightCells = 8000.0f;

// Keeps Recast's error lines so the build can report them.
class BuildContext : public rcContext {
  public:
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::vector<std::string> errors;

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) errors.emplace_back(msg, static_cast<std::size_t>(len));
    }
};

struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Corner i of the box: bit 0 picks +x, bit 1 +y, bit 2 +z.
std::array<glm::vec3, 8> Corners(const NavBox& b) {
    std::array<glm::vec3, 8> out;
    for (int i = 0; i < 8; ++i) {
        glm::vec3 sign((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        out[i] = glm::vec3(b.toWorld * glm::vec4(b.center + b.size * sign, 1.0f));
    }
    return out;
}

struct Face {
    int corner[4];  // in order around the face
    glm::vec3 normal;
};
constexpr Face kFaces[6] = {
    {{0, 2, 6, 4}, {-1, 0, 0}}, {{1, 3, 7, 5}, {1, 0, 0}},  {{0, 1, 5, 4}, {0, -1, 0}},
    {{2, 3, 7, 6}, {0, 1, 0}},  {{0, 1, 3, 2}, {0, 0, -1}}, {{4, 5, 7, 6}, {0, 0, 1}},
};

// True when each local axis of the box lies along a world axis: the box is
// then its own world bounding box and goes in as solid columns, much faster
// than rasterising its faces (a town's ground is one big box).
bool GridAligned(const glm::mat3& m) {
    for (int c = 0; c < 3; ++c) {
        float len = glm::length(m[c]);
        int along = 0;
        for (int r = 0; r < 3; ++r) along += std::abs(m[c][r]) > 1e-5f * len;
        if (along != 1) return false;
    }
    return true;
}

// Adds the box lo..hi as one solid span in every cell it overlaps, the way
// Recast's rasteriser sizes spans.
bool AddSolid(rcContext& ctx, rcHeightfield& hf, glm::vec3 lo, glm::vec3 hi, unsigned char area,
              int mergeThr) {
    const float ics = 1.0f / hf.cs, ich = 1.0f / hf.ch;
    int x0 = std::max(0, static_cast<int>(std::floor((lo.x - hf.bmin[0]) * ics)));
    int x1 = std::min(hf.width - 1, static_cast<int>(std::ceil((hi.x - hf.bmin[0]) * ics)) - 1);
    int z0 = std::max(0, static_cast<int>(std::floor((lo.z - hf.bmin[2]) * ics)));
    int z1 = std::min(hf.height - 1, static_cast<int>(std::ceil((hi.z - hf.bmin[2]) * ics)) - 1);
    int smin = std::clamp(static_cast<int>(std::floor((lo.y - hf.bmin[1]) * ich)), 0,
                          RC_SPAN_MAX_HEIGHT - 1);
    int smax = std::clamp(static_cast<int>(std::ceil((hi.y - hf.bmin[1]) * ich)), smin + 1,
                          RC_SPAN_MAX_HEIGHT);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
            if (!rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin),
                           static_cast<unsigned short>(smax), area, mergeThr))
                return false;
    return true;
}

// Convex hull (x, z) of points, counter-clockwise; Recast wants (x, y, z) triples.
std::vector<float> FootprintXZ(const std::array<glm::vec3, 8>& pts) {
    std::array<glm::vec2, 8> p;
    for (int i = 0; i < 8; ++i) p[i] = {pts[i].x, pts[i].z};
    std::sort(p.begin(), p.end(),
              [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<glm::vec2> hull(16);
    int k = 0;
    for (int i = 0; i < 8; ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    for (int i = 6, lower = k + 1; i >= 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    std::vector<float> out;
    for (int i = 0; i < k - 1; ++i) out.insert(out.end(), {hull[i].x, 0.0f, hull[i].y});
    return out;
}

}  // namespace

// The classic Recast pipeline on one tile covering every walkable box:
// rasterise the walkable boxes (a face is walkable when it points up within
// maxSlope; grid-aligned boxes go in as solid columns), filter spans the agent cannot stand on,
// carve obstacles (their footprint, for floors whose headroom reaches into the box), erode by the
// agent radius so obstacles and edges keep their distance, then regions,
// contours, polygons and the height detail. A 200 m town at 0.2 m cells builds
// in a few hundred milliseconds, so tiling is not worth its complexity here.
NavBuildResult BuildNavMesh(std::span<const NavBox> boxes, const NavMeshConfig& config) {
    NavBuildResult result;
    BuildContext ctx;

    float cs = std::clamp(config.cellSize, 0.05f, 5.0f);
    float ch = std::clamp(config.cellHeight, 0.02f, 2.0f);
    const float radius = std::max(0.0f, config.agentRadius);
    const float height = std::max(0.1f, config.agentHeight);
    const float climb = std::max(0.0f, config.agentClimb);
    const float slope = std::clamp(config.maxSlope, 0.0f, 89.9f);
    const float minUp = std::cos(glm::radians(slope));

    // Walkable boxes: grid-aligned ones as solid columns, the rest as triangles.
    struct Solid {
        glm::vec3 lo, hi;
        unsigned char area;
    };
    std::vector<Solid> solids;
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    glm::vec3 lo(INFINITY), hi(-INFINITY);
    for (const NavBox& b : boxes) {
        if (b.obstacle) continue;
        glm::mat3 linear(b.toWorld);
        if (std::abs(glm::determinant(linear)) < 1e-12f)
            continue;  // scaled flat: no faces to stand on
        auto c = Corners(b);
        glm::vec3 blo(INFINITY), bhi(-INFINITY);
        for (const glm::vec3& v : c) {
            blo = glm::min(blo, v);
            bhi = glm::max(bhi, v);
        }
        lo = glm::min(lo, blo);
        hi = glm::max(hi, bhi);
        unsigned char id = static_cast<unsigned char>(std::clamp(b.area, 0, kNavMaxArea) + 1);
        if (GridAligned(linear)) {
            solids.push_back({blo, bhi, id});  // its top is flat: walkable at any slope limit
            continue;
        }
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        int base = static_cast<int>(verts.size() / 3);
        for (const glm::vec3& v : c) verts.insert(verts.end(), {v.x, v.y, v.z});
        for (const Face& f : kFaces) {
            glm::vec3 n = glm::normalize(normalMatrix * f.normal);
            unsigned char a = n.y > minUp ? id : RC_NULL_AREA;
            tris.insert(tris.end(), {base + f.corner[0], base + f.corner[1], base + f.corner[2],
                                     base + f.corner[0], base + f.corner[2], base + f.corner[3]});
            areas.insert(areas.end(), {a, a});
        }
    }
    if (tris.empty() && solids.empty()) return result;

    float bmin[3] = {lo.x, lo.y - ch, lo.z};
    float bmax[3] = {hi.x, hi.y + height + ch, hi.z};
    float extentX = bmax[0] - bmin[0], extentZ = bmax[2] - bmin[2];
    double cells = std::ceil(extentX / cs) * std::ceil(extentZ / cs);
    if (cells > static_cast<double>(kMaxCells)) {
        float wanted = cs;
        cs = std::sqrt(extentX * extentZ / static_cast<float>(kMaxCells)) * 1.01f;
        result.notes.push_back(fmt::format(
            "walkable area {:.0f} x {:.0f} m is too large for cell size {:.2f} m; using {:.2f} m "
            "(raise NavMeshSettings.cellSize or split the ground)",
            extentX, extentZ, wanted, cs));
    }
    if ((bmax[1] - bmin[1]) / ch > kMaxHeightCells) {
        float wanted = ch;
        ch = (bmax[1] - bmin[1]) / kMaxHeightCells;
        result.notes.push_back(
            fmt::format("walkable ground spans {:.0f} m in height, too much for cell height {:.2f} "
                        "m; using {:.2f} m",
                        bmax[1] - bmin[1], wanted, ch));
    }
    result.cellSize = cs;
    result.cellHeight = ch;

    const int walkableHeight = std::max(3, static_cast<int>(std::ceil(height / ch)));
    const int walkableClimb = static_cast<int>(std::floor(climb / ch));
    const int walkableRadius = static_cast<int>(std::ceil(radius / cs));
    int width = 0, depth = 0;
    rcCalcGridSize(bmin, bmax, cs, &width, &depth);

    auto fail = [&](const char* step) {
        std::string why = ctx.errors.empty() ? std::string("out of memory") : ctx.errors.back();
        result.notes.push_back(fmt::format("{} failed: {}", step, why));
        return std::move(result);
    };

    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, width, depth, bmin, bmax, cs, ch))
        return fail("heightfield");
    for (const Solid& b : solids)
        if (!AddSolid(ctx, *solid, b.lo, b.hi, b.area, walkableClimb)) return fail("rasterising");
    if (!tris.empty() &&
        !rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(),
                              areas.data(), static_cast<int>(areas.size()), *solid, walkableClimb))
        return fail("rasterising");
    rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactFree> open(rcAllocCompactHeightfield());
    if (!open || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *open))
        return fail("compacting");
    solid.reset();

    // Carve before eroding, so the agent radius is kept from obstacles too.
    for (const NavBox& b : boxes) {
        if (!b.obstacle) continue;
        auto c = Corners(b);
        float top = -INFINITY, bottom = INFINITY;
        for (const glm::vec3& v : c) {
            top = std::max(top, v.y);
            bottom = std::min(bottom, v.y);
        }
        std::vector<float> foot = FootprintXZ(c);
        if (foot.size() < 9) continue;  // no footprint
        rcMarkConvexPolyArea(&ctx, foot.data(), static_cast<int>(foot.size() / 3), bottom - height,
                             top, RC_NULL_AREA, *open);
    }
    if (walkableRadius > 0 && !rcErodeWalkableArea(&ctx, walkableRadius, *open))
        return fail("eroding");

    if (!rcBuildDistanceField(&ctx, *open)) return fail("distance field");
    const int minRegion = 8 * 8, mergeRegion = 20 * 20;  // cells
    if (!rcBuildRegions(&ctx, *open, 0, minRegion, mergeRegion)) return fail("regions");

    std::unique_ptr<rcContourSet, ContoursFree> contours(rcAllocContourSet());
    const int maxEdge = static_cast<int>(12.0f / cs);
    if (!contours || !rcBuildContours(&ctx, *open, 1.3f, maxEdge, *contours))
        return fail("contours");
    std::unique_ptr<rcPolyMesh, PolyMeshFree> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, DT_VERTS_PER_POLYGON, *poly))
        return fail("polygons");
    std::unique_ptr<rcPolyMeshDetail, DetailFree> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *open, cs * 6.0f, ch, *detail))
        return fail("height detail");
    if (poly->npolys == 0) return result;

    for (int i = 0; i < poly->npolys; ++i)
        poly->flags[i] = poly->areas[i] != RC_NULL_AREA ? kNavWalkableFlag : 0;

    dtNavMeshCreateParams params;
    std::memset(&params, 0, sizeof(params));
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = height;
    params.walkableRadius = radius;
    params.walkableClimb = climb;
    std::memcpy(params.bmin, poly->bmin, sizeof(params.bmin));
    std::memcpy(params.bmax, poly->bmax, sizeof(params.bmax));
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        result.notes.push_back(
            "Detour could not pack the mesh (too many vertices for one tile; raise cellSize)");
        return result;
    }
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        result.notes.push_back("Detour could not load the mesh");
        return result;
    }
    result.mesh = std::move(mesh);
    result.polygons = poly->npolys;
    result.vertices = poly->nverts;
    return result;
}

}  // namespace dog
