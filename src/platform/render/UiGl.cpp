/*
 * Copies a frame's ImGui vertices and indices into one pair of GL buffers, then replays the draw
 * commands from them. Init must succeed first, and until it does Upload and Draw return at once.
 * Each frame needs Upload before Draw with the same ImDrawData, because Draw recomputes where each
 * list starts by walking the lists in the order Upload packed them.
 */
#include "platform/render/UiGl.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include <imgui.h>

#include "platform/engine/Console.h"
#include "platform/render/Gl.h"

namespace dog {
namespace {

// The attribute locations 0, 1 and 2 are the ones Init points at pos, uv and col.
const char* kVertex = R"glsl(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPos, 0.0, 1.0);
}
)glsl";

const char* kFragment = R"glsl(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = vColor * texture(uTexture, vUv); }
)glsl";

// ImDrawIdx is 16 bits wide unless ImGui is configured otherwise, so the GL type follows its size.
constexpr unsigned kIndexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;

}  // namespace

// The GL context must still be current here. RunWindow sees to that by declaring its Session
// before the Loop that owns this object.
UiGl::~UiGl() {
    if (!ready_) return;
    gl::DeleteVertexArrays(1, &vao_);
    unsigned buffers[] = {vertices_, indices_};
    gl::DeleteBuffers(2, buffers);
    gl::DeleteProgram(program_);
}

bool UiGl::Init(Console& console) {
    program_ = gl::BuildProgram(console, kVertex, kFragment, "UI");
    if (!program_) return false;
    uProjection_ = gl::GetUniformLocation(program_, "uProjection");
    uTexture_ = gl::GetUniformLocation(program_, "uTexture");
    gl::GenVertexArrays(1, &vao_);
    gl::BindVertexArray(vao_);
    gl::GenBuffers(1, &vertices_);
    gl::GenBuffers(1, &indices_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vertices_);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);  // kept by the VAO
    const int stride = sizeof(ImDrawVert);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                            gl::Offset(offsetof(ImDrawVert, pos)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, gl::Offset(offsetof(ImDrawVert, uv)));
    gl::EnableVertexAttribArray(2);
    // GL_TRUE maps each colour byte from 0..255 to 0..1, so 255 reaches the shader as 1.0.
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            gl::Offset(offsetof(ImDrawVert, col)));
    gl::BindVertexArray(0);
    ready_ = true;
    return true;
}

void UiGl::Upload(const ImDrawData& data) {
    if (!ready_ || data.TotalVtxCount == 0) return;
    // One orphaning upload a buffer: the lists back to back, as Draw reads them.
    auto upload = [](unsigned target, std::size_t bytes) {
        // Null data asks for fresh storage, so the driver can leave the old one to draws still
        // queued instead of waiting for them.
        gl::BufferData(target, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
    };
    // The VAO brings the index buffer with it, but not the GL_ARRAY_BUFFER binding, which is made
    // separately.
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vertices_);
    upload(GL_ARRAY_BUFFER, static_cast<std::size_t>(data.TotalVtxCount) * sizeof(ImDrawVert));
    upload(GL_ELEMENT_ARRAY_BUFFER,
           static_cast<std::size_t>(data.TotalIdxCount) * sizeof(ImDrawIdx));
    // Both offsets count bytes: with 20-byte vertices, a first list of 100 puts the second at
    // 2000.
    std::size_t vtx = 0, idx = 0;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        const auto vb = static_cast<std::size_t>(list.VtxBuffer.Size) * sizeof(ImDrawVert);
        const auto ib = static_cast<std::size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx);
        gl::BufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(vtx), static_cast<GLsizeiptr>(vb),
                          list.VtxBuffer.Data);
        gl::BufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(idx),
                          static_cast<GLsizeiptr>(ib), list.IdxBuffer.Data);
        vtx += vb;
        idx += ib;
    }
    gl::BindVertexArray(0);
}

void UiGl::Draw(const ImDrawData& data, glm::ivec2 size) {
    if (!ready_ || data.TotalVtxCount == 0 || size.x <= 0 || size.y <= 0) return;
    const ImVec2 pos = data.DisplayPos, scale = data.FramebufferScale;
    gl::Viewport(0, 0, size.x, size.y);
    gl::Enable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 drawn over an opaque 1.0 stays 1.0,
    // where the colour factors would leave 0.75.
    gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_DEPTH_TEST);
    gl::Enable(GL_SCISSOR_TEST);
    gl::UseProgram(program_);
    // ImGui's pixels run down from the top left of DisplayPos.
    const float l = pos.x, r = pos.x + data.DisplaySize.x;
    const float t = pos.y, b = pos.y + data.DisplaySize.y;
    // Column by column, as GL reads it. For an 800x600 display at the origin, x 0..800 becomes
    // -1..1 and y 0..600 becomes 1..-1, which puts y = 0 at the top.
    const float projection[16] = {
        2.0f / (r - l),    0, 0,   0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1.0f, 0, (r + l) / (l - r),
        (t + b) / (b - t), 0, 1.0f};
    gl::UniformMatrix4fv(uProjection_, 1, GL_FALSE, projection);
    gl::Uniform1i(uTexture_, 0);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindVertexArray(vao_);
    // Here vtx counts vertices, as the base vertex does, while idx counts bytes, as the index
    // offset does.
    int vtx = 0;
    std::size_t idx = 0;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback) {
                // ImDrawCallback_ResetRenderState is a marker value and not a function, so it must
                // not be called.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState)
                    cmd.UserCallback(&list, &cmd);
                continue;
            }
            // Clip rectangles come in ImGui's units and the scissor wants framebuffer pixels: at a
            // scale of 2, x from 10 to 60 becomes 20 to 120.
            const float x0 = (cmd.ClipRect.x - pos.x) * scale.x;
            const float y0 = (cmd.ClipRect.y - pos.y) * scale.y;
            const float x1 = (cmd.ClipRect.z - pos.x) * scale.x;
            const float y1 = (cmd.ClipRect.w - pos.y) * scale.y;
            // An empty clip shows nothing, and GL rejects a negative scissor size.
            if (x1 <= x0 || y1 <= y0) continue;
            // GL measures the scissor from the bottom: in a 600 px high framebuffer, a clip from y
            // 100 to 250 starts at 350 and is 150 high.
            gl::Scissor(static_cast<int>(x0), static_cast<int>(static_cast<float>(size.y) - y1),
                        static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
            gl::BindTexture(GL_TEXTURE_2D, static_cast<unsigned>(
                                               reinterpret_cast<std::uintptr_t>(cmd.GetTexID())));
            // Indices count from their own list's first vertex, so the base vertex adds the
            // vertices of the lists before it, plus the command's VtxOffset.
            gl::DrawElementsBaseVertex(
                GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), kIndexType,
                gl::Offset(idx + cmd.IdxOffset * sizeof(ImDrawIdx)),
                static_cast<GLint>(static_cast<unsigned>(vtx) + cmd.VtxOffset));
        }
        // Advanced once a list, outside the command loop, so skipped commands and callbacks can't
        // shift the lists that follow.
        vtx += list.VtxBuffer.Size;
        idx += static_cast<std::size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx);
    }
    gl::BindVertexArray(0);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    gl::UseProgram(0);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_BLEND);
}

}  // namespace dog
