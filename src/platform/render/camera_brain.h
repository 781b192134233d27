// CameraBrain: sits on the main camera and lets the virtual cameras drive it. Each frame, after
// the updates, the highest-priority active virtual camera is live; when another one takes over,
// the view glides from where it is to the new one over the default blend (ease in-out, 2 s
// unless the game sets another; 0 cuts). On real time it blends on while the store is paused.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/component.h"
#include "platform/field_names.h"
#include "platform/ref.h"
#include "platform/render/virtual_camera.h"

namespace grocer {

enum class CameraBlendStyle { Cut, EaseInOut, EaseIn, EaseOut, Linear };

// The blend curve: 0..1 of the blend's time to 0..1 of the way.
float CameraBlendEase(CameraBlendStyle style, float t);
CameraPose LerpPose(const CameraPose& a, const CameraPose& b, float t);

class CameraBrain : public Component {
 public:
  float defaultBlend = 2;                                       ///< seconds; 0 = cut
  CameraBlendStyle defaultBlendStyle = CameraBlendStyle::EaseInOut;
  bool ignoreTimeScale = false;                                 ///< blend on real time

  void SetDefaultBlend(CameraBlendStyle style, float seconds);
  void SetIgnoreTimeScale(bool realTime) { ignoreTimeScale = realTime; }

  VirtualCamera* ActiveVirtualCamera() const { return live_.Get(); }
  bool IsBlending() const { return blending_; }
  float BlendProgress() const;  ///< 0..1 of the current blend's time; 1 when not blending

  // The brain of the main camera, if it has one.
  static CameraBrain* main();

  void LateUpdate() override;
  void Describe(nlohmann::json& out) const override;  ///< "liveCamera" (object path), "cameraBlending"
  // One step of `seconds` (LateUpdate passes the frame's game or real time).
  void Step(float seconds);

 private:
  CameraPose CurrentPose() const;
  void Apply(const CameraPose& pose);

  Ref<VirtualCamera> live_;
  Ref<VirtualCamera> from_;     // the camera blended away from, while it stays active
  CameraPose fromPose_;
  bool blending_ = false;
  float blendElapsed_ = 0;      // seconds
  float blendDuration_ = 0;     // seconds
  CameraBlendStyle blendStyle_ = CameraBlendStyle::EaseInOut;
  float baseFov_ = -1;          // the camera's own field of view, for virtual cameras that keep it
};

}  // namespace grocer

GROCER_ENUM_NAMES(grocer::CameraBlendStyle, "Cut", "EaseInOut", "EaseIn", "EaseOut", "Linear");
