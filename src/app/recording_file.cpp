#include "app/recording_file.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/build_identity.h"
#include "platform/ads/ads_provider.h"

namespace grocer {

namespace {

constexpr const char* kMagic = "grocer-recording";
constexpr std::uintmax_t kMaxFileBytes = 1ull << 30;  // far above a day of play; a bigger file is not ours
constexpr size_t kKeys = static_cast<size_t>(Key::Count);

// Nine significant digits are enough for a float to come back with exactly the same value, which a
// replay needs to reach the same state.
std::string Number(float f) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(f));
  return text;
}

// Padded with zeros because ToHex accepts exactly 16 digits: 255 is written as 00000000000000ff.
std::string Hex(uint64_t v) {
  char text[24];
  std::snprintf(text, sizeof text, "%016" PRIx64, v);
  return text;
}

// The order is frame, clock, random, save, objects; ParseCheck reads the words by position, so
// both must agree.
std::string HashText(const StateCheck& check) {
  return std::to_string(check.frame) + " " + Hex(check.hash.clock) + " " + Hex(check.hash.random) + " " +
         Hex(check.hash.save) + " " + Hex(check.hash.objects);
}

// strtof also reads "inf" and "nan". They are refused by default; saved float values pass
// finiteOnly as false, so whatever the save held can be read back.
bool ToRecordedFloat(const std::string& text, float& out, bool finiteOnly = true) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtof(text.c_str(), &end);
  return *end == '\0' && (!finiteOnly || std::isfinite(out));
}

// The first character is tested because strtoll would skip leading spaces and accept a plus sign.
// A lone "-" gets past that test but leaves end on the '-', so it fails too.
bool ToWhole(const std::string& text, int64_t& out) {
  if (text.empty() || (text[0] != '-' && (text[0] < '0' || text[0] > '9'))) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old error would
  // otherwise spoil a good number.
  errno = 0;
  long long v = std::strtoll(text.c_str(), &end, 10);
  out = v;
  return *end == '\0' && errno == 0;
}

bool ToHex(const std::string& text, uint64_t& out) {
  // Sixteen hex digits fill exactly 64 bits, so a value of this length cannot overflow.
  if (text.size() != 16) return false;
  char* end = nullptr;
  out = std::strtoull(text.c_str(), &end, 16);
  return *end == '\0';
}

// "X,Y" or "X,Y,Z" into numbers.
bool ToFloats(const std::string& text, std::vector<float>& out, size_t count) {
  out.clear();
  std::stringstream parts(text);
  for (std::string part; std::getline(parts, part, ',');) {
    float f = 0;
    if (!ToRecordedFloat(part, f)) return false;
    out.push_back(f);
  }
  // A missing or extra part fails here: "1,2" is refused where three numbers are wanted. An empty
  // part, as in "1,,2", has already failed in the loop.
  return out.size() == count;
}

// Each token starts with a space so the result can follow the step directly. A frame without
// changes gives an empty string, and the line then holds only "f" and the step.
std::string Changes(const RecordedFrame& before, const RecordedFrame& now) {
  std::string line;
  auto add = [&](const std::string& token) { line += " " + token; };
  for (size_t i = 0; i < kKeys; ++i)
    if (before.feed.keys[i] != now.feed.keys[i])
      add((now.feed.keys[i] ? "down=" : "up=") + std::string(Input::KeyName(static_cast<Key>(i))));
  for (size_t i = 0; i < kKeys; ++i)
    if (now.feed.taps[i]) add("tap=" + std::string(Input::KeyName(static_cast<Key>(i))));
  const InputFeed &a = before.feed, &b = now.feed;
  // While the pointer is down its position is written even if it has not moved; the reader just
  // sets the same values again. The held stick is treated alike.
  if (b.pointerDown || a.pointerDown != b.pointerDown || a.pointer != b.pointer)
    add("pointer=" + Number(b.pointer.x) + "," + Number(b.pointer.y) + "," + (b.pointerDown ? "1" : "0"));
  if (b.stickHeld || a.stickHeld != b.stickHeld || a.stick != b.stick)
    add(b.stickHeld ? "stick=" + Number(b.stick.x) + "," + Number(b.stick.y) : std::string("stick=off"));
  if (a.width != b.width || a.height != b.height) add("screen=" + std::to_string(b.width) + "x" + std::to_string(b.height));
  if (before.paused != now.paused) add(now.paused ? "paused=1" : "paused=0");
  // One token for each loss, because the reader counts them: two losses in a frame are written as
  // two "focus-lost" words.
  for (int i = 0; i < now.focusLosses; ++i) add("focus-lost");
  for (const std::string& path : now.clicks) add("click=" + EscapeRecorded(path));
  return line;
}

