// The mixer: voices add up and clamp, pitch changes speed, the global volume scales the sum,
// loops wrap, and the voice limit cuts the oldest one-shot. Mixed into plain buffers.
#include "platform/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <numeric>

namespace grocer {
namespace {

// Plays hand-made clips and reads the result from plain buffers, so each expected sample can be
// worked out on paper. Constant clips show sums and volumes; ramps show which place in the clip is
// being read. Play returns a voice id, Mix or Advance moves the voices on in time, and IsPlaying
// then tells whether a voice has ended.
AudioClip Constant(float value, int samples) { return {"constant", 44100, std::vector<float>(static_cast<size_t>(samples), value)}; }

// Sample i holds i / 100, so an output value tells its position in the clip: 0.02 means sample 2.
AudioClip Ramp(int samples) {
  AudioClip c{"ramp", 44100, std::vector<float>(static_cast<size_t>(samples))};
  for (int i = 0; i < samples; ++i) c.samples[static_cast<size_t>(i)] = static_cast<float>(i) / 100.0f;
  return c;
}

// The buffer starts at 99, far outside the clamped range, so a frame the mixer fails to write
// stands out.
std::vector<float> Mix(AudioMixer& mixer, int frames, float master = 1) {
  std::vector<float> out(static_cast<size_t>(frames), 99.0f);
  mixer.Mix(out.data(), frames, master);
  return out;
}

TEST(AudioMixerTest, VoicesAddUpAndTheSumIsClamped) {
  struct Case {
    std::vector<float> voices;
    float master, expected;
  };
  // Only the fourth row tells scaling and clamping apart: 1.5 * 0.5 = 0.75, while clamping first
  // would give 0.5.
  const Case cases[] = {
      {{0.4f, 0.5f}, 1, 0.9f},
      {{0.5f, 0.5f, 0.5f}, 1, 1.0f},     // clamped
      {{-0.7f, -0.6f}, 1, -1.0f},        // clamped below
      {{0.5f, 0.5f, 0.5f}, 0.5f, 0.75f}, // the global volume scales the sum before the clamp
      {{0.8f}, 0, 0},                    // muted
      {{}, 1, 0},                        // silence is written, not left as it was
  };
  for (const Case& c : cases) {
    AudioMixer mixer;
    std::vector<AudioClip> clips;
    clips.reserve(c.voices.size());
    // All clips are made before the first is played, since a later push_back could move ones
    // already passed by reference.
    for (float v : c.voices) clips.push_back(Constant(v, 100));
    for (const AudioClip& clip : clips) mixer.Play(clip, 1, 1, false);
    EXPECT_FLOAT_EQ(Mix(mixer, 10, c.master)[5], c.expected) << c.voices.size() << " voices at " << c.master;
  }
}

TEST(AudioMixerTest, VoiceVolumeScalesItsSamples) {
  AudioMixer mixer;
  AudioClip clip = Constant(0.8f, 100);
  mixer.Play(clip, 0.25f, 1, false);
  EXPECT_FLOAT_EQ(Mix(mixer, 4)[0], 0.2f);
}

TEST(AudioMixerTest, PitchChangesHowFastTheClipIsRead) {
  AudioClip ramp = Ramp(100);
  struct Case {
    float pitch;
    std::vector<float> first;
    int lastsFrames;
  };
  // A clip of 100 samples lasts 100 / pitch frames. At pitch 0.5 the second frame falls halfway
  // between 0 and 0.01, giving 0.005.
  const Case cases[] = {
      {1, {0, 0.01f, 0.02f, 0.03f}, 100},
      {2, {0, 0.02f, 0.04f, 0.06f}, 50},
      {0.5f, {0, 0.005f, 0.01f, 0.015f}, 200},  // between samples: interpolated
  };
  for (const Case& c : cases) {
    AudioMixer mixer;
    VoiceId v = mixer.Play(ramp, 1, c.pitch, false);
    std::vector<float> out = Mix(mixer, 4);
    for (size_t i = 0; i < c.first.size(); ++i) EXPECT_NEAR(out[i], c.first[i], 1e-5f) << "pitch " << c.pitch << " sample " << i;
    // Together with the 4 frames above this stops one frame short of the end, and the next 2 go
    // one past it: at pitch 2, 49 and then 51 of 50.
    Mix(mixer, c.lastsFrames - 5);
    EXPECT_TRUE(mixer.IsPlaying(v)) << "pitch " << c.pitch << " ended early";
    Mix(mixer, 2);
    EXPECT_FALSE(mixer.IsPlaying(v)) << "pitch " << c.pitch << " did not end";
  }
}

TEST(AudioMixerTest, LoopsWrapAndPlayUntilStopped) {
  AudioMixer mixer;
  AudioClip ramp = Ramp(10);
  VoiceId v = mixer.Play(ramp, 1, 1, true, 7);
  std::vector<float> out = Mix(mixer, 25);
  // The clip has 10 samples, so frame 12 reads sample 2 of the second pass. The 7 given to Play is
  // the owner that StopOwner names below.
  EXPECT_NEAR(out[12], 0.02f, 1e-6f) << "second pass";
  EXPECT_TRUE(mixer.IsPlaying(v));
  EXPECT_TRUE(mixer.OwnerPlaying(7));
  mixer.StopOwner(7);
  EXPECT_FALSE(mixer.IsPlaying(v));
}

TEST(AudioMixerTest, VoiceLimitCutsTheOldestOneShotFirst) {
  AudioMixer mixer;
  mixer.maxVoices = 2;
  AudioClip clip = Constant(0.1f, 1000);
  // The loop is the oldest voice, so cutting by age alone would end it when the third voice
  // starts.
  VoiceId loop = mixer.Play(clip, 1, 1, true);
  VoiceId first = mixer.Play(clip, 1, 1, false);
  VoiceId second = mixer.Play(clip, 1, 1, false);
  EXPECT_EQ(mixer.VoiceCount(), 2u);
  EXPECT_TRUE(mixer.IsPlaying(loop)) << "the loop outlives one-shots";
  EXPECT_FALSE(mixer.IsPlaying(first));
  EXPECT_TRUE(mixer.IsPlaying(second));
}

TEST(AudioMixerTest, AdvanceWithoutOutputEndsOneShotsOnTime) {
  AudioMixer mixer;
  AudioClip clip = Constant(0.1f, 4410);  // 0.1 s
  VoiceId slow = mixer.Play(clip, 1, 0.5f, false);
  VoiceId normal = mixer.Play(clip, 1, 1, false);
  // The normal voice ends at 0.1 s, between the totals 0.09 and 0.11; the slow one ends at 0.2 s,
  // before the final 0.21.
  mixer.Advance(0.09);
  EXPECT_TRUE(mixer.IsPlaying(normal));
  mixer.Advance(0.02);
  EXPECT_FALSE(mixer.IsPlaying(normal));
  EXPECT_TRUE(mixer.IsPlaying(slow)) << "half pitch lasts twice as long";
  mixer.Advance(0.1);
  EXPECT_FALSE(mixer.IsPlaying(slow));
}

}  // namespace
}  // namespace grocer
