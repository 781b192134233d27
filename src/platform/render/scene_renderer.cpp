#include "platform/render/scene_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/quaternion.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/paint/paintable_mask.h"
#include "platform/render/debug_lines.h"
#include "platform/render/mask_decal.h"
#include "platform/render/mesh_data.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/shader_program.h"
#include "platform/render_hooks.h"
#include "platform/transform.h"

namespace grocer {

// ---------------------------------------------------------------------------------------------
// Shaders
// ---------------------------------------------------------------------------------------------
namespace {

// Colours are written as the eye sees them (sRGB); light adds up in linear space.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;            // linear colour, alpha as given
out float vEmission;
vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
void main() {
  vec4 world = iModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = transpose(inverse(mat3(iModel))) * aNormal;
  // A copy's colour is the same at each of its corners: made linear here, not for every pixel.
  vColor = vec4(toLinear(iColor.rgb), iColor.a);
  vEmission = iParams.x;
  gl_Position = uViewProj * world;
}
)";

const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in float vEmission;
uniform vec3 uLightDir;      // the way the key light shines
uniform vec3 uLightColor;    // linear, intensity included
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec3 uFog;           // start, end, density (0 = off)
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 albedo = vColor.rgb;
  vec3 toEye = normalize(uEye - vWorld);
  // Wrapped diffuse keeps the unlit sides soft instead of black.
  float diffuse = clamp((dot(n, -uLightDir) + 0.25) / 1.25, 0.0, 1.0);
  vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
  float grazing = 1.0 - clamp(dot(n, toEye), 0.0, 1.0);
  float rim = grazing * grazing * grazing * 0.12;
  vec3 lit = albedo * (ambient + uLightColor * diffuse) + uSkyColor * rim;
  lit = mix(lit, albedo, clamp(vEmission, 0.0, 1.0));
  float dist = length(uEye - vWorld);
  float fog = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0) * uFog.z;
  lit = mix(lit, uFogColor, fog);
  fragColor = vec4(pow(clamp(lit, 0.0, 1.0), vec3(1.0 / 2.2)), vColor.a);
}
)";

// Blob shadows and particles: a unit quad with a round, soft alpha falloff.
const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iParams;
uniform mat4 uViewProj;
out vec2 vLocal;
out vec4 vColor;
out float vShadow;
void main() {
  vLocal = aPosition.xy * 2.0;
  vColor = iColor;
  vShadow = iParams.y;
  gl_Position = uViewProj * (iModel * vec4(aPosition, 1.0));
}
)";

// The radius is 0 at the centre and 1 where the circle touches the quad's sides, so the corners
// are discarded. Shadows (params.y above 0.5) darken steadily towards the centre; particles stay
// full out to 0.55 and then fade.
const char* kSpriteFragment = R"(#version 330 core
in vec2 vLocal;
in vec4 vColor;
in float vShadow;
out vec4 fragColor;
void main() {
  float r = length(vLocal);
  if (r >= 1.0) discard;
  float soft = vShadow > 0.5 ? pow(1.0 - r * r, 1.6) : 1.0 - smoothstep(0.55, 1.0, r);
  fragColor = vec4(vColor.rgb, vColor.a * soft);
}
)";

// Floor decals (dirt): the unit quad with the stain's mask; painted cells show the floor again.
const char* kDecalVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 iModel;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProj;
out vec2 vUV;
out vec4 vColor;
void main() {
  vUV = aPosition.xy + 0.5;
  vColor = iColor;
  gl_Position = uViewProj * (iModel * vec4(aPosition, 1.0));
}
)";

