#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Camera.h"
#include "platform/engine/Console.h"
#include "platform/engine/Effects.h"
#include "platform/engine/UiCanvas.h"
#include "platform/engine/UiSystem.h"
#include "platform/engine/World.h"
#include "platform/render/Gl.h"
#include "platform/render/ShapeMesh.h"

namespace dog {
namespace {

// The sun's depth map: its side in texels and the half width (m) of the
// square of ground around the camera's focus that it covers.
constexpr int kShadowSize = 1024;
constexpr float kShadowReach = 30.0f;
// The square moves in steps of this many texels (3.75 m), always keeping
// at least 27 m of it around the focus.
constexpr int kShadowStep = 64;
// Towards the sun.
const glm::vec3 kToSun = glm::normalize(glm::vec3(0.45f, 0.85f, -0.35f));

// Light is worked out per vertex (the shapes are flat-faced or finely
// sliced, so it shows no seams) and the fragment shader does only the shadow
// lookup: a software rasterizer spends its time per pixel, and sets up every
// output for every triangle, so the vertex shader hands on as few as it can.
// Fog is mixed in per vertex, which is exact enough over a house or a stretch
// of road; planes (the ground, a hundred metres across) take it per pixel.
const char* kShapeVertex = R"glsl(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in float aCap;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec2 iCapsule;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uLightDir;  // towards the sun
uniform vec3 uEye;
uniform vec3 uSky;       // ambient from above
uniform vec3 uGround;    // ambient from below
uniform vec3 uSun;       // sun colour
uniform float uFaceEye;  // 1: a flat part lit on whichever side the eye sees
uniform vec4 uFog;       // horizon colour, density per metre
out vec4 vBase;          // the light no shadow takes away; a: alpha
out vec3 vSun;           // the sunlight a shadow takes away
out vec3 vShadow;        // where in the sun's depth map
#ifdef FOG_PER_PIXEL
out vec3 vWorld;
#endif
void main() {
    vec3 local = aPos;
    // A capsule: a sphere of the radius whose halves slide apart along y.
    if (iCapsule.x > 0.0) local = aPos * iCapsule.x + vec3(0.0, aCap * iCapsule.y, 0.0);
    vec4 world = iModel * vec4(local, 1.0);
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    if (uFaceEye > 0.5 && dot(n, uEye - world.xyz) < 0.0) n = -n;
    float ndl = max(dot(n, uLightDir), 0.0);
    vec3 ambient = iColor.rgb * mix(uGround, uSky, 0.5 + 0.5 * n.y);
    vec3 direct = iColor.rgb * uSun * ndl;
#ifdef FOG_PER_PIXEL
    vWorld = world.xyz;
    vBase = vec4(ambient, iColor.a);
    vSun = direct;
#else
    float fog = min(1.0 - exp(-uFog.w * length(world.xyz - uEye)), 0.85);
    vBase = vec4(mix(ambient, uFog.rgb, fog), iColor.a);
    vSun = direct * (1.0 - fog);
#endif
    vec4 s = uLightViewProj * world;
    vShadow = s.xyz * 0.5 + 0.5;
    // Slope-scaled bias keeps the lit side of a shape from shadowing itself.
    vShadow.z -= 0.0015 + 0.003 * (1.0 - ndl);
    gl_Position = uViewProj * world;
}
)glsl";

// Outside the sun's square the depth map's border (the far plane) leaves
// everything lit, so no test is needed here. Without a map (uShadows 0) the
// lookup is still made, but counts for nothing: cheaper on a software
// rasterizer than a branch, which runs both ways.
const char* kShapeFragment = R"glsl(
in vec4 vBase;
in vec3 vSun;
in vec3 vShadow;
#ifdef FOG_PER_PIXEL
in vec3 vWorld;
uniform vec3 uEye;
uniform vec4 uFog;       // horizon colour, density per metre
#endif
uniform sampler2DShadow uShadowMap;
uniform float uShadows;  // 1 with a shadow map, 0 without
out vec4 oColor;
void main() {
    float lit = max(texture(uShadowMap, vShadow), 1.0 - uShadows);
    vec3 c = vBase.rgb + vSun * lit;
#ifdef FOG_PER_PIXEL
    float fog = min(1.0 - exp(-uFog.w * length(vWorld - uEye)), 0.85);
    c = mix(c, uFog.rgb, fog);
#endif
    // Opaque pixels keep their brightness in alpha for the edge smoothing;
    // see-through ones blend by theirs and leave what is behind them.
    oColor = vec4(c, vBase.a < 1.0 ? vBase.a : dot(c, vec3(0.299, 0.587, 0.114)));
}
)glsl";

// Depth only, from the sun: the same instances, no colour.
const char* kShadowVertex = R"glsl(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 2) in float aCap;
layout(location = 3) in mat4 iModel;
layout(location = 11) in vec2 iCapsule;
uniform mat4 uLightViewProj;
void main() {
    vec3 local = aPos;
    if (iCapsule.x > 0.0) local = aPos * iCapsule.x + vec3(0.0, aCap * iCapsule.y, 0.0);
    gl_Position = uLightViewProj * (iModel * vec4(local, 1.0));
}
)glsl";

const char* kShadowFragment = R"glsl(#version 330 core
void main() {}
)glsl";

// The sky is a coarse grid over the screen at the far plane, coloured per
// vertex by its view ray's height: a software rasterizer shades a flat colour
// per pixel far faster than a gradient worked out per pixel. It is drawn after
// the opaque shapes, so only the pixels they leave open are filled. Well below
// the horizon the sky is one flat colour, the one the view is cleared to, so
// cells wholly down there are left out (moved off screen).
constexpr int kSkyColumns = 12, kSkyRows = 16;
const char* kSkyVertex = R"glsl(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uLightDir;
uniform ivec2 uGrid;  // columns, rows
out vec3 vColor;
vec2 Corner(int cx, int cy) {
    return vec2(float(cx) / float(uGrid.x), float(cy) / float(uGrid.y)) * 2.0 - 1.0;
}
vec3 Ray(vec2 p) {
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    return normalize(far.xyz / far.w - uEye);
}
void main() {
    int cell = gl_VertexID / 6, corner = gl_VertexID % 6;
    int cx = cell % uGrid.x, cy = cell / uGrid.x;
    // Two triangles a cell: corners (0,0) (1,0) (1,1), (0,0) (1,1) (0,1).
    int dx = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
    int dy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
    vec2 p = Corner(cx + dx, cy + dy);
    float highest = max(max(Ray(Corner(cx, cy)).y, Ray(Corner(cx + 1, cy)).y),
                        max(Ray(Corner(cx, cy + 1)).y, Ray(Corner(cx + 1, cy + 1)).y));
    if (highest < -0.25) {
        vColor = vec3(0.0);
        gl_Position = vec4(-2.0, -2.0, 1.0, 1.0);
        return;
    }
    vec3 dir = Ray(p);
    float up = clamp(dir.y, -1.0, 1.0);
    vec3 c = mix(uHorizon, uZenith, pow(max(up, 0.0), 0.6));
    c = mix(c, uHorizon * 0.85, clamp(-up * 4.0, 0.0, 1.0));
    float sun = max(dot(dir, uLightDir), 0.0);
    c += vec3(1.0, 0.9, 0.7) * (pow(sun, 12.0) * 0.15);
    vColor = c;
    gl_Position = vec4(p, 1.0, 1.0);
}
)glsl";

