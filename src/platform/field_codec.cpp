#include "platform/field_codec.h"

#include <cstdlib>

#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/type_name.h"

namespace grocer {

// Empty parts are left out, so a full result reads like: shop.json: object 'Door': field 'speed'.
std::string LoadContext::Where() const {
  std::string where = file;
  if (!objectPath.empty()) where += ": object '" + objectPath + "'";
  if (!field.empty()) where += ": field '" + field + "'";
  return where;
}

void LoadContext::Fail(const std::string& problem) const { throw SceneError(Where() + ": " + problem); }

GameObject* LoadContext::ResolvePath(const std::string& path) const {
  auto below = [this](GameObject* from, const std::string& rest) -> GameObject* {
    if (!from) return nullptr;
    if (rest.empty()) return from;
    if (scene) return scene->FindBelow(*from, rest);
    Transform* t = from->transform().Find(rest);
    return t ? &t->gameObject() : nullptr;
  };
  if (path == ".") return object;
  if (path.rfind("./", 0) == 0) return below(object, path.substr(2));
  if (path == "~") return instanceRoot;
  if (path.rfind("~/", 0) == 0) return below(instanceRoot, path.substr(2));
  return scene ? scene->Find(path) : nullptr;
}

std::string LoadContext::TypeName(const std::type_info& type) const { return PlainTypeName(type); }

long long DecodeWholeNumber(const nlohmann::json& v, long long min, unsigned long long max, LoadContext& ctx) {
  const std::string range = " is out of range (" + std::to_string(min) + ".." + std::to_string(max) + ")";
  // The JSON library parses non-negative integers as unsigned, so values beyond the signed range
  // can be compared with max before any cast.
  if (v.is_number_unsigned()) {
    const auto value = v.get<unsigned long long>();
    if (value > max) ctx.Fail(std::to_string(value) + range);
    return static_cast<long long>(value);
  }
  const auto value = v.get<long long>();
  // The sign is tested before the cast because -1 as unsigned would be huge and exceed any smaller
  // max: in a range of -128..127, -1 passes and -129 fails on min.
  if (value < min || (value >= 0 && static_cast<unsigned long long>(value) > max)) ctx.Fail(std::to_string(value) + range);
  return value;
}

float DecodeFloat(const nlohmann::json& v, LoadContext& ctx) {
  if (!v.is_number()) ctx.Fail("expected a number");
  const double value = v.get<double>();
  // The range is checked while the value is still a double, since 1e39 would no longer fit once
  // narrowed to float.
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
    ctx.Fail(v.dump() + " is out of range for a number (at most about 3.4e38 either way)");
  return static_cast<float>(value);
}

void DecodeFloats(float* out, int count, const nlohmann::json& v, LoadContext& ctx) {
  if (!v.is_array() || static_cast<int>(v.size()) != count)
    ctx.Fail("expected a list of " + std::to_string(count) + " numbers");
  // Elements are written as they are checked, so a failure at the third leaves the first two
  // already stored in out.
  for (int i = 0; i < count; ++i) {
    if (!v[static_cast<size_t>(i)].is_number()) ctx.Fail("expected a list of " + std::to_string(count) + " numbers");
    out[i] = DecodeFloat(v[static_cast<size_t>(i)], ctx);
  }
}

void FieldCodec<glm::quat>::Decode(glm::quat& out, const nlohmann::json& v, LoadContext& ctx) {
  glm::vec3 degrees;
  DecodeFloats(&degrees[0], 3, v, ctx);
  // The file holds degrees about x, y and z, while glm expects radians: [0, 90, 0] is a quarter
  // turn about the vertical axis.
  out = glm::quat(glm::radians(degrees));
}

namespace {
bool ParseHexColor(const std::string& text, Color& out) {
  // A '#' with three or four two-digit channels; the fourth is alpha, which stays 1 when absent.
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
    char* end = nullptr;
    std::string byte = text.substr(i, 2);
    long value = std::strtol(byte.c_str(), &end, 16);
    // strtol stops at the first character that is not a hex digit, so "G0" or "1G" leaves end
    // short of the terminator and is refused.
    if (*end != '\0') return false;
    // "#FFAA00" gives 1, 170 / 255 = about 0.67, and 0.
    channels[c] = static_cast<float>(value) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}
}  // namespace

void FieldCodec<Color>::Decode(Color& out, const nlohmann::json& v, LoadContext& ctx) {
  if (v.is_string()) {
    if (!ParseHexColor(v.get<std::string>(), out)) ctx.Fail("expected a colour like \"#FFAA00\"");
    return;
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    float c[4] = {1, 1, 1, 1};
    DecodeFloats(c, static_cast<int>(v.size()), v, ctx);
    out = {c[0], c[1], c[2], c[3]};
    return;
  }
  ctx.Fail("expected a colour: \"#RRGGBB\" or [r, g, b, a]");
}

void FieldCodec<TemplateRef>::Decode(TemplateRef& out, const nlohmann::json& v, LoadContext& ctx) {
  if (v.is_null()) {
    out = nullptr;
    return;
  }
  if (!v.is_string()) ctx.Fail("expected a template name");
  LoadContext at = ctx.Place();
  TemplateRef* target = &out;
  std::string name = v.get<std::string>();
  ctx.deferred.push_back([target, name, at] {
    *target = at.scene ? at.scene->GetTemplate(name) : nullptr;
    if (!*target) at.Fail("no template named '" + name + "'");
  });
}

// An empty path is a deliberate null and sets isNull; a path that finds nothing throws. A null
// return therefore comes only with isNull true.
GameObject* ResolveObjectReference(const nlohmann::json& v, LoadContext& ctx, bool& isNull) {
  isNull = false;
  const std::string path = v.get<std::string>();
  if (path.empty()) {
    isNull = true;
    return nullptr;
  }
  GameObject* object = ctx.ResolvePath(path);
  if (!object) ctx.Fail("no object at '" + path + "'");
  return object;
}

Transform* TransformOf(GameObject& object) { return &object.transform(); }

}  // namespace grocer