// The edge wobbles between 0.69 and 0.95 of the half-width, so it stays inside the quad. Whole
// multiples of the angle make the outline close without a seam where atan jumps from pi to -pi. A
// mask value of 1 hides the stain completely.
const char* kDecalFragment = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uMask;
out vec4 fragColor;
void main() {
  vec2 p = vUV * 2.0 - 1.0;
  // A blotchy round edge, so a stain does not read as a square.
  float a = atan(p.y, p.x);
  float edge = 0.82 + 0.08 * sin(a * 5.0) + 0.05 * sin(a * 11.0 + 1.3);
  float r = length(p) / edge;
  if (r >= 1.0) discard;
  float painted = texture(uMask, vUV).r;
  float alpha = clamp(vColor.a, 0.0, 1.0) * (1.0 - painted) * (1.0 - smoothstep(0.7, 1.0, r));
  fragColor = vec4(vColor.rgb, alpha);
}
)";

// Line vertices are already in world space, so there is no model matrix.
const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Must match toLinear in the lit shader. Intensity multiplies after the conversion, so doubling it
// doubles the light: 0.5 becomes about 0.22, then 0.44. Negative channels are clamped because pow
// would give NaN.
glm::vec3 Linear(const Color& c, float intensity = 1) {
  auto l = [](float v) { return std::pow(std::max(v, 0.0f), 2.2f); };
  return glm::vec3(l(c.r), l(c.g), l(c.b)) * intensity;
}

// glUniform writes to the program in use, not to the one named here, so glUseProgram must come
// first.
void SetVec3(GLuint program, const char* name, const glm::vec3& v) { glUniform3fv(glGetUniformLocation(program, name), 1, glm::value_ptr(v)); }
void SetMat4(GLuint program, const char* name, const glm::mat4& m) {
  glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, glm::value_ptr(m));
}

// Holds the last finished frame; the running counts stay in stats_ until RenderScene ends.
RenderStats& LastStats() {
  static RenderStats stats;
  return stats;
}

}  // namespace

RenderStats LastFrameStats() { return LastStats(); }

// ---------------------------------------------------------------------------------------------
// GPU objects
// ---------------------------------------------------------------------------------------------

SceneRenderer& SceneRenderer::Instance() {
  static SceneRenderer renderer;
  return renderer;
}

