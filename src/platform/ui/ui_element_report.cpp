#include "platform/ui/ui_element_report.h"

#include "platform/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"

namespace grocer {

bool UIElementReport::TextFits(const UINode& node) {
  const auto* text = node.object->GetComponent<Text>();
  if (!text || !text->enabled() || text->text.empty()) return true;
  const float k = node.PixelScale();
  if (k <= 1e-6f) return true;
  return TextLayout::Set(*text, node.rect.size().x * k, node.rect.size().y * k, k).fits;
}

UIRect UIElementReport::TextInk(const UINode& node) {
  const auto* text = node.object->GetComponent<Text>();
  const float k = node.PixelScale();
  if (!text || !text->enabled() || text->text.empty() || k <= 1e-6f) return {};
  const float w = node.rect.size().x * k, h = node.rect.size().y * k;
  const TextSetting set = TextLayout::Set(*text, w, h, k);
  const int column = static_cast<int>(text->alignment) % 3;
  const int row = static_cast<int>(text->alignment) / 3;
  const float left = column == 0 ? 0 : column == 1 ? (w - set.width) * 0.5f : w - set.width;
  const float top = row == 0 ? 0 : row == 1 ? (h - set.height) * 0.5f : h - set.height;
  const UIRect box = node.ScreenBounds();
  return {{box.min.x + left, box.max.y - top - set.height}, {box.min.x + left + set.width, box.max.y - top}};
}

std::optional<UIElementReport> UIElementReport::Of(const UINode& node, int screenHeight) {
  if (node.alpha <= 0.001f || node.PixelScale() <= 1e-6f) return std::nullopt;
  const auto* image = node.object->GetComponent<Image>();
  const auto* text = node.object->GetComponent<Text>();
  const bool drawsImage = image && image->enabled() && image->color.a > 0;
  const bool drawsText = text && text->enabled() && !text->text.empty();
  if (!drawsImage && !drawsText) return std::nullopt;
  UIElementReport r;
  UIRect b = node.ScreenBounds();
  if (node.clipped) b = b.Intersect(node.clip);
  const float H = static_cast<float>(screenHeight);
  r.rect = {{b.min.x, H - b.max.y}, {b.max.x, H - b.min.y}};
  r.layer = node.layer;
  r.hasText = drawsText;
  r.textFits = TextFits(node);
  return r;
}

}  // namespace grocer