const char* kSkyFragment = R"glsl(#version 330 core
in vec3 vColor;
out vec4 oColor;
void main() { oColor = vec4(vColor, dot(vColor, vec3(0.299, 0.587, 0.114))); }
)glsl";

// Edge smoothing for software rasterizers, where multisampling doubles the
// cost of a frame: the 3D view is drawn once a pixel into a texture, then
// copied to the window blending each pixel along the edge that runs through
// it (a cheaper cousin of FXAA). The view's passes leave each pixel's
// brightness in alpha. The edge's direction comes from the brightness of the
// four neighbours across and along; the two taps a sixth of the way along it
// either side that FXAA filters from the texture are made from the same
// four neighbours, so a pixel costs five plain fetches and no filtered ones.
// Where the brightness hardly changes the pixel is copied.
const char* kEdgeVertex = R"glsl(#version 330 core
void main() {
    // One triangle over the whole screen.
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
)glsl";

// A view drawn smaller than the window (SCALED) is stretched to it here: the
// pixel itself is filtered from the view, its neighbours are the view's
// texels around it.
const char* kEdgeFragment = R"glsl(
uniform sampler2D uColor;
uniform float uScale;  // view texels a window pixel
out vec4 oColor;
void main() {
    vec2 p = gl_FragCoord.xy * uScale;
    ivec2 at = ivec2(p);
    ivec2 last = textureSize(uColor, 0) - 1;
#ifdef SCALED
    vec4 m = texture(uColor, p / vec2(textureSize(uColor, 0)));
#else
    vec4 m = texelFetch(uColor, at, 0);
#endif
    vec4 n = texelFetch(uColor, ivec2(at.x, min(at.y + 1, last.y)), 0);
    vec4 s = texelFetch(uColor, ivec2(at.x, max(at.y - 1, 0)), 0);
    vec4 e = texelFetch(uColor, ivec2(min(at.x + 1, last.x), at.y), 0);
    vec4 w = texelFetch(uColor, ivec2(max(at.x - 1, 0), at.y), 0);
    float lo = min(m.a, min(min(n.a, s.a), min(e.a, w.a)));
    float hi = max(m.a, max(max(n.a, s.a), max(e.a, w.a)));
    // Across the brightness change is the gradient; the edge runs along it.
    vec2 dir = 2.0 * vec2(s.a - n.a, w.a - e.a);
    float reduce = max((n.a + s.a + e.a + w.a) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    // How far (px) the taps reach each way, at most to the next pixel: each
    // tap blends the pixel with the neighbour on its side, and the two
    // together with the mean of both neighbours.
    vec2 reach = min(abs(clamp(dir * scale, vec2(-8.0), vec2(8.0))) * (1.0 / 6.0), vec2(1.0));
    vec3 along = m.rgb + reach.x * (0.5 * (e.rgb + w.rgb) - m.rgb) +
                 reach.y * (0.5 * (n.rgb + s.rgb) - m.rgb);
    // Both ways are worked out (a software rasterizer runs both sides of a branch).
    oColor = vec4(hi - lo < max(0.04, hi * 0.15) ? m.rgb : along, 1.0);
}
)glsl";

const char* kSpriteVertex = R"glsl(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)glsl";

const char* kSpriteFragment = R"glsl(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
void main() {
    float a = vColor.a;
    if (vUv.x >= 0.0) a *= 1.0 - smoothstep(0.3, 0.5, length(vUv - vec2(0.5)));
    if (a <= 0.004) discard;
    oColor = vec4(vColor.rgb, a);
}
)glsl";

// The per-instance attributes (model matrix, normal matrix, colour, capsule) of the
// instances from byte `base` of the bound instance buffer.
void PointInstanceAttributes(std::size_t base) {
    const int is = sizeof(ShapeInstance);
    auto attr = [&](unsigned loc, int n, std::size_t off) {
        gl::VertexAttribPointer(loc, n, GL_FLOAT, GL_FALSE, is, gl::Offset(base + off));
    };
    for (unsigned c = 0; c < 4; ++c)
        attr(3 + c, 4, offsetof(ShapeInstance, model) + c * sizeof(glm::vec4));
    attr(7, 3, offsetof(ShapeInstance, normal0));
    attr(8, 3, offsetof(ShapeInstance, normal1));
    attr(9, 3, offsetof(ShapeInstance, normal2));
    attr(10, 4, offsetof(ShapeInstance, color));
    attr(11, 2, offsetof(ShapeInstance, capsule));
}

// Grows a stream buffer to hold `bytes` and fills it, orphaning the old
// storage so the driver need not wait for the last frame's draws.
void Upload(unsigned buffer, std::size_t& capacity, const void* data, std::size_t bytes) {
    gl::BindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    gl::BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

CameraView ViewOf(const Camera& camera, float aspect) {
    CameraView v;
    const Transform& t = camera.transform();
    glm::quat q = t.rotation();
    v.eye = t.position();
    v.forward = q * glm::vec3(0, 0, 1);
    v.up = q * glm::vec3(0, 1, 0);
    v.right = q * glm::vec3(1, 0, 0);
    v.view = glm::lookAtLH(v.eye, v.eye + v.forward, v.up);
    float nearClip = std::max(camera.nearClip, 0.01f);
    float farClip = std::max(camera.farClip, nearClip * 2.0f);
    aspect = aspect > 0 ? aspect : 1.0f;
    if (camera.orthographic) {
        float h = std::max(camera.orthographicSize, 0.01f);
        v.projection = glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, nearClip, farClip);
    } else {
        float fov = std::clamp(camera.fieldOfView, 1.0f, 179.0f);
        v.projection = glm::perspectiveLH_NO(glm::radians(fov), aspect, nearClip, farClip);
    }
    return v;
}