// Builds the GPU objects once. The decal program is left out of the result: without it the frame
// is still drawn, only the decals are skipped.
bool SceneRenderer::EnsureGpu() {
  if (ready_) return litProgram_ && spriteProgram_ && lineProgram_;
  // Set before linking, so a failed shader is not tried again every frame; only ReleaseGpu allows
  // another attempt.
  ready_ = true;
  decalProgram_ = LinkShaderProgram(kDecalVertex, kDecalFragment, "decal");
  litProgram_ = LinkShaderProgram(kLitVertex, kLitFragment, "lit");
  spriteProgram_ = LinkShaderProgram(kSpriteVertex, kSpriteFragment, "sprite");
  lineProgram_ = LinkShaderProgram(kLineVertex, kLineFragment, "line");
  glGenBuffers(1, &instanceVbo_);
  glGenVertexArrays(1, &lineVao_);
  glGenBuffers(1, &lineVbo_);
  // The vertex array remembers the layout and the buffer bound while it is set, so DrawLines need
  // not describe them again.
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(DebugLines::Vertex), reinterpret_cast<void*>(offsetof(DebugLines::Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(DebugLines::Vertex), reinterpret_cast<void*>(offsetof(DebugLines::Vertex, color)));
  glBindVertexArray(0);
  // Only fetches the id; the quad goes to the GPU at the first call of Mesh.
  GetMesh({MeshKind::Quad, glm::vec3(1), 0, 0}, &quadMesh_);
  return litProgram_ && spriteProgram_ && lineProgram_;
}

void SceneRenderer::ReleaseGpu() {
  worldTarget_.Release();
  if (!ready_) return;
  for (auto& [id, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  }
  meshes_.clear();
  for (auto& [decal, texture] : decalTextures_) glDeleteTextures(1, &texture.id);
  decalTextures_.clear();
  glDeleteProgram(decalProgram_);
  decalProgram_ = 0;
  glDeleteProgram(litProgram_);
  glDeleteProgram(spriteProgram_);
  glDeleteProgram(lineProgram_);
  glDeleteBuffers(1, &instanceVbo_);
  if (flatVao_) {
    glDeleteVertexArrays(1, &flatVao_);
    glDeleteBuffers(1, &flatVbo_);
    glDeleteBuffers(1, &flatEbo_);
    flatVao_ = flatVbo_ = flatEbo_ = 0;
  }
  glDeleteBuffers(1, &lineVbo_);
  glDeleteVertexArrays(1, &lineVao_);
  litProgram_ = spriteProgram_ = lineProgram_ = instanceVbo_ = lineVbo_ = lineVao_ = 0;
  instanceCapacity_ = 0;
  ready_ = false;
}

// Uploads a mesh at its first use and returns the stored copy afterwards, so later changes to the
// CPU data would not be seen.
SceneRenderer::GpuMesh& SceneRenderer::Mesh(uint32_t meshId) {
  auto it = meshes_.find(meshId);
  if (it != meshes_.end()) return it->second;
  const MeshData& data = MeshById(meshId);
  GpuMesh m;
  m.indexCount = static_cast<int>(data.indices.size());
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ebo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  // The index buffer binding belongs to the vertex array, so it must be made while that array is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)), data.indices.data(), GL_STATIC_DRAW);
  // Locations 2 to 5 take the model matrix, 6 the colour and 7 the params. Divisor 1 advances them
  // once per copy instead of once per vertex; BindInstances sets their pointers before each draw.
  for (GLuint loc = 2; loc <= 7; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  glBindVertexArray(0);
  return meshes_.emplace(meshId, m).first->second;
}

// GL 3.3 has no base instance, so each batch points the per-copy attributes at its own range.
void SceneRenderer::BindInstances(const GpuMesh& mesh, size_t firstInstance) {
  // Order matters: each pointer call is stored in the bound vertex array and captures the buffer
  // bound at that moment.
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  const size_t base = firstInstance * sizeof(InstanceData);
  // A mat4 attribute fills four locations, one vec4 column each, so the columns lie 16 bytes
  // apart.
  for (int col = 0; col < 4; ++col)
    glVertexAttribPointer(static_cast<GLuint>(2 + col), 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<void*>(base + offsetof(InstanceData, model) + sizeof(glm::vec4) * static_cast<size_t>(col)));
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), reinterpret_cast<void*>(base + offsetof(InstanceData, params)));
}

// Mesh, shadow, decal and particle draws all come through here, which keeps the counts right;
// DrawLines counts its own call.
void SceneRenderer::DrawInstanced(const GpuMesh& mesh, size_t firstInstance, size_t count) {
  if (count == 0) return;
  BindInstances(mesh, firstInstance);
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
  ++stats_.drawCalls;
  // Multiplied in 64 bits so large counts do not overflow: 36 indices and 100 copies make 1200
  // triangles.
  stats_.triangles += static_cast<int64_t>(mesh.indexCount / 3) * static_cast<int64_t>(count);
}

void SceneRenderer::DrawMeshBatches(size_t begin, size_t end) {
  if (flattenCopies_) {
    DrawFlattened(begin, end);
    return;
  }
  for (size_t b = begin; b < end; ++b) {
    const DrawBatch& batch = drawList_.batches[b];
    DrawInstanced(Mesh(batch.meshId), batch.first, batch.count);
  }
}

void SceneRenderer::DrawFlattened(size_t begin, size_t end) {
  flatVertices_.clear();
  flatIndices_.clear();
  for (size_t b = begin; b < end; ++b) {
    const DrawBatch& batch = drawList_.batches[b];
    const MeshData& data = MeshById(batch.meshId);
    for (uint32_t i = batch.first; i < batch.first + batch.count; ++i) {
      const InstanceData& copy = drawList_.instances[i];
      const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(copy.model)));
      const auto base = static_cast<uint32_t>(flatVertices_.size());
      for (const MeshVertex& v : data.vertices)
        flatVertices_.push_back(
            {glm::vec3(copy.model * glm::vec4(v.position, 1)), normalMatrix * v.normal, copy.color, copy.params});
      for (uint32_t index : data.indices) flatIndices_.push_back(base + index);
    }
    stats_.triangles += static_cast<int64_t>(data.indices.size() / 3) * batch.count;
  }
  if (flatIndices_.empty()) return;
  if (!flatVao_) {
    glGenVertexArrays(1, &flatVao_);
    glGenBuffers(1, &flatVbo_);
    glGenBuffers(1, &flatEbo_);
    glBindVertexArray(flatVao_);
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, flatEbo_);
    const auto attribute = [](GLuint location, GLint size, size_t offset) {
      glEnableVertexAttribArray(location);
      glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, offsetof(FlatVertex, position));
    attribute(1, 3, offsetof(FlatVertex, normal));
    attribute(6, 4, offsetof(FlatVertex, color));
    attribute(7, 4, offsetof(FlatVertex, params));
  }
  glBindVertexArray(flatVao_);
  glBindBuffer(GL_ARRAY_BUFFER, flatVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(flatVertices_.size() * sizeof(FlatVertex)),
               flatVertices_.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(flatIndices_.size() * sizeof(uint32_t)),
               flatIndices_.data(), GL_STREAM_DRAW);
  // The model matrix's columns, from the attributes' constant values (their arrays are off).
  for (GLuint column = 0; column < 4; ++column) {
    glm::vec4 identity(0);
    identity[static_cast<int>(column)] = 1;
    glVertexAttrib4fv(2 + column, &identity[0]);
  }
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(flatIndices_.size()), GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
}