// The parts of a frame that carry over to the next one: held keys, pointer, stick, screen, pause.
RecordedFrame HeldPart(const RecordedFrame& frame) {
  RecordedFrame held = frame;
  // Taps, focus losses and clicks belong to a single frame. The reader copies the held part into
  // the next frame, so anything left here would happen again there.
  held.feed.taps = {};
  held.focusLosses = 0;
  held.clicks.clear();
  held.count = 1;
  return held;
}

// Reads one frame's changes onto `frame`; an empty result means every token made sense.
std::string ApplyChange(const std::string& token, RecordedFrame& frame) {
  // The one change without a value, so it is handled before the search for '='.
  if (token == "focus-lost") return ++frame.focusLosses, "";
  auto eq = token.find('=');
  if (eq == std::string::npos) return "unknown change '" + token + "'";
  // Cut at the first '=', so an object path may contain one: "click=A=B" names the path "A=B".
  std::string name = token.substr(0, eq), value = token.substr(eq + 1);
  InputFeed& feed = frame.feed;
  std::vector<float> v;
  if (name == "down" || name == "up" || name == "tap") {
    Key key = Input::KeyFromName(value);
    if (key == Key::Unknown) return "unknown key '" + value + "'";
    size_t i = static_cast<size_t>(key);
    if (name == "tap") feed.taps[i] = true;
    else feed.keys[i] = name == "down";
  } else if (name == "pointer") {
    // The third number is the pressed state, and 0 and 1 are exact as floats, so comparing them
    // directly works.
    if (!ToFloats(value, v, 3) || (v[2] != 0 && v[2] != 1)) return "'" + token + "' is no pointer=X,Y,0|1";
    feed.pointer = {v[0], v[1]};
    feed.pointerDown = v[2] == 1;
  } else if (name == "stick") {
    if (value == "off") {
      feed.stickHeld = false;
      feed.stick = {0, 0};
    } else {
      if (!ToFloats(value, v, 2) || std::abs(v[0]) > 1 || std::abs(v[1]) > 1) return "'" + token + "' is no stick=X,Y from -1 to 1";
      feed.stickHeld = true;
      feed.stick = {v[0], v[1]};
    }
  } else if (name == "screen") {
    int64_t w = 0, h = 0;
    auto x = value.find('x');
    // Both sizes are checked from 1 to 16384 as 64-bit numbers before they are narrowed to int. A
    // size like "540x960" splits at the x.
    if (x == std::string::npos || !ToWhole(value.substr(0, x), w) || !ToWhole(value.substr(x + 1), h) || w < 1 || h < 1 ||
        w > 16384 || h > 16384)
      return "'" + token + "' is no screen=WIDTHxHEIGHT";
    feed.width = static_cast<int>(w);
    feed.height = static_cast<int>(h);
  } else if (name == "paused") {
    if (value != "0" && value != "1") return "'" + token + "' is no paused=0|1";
    frame.paused = value == "1";
  } else if (name == "click") {
    std::string path;
    if (!UnescapeRecorded(value, path) || path.empty()) return "'" + token + "' names no object path";
    frame.clicks.push_back(std::move(path));
  } else {
    return "unknown change '" + token + "'";
  }
  return "";
}

bool ParseCheck(const std::vector<std::string>& words, StateCheck& check) {
  // Six words: the line's name, the frame and four hashes. The count is tested first, so the
  // indexes below exist.
  if (words.size() != 6 || !ToWhole(words[1], check.frame) || check.frame < 0) return false;
  return ToHex(words[2], check.hash.clock) && ToHex(words[3], check.hash.random) && ToHex(words[4], check.hash.save) &&
         ToHex(words[5], check.hash.objects);
}

}  // namespace