SceneRenderer::~SceneRenderer() {
    if (!ready_) return;
    for (Mesh& m : meshes_) {
        for (Level& l : m.levels) {
            if (l.vao == 0) continue;
            gl::DeleteVertexArrays(1, &l.vao);
            unsigned buffers[] = {l.vertices, l.indices};
            gl::DeleteBuffers(2, buffers);
        }
        gl::DeleteBuffers(1, &m.instances);
    }
    gl::DeleteVertexArrays(1, &spriteVao_);
    gl::DeleteVertexArrays(1, &skyVao_);
    gl::DeleteBuffers(1, &spriteBuffer_);
    for (ShadowMap& map : shadows_) {
        gl::DeleteFramebuffers(1, &map.fbo);
        gl::DeleteTextures(1, &map.texture);
    }
    gl::DeleteFramebuffers(1, &stillFbo_);
    gl::DeleteTextures(1, &stillTexture_);
    gl::DeleteFramebuffers(1, &msaaFbo_);
    unsigned renderbuffers[] = {msaaColor_, msaaDepth_};
    gl::DeleteRenderbuffers(2, renderbuffers);
    for (ShapeProgram& sp : shapePrograms_) gl::DeleteProgram(sp.id);
    gl::DeleteProgram(spriteProgram_);
    gl::DeleteProgram(shadowProgram_);
    gl::DeleteProgram(skyProgram_);
    gl::DeleteProgram(edgeProgram_);
    gl::DeleteFramebuffers(1, &edgeFbo_);
    gl::DeleteTextures(1, &edgeColor_);
    gl::DeleteRenderbuffers(1, &edgeDepth_);
}

glm::ivec2 SceneRenderer::ViewSize(glm::ivec2 window) const {
    if (!smoothEdges_ || renderScale_ >= 1.0f) return window;
    return glm::max(glm::ivec2(glm::round(glm::vec2(window) * renderScale_)), glm::ivec2(1));
}

bool SoftwareRenderer() {
    const GLubyte* name = gl::GetString(GL_RENDERER);
    if (!name) return false;
    const std::string r = reinterpret_cast<const char*>(name);
    for (const char* s : {"llvmpipe", "softpipe", "SwiftShader", "Software", "GDI Generic"})
        if (r.find(s) != std::string::npos) return true;
    return false;
}