// ---------------------------------------------------------------------------------------------
// The frame
// ---------------------------------------------------------------------------------------------

void SceneRenderer::RenderFrame(int width, int height) { RenderFrameTo(width, height, false); }

void SceneRenderer::RenderWindowFrame(int width, int height) { RenderFrameTo(width, height, true); }

void SceneRenderer::RenderFrameTo(int width, int height, bool window) {
  const PixelSize screen{std::max(width, 1), std::max(height, 1)};
  worldSize_ = window ? WorldResolution(screen, worldPixelBudget_) : screen;
  if (worldSize_ != screen && worldTarget_.Bind(worldSize_)) {
    // The world at fewer pixels, stretched onto the frame with its depth; the overlays go on top
    // at the frame's own resolution.
    RenderScene(worldSize_.width, worldSize_.height,
                static_cast<float>(screen.width) / static_cast<float>(screen.height));
    worldTarget_.Present(0, screen);
  } else {
    worldSize_ = screen;
    RenderScene(width, height);
  }
  for (auto& overlay : RenderHooks::Overlays()) {
    if (!overlay) continue;
    glViewport(0, 0, width, height);
    overlay(width, height);
  }
}

void SceneRenderer::RenderScene(int width, int height, float aspect) {
  stats_ = RenderStats{};
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (aspect <= 0) aspect = static_cast<float>(width) / static_cast<float>(height);
  Camera* camera = Camera::main();
  Color background = camera ? camera->backgroundColor : Color{0.78f, 0.90f, 0.96f, 1};

  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(background.r, background.g, background.b, 1);
  glClearDepth(1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  if (!camera || !EnsureGpu()) {
    drawList_.Clear();
    LastStats() = stats_;
    return;
  }

  const Transform& eye = camera->transform();
  glm::mat4 viewProj = camera->ViewProjection(aspect);
  ViewInfo view{eye.position(), eye.forward(), eye.right(), eye.up(), true, viewProj};
  BuildDrawList(MeshRenderer::AllVisible(), view, drawList_);

  std::vector<InstanceData> decals = DecalInstances();

  // Every copy of the frame goes up in one buffer: meshes, then shadows, then sprites, then decals.
  const size_t meshCount = drawList_.instances.size(), shadowCount = drawList_.shadows.size(), spriteCount = drawList_.sprites.size();
  const size_t total = meshCount + shadowCount + spriteCount + decals.size();
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  if (total > instanceCapacity_) instanceCapacity_ = std::max<size_t>(total + total / 2, 256);
  // A fresh store each frame, so the driver need not wait for last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(InstanceData)), nullptr, GL_STREAM_DRAW);
  auto upload = [&](const std::vector<InstanceData>& v, size_t at) {
    if (!v.empty())
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at * sizeof(InstanceData)), static_cast<GLsizeiptr>(v.size() * sizeof(InstanceData)), v.data());
  };
  upload(drawList_.instances, 0);
  upload(drawList_.shadows, meshCount);
  upload(drawList_.sprites, meshCount + shadowCount);
  upload(decals, meshCount + shadowCount + spriteCount);

  const LightingValues& light = RenderSettings::Current();
  Color fogColor = light.fogColor.a > 0 ? light.fogColor : background;
  glm::vec3 lightDir = glm::normalize(glm::quat(glm::radians(light.lightEulerAngles)) * glm::vec3(0, 0, 1));

  glUseProgram(litProgram_);
  SetMat4(litProgram_, "uViewProj", viewProj);
  SetVec3(litProgram_, "uLightDir", lightDir);
  SetVec3(litProgram_, "uLightColor", Linear(light.lightColor, light.lightIntensity));
  SetVec3(litProgram_, "uSkyColor", Linear(light.skyColor, light.ambientIntensity));
  SetVec3(litProgram_, "uGroundColor", Linear(light.groundColor, light.ambientIntensity));
  SetVec3(litProgram_, "uEye", view.position);
  SetVec3(litProgram_, "uFogColor", Linear(fogColor));
  SetVec3(litProgram_, "uFog", glm::vec3(light.fogStart, light.fogEnd, light.fog ? std::clamp(light.fogDensity, 0.0f, 1.0f) : 0.0f));

  // The game's world turns the other way round from OpenGL's eye space, so outward faces wind
  // clockwise on screen.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);

  // 1. Solid batches.
  const size_t solid = drawList_.SolidBatchCount();
  DrawMeshBatches(0, solid);
  size_t b = solid;
  stats_.batches = static_cast<int>(drawList_.batches.size());
  stats_.instances = static_cast<int>(meshCount);
  stats_.culled = drawList_.culled;

  // 2. Blob shadows on the floor, under everything see-through.
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  if (shadowCount) {
    glUseProgram(spriteProgram_);
    SetMat4(spriteProgram_, "uViewProj", viewProj);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -4);
    DrawInstanced(Mesh(quadMesh_), meshCount, shadowCount);
    glDisable(GL_POLYGON_OFFSET_FILL);
    stats_.shadows = static_cast<int>(shadowCount);
  }

  // 2b. Floor decals, over the shadows and under everything see-through.
  DrawDecals(viewProj, meshCount + shadowCount + spriteCount);

  // 3. See-through batches, farthest first.
  if (b < drawList_.batches.size()) {
    glUseProgram(litProgram_);
    glEnable(GL_CULL_FACE);
    DrawMeshBatches(b, drawList_.batches.size());
    glDisable(GL_CULL_FACE);
  }

  // 4. Particles.
  if (spriteCount) {
    glUseProgram(spriteProgram_);
    SetMat4(spriteProgram_, "uViewProj", viewProj);
    DrawInstanced(Mesh(quadMesh_), meshCount + shadowCount, spriteCount);
    stats_.particles = static_cast<int>(spriteCount);
  }

  // 5. The developer view's lines, over everything.
  DrawLines(viewProj);

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
  LastStats() = stats_;
}

