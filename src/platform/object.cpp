/*
 * Numbers objects from 1 and flips their shared life flag on destruction.
 */
#include "platform/object.h"

namespace grocer {

namespace {
uint64_t nextInstanceId = 1;
}

Object::Object() : alive_(std::make_shared<bool>(true)), instanceId_(nextInstanceId++) {}

Object::~Object() { *alive_ = false; }

}  // namespace grocer
