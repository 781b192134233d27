// Sound in the running game without a sound device: sources play, layer one-shots, stop and
// fall silent when switched off; every start is recorded; the synthesised clips exist and sound.
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio.h"
#include "support/engine_fixture.h"

namespace grocer {
namespace {

// Loads a scene with two sources and moves time with the engine's steps, so sounds start and end
// without a device. Van plays as the scene loads and is therefore entry 0 in the list of played
// sounds, ahead of what a test starts itself; Pile waits to be told. The later tests need no
// scene: one checks every clip's samples, the others open the device under a driver name set in
// the environment.
class AudioSourceTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Load(R"({ "objects": [
      { "name": "Van", "components": [ { "type": "AudioSource", "clip": "whoosh", "playOnAwake": true, "pitch": 1.5 } ] },
      { "name": "Pile", "components": [ { "type": "AudioSource", "clip": "clink", "volume": 0.5 } ] } ] })");
  }
  AudioSource& van() { return *Obj("Van").GetComponent<AudioSource>(); }
  AudioSource& pile() { return *Obj("Pile").GetComponent<AudioSource>(); }
};

TEST_F(AudioSourceTest, PlayOnAwakeStartsWithTheScene) {
  std::vector<PlayedSound> played = Audio::Played();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].clip, "whoosh");
  EXPECT_FLOAT_EQ(played[0].pitch, 1.5f);
  EXPECT_TRUE(van().isPlaying());
  EXPECT_FALSE(pile().isPlaying());
}

TEST_F(AudioSourceTest, OneShotsLayerAndRecordTheirVolumeAndPitch) {
  pile().pitch = 2.0f;
  pile().PlayOneShot(AudioClips::Find("clink"), 0.4f);
  pile().PlayOneShot(AudioClips::Find("coin"));
  std::vector<PlayedSound> played = Audio::Played();
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[1].clip, "clink");
  // The source's volume and the shot's own multiply: 0.5 * 0.4 = 0.2. The pitch comes from the
  // source alone.
  EXPECT_FLOAT_EQ(played[1].volume, 0.2f);
  EXPECT_FLOAT_EQ(played[1].pitch, 2.0f);
  EXPECT_EQ(played[2].clip, "coin");
  EXPECT_TRUE(pile().isPlaying());
}

TEST_F(AudioSourceTest, SoundsEndOnTheRealClockEvenWithoutADevice) {
  pile().Play();
  const float length = AudioClips::Find("clink")->length();
  StepSeconds(length * 0.5);
  EXPECT_TRUE(pile().isPlaying());
  Time::timeScale = 0;  // a paused store still hears its sounds end
  // The two waits add up to 1.1 lengths of real time. Were game time counted, the sound would
  // still be halfway through, as the scale of 0 stops that clock.
  StepSeconds(length * 0.6);
  EXPECT_FALSE(pile().isPlaying());
}

TEST_F(AudioSourceTest, StopAndSwitchingOffSilenceASource) {
  van().loop = true;
  van().Play();
  // Every built-in clip lasts under a second, as checked further down, and Van's pitch of 1.5
  // shortens it more, so only a loop can still sound after 2 s.
  StepSeconds(2);
  EXPECT_TRUE(van().isPlaying()) << "a loop goes on";
  van().Stop();
  EXPECT_FALSE(van().isPlaying());
  van().Play();
  Obj("Van").SetActive(false);
  EXPECT_FALSE(van().isPlaying());
  // Switching off must do more than stop the current sound: a new Play has to be refused while the
  // object is inactive.
  van().Play();
  EXPECT_FALSE(van().isPlaying()) << "an inactive source does not play";
}

TEST_F(AudioSourceTest, MutedGameStillRecordsWhatWouldHaveSounded) {
  AudioListener::volume = 0;
  pile().Play();
  std::vector<PlayedSound> played = Audio::Played();
  // Van's start and Pile's make two; muting changes the recorded global volume, not whether a
  // sound is recorded.
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[1].globalVolume, 0);
  EXPECT_EQ(Audio::PlayedCount("clink"), 1);
}

TEST_F(AudioSourceTest, UnknownSoundInASceneFileIsReportedWithItsPlace) {
  // The message itself is checked, so the error is caught by hand; a load that succeeds reaches
  // FAIL, which ends the test.
  try {
    Load(R"({ "objects": [ { "name": "Radio", "components": [ { "type": "AudioSource", "clip": "jingle" } ] } ] })");
    FAIL() << "loaded";
  } catch (const SceneError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("Radio"), std::string::npos) << what;
    EXPECT_NE(what.find("unknown sound 'jingle'"), std::string::npos) << what;
  }
}

TEST(AudioClipsTest, EverySynthesisedClipIsShortAudibleAndInRange) {
  for (const std::string& name : AudioClips::Names()) {
    const AudioClip* clip = AudioClips::Find(name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GT(clip->length(), 0.01f) << name;
    EXPECT_LT(clip->length(), 1.0f) << name;
    float peak = 0, energy = 0;
    for (float s : clip->samples) {
      peak = std::max(peak, std::abs(s));
      energy += s * s;
    }
    EXPECT_LE(peak, 1.0f) << name;
    EXPECT_GT(peak, 0.3f) << name << " is too quiet";
    // With samples held to 1, one sample adds at most 1 to this sum, so a lone click cannot pass.
    EXPECT_GT(energy, 1.0f) << name;
  }
}

TEST(AudioDeviceTest, AMissingDeviceIsAWarningAndTheGameGoesOnSilent) {
  Log::SetEcho(false);
  // Clearing first makes sure that the warning found below comes from this attempt.
  Log::Clear();
  // SDL takes its audio driver from this variable, so an unknown name makes opening fail on any
  // machine.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_FALSE(Audio::OpenDevice());
  EXPECT_FALSE(Audio::DeviceOpen());
  EXPECT_TRUE(Log::Contains("No sound"));
  Audio::Play(*AudioClips::Find("pop"), 1, 1, false);
  EXPECT_EQ(Audio::PlayedCount("pop"), 1);
  unsetenv("SDL_AUDIODRIVER");
  Audio::Reset();
}

TEST(AudioDeviceTest, ADeviceOpensMixesAndCloses) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  bool opened = Audio::OpenDevice();
  // Unset before the possible skip, so that leaving the test early does not pass the dummy driver
  // on to later tests.
  unsetenv("SDL_AUDIODRIVER");
  if (!opened) GTEST_SKIP() << "SDL has no dummy audio driver here";
  EXPECT_TRUE(Audio::DeviceOpen());
  Audio::Play(*AudioClips::Find("pop"), 1, 1, false);
  Audio::CloseDevice();
  EXPECT_FALSE(Audio::DeviceOpen());
  Audio::Reset();
}

}  // namespace
}  // namespace grocer
