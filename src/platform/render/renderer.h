// Renderer: what makes an object visible. Switching a renderer off hides the object but leaves
// its logic running (customers vanish while a mini-game is open). MeshRenderer is the kind the
// store is built from.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <vector>

#include "platform/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh_data.h"

namespace grocer {

class Renderer : public Component {
 public:
  bool castShadow = false;   ///< a soft round shadow on the floor under the object
  float shadowSize = 0;      ///< world units across; 0 = from the object's footprint

  Material& material() { return material_; }
  const Material& material() const { return material_; }
  Material& sharedMaterial() { return material_; }

  // Where the drawn shape sits, in the object's local space.
  virtual glm::mat4 LocalShapeMatrix() const = 0;
  virtual glm::vec3 LocalSize() const = 0;  ///< world units before the transform's scale
  glm::mat4 WorldShapeMatrix() const;

 protected:
  friend struct FieldAccess;
  Material material_;
};

class MeshRenderer : public Renderer {
 public:
  MeshKind mesh = MeshKind::Box;
  glm::vec3 size{1};         ///< world units: the shape's bounding box before the transform's scale
  glm::vec3 center{0};       ///< world units: the shape's centre in the object's local space
  float radius = 0.1f;       ///< world units: corner radius of a rounded box
  int segments = 0;          ///< around round shapes; 0 = default

  MeshShape shape() const { return {mesh, size, radius, segments}; }
  // The cached mesh for the current shape (looked up again only after the shape changed).
  uint32_t MeshId() const;

  glm::mat4 LocalShapeMatrix() const override;
  glm::vec3 LocalSize() const override { return size; }

  // Visible mesh renderers, in the order they were switched on.
  static const std::vector<MeshRenderer*>& AllVisible();

  void OnEnable() override;
  void OnDisable() override;
  ~MeshRenderer() override;

 private:
  mutable MeshShape cachedShape_{};
  mutable uint32_t cachedId_ = UINT32_MAX;
};

}  // namespace grocer