// ---------------------------------------------------------------------------------------------
// Floor decals
// ---------------------------------------------------------------------------------------------

std::vector<InstanceData> SceneRenderer::DecalInstances() {
  decalOrder_.clear();
  std::vector<InstanceData> out;
  for (MaskDecal* decal : MaskDecal::AllVisible()) {
    // Skipped decals get no texture this frame either, so DrawDecals frees the one they had.
    if (!decal->enabled() || !decal->gameObject().activeInHierarchy()) continue;
    const Color c = decal->material().color();
    if (c.a <= 0.001f) continue;
    InstanceData d;
    d.model = decal->WorldShapeMatrix();
    d.color = glm::vec4(c.r, c.g, c.b, c.a);
    out.push_back(d);
    decalOrder_.push_back(decal);
  }
  return out;
}

// One small single-channel texture per mask; after the first upload only the rows the brush
// changed since the last frame go up.
unsigned SceneRenderer::DecalTexture(MaskDecal& decal) {
  PaintableMask* mask = decal.Mask();
  // A decal without a mask gets a single unpainted cell, which shows the whole stain.
  const int n = mask ? mask->mask().resolution() : 1;
  // Creates a zeroed entry on first sight; id 0 then means there is no texture yet.
  GpuDecal& entry = decalTextures_[&decal];
  bool fresh = false;
  // A different mask or resolution reuses the texture name but uploads all cells again.
  if (!entry.id || entry.mask != mask || entry.resolution != n) {
    if (!entry.id) glGenTextures(1, &entry.id);
    entry.mask = mask;
    entry.resolution = n;
    fresh = true;
  }
  entry.seen = true;
  glBindTexture(GL_TEXTURE_2D, entry.id);
  // Rows are n bytes with no padding. With the default alignment of 4, a mask 30 cells wide would
  // be read as if its rows took 32.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (fresh) {
    static const uint8_t kNone = 0;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, n, n, 0, GL_RED, GL_UNSIGNED_BYTE, mask ? mask->mask().cells().data() : &kNone);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    int first, last;
    // The whole mask has just gone up, so the pending rows are taken and ignored instead of being
    // sent again next frame.
    if (mask) mask->mask().TakeChangedRows(first, last);
  } else if (mask) {
    int first, last;
    // Both rows are included: first 3 and last 5 upload three rows starting at row 3.
    if (mask->mask().TakeChangedRows(first, last))
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, n, last - first + 1, GL_RED, GL_UNSIGNED_BYTE, mask->mask().Row(first));
  }
  return entry.id;
}

