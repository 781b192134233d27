// Screenshots: the current scene and its UI drawn offscreen at any size and saved as a PNG.
// Works in a headless run without a display (a hidden context is made on first use), so tests
// and scripted runs can look at the store.
#pragma once

#include <string>
#include <vector>

namespace grocer {

// Renders the scene through the main camera plus every overlay into a `width` x `height`
// framebuffer and writes it to `pngPath` (a regular file, never through a link; one already
// there is replaced only if `mayReplace`). False, with a logged reason, on failure.
bool RenderScreenshot(const std::string& pngPath, int width, int height, bool mayReplace = true);

// RGBA pixels, rows from the top, as the bytes of a PNG file; empty if they cannot be encoded.
std::string EncodePng(const unsigned char* rgba, int width, int height);

// The same frame as RGBA pixels, rows from the top; false on failure.
bool RenderToPixels(int width, int height, std::vector<unsigned char>& rgba);

// Why the last RenderScreenshot or RenderToPixels failed.
const std::string& LastScreenshotError();

}  // namespace grocer
