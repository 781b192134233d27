/*
 * A Ref keeps testing true after Destroy, which leaves the object in place; FlushDestroyed, called
 * here instead of running a frame, frees it, and Get then returns null.
 */
#include "platform/ref.h"

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/scene.h"

namespace grocer {
namespace {

TEST(Ref, TestsFalseOnceItsObjectIsFreedAtTheEndOfTheFrame) {
  Engine::Instance().Reset();
  Scene& scene = Engine::Instance().scene();
  GameObject& customer = scene.CreateObject("Customer");
  Ref<GameObject> ref(customer);
  scene.Destroy(customer);
  EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
  scene.FlushDestroyed();
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.Get(), nullptr);
}

}  // namespace
}  // namespace grocer