bool SceneRenderer::Init(Console& console, int samples, float renderScale) {
    console_ = &console;
    flushKinds_ = SoftwareRenderer();
    renderScale_ = std::clamp(renderScale, 0.25f, 1.0f);
    if (renderScale_ < 1.0f) {
        // Drawn smaller, the view is stretched to the window by the smoothing pass.
        smoothEdges_ = true;
        samples = 0;
        console.Logf(
            "window: the 3D view draws at {:.0f}% of the window's size and is stretched to it",
            renderScale_ * 100.0f);
    } else if (samples < 0) {
        // Multisampling where the GPU does it; a software rasterizer pays a
        // second frame's worth of CPU for it, so smooth the edges instead.
        smoothEdges_ = SoftwareRenderer();
        samples = smoothEdges_ ? 0 : 4;
        if (smoothEdges_)
            console.Log(
                "window: software OpenGL: the 3D view smooths its edges in one pass instead of "
                "multisampling (--msaa 4 to multisample)");
    }
    int most = 0;
    gl::GetIntegerv(GL_MAX_SAMPLES, &most);
    samples_ = samples > 1 ? std::min(samples, most) : 0;
    if (samples > 1 && samples_ <= 1) {
        console.Logf("window: no {}x multisampling here; drawing without", samples);
        samples_ = 0;
    }
    static_assert(sizeof(ShapeInstance) == 31 * sizeof(float),
                  "instance attributes are tightly packed");
    static_assert(sizeof(SpriteVertex) == 9 * sizeof(float));
    for (std::size_t i = 0; i < shapePrograms_.size(); ++i) {
        const std::string head = std::string("#version 330 core\n") +
                                 (i == kPlaneProgram ? "#define FOG_PER_PIXEL\n" : "");
        const std::string vertex = head + kShapeVertex, fragment = head + kShapeFragment;
        shapePrograms_[i].id = gl::BuildProgram(console, vertex.c_str(), fragment.c_str(), "shape");
        if (!shapePrograms_[i].id) return false;
    }
    spriteProgram_ = gl::BuildProgram(console, kSpriteVertex, kSpriteFragment, "sprite");
    shadowProgram_ = gl::BuildProgram(console, kShadowVertex, kShadowFragment, "shadow");
    skyProgram_ = gl::BuildProgram(console, kSkyVertex, kSkyFragment, "sky");
    if (!spriteProgram_ || !shadowProgram_ || !skyProgram_) return false;
    if (smoothEdges_) {
        const std::string fragment = std::string("#version 330 core\n") +
                                     (renderScale_ < 1.0f ? "#define SCALED\n" : "") +
                                     kEdgeFragment;
        edgeProgram_ = gl::BuildProgram(console, kEdgeVertex, fragment.c_str(), "edge");
        if (!edgeProgram_) return false;
        uEdgeColor_ = gl::GetUniformLocation(edgeProgram_, "uColor");
        uEdgeScale_ = gl::GetUniformLocation(edgeProgram_, "uScale");
    }
    for (ShapeProgram& sp : shapePrograms_) {
        auto at = [&](const char* name) { return gl::GetUniformLocation(sp.id, name); };
        sp.viewProj = at("uViewProj");
        sp.lightDir = at("uLightDir");
        sp.eye = at("uEye");
        sp.fog = at("uFog");
        sp.light = at("uLightViewProj");
        sp.sky = at("uSky");
        sp.ground = at("uGround");
        sp.sun = at("uSun");
        sp.shadowMap = at("uShadowMap");
        sp.shadows = at("uShadows");
        sp.faceEye = at("uFaceEye");
    }
    uSpriteViewProj_ = gl::GetUniformLocation(spriteProgram_, "uViewProj");
    uShadowLight_ = gl::GetUniformLocation(shadowProgram_, "uLightViewProj");
    uSkyInv_ = gl::GetUniformLocation(skyProgram_, "uInvViewProj");
    uSkyEye_ = gl::GetUniformLocation(skyProgram_, "uEye");
    uHorizon_ = gl::GetUniformLocation(skyProgram_, "uHorizon");
    uZenith_ = gl::GetUniformLocation(skyProgram_, "uZenith");
    uSkySun_ = gl::GetUniformLocation(skyProgram_, "uLightDir");
    uSkyGrid_ = gl::GetUniformLocation(skyProgram_, "uGrid");

    // The sun's depth map, compared in the lookup so linear filtering gives
    // soft 2x2 edges for one tap; and the map of the still casters alone.
    auto depthMap = [&](unsigned& texture, unsigned& fbo) {
        gl::GenTextures(1, &texture);
        gl::BindTexture(GL_TEXTURE_2D, texture);
        // 16 bits are plenty over the sun's 300 m of depth (5 mm a step) and
        // halve what the copy and every lookup move.
        gl::TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowSize, kShadowSize, 0,
                       GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        const float farPlane[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        gl::TexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farPlane);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        gl::GenFramebuffers(1, &fbo);
        gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
        gl::DrawBuffer(GL_NONE);
        gl::ReadBuffer(GL_NONE);
        return gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    };
    if (!depthMap(shadows_[0].texture, shadows_[0].fbo) ||
        !depthMap(shadows_[1].texture, shadows_[1].fbo) || !depthMap(stillTexture_, stillFbo_)) {
        console.Log("window: no depth framebuffer on this OpenGL; drawing without shadows");
        gl::DeleteFramebuffers(1, &shadows_[0].fbo);
        shadows_[0].fbo = 0;
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    gl::GenVertexArrays(1, &skyVao_);  // the sky's triangle has no attributes, core GL wants a VAO

    for (int k = 0; k < ShapeBatches::kKinds; ++k) {
        const auto kind = static_cast<ShapeKind>(k);
        Mesh& m = meshes_[static_cast<std::size_t>(k)];
        gl::GenBuffers(1, &m.instances);
        const int levels = ShapeBatches::Round(kind) ? kLevels : 1;
        for (int l = 0; l < levels; ++l) {
            const ShapeMeshData data =
                BuildShapeMesh(kind, ShapeDetail::kSlices[static_cast<std::size_t>(l)]);
            Level& level = m.levels[static_cast<std::size_t>(l)];
            level.indexCount = static_cast<int>(data.indices.size());
            gl::GenVertexArrays(1, &level.vao);
            gl::BindVertexArray(level.vao);
            gl::GenBuffers(1, &level.vertices);
            gl::BindBuffer(GL_ARRAY_BUFFER, level.vertices);
            gl::BufferData(GL_ARRAY_BUFFER,
                           static_cast<GLsizeiptr>(data.vertices.size() * sizeof(ShapeVertex)),
                           data.vertices.data(), GL_STATIC_DRAW);
            const int vs = sizeof(ShapeVertex);
            gl::EnableVertexAttribArray(0);
            gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, vs,
                                    gl::Offset(offsetof(ShapeVertex, position)));
            gl::EnableVertexAttribArray(1);
            gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, vs,
                                    gl::Offset(offsetof(ShapeVertex, normal)));
            gl::EnableVertexAttribArray(2);
            gl::VertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, vs,
                                    gl::Offset(offsetof(ShapeVertex, cap)));
            gl::GenBuffers(1, &level.indices);
            gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, level.indices);
            gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                           static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                           data.indices.data(), GL_STATIC_DRAW);
            gl::BindBuffer(GL_ARRAY_BUFFER, m.instances);
            for (unsigned loc = 3; loc <= 11; ++loc) {
                gl::EnableVertexAttribArray(loc);
                gl::VertexAttribDivisor(loc, 1);
            }
            PointInstanceAttributes(0);
        }
    }

    gl::GenVertexArrays(1, &spriteVao_);
    gl::BindVertexArray(spriteVao_);
    gl::GenBuffers(1, &spriteBuffer_);
    gl::BindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    const int ss = sizeof(SpriteVertex);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ss,
                            gl::Offset(offsetof(SpriteVertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, ss, gl::Offset(offsetof(SpriteVertex, uv)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, ss,
                            gl::Offset(offsetof(SpriteVertex, color)));
    gl::BindVertexArray(0);
    ready_ = true;
    return true;
}

// Each kind's instance buffer holds, one after another, what the camera sees
// of each pass (opaque, two-sided, blended) and then the shadow casters the
// sun's box holds; uploaded once a frame, each draw takes its slice.
namespace {

// FNV-1a over whole words: enough to tell one frame's casters from the last's.
std::uint64_t HashWords(std::uint64_t h, const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i + 4 <= bytes; i += 4) {
        std::uint32_t w = 0;
        std::memcpy(&w, p + i, 4);
        h = (h ^ w) * 1099511628211ull;
    }
    return h;
}

}  // namespace

SceneRenderer::CasterHashes SceneRenderer::StageInstances(const CullVolume& view,
                                                          const ShapeDetail& viewDetail,
                                                          const CullVolume* sun,
                                                          const ShapeDetail& sunDetail,
                                                          int layerMask) {
    CasterHashes casters{14695981039346656037ull, 14695981039346656037ull};
    for (int k = 0; k < ShapeBatches::kKinds; ++k) {
        const auto kind = static_cast<ShapeKind>(k);
        Mesh& m = meshes_[static_cast<std::size_t>(k)];
        m.staged.clear();
        // Moves what the split found into staging, level by level, as slice `slice`.
        auto stage = [&](std::size_t slice) {
            for (std::size_t l = 0; l < levels_.size(); ++l) {
                m.first[slice][l] = m.staged.size();
                m.count[slice][l] = levels_[l].size();
                m.staged.insert(m.staged.end(), levels_[l].begin(), levels_[l].end());
                levels_[l].clear();
            }
        };
        for (auto& l : levels_) l.clear();
        for (int p = 0; p < ShapeBatches::kPasses; ++p) {
            batches_.AppendVisible(kind, static_cast<ShapePass>(p), view, viewDetail, levels_,
                                   layerMask);
            stage(static_cast<std::size_t>(p));
        }
        // The ground and other planes only take shadows: a plane the size of the
        // town would fill the whole depth map for nothing.
        const bool casts = sun && kind != ShapeKind::Plane;
        for (const std::size_t slice : {kStillCasters, kMovingCasters}) {
            const Stillness which = slice == kStillCasters ? Stillness::Still : Stillness::Moving;
            const std::size_t first = m.staged.size();
            for (const ShapePass pass : {ShapePass::Opaque, ShapePass::TwoSided}) {
                if (casts)
                    batches_.AppendVisible(kind, pass, *sun, sunDetail, levels_, layerMask, which);
                stage(slice + (pass == ShapePass::Opaque ? 0 : 1));
            }
            std::uint64_t& h = slice == kStillCasters ? casters.still : casters.moving;
            h = HashWords(h, &m.count[slice], sizeof m.count[slice]);
            h = HashWords(h, &m.count[slice + 1], sizeof m.count[slice + 1]);
            h = HashWords(h, m.staged.data() + first,
                          (m.staged.size() - first) * sizeof(ShapeInstance));
        }
    }
    return casters;
}