// Clears every seen mark, lets DecalTexture set it for the decals drawn, then frees the rest. The
// sweep uses the decal pointers only as keys and does not follow them, so it can drop entries of
// destroyed decals.
void SceneRenderer::DrawDecals(const glm::mat4& viewProj, size_t firstInstance) {
  for (auto& [decal, texture] : decalTextures_) texture.seen = false;
  if (!decalOrder_.empty() && decalProgram_) {
    glUseProgram(decalProgram_);
    SetMat4(decalProgram_, "uViewProj", viewProj);
    glUniform1i(glGetUniformLocation(decalProgram_, "uMask"), 0);
    // Chosen before DecalTexture binds anything, so the mask lands on unit 0, where uMask reads.
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -8);
    // Each decal has its own texture, so they cannot share a draw: ten decals cost ten draw calls.
    for (size_t i = 0; i < decalOrder_.size(); ++i) {
      DecalTexture(*decalOrder_[i]);
      DrawInstanced(Mesh(quadMesh_), firstInstance + i, 1);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindTexture(GL_TEXTURE_2D, 0);
    stats_.decals = static_cast<int>(decalOrder_.size());
  }
  // Textures of decals gone or hidden are freed; a decal shown again uploads its mask anew.
  for (auto it = decalTextures_.begin(); it != decalTextures_.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    glDeleteTextures(1, &it->second.id);
    it = decalTextures_.erase(it);
  }
}

// Runs last because it switches the depth test off and does not restore it.
void SceneRenderer::DrawLines(const glm::mat4& viewProj) {
  if (!DebugLines::enabled()) return;
  const auto& vertices = DebugLines::Gather();
  if (!vertices.empty()) {
    glDisable(GL_DEPTH_TEST);
    glUseProgram(lineProgram_);
    SetMat4(lineProgram_, "uViewProj", viewProj);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(DebugLines::Vertex)), vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size()));
    ++stats_.drawCalls;
    // Two vertices make a line, so 10 vertices count as 5.
    stats_.lines = static_cast<int>(vertices.size() / 2);
  }
  // Cleared even when nothing was drawn, so lines do not pile up from frame to frame.
  DebugLines::Clear();
}

}  // namespace grocer