int64_t Recording::FrameCount() const {
  int64_t total = 0;
  // One entry can stand for many frames: an "f" line followed by "r 59" has a count of 60.
  for (const RecordedFrame& f : frames) total += f.count;
  return total;
}

std::string EscapeRecorded(const std::string& text) {
  static constexpr char kHexDigits[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    // char may be signed; as an unsigned byte, values from 0x80 up compare correctly and their
    // shifted halves stay valid indexes into the digits.
    auto b = static_cast<unsigned char>(c);
    // Spaces, control bytes, '%' and everything outside plain ASCII are escaped, so a path or key
    // stays one word when the line is split. "Shop door" becomes "Shop%20door".
    if (b <= 0x20 || b >= 0x7F || b == '%') {
      out += '%';
      out += kHexDigits[b >> 4];
      out += kHexDigits[b & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

bool UnescapeRecorded(const std::string& text, std::string& out) {
  out.clear();
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // A '%' needs two digits after it: in "ab%4" i is 2 and i + 2 equals the size 4, so the text
    // is refused.
    if (i + 2 >= text.size()) return false;
    int hi = digit(text[i + 1]), lo = digit(text[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    // Steps over the two digits; the loop's own increment steps over the '%'.
    i += 2;
  }
  return true;
}

bool ReadRecording(const std::string& path, Recording& out, std::string& error) {
  std::error_code ec;
  // Tested before opening, since on some systems a folder can be opened as a stream and would only
  // fail when read.
  if (std::filesystem::is_directory(path, ec)) return error = path + ": is a folder, not a recording", false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return error = path + ": cannot be read", false;
  auto size = std::filesystem::file_size(path, ec);
  // If the size cannot be told, the file is still given to the parser, which judges the content
  // itself.
  if (!ec && size > kMaxFileBytes) return error = path + ": too large for a recording (" + std::to_string(size) + " bytes)", false;
  return ParseRecording(in, path, out, error);
}

bool ParseRecording(std::istream& in, const std::string& label, Recording& out, std::string& error) {
  out = Recording{};
  int number = 0;
  auto fail = [&](const std::string& problem) {
    error = label + ":" + std::to_string(number) + ": " + problem;
    return false;
  };
  std::string raw;
  if (!std::getline(in, raw)) return error = label + ": empty, not a grocer recording", false;
  number = 1;
  if (!raw.empty() && raw.back() == '\r') raw.pop_back();
  int64_t version = 0;
  {
    std::istringstream words(raw);
    std::string magic, versionText;
    words >> magic >> versionText;
    if (magic != kMagic) {
      std::string shown = EscapeRecorded(raw.substr(0, 32));
      return error = label + ": not a grocer recording (it begins '" + shown + "')", false;
    }
    if (!ToWhole(versionText, version) || version < 1) return fail("'" + versionText + "' is no format version");
    if (version > kRecordingVersion)
      return fail("made by a newer game (format " + versionText + "; this one reads up to " +
                  std::to_string(kRecordingVersion) + ")");
  }
  bool build = false, seed = false, ads = false, scene = false, screen = false, checkEvery = false, inFrames = false,
       ended = false;
  RecordedFrame held;
  int64_t frames = 0;
  int64_t checked = 0;  // the frame of the last check (the start counts as one at frame 0)
  // Frames may run on only to the next check that is due: a line of a few bytes never stands for
  // more than check-every frames, and the whole recording for more than kMaxRecordedFrames.
  auto take = [&](int64_t n, const std::string& what) -> std::string {
    if (n > checked + out.start.checkEvery - frames)
      return "'" + what + "' runs past frame " + std::to_string(checked + out.start.checkEvery) +
             ", where a state check is due (every " + std::to_string(out.start.checkEvery) + " frames)";
    if (n > kMaxRecordedFrames - frames)
      return "'" + what + "' makes more than the " + std::to_string(kMaxRecordedFrames) +
             " frames a recording may hold";
    frames += n;
    return "";
  };
  while (std::getline(in, raw)) {
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::vector<std::string> words;
    {
      std::istringstream split(raw);
      for (std::string w; split >> w;) words.push_back(w);
    }
    if (words.empty()) continue;
    const std::string& what = words[0];
    if (ended) return fail("'" + what + "' after the end line");
    if (!inFrames) {
      int64_t n = 0;
      if (what == "build") {
        if (words.size() != 2 || !UnescapeRecorded(words[1], out.start.build) || out.start.build.empty())
          return fail("'build' needs the name of the build");
        build = true;
      } else if (what == "seed") {
        if (words.size() != 2 || !ToWhole(words[1], n) || n < 0 || n > 0xFFFFFFFFLL) return fail("'seed' needs a whole number");
        out.start.seed = static_cast<unsigned>(n);
        seed = true;
      } else if (what == "ads") {
        AdsBehaviour behaviour;
        if (words.size() != 2 || !ParseAdsBehaviour(words[1], behaviour)) return fail("'ads' needs normal, instant, nofill or cancel");
        out.start.ads = words[1];
        ads = true;
      } else if (what == "scene") {
        if (words.size() != 2 || (words[1] != "-" && !UnescapeRecorded(words[1], out.start.scene)))
          return fail("'scene' needs one path, or '-'");
        scene = true;
      } else if (what == "screen") {
        RecordedFrame sized;
        if (words.size() != 2 || !ApplyChange("screen=" + words[1], sized).empty()) return fail("'screen' needs WIDTHxHEIGHT in pixels");
        out.start.width = sized.feed.width;
        out.start.height = sized.feed.height;
        screen = true;
      } else if (what == "check-every") {
        if (words.size() != 2 || !ToWhole(words[1], n) || n < 1 || n > kMaxCheckEvery)
          return fail("'check-every' needs a number of frames from 1 to " + std::to_string(kMaxCheckEvery));
        out.start.checkEvery = static_cast<int>(n);
        checkEvery = true;
      } else if (what == "int" || what == "float") {
        std::string key;
        if (words.size() != 3 || !UnescapeRecorded(words[1], key)) return fail("'" + what + "' needs a key and a value");
        PrefValue value;
        if (what == "int") {
          if (!ToWhole(words[2], n) || n < INT32_MIN || n > INT32_MAX) return fail("'" + words[2] + "' is no whole number");
          value.i = static_cast<int>(n);
        } else {
          value.type = PrefValue::Type::Float;
          if (!ToRecordedFloat(words[2], value.f, false)) return fail("'" + words[2] + "' is no number");
        }
        out.start.save[key] = value;
      } else if (what == "frames") {
        const std::pair<bool, const char*> required[] = {
            {seed, "seed"}, {ads, "ads"}, {scene, "scene"}, {screen, "screen"}, {checkEvery, "check-every"}};
        for (const auto& [given, name] : required)
          if (!given) return fail("no '" + std::string(name) + "' line before the frames");
        if (version >= 2 && !build) return fail("no 'build' line before the frames");
        held.feed.width = out.start.width;
        held.feed.height = out.start.height;
        inFrames = true;
      } else {
        return fail("unknown line '" + EscapeRecorded(what.substr(0, 32)) + "'");
      }
      continue;
    }
    if (what == "f") {
      if (words.size() < 2) return fail("a frame needs its step");
      RecordedFrame frame = held;
      if (!ToRecordedFloat(words[1], frame.step) || frame.step < 0) return fail("'" + words[1] + "' is no step in seconds");
      for (size_t i = 2; i < words.size(); ++i)
        if (std::string problem = ApplyChange(words[i], frame); !problem.empty()) return fail(problem);
      if (std::string problem = take(1, "f"); !problem.empty()) return fail(problem);
      out.frames.push_back(frame);
      held = HeldPart(frame);
    } else if (what == "r") {
      int64_t n = 0;
      if (out.frames.empty()) return fail("'r' before any frame");
      if (words.size() != 2 || !ToWhole(words[1], n) || n < 1) return fail("'r' needs a number of frames");
      if (std::string problem = take(n, "r " + words[1]); !problem.empty()) return fail(problem);
      out.frames.back().count += n;
    } else if (what == "h" || what == "end") {
      StateCheck check;
      if (!ParseCheck(words, check)) return fail("'" + what + "' needs a frame and four 16-digit hashes");
      if (check.frame != frames)
        return fail("'" + what + "' is for frame " + words[1] + " but " + std::to_string(frames) + " frames come before it");
      if (what == "h") out.checks.push_back(check), checked = check.frame;
      else out.end = check, ended = true;
    } else {
      return fail("unknown line '" + EscapeRecorded(what.substr(0, 32)) + "'");
    }
  }
  if (in.bad()) return error = label + ": could not be read to its end", false;
  if (!inFrames) return error = label + ": cut short before its frames", false;
  if (!ended) return error = label + ": cut short after frame " + std::to_string(frames) + " (no end line)", false;
  return true;
}

bool RecordingWriter::Open(const std::string& path, const RecordingStart& start, bool overwrite, std::string& error) {
  path_ = path;
  pending_.clear();
  failure_.clear();
  std::string why;
  if (!file_.Open(path, overwrite ? OwnFile::Mode::Replace : OwnFile::Mode::CreateNew, why)) {
    if (why == "a file of that name is already there") why += " (--overwrite replaces it)";
    return error = path + ": cannot record there: " + why, false;
  }
  std::ostringstream head;
  head << kMagic << " " << kRecordingVersion << "\n"
       << "build " << EscapeRecorded(start.build.empty() ? BuildIdentity() : start.build) << "\n"
       << "seed " << start.seed << "\n"
       << "ads " << start.ads << "\n"
       << "scene " << (start.scene.empty() ? "-" : EscapeRecorded(start.scene)) << "\n"
       << "screen " << start.width << "x" << start.height << "\n"
       << "check-every " << start.checkEvery << "\n";
  for (const auto& [key, value] : start.save)
    head << (value.type == PrefValue::Type::Int ? "int " : "float ") << EscapeRecorded(key) << " "
         << (value.type == PrefValue::Type::Int ? std::to_string(value.i) : Number(value.f)) << "\n";
  head << "frames\n";
  pending_ = head.str();
  Flush();
  last_ = RecordedFrame{};
  last_.feed.width = start.width;  // the frames say when the screen changes from the start's
  last_.feed.height = start.height;
  repeats_ = 0;
  anyFrame_ = false;
  if (!failure_.empty()) return error = path + ": cannot record there: " + failure_, false;
  return true;
}

void RecordingWriter::Flush() {
  if (pending_.empty() || !failure_.empty()) return pending_.clear();
  file_.Write(pending_, failure_);
  pending_.clear();
}

void RecordingWriter::Frame(const RecordedFrame& frame) {
  if (!file_.IsOpen()) return;
  bool oneOff = frame.focusLosses > 0 || !frame.clicks.empty();
  for (bool tap : frame.feed.taps) oneOff = oneOff || tap;
  if (anyFrame_ && !oneOff && frame.step == last_.step && frame.feed == last_.feed && frame.paused == last_.paused) {
    ++repeats_;
    return;
  }
  FlushRepeats();
  pending_ += "f " + Number(frame.step) + Changes(last_, frame) + "\n";
  last_ = HeldPart(frame);
  anyFrame_ = true;
}

void RecordingWriter::FlushRepeats() {
  if (repeats_ > 0) pending_ += "r " + std::to_string(repeats_) + "\n";
  repeats_ = 0;
}

void RecordingWriter::Check(const StateCheck& check) {
  if (!file_.IsOpen()) return;
  FlushRepeats();
  pending_ += "h " + HashText(check) + "\n";
  Flush();
}

bool RecordingWriter::Close(const StateCheck& end, std::string& error) {
  if (!file_.IsOpen()) return error = path_ + ": was never opened", false;
  FlushRepeats();
  pending_ += "end " + HashText(end) + "\n";
  Flush();
  std::string why;
  if (!file_.Close(why) && failure_.empty()) failure_ = why;
  if (!failure_.empty()) return error = path_ + ": the recording could not be written to its end: " + failure_, false;
  return true;
}

}  // namespace grocer