void SceneRenderer::UploadStaged() {
    for (Mesh& m : meshes_)
        if (!m.staged.empty())
            Upload(m.instances, m.capacity, m.staged.data(),
                   m.staged.size() * sizeof(ShapeInstance));
}

void SceneRenderer::DrawShapes(std::size_t slice) {
    for (int k = 0; k < ShapeBatches::kKinds; ++k) {
        const Mesh& m = meshes_[static_cast<std::size_t>(k)];
        for (int l = 0; l < kLevels; ++l) {
            const std::size_t count = m.count[slice][static_cast<std::size_t>(l)];
            if (count == 0) continue;
            if (slice < kCasters) {
                const bool plane = static_cast<ShapeKind>(k) == ShapeKind::Plane;
                const ShapeProgram& sp = shapePrograms_[plane ? kPlaneProgram : 0];
                gl::UseProgram(sp.id);
                gl::Uniform1f(sp.faceEye, plane ? 1.0f : 0.0f);
            }
            BindInstances(m, l, m.first[slice][static_cast<std::size_t>(l)]);
            const int indices = m.levels[static_cast<std::size_t>(l)].indexCount;
            gl::DrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_SHORT, nullptr,
                                      static_cast<GLsizei>(count));
            if (slice < kCasters) stats_.shapes += static_cast<int>(count);
            stats_.triangles += static_cast<int>(count) * indices / 3;
            ++stats_.drawCalls;
        }
        // A software rasterizer starts on what is handed over while the rest
        // of the view is still being sorted into its tiles.
        if (flushKinds_ && slice == static_cast<std::size_t>(ShapePass::Opaque)) gl::Flush();
    }
}

void SceneRenderer::BindInstances(const Mesh& m, int level, std::size_t first) {
    gl::BindVertexArray(m.levels[static_cast<std::size_t>(level)].vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, m.instances);
    PointInstanceAttributes(first * sizeof(ShapeInstance));
}

namespace {

// The sun looks down on a square around the point the camera looks at,
// snapped to whole texels so shadow edges do not crawl as the camera moves.
glm::mat4 SunViewProj(const CameraView& v, glm::vec3 toSun) {
    glm::vec3 focus = v.eye + v.forward * (kShadowReach * 0.6f);
    if (v.forward.y < -0.05f) {
        // Where the view meets the ground, if that is nearer.
        float t = -v.eye.y / v.forward.y;
        if (t > 0 && t < kShadowReach) focus = v.eye + v.forward * t;
    }
    glm::vec3 up = std::abs(toSun.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 view = glm::lookAtLH(glm::vec3(0.0f), -toSun, up);
    glm::vec4 f = view * glm::vec4(focus, 1.0f);
    // In steps of whole texels, and coarse ones: the map of the still town
    // is drawn again only when the square moves on.
    const float step = kShadowStep * 2.0f * kShadowReach / static_cast<float>(kShadowSize);
    f.x = std::floor(f.x / step + 0.5f) * step;
    f.y = std::floor(f.y / step + 0.5f) * step;
    f.z = std::floor(f.z / step + 0.5f) * step;
    const float depth = 150.0f;
    glm::mat4 proj = glm::orthoLH_NO(f.x - kShadowReach, f.x + kShadowReach, f.y - kShadowReach,
                                     f.y + kShadowReach, f.z - depth, f.z + depth);
    return proj * view;
}

}  // namespace

void SceneRenderer::UpdateShadowMap(ShadowMap& map, const glm::mat4& lightViewProj,
                                    const CasterHashes& casters) {
    // Most of the town stands still: its map is drawn again only when a still
    // caster moves, joins or leaves, or the sun's square moves on. Each frame
    // something moves, that map is copied (a plain copy of the same format,
    // which a software rasterizer does as a memory copy) and the few moving
    // casters are drawn over it.
    const bool still = !stillKept_ || casters.still != stillHash_;
    if (!still && map.kept && casters.still == map.hashes.still &&
        casters.moving == map.hashes.moving)
        return;
    if (still) {
        DrawDepth(stillFbo_, lightViewProj, kStillCasters, true);
        stillHash_ = casters.still;
        stillKept_ = true;
        stats_.stillShadows = true;
    }
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, stillFbo_);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, map.fbo);
    gl::BlitFramebuffer(0, 0, kShadowSize, kShadowSize, 0, 0, kShadowSize, kShadowSize,
                        GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    DrawDepth(map.fbo, lightViewProj, kMovingCasters, false);
    map.hashes = casters;
    map.lightViewProj = lightViewProj;
    map.kept = true;
    gl::BindFramebuffer(GL_FRAMEBUFFER, target_);
}

void SceneRenderer::DrawDepth(unsigned fbo, const glm::mat4& lightViewProj, std::size_t slice,
                              bool clear) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl::Viewport(0, 0, kShadowSize, kShadowSize);
    if (clear) gl::Clear(GL_DEPTH_BUFFER_BIT);
    gl::UseProgram(shadowProgram_);
    gl::UniformMatrix4fv(uShadowLight_, 1, GL_FALSE, &lightViewProj[0][0]);
    // The map keeps the nearest depth, which for a closed convex shape is
    // always a face towards the sun: the faces away from it would be hidden
    // anyway, so they are culled before the rasterizer sets them up.
    gl::Enable(GL_CULL_FACE);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::PolygonOffset(1.5f, 2.0f);
    DrawShapes(slice);
    gl::Disable(GL_CULL_FACE);
    DrawShapes(slice + 1);
    gl::Disable(GL_POLYGON_OFFSET_FILL);
}

