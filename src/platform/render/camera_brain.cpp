/*
 * Moves the camera on its object to follow the best virtual camera, cutting or blending when that
 * choice changes. Each LateUpdate passes a frame time to Step, which picks the target, starts a
 * blend if needed, evaluates the poses and writes the result through Apply. The transform and the
 * camera's field of view hold the current view between frames, so a new blend can start from
 * whatever was last shown.
 */
#include "platform/render/camera_brain.h"

#include <algorithm>

#include "platform/component_type.h"
#include "platform/render/camera.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace grocer {

GROCER_COMPONENT(CameraBrain, t) {
  t.Field("defaultBlend", &CameraBrain::defaultBlend);
  t.Field("defaultBlendStyle", &CameraBrain::defaultBlendStyle);
  t.Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
  t.Method("SetIgnoreTimeScale", &CameraBrain::SetIgnoreTimeScale);
}

// At t = 0.25 EaseInOut gives 0.156, EaseIn 0.0625 and EaseOut 0.4375; all three still start at 0
// and end at 1.
float CameraBlendEase(CameraBlendStyle style, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (style) {
    case CameraBlendStyle::Cut: return 1;
    case CameraBlendStyle::EaseInOut: return t * t * (3 - 2 * t);
    case CameraBlendStyle::EaseIn: return t * t;
    case CameraBlendStyle::EaseOut: return 1 - (1 - t) * (1 - t);
    case CameraBlendStyle::Linear: return t;
  }
  return t;
}

CameraPose LerpPose(const CameraPose& a, const CameraPose& b, float t) {
  return {a.position + (b.position - a.position) * t, glm::slerp(a.rotation, b.rotation, t),
          a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t};
}

CameraBrain* CameraBrain::main() {
  Camera* camera = Camera::main();
  return camera ? camera->GetComponent<CameraBrain>() : nullptr;
}

void CameraBrain::SetDefaultBlend(CameraBlendStyle style, float seconds) {
  defaultBlendStyle = style;
  // A negative time becomes 0, which Step treats as a cut.
  defaultBlend = std::max(seconds, 0.0f);
}

// This is the share of time elapsed, before easing; it reads 1 when no blend is running.
float CameraBrain::BlendProgress() const {
  if (!blending_ || blendDuration_ <= 0) return 1;
  return std::clamp(blendElapsed_ / blendDuration_, 0.0f, 1.0f);
}

CameraPose CameraBrain::CurrentPose() const {
  const Camera* camera = GetComponent<Camera>();
  return {transform().position(), transform().rotation(), camera ? camera->fieldOfView : 60.0f};
}

void CameraBrain::Apply(const CameraPose& pose) {
  transform().SetPosition(pose.position);
  transform().SetRotation(pose.rotation);
  if (Camera* camera = GetComponent<Camera>()) camera->fieldOfView = pose.fieldOfView;
}

void CameraBrain::Describe(nlohmann::json& out) const {
  out["liveCamera"] = live_ ? live_->transform().Path() : "";
  out["cameraBlending"] = blending_;
}

void CameraBrain::LateUpdate() { Step(ignoreTimeScale ? Time::unscaledDeltaTime : Time::deltaTime); }

void CameraBrain::Step(float seconds) {
  VirtualCamera* best = VirtualCamera::Best();
  CameraPose current = CurrentPose();
  // Captured once, before the first Apply overwrites the camera's field of view; a later reading
  // could be a blended value.
  if (baseFov_ < 0) baseFov_ = current.fieldOfView;
  if (best != live_.Get()) {
    // A live camera that has been destroyed tests false here, so its successor cuts in. With no
    // best camera the blend stops and the view stays where it is.
    bool cut = !live_ || !best || defaultBlend <= 0 || defaultBlendStyle == CameraBlendStyle::Cut;
    if (cut) {
      blending_ = false;
    } else {
      // From wherever the view is now, which may be part-way through another blend; an outgoing
      // camera that stays active keeps moving during the blend.
      from_ = blending_ ? nullptr : live_;
      fromPose_ = current;
      blending_ = true;
      blendElapsed_ = 0;
      // Duration and style are copied, so changing the defaults does not disturb a blend already
      // running.
      blendDuration_ = defaultBlend;
      blendStyle_ = defaultBlendStyle;
    }
    // Must come after from_ has taken the outgoing camera.
    live_ = best;
  }
  if (!live_) return;

  CameraPose target = live_->Evaluate(baseFov_);
  if (!blending_) {
    Apply(target);
    return;
  }
  // Once the outgoing camera is disabled or destroyed, fromPose_ keeps its last value and the
  // blend continues from there.
  if (from_ && from_->isActiveAndEnabled()) fromPose_ = from_->Evaluate(baseFov_);
  // Time is added in the frame that starts the blend too, so a 2 second blend at 60 frames a
  // second begins at t = 1/120, not 0.
  blendElapsed_ += std::max(seconds, 0.0f);
  float t = blendDuration_ > 0 ? blendElapsed_ / blendDuration_ : 1;
  // Frame times add up with rounding: a blend of 120 sixtieths ends on its 120th frame.
  if (t >= 1 - 1e-5f) {
    blending_ = false;
    from_ = nullptr;
    Apply(target);
    return;
  }
  Apply(LerpPose(fromPose_, target, CameraBlendEase(blendStyle_, t)));
}

}  // namespace grocer
