#include "platform/physics/shape.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace grocer {

namespace {

constexpr float kShapeEpsilon = 1e-6f;

glm::mat3 Axes(const glm::quat& q) { return glm::mat3_cast(q); }

// The conjugate undoes the rotation only for a unit quaternion, so a box's rotation must be
// normalized.
glm::vec3 ToLocal(const Shape& box, const glm::vec3& p) { return glm::conjugate(box.rotation) * (p - box.center); }
glm::vec3 ToWorld(const Shape& box, const glm::vec3& local) { return box.center + box.rotation * local; }

float PointSegmentDistance2(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, glm::vec3& closest) {
  glm::vec3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  float t = len2 > kShapeEpsilon ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  closest = a + ab * t;
  glm::vec3 d = p - closest;
  return glm::dot(d, d);
}

// Closest points of a segment (in the box's local frame) and the box [-he, he]. The distance
// along the segment is convex, so a golden-section search finds its minimum. The search stops
// early once a squared distance at or below `enough` is seen (an overlap test needs no more).
float SegmentBoxLocal(const glm::vec3& a, const glm::vec3& b, const glm::vec3& he, glm::vec3& onSegment,
                      glm::vec3& onBox, float enough = -1) {
  auto dist2 = [&](float t, glm::vec3& p, glm::vec3& q) {
    p = a + (b - a) * t;
    q = glm::clamp(p, -he, he);
    glm::vec3 d = p - q;
    return glm::dot(d, d);
  };
  glm::vec3 p, q;
  if (glm::dot(b - a, b - a) < kShapeEpsilon) return dist2(0, onSegment, onBox);
  constexpr float kRatio = 0.6180339887f;
  float lo = 0, hi = 1;
  float x1 = hi - kRatio * (hi - lo), x2 = lo + kRatio * (hi - lo);
  float f1 = dist2(x1, p, q), f2 = dist2(x2, p, q);
  for (int i = 0; i < 40 && hi - lo > 1e-5f; ++i) {
    if (std::min(f1, f2) <= enough) return std::min(f1, f2);
    if (f1 <= f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - kRatio * (hi - lo);
      f1 = dist2(x1, p, q);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + kRatio * (hi - lo);
      f2 = dist2(x2, p, q);
    }
  }
  // The ends themselves may be nearer than the bracket's middle when the minimum is at an end.
  float best = dist2((lo + hi) * 0.5f, onSegment, onBox);
  for (float t : {0.0f, 1.0f}) {
    float f = dist2(t, p, q);
    if (f < best) {
      best = f;
      onSegment = p;
      onBox = q;
    }
  }
  return best;
}

bool BoxBoxOverlap(const Shape& s, const Shape& t) {
  const glm::mat3& A = s.axes;
  const glm::mat3& B = t.axes;
  glm::vec3 d = t.center - s.center;
  const glm::vec3& ea = s.halfExtents;
  const glm::vec3& eb = t.halfExtents;
  float R[3][3], AbsR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = glm::dot(A[i], B[j]);
      AbsR[i][j] = std::abs(R[i][j]) + kShapeEpsilon;
    }
  float tv[3] = {glm::dot(d, A[0]), glm::dot(d, A[1]), glm::dot(d, A[2])};
  for (int i = 0; i < 3; ++i) {
    float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
    if (std::abs(tv[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
    float proj = tv[0] * R[0][j] + tv[1] * R[1][j] + tv[2] * R[2][j];
    if (std::abs(proj) > ra + eb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
      float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
      float proj = tv[i2] * R[i1][j] - tv[i1] * R[i2][j];
      if (std::abs(proj) > ra + rb) return false;
    }
  }
  return true;
}

// Needs a unit `dir`, since the quadratic's leading coefficient is taken as 1. A centre 5 ahead
// with r = 1 gives b = -5, cc = 24, disc = 1 and t = 4. From inside the sphere t is negative,
// which is no hit.
bool RaySphere(const glm::vec3& c, float r, const glm::vec3& o, const glm::vec3& dir, float& t) {
  glm::vec3 m = o - c;
  float b = glm::dot(m, dir);
  float cc = glm::dot(m, m) - r * r;
  if (cc > 0 && b > 0) return false;
  float disc = b * b - cc;
  if (disc < 0) return false;
  t = -b - std::sqrt(disc);
  return t >= 0;
}

}  // namespace

Shape Shape::Box(const glm::vec3& center, const glm::quat& rotation, const glm::vec3& halfExtents) {
  Shape s;
  s.kind = Kind::Box;
  s.center = center;
  s.rotation = rotation;
  // The clamps to [-halfExtents, halfExtents] and the bounds need non-negative extents.
  s.halfExtents = glm::abs(halfExtents);
  s.axes = Axes(rotation);
  const glm::mat3& m = s.axes;
  glm::vec3 extent = glm::abs(m[0]) * s.halfExtents.x + glm::abs(m[1]) * s.halfExtents.y +
                     glm::abs(m[2]) * s.halfExtents.z;
  s.bounds = {center - extent, center + extent};
  return s;
}

// Equal ends make a sphere; the segment routines here all accept a zero-length segment.
Shape Shape::Capsule(const glm::vec3& a, const glm::vec3& b, float radius) {
  Shape s;
  s.kind = Kind::Capsule;
  s.a = a;
  s.b = b;
  s.radius = std::abs(radius);
  s.center = (a + b) * 0.5f;
  s.bounds = {glm::min(a, b) - glm::vec3(s.radius), glm::max(a, b) + glm::vec3(s.radius)};
  return s;
}

void ClosestSegmentPoints(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& q0, const glm::vec3& q1,
                          glm::vec3& onP, glm::vec3& onQ) {
  glm::vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
  float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0, t = 0;
  if (a <= kShapeEpsilon && e <= kShapeEpsilon) {
    s = t = 0;
  } else if (a <= kShapeEpsilon) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    float c = glm::dot(d1, r);
    if (e <= kShapeEpsilon) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      float b = glm::dot(d1, d2);
      float denom = a * e - b * b;
      s = denom > kShapeEpsilon ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  onP = p0 + d1 * s;
  onQ = q0 + d2 * t;
}

// The cheap bounds test comes first. The exact capsule tests count touching as overlap, unlike
// CapsulePenetration.
bool ShapesOverlap(const Shape& s, const Shape& t) {
  if (!s.bounds.Overlaps(t.bounds)) return false;
  using K = Shape::Kind;
  if (s.kind == K::Box && t.kind == K::Box) return BoxBoxOverlap(s, t);
  if (s.kind == K::Capsule && t.kind == K::Capsule) {
    glm::vec3 p, q;
    ClosestSegmentPoints(s.a, s.b, t.a, t.b, p, q);
    float r = s.radius + t.radius;
    return glm::dot(p - q, p - q) <= r * r;
  }
  const Shape& box = s.kind == K::Box ? s : t;
  const Shape& cap = s.kind == K::Box ? t : s;
  glm::vec3 p, q;
  float r2 = cap.radius * cap.radius;
  // Only the yes or no matters, so the search may stop at the first point within the radius.
  return SegmentBoxLocal(ToLocal(box, cap.a), ToLocal(box, cap.b), box.halfExtents, p, q, r2) <= r2;
}

glm::vec3 ClosestPointOnShape(const Shape& s, const glm::vec3& p) {
  if (s.kind == Shape::Kind::Box) return ToWorld(s, glm::clamp(ToLocal(s, p), -s.halfExtents, s.halfExtents));
  glm::vec3 onSegment;
  float d2 = PointSegmentDistance2(p, s.a, s.b, onSegment);
  if (d2 <= s.radius * s.radius) return p;
  // d2 exceeds the squared radius here, so the division is never by zero.
  return onSegment + (p - onSegment) * (s.radius / std::sqrt(d2));
}

bool RayShape(const Shape& s, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
              float& distance, glm::vec3& normal) {
  if (s.kind == Shape::Kind::Box) {
    glm::vec3 o = ToLocal(s, origin);
    glm::vec3 d = glm::conjugate(s.rotation) * direction;
    float tmin = 0, tmax = maxDistance;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
      if (std::abs(d[i]) < kShapeEpsilon) {
        if (o[i] < -s.halfExtents[i] || o[i] > s.halfExtents[i]) return false;
        continue;
      }
      float inv = 1.0f / d[i];
      float t1 = (-s.halfExtents[i] - o[i]) * inv, t2 = (s.halfExtents[i] - o[i]) * inv;
      float enterSign = -1;
      if (t1 > t2) {
        std::swap(t1, t2);
        enterSign = 1;
      }
      if (t1 > tmin) {
        tmin = t1;
        axis = i;
        sign = enterSign;
      }
      tmax = std::min(tmax, t2);
      if (tmin > tmax) return false;
    }
    if (axis < 0) return false;  // the ray starts inside
    glm::vec3 n(0);
    n[axis] = sign;
    distance = tmin;
    normal = s.rotation * n;
    return true;
  }
  // Capsule: a ray starting inside does not hit it.
  glm::vec3 onSegment;
  if (PointSegmentDistance2(origin, s.a, s.b, onSegment) <= s.radius * s.radius) return false;
  float best = maxDistance;
  bool hit = false;
  float t;
  for (const glm::vec3& c : {s.a, s.b})
    if (RaySphere(c, s.radius, origin, direction, t) && t <= best) {
      best = t;
      hit = true;
    }
  glm::vec3 axis = s.b - s.a;
  float len = glm::length(axis);
  if (len > kShapeEpsilon) {
    axis /= len;
    glm::vec3 m = origin - s.a;
    glm::vec3 dPerp = direction - axis * glm::dot(direction, axis);
    glm::vec3 mPerp = m - axis * glm::dot(m, axis);
    float qa = glm::dot(dPerp, dPerp), qb = glm::dot(mPerp, dPerp), qc = glm::dot(mPerp, mPerp) - s.radius * s.radius;
    float disc = qb * qb - qa * qc;
    if (qa > kShapeEpsilon && disc >= 0) {
      float tc = (-qb - std::sqrt(disc)) / qa;
      float along = glm::dot(m + direction * tc, axis);
      if (tc >= 0 && tc <= best && along >= 0 && along <= len) {
        best = tc;
        hit = true;
      }
    }
  }
  if (!hit) return false;
  distance = best;
  glm::vec3 point = origin + direction * best;
  PointSegmentDistance2(point, s.a, s.b, onSegment);
  glm::vec3 n = point - onSegment;
  normal = glm::length(n) > kShapeEpsilon ? glm::normalize(n) : -direction;
  return true;
}

bool CapsulePenetration(const glm::vec3& a, const glm::vec3& b, float radius, const Shape& s, Penetration& out) {
  if (s.kind == Shape::Kind::Capsule) {
    glm::vec3 p, q;
    ClosestSegmentPoints(a, b, s.a, s.b, p, q);
    float reach = radius + s.radius;
    glm::vec3 d = p - q;
    float dist2 = glm::dot(d, d);
    if (dist2 >= reach * reach) return false;
    float dist = std::sqrt(dist2);
    if (dist > kShapeEpsilon) {
      out.normal = d / dist;
    } else {
      glm::vec3 side = glm::vec3((a + b) * 0.5f - s.center);
      side.y = 0;
      out.normal = glm::length(side) > kShapeEpsilon ? glm::normalize(side) : glm::vec3(1, 0, 0);
    }
    out.depth = reach - dist;
    out.contact = q + out.normal * s.radius;
    return true;
  }
  glm::vec3 la = ToLocal(s, a), lb = ToLocal(s, b);
  glm::vec3 p, q;
  float dist2 = SegmentBoxLocal(la, lb, s.halfExtents, p, q);
  if (dist2 >= radius * radius) return false;
  float dist = std::sqrt(dist2);
  glm::vec3 localNormal;
  if (dist > kShapeEpsilon) {
    localNormal = (p - q) / dist;
    out.depth = radius - dist;
  } else {
    // The segment itself is inside: leave through the nearest face.
    glm::vec3 room = s.halfExtents - glm::abs(p);
    int axis = 0;
    for (int i = 1; i < 3; ++i)
      if (room[i] < room[axis]) axis = i;
    localNormal = glm::vec3(0);
    localNormal[axis] = p[axis] >= 0 ? 1.0f : -1.0f;
    out.depth = room[axis] + radius;
    q = p;
    q[axis] = s.halfExtents[axis] * localNormal[axis];
  }
  out.normal = s.rotation * localNormal;
  out.contact = ToWorld(s, q);
  return true;
}

}  // namespace grocer