void SceneRenderer::DrawSky(const CameraView& v, const glm::mat4& viewProj, glm::vec3 horizon,
                            glm::vec3 zenith, glm::vec3 toSun) {
    glm::mat4 inv = glm::inverse(viewProj);
    gl::DepthMask(GL_FALSE);
    gl::Disable(GL_CULL_FACE);
    gl::UseProgram(skyProgram_);
    gl::UniformMatrix4fv(uSkyInv_, 1, GL_FALSE, &inv[0][0]);
    gl::Uniform3fv(uSkyEye_, 1, &v.eye[0]);
    gl::Uniform3fv(uHorizon_, 1, &horizon[0]);
    gl::Uniform3fv(uZenith_, 1, &zenith[0]);
    gl::Uniform3fv(uSkySun_, 1, &toSun[0]);
    gl::Uniform2i(uSkyGrid_, kSkyColumns, kSkyRows);
    gl::BindVertexArray(skyVao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 6 * kSkyColumns * kSkyRows);
    ++stats_.drawCalls;
    gl::DepthMask(GL_TRUE);
}

// Lines become flat ribbons turned towards the eye; particles camera-facing
// squares the fragment shader rounds off. Lines first, then particles.
void SceneRenderer::BuildSprites(World& world, const CameraView& v) {
    sprites_.clear();
    auto quad = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 col, bool round) {
        glm::vec2 ua = round ? glm::vec2(0, 0) : glm::vec2(-1),
                  ub = round ? glm::vec2(1, 0) : glm::vec2(-1);
        glm::vec2 uc = round ? glm::vec2(1, 1) : glm::vec2(-1),
                  ud = round ? glm::vec2(0, 1) : glm::vec2(-1);
        sprites_.push_back({a, ua, col});
        sprites_.push_back({b, ub, col});
        sprites_.push_back({c, uc, col});
        sprites_.push_back({a, ua, col});
        sprites_.push_back({c, uc, col});
        sprites_.push_back({d, ud, col});
    };
    for (LineRenderer* line : world.FindComponents<LineRenderer>()) {
        if (!line->live() || line->positions.size() < 2 || line->color.a <= 0) continue;
        const auto& pts = line->positions;
        const std::size_t n = pts.size();
        const std::size_t segments = line->loop ? n : n - 1;
        auto point = [&](std::size_t i) {
            glm::vec3 p = pts[i % n];
            return line->useWorldSpace ? p : line->transform().TransformPoint(p);
        };
        for (std::size_t i = 0; i < segments; ++i) {
            glm::vec3 a = point(i), b = point(i + 1);
            glm::vec3 dir = b - a;
            glm::vec3 side = glm::cross(dir, v.eye - (a + b) * 0.5f);
            float len = glm::length(side);
            if (len < 1e-6f) continue;
            side /= len;
            float t0 = static_cast<float>(i) / static_cast<float>(segments);
            float t1 = static_cast<float>(i + 1) / static_cast<float>(segments);
            float w0 = 0.5f * glm::mix(line->widthStart, line->widthEnd, t0);
            float w1 = 0.5f * glm::mix(line->widthStart, line->widthEnd, t1);
            quad(a - side * w0, b - side * w1, b + side * w1, a + side * w0, line->color, false);
            ++stats_.lineSegments;
        }
    }
    lineVertices_ = sprites_.size();
    for (ParticleSystem* ps : world.FindComponents<ParticleSystem>()) {
        if (!ps->live()) continue;
        for (const Particle& p : ps->particles()) {
            glm::vec4 col = p.color;
            // Fade out over the last third of the life.
            if (p.lifetime > 0)
                col.a *= std::clamp((p.lifetime - p.age) / (0.3f * p.lifetime), 0.0f, 1.0f);
            if (col.a <= 0) continue;
            glm::vec3 r = v.right * (0.5f * p.size), u = v.up * (0.5f * p.size);
            quad(p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u,
                 col, true);
            ++stats_.particles;
        }
    }
}

void SceneRenderer::DrawSprites(std::size_t first, std::size_t count) {
    if (count == 0) return;
    gl::DrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
    ++stats_.drawCalls;
}

namespace {

// Brightness as the shaders leave it in alpha for the edge smoothing.
float Luma(glm::vec4 c) {
    return glm::dot(glm::vec3(c), glm::vec3(0.299f, 0.587f, 0.114f));
}

// A view under a sky is cleared to the sky's colour well below the horizon
// (the sky shader's 0.85), so the sky need not be drawn there.
glm::vec3 ClearColour(const Camera& c) {
    const glm::vec3 horizon(c.clearColor);
    return c.orthographic ? horizon : horizon * 0.85f;
}

}  // namespace

void SceneRenderer::Prepare(World& world, glm::ivec2 size) {
    stats_ = {};
    prepared_ = true;
    stagedFor_ = nullptr;
    sprites_.clear();
    lineVertices_ = 0;
    Camera* cam = Camera::main(world);
    if (!ready_ || !cam || size.x <= 0 || size.y <= 0) return;
    batches_.Collect(world.FindSystem<ShapeSet>());
    const glm::ivec2 view = ViewSize(size);
    staged_ = StageView(*cam, view);
    stagedFor_ = cam;
    BuildSprites(world, staged_.v);
}

void SceneRenderer::Draw(World& world, glm::ivec2 size) {
    if (!prepared_) Prepare(world, size);
    prepared_ = false;
    DrawPrepared(world, size);
    shown_ = stats_;
}

