// Script object paths: how a script line names one object of the running scene. A path is the
// scene's own ("Store/Stage0/TillArea"); a part may add "#N" to pick the N-th (from 0) of the
// objects of that name under one parent, because objects made at run time share their
// template's name: "Customer#2" is the third customer in the order they came in.
#pragma once

#include <string>

namespace grocer {

class GameObject;
class Scene;

// The object the path names now, or null; objects being destroyed are passed over.
GameObject* FindScriptObject(const Scene& scene, const std::string& path);

}  // namespace grocer
