// Object: the base of everything the scene owns (game objects, their transforms, components).
// Each object carries a life token that weak references and callbacks check, so nothing ever
// touches an object after the scene has freed it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace grocer {

// Shared flag that turns false when its object is freed. Cheap to copy and to test.
class LifeToken {
 public:
  LifeToken() = default;
  explicit LifeToken(std::shared_ptr<const bool> flag) : flag_(std::move(flag)) {}
  bool Alive() const { return flag_ && *flag_; }
  bool Empty() const { return !flag_; }

 private:
  std::shared_ptr<const bool> flag_;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  LifeToken Token() const { return LifeToken(alive_); }
  uint64_t InstanceId() const { return instanceId_; }

 private:
  std::shared_ptr<bool> alive_;
  uint64_t instanceId_;
};

}  // namespace grocer