void SceneRenderer::DrawPrepared(World& world, glm::ivec2 size) {
    Camera* cam = Camera::main(world);
    glm::vec4 clear = cam ? cam->clearColor : glm::vec4(0.08f, 0.09f, 0.11f, 1.0f);
    const bool drawing = ready_ && cam && size.x > 0 && size.y > 0;
    if (drawing) clear = glm::vec4(ClearColour(*cam), 1.0f);
    const glm::ivec2 window = size;
    size = ViewSize(size);
    target_ = drawing ? ViewTarget(size) : 0;
    gl::Disable(GL_SCISSOR_TEST);
    if (!drawing) {
        gl::BindFramebuffer(GL_FRAMEBUFFER, target_);
        gl::Viewport(0, 0, size.x, size.y);
        ClearTo(clear);
        return;
    }
    stats_.camera = true;
    // Uploaded before any drawing is queued: behind a GL thread an upload
    // this large waits for everything queued before it.
    if (!sprites_.empty())
        Upload(spriteBuffer_, spriteCapacity_, sprites_.data(),
               sprites_.size() * sizeof(SpriteVertex));
    DrawView(*cam, {0, 0, size.x, size.y}, &clear);

    // Cameras that draw into a UI rectangle (a minimap), in rising depth.
    std::vector<Camera*> insets;
    for (Camera* c : world.FindComponents<Camera>())
        if (c != cam && c->live() && c->viewport.get()) insets.push_back(c);
    std::stable_sort(insets.begin(), insets.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    const glm::vec2 screen = world.System<UiSystem>().screenSize();
    const glm::vec2 toPixels = glm::vec2(size) / glm::max(screen, glm::vec2(1.0f));
    for (Camera* c : insets) {
        const SceneObject* target = c->viewport.get();
        const RectTransform* rt = target->GetComponent<RectTransform>();
        if (!rt || !target->activeInHierarchy() || !CanvasesEnabled(*target)) continue;
        const Rect r = rt->screenRect(screen);
        // UI pixels run down from the top; GL's up from the bottom.
        const glm::ivec4 px(static_cast<int>(std::lround(r.x * toPixels.x)),
                            static_cast<int>(std::lround((screen.y - r.y - r.h) * toPixels.y)),
                            static_cast<int>(std::lround(r.w * toPixels.x)),
                            static_cast<int>(std::lround(r.h * toPixels.y)));
        if (px.z <= 0 || px.w <= 0) continue;
        gl::Enable(GL_SCISSOR_TEST);
        gl::Scissor(px.x, px.y, px.z, px.w);
        gl::Viewport(px.x, px.y, px.z, px.w);
        gl::DepthMask(GL_TRUE);
        ClearTo(glm::vec4(ClearColour(*c), 1.0f));
        DrawView(*c, px, nullptr);
        gl::Disable(GL_SCISSOR_TEST);
    }
    size = window;
    gl::Viewport(0, 0, size.x, size.y);
    if (target_ != 0 && target_ == edgeFbo_) {
        // Copy the view into the window, smoothing its edges; the UI goes on top.
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl::Disable(GL_DEPTH_TEST);
        gl::Disable(GL_BLEND);
        gl::Disable(GL_CULL_FACE);
        gl::UseProgram(edgeProgram_);
        gl::Uniform1i(uEdgeColor_, 0);
        gl::Uniform1f(uEdgeScale_, static_cast<float>(edgeSize_.x) / static_cast<float>(size.x));
        gl::ActiveTexture(GL_TEXTURE0);
        gl::BindTexture(GL_TEXTURE_2D, edgeColor_);
        gl::BindVertexArray(skyVao_);
        gl::DrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
        gl::BindTexture(GL_TEXTURE_2D, 0);
        gl::BindVertexArray(0);
        gl::UseProgram(0);
        target_ = 0;
    } else if (target_ != 0) {
        // Resolve the samples into the window; the UI is drawn on top of that.
        gl::BindFramebuffer(GL_READ_FRAMEBUFFER, target_);
        gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        gl::BlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                            GL_NEAREST);
        gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
        target_ = 0;
    }
}

unsigned SceneRenderer::ViewTarget(glm::ivec2 size) {
    if (smoothEdges_) return EdgeTarget(size);
    if (samples_ <= 1) return 0;
    if (msaaFbo_ != 0 && size == msaaSize_) return msaaFbo_;
    if (msaaFbo_ == 0) {
        gl::GenFramebuffers(1, &msaaFbo_);
        gl::GenRenderbuffers(1, &msaaColor_);
        gl::GenRenderbuffers(1, &msaaDepth_);
    }
    gl::BindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, size.x, size.y);
    gl::BindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, size.x,
                                       size.y);
    gl::BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl::BindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
    const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        if (console_)
            console_->Logf("window: no {}x multisampled framebuffer here; drawing without",
                           samples_);
        samples_ = 0;
        return 0;
    }
    if (msaaSize_ == glm::ivec2(0) && console_)
        console_->Logf("window: the 3D view draws with {}x multisampling", samples_);
    msaaSize_ = size;
    return msaaFbo_;
}

unsigned SceneRenderer::EdgeTarget(glm::ivec2 size) {
    if (edgeFbo_ != 0 && size == edgeSize_) return edgeFbo_;
    if (edgeFbo_ == 0) {
        gl::GenFramebuffers(1, &edgeFbo_);
        gl::GenTextures(1, &edgeColor_);
        gl::GenRenderbuffers(1, &edgeDepth_);
    }
    gl::BindTexture(GL_TEXTURE_2D, edgeColor_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   nullptr);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    gl::BindRenderbuffer(GL_RENDERBUFFER, edgeDepth_);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    gl::BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl::BindFramebuffer(GL_FRAMEBUFFER, edgeFbo_);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, edgeColor_, 0);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, edgeDepth_);
    const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        if (console_)
            console_->Log("window: no framebuffer to smooth the edges in; drawing without");
        smoothEdges_ = false;
        return 0;
    }
    edgeSize_ = size;
    return edgeFbo_;
}

