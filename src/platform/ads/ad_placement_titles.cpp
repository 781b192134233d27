#include "platform/ads/ad_placement_titles.h"

#include <map>

namespace grocer {

namespace {

std::map<std::string, std::string>& Titles() {
  static std::map<std::string, std::string> titles;
  return titles;
}

}  // namespace

void AdPlacementTitles::Set(const std::string& placement, const std::string& title) { Titles()[placement] = title; }

std::string AdPlacementTitles::For(const std::string& placement) {
  auto it = Titles().find(placement);
  return it == Titles().end() ? std::string() : it->second;
}

}  // namespace grocer