void SceneRenderer::ClearTo(glm::vec4 colour) {
    gl::ClearColor(colour.r, colour.g, colour.b, Luma(colour));
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

SceneRenderer::StagedView SceneRenderer::StageView(const Camera& camera, glm::ivec2 size) {
    StagedView sv;
    sv.v = ViewOf(camera, static_cast<float>(size.x) / static_cast<float>(size.y));
    sv.viewProj = sv.v.projection * sv.v.view;
    sv.shadows = shadows_[0].fbo != 0 && !camera.orthographic;
    sv.sunViewProj = sv.shadows ? SunViewProj(sv.v, kToSun) : glm::mat4(1.0f);
    const CullVolume sunVolume = CullVolume::FromViewProj(sv.sunViewProj);
    // projection[1][1] is 1 / tan(half the field of view), or 1 / half the
    // height of an orthographic view: either way px per metre at 1 m.
    const float pixels = 0.5f * static_cast<float>(size.y) * sv.v.projection[1][1];
    const ShapeDetail detail = camera.orthographic ? ShapeDetail::Orthographic(pixels)
                                                   : ShapeDetail::Perspective(sv.v.eye, pixels);
    const ShapeDetail sunDetail =
        ShapeDetail::Orthographic(static_cast<float>(kShadowSize) / (2.0f * kShadowReach));
    sv.casters = StageInstances(CullVolume::FromViewProj(sv.viewProj), detail,
                                sv.shadows ? &sunVolume : nullptr, sunDetail, camera.cullingMask);
    sv.casters.still = HashWords(sv.casters.still, &sv.sunViewProj[0][0], sizeof sv.sunViewProj);
    return sv;
}

void SceneRenderer::DrawView(const Camera& camera, glm::ivec4 rect, const glm::vec4* clearTo) {
    const bool inset = clearTo == nullptr;
    const Camera* cam = &camera;
    const glm::vec4 clear = cam->clearColor;
    // The main view was staged when the frame was prepared.
    if (stagedFor_ != cam || inset) staged_ = StageView(*cam, {rect.z, rect.w});
    stagedFor_ = nullptr;
    const StagedView& sv = staged_;
    const CameraView& v = sv.v;
    const glm::mat4& viewProj = sv.viewProj;

    // The camera's clear colour is the horizon; the sky deepens above it and
    // the fog fades distant shapes into the same colour.
    const glm::vec3 horizon(clear);
    const glm::vec3 zenith = glm::mix(horizon, glm::vec3(0.22f, 0.42f, 0.80f), 0.55f) * 0.9f;
    const glm::vec3 toSun = kToSun;
    const glm::vec3 skyLight = glm::mix(glm::vec3(0.42f, 0.48f, 0.58f), horizon, 0.3f);
    const glm::vec3 groundLight(0.30f, 0.27f, 0.22f);
    const glm::vec3 sunLight(0.85f, 0.80f, 0.70f);

    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    // cross(b - a, c - a) points outwards; seen through a left-handed view
    // that is a clockwise turn on screen.
    gl::FrontFace(GL_CW);
    gl::CullFace(GL_BACK);

    const bool shadows = sv.shadows;
    UploadStaged();
    // The main view draws one sun's map and reads the other, drawn the frame
    // before: reading the map just queued would hold GL until it is drawn.
    // Shadows of what moves trail by a frame. An inset draws the map the main
    // view has read and reads it at once.
    const ShadowMap* read = nullptr;
    if (shadows) {
        if (inset) gl::Disable(GL_SCISSOR_TEST);
        ShadowMap& drawn = shadows_[shadowDrawn_];
        UpdateShadowMap(drawn, sv.sunViewProj, sv.casters);
        read = &drawn;
        if (!inset) {
            const ShadowMap& before = shadows_[1 - shadowDrawn_];
            if (before.kept) read = &before;
            shadowDrawn_ = 1 - shadowDrawn_;
        }
        if (inset) gl::Enable(GL_SCISSOR_TEST);
    }
    const glm::mat4 lightViewProj = read ? read->lightViewProj : glm::mat4(1.0f);
    if (clearTo) {
        // Cleared only once the sun's map is done: a software rasterizer then
        // clears each tile as it draws it, rather than in a pass of its own.
        gl::BindFramebuffer(GL_FRAMEBUFFER, target_);
        gl::Viewport(rect.x, rect.y, rect.z, rect.w);
        ClearTo(*clearTo);
    } else if (shadows) {
        gl::Viewport(rect.x, rect.y, rect.z, rect.w);
    }

    // Fog starts to tell at a third of the far clip and is thick at the far clip.
    const float density = 2.2f / std::max(cam->farClip, 1.0f);
    const glm::vec4 fog(horizon, density);
    for (const ShapeProgram& sp : shapePrograms_) {
        gl::UseProgram(sp.id);
        gl::UniformMatrix4fv(sp.viewProj, 1, GL_FALSE, &viewProj[0][0]);
        gl::UniformMatrix4fv(sp.light, 1, GL_FALSE, &lightViewProj[0][0]);
        gl::Uniform3fv(sp.lightDir, 1, &toSun[0]);
        gl::Uniform3fv(sp.eye, 1, &v.eye[0]);
        gl::Uniform3fv(sp.sky, 1, &skyLight[0]);
        gl::Uniform3fv(sp.ground, 1, &groundLight[0]);
        gl::Uniform3fv(sp.sun, 1, &sunLight[0]);
        gl::Uniform1f(sp.shadows, shadows ? 1.0f : 0.0f);
        gl::Uniform1i(sp.shadowMap, 0);
        gl::Uniform4fv(sp.fog, 1, &fog[0]);
    }
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, read ? read->texture : 0);

    gl::Enable(GL_CULL_FACE);
    DrawShapes(static_cast<std::size_t>(ShapePass::Opaque));
    gl::Disable(GL_CULL_FACE);
    DrawShapes(static_cast<std::size_t>(ShapePass::TwoSided));
    if (!cam->orthographic) DrawSky(v, viewProj, horizon, zenith, toSun);

    // Lines and particles belong to the main view; an inset shows the shapes.
    const bool sprites = !inset && !sprites_.empty();
    gl::Enable(GL_BLEND);
    // Colour blends; alpha keeps the brightness of what is behind (see kShapeFragment).
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    if (sprites) {
        gl::UseProgram(spriteProgram_);
        gl::UniformMatrix4fv(uSpriteViewProj_, 1, GL_FALSE, &viewProj[0][0]);
        gl::BindVertexArray(spriteVao_);
        // Lines lie on the ground: pull them forward a little so they do not flicker into it.
        gl::Enable(GL_POLYGON_OFFSET_FILL);
        gl::PolygonOffset(-1.0f, -4.0f);
        DrawSprites(0, lineVertices_);
        gl::Disable(GL_POLYGON_OFFSET_FILL);
    }

    gl::DepthMask(GL_FALSE);
    gl::BindTexture(GL_TEXTURE_2D, read ? read->texture : 0);
    DrawShapes(static_cast<std::size_t>(ShapePass::Blended));
    if (sprites && sprites_.size() > lineVertices_) {
        gl::UseProgram(spriteProgram_);
        gl::BindVertexArray(spriteVao_);
        DrawSprites(lineVertices_, sprites_.size() - lineVertices_);
    }
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    gl::BindVertexArray(0);
    gl::UseProgram(0);
}

}  // namespace dog
