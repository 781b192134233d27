/*
 * Plays sounds through Audio, passing this component's InstanceId as owner, so that Stop and
 * isPlaying cover the main clip and its one-shots alike. The voice started by Play is also
 * remembered on its own, which lets a replay cut it and leave the one-shots sounding.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio.h"
#include "platform/component_type.h"
#include "platform/log.h"

namespace grocer {

void AudioSource::Play() {
  if (!isActiveAndEnabled()) return;
  // The old voice is stopped before the clip is looked up, so Play with no clip still ends the
  // previous sound.
  if (voice_) Audio::Stop(voice_);
  voice_ = 0;
  const AudioClip* c = clip.get();
  if (!c) return;
  voice_ = Audio::Play(*c, mute ? 0.0f : volume, pitch, loop, InstanceId(), Channel());
}

void AudioSource::PlayOneShot(const AudioClip* oneShot, float volumeScale) {
  if (!oneShot || !isActiveAndEnabled()) return;
  // The id is not kept: a one-shot overlaps freely and ends by itself or through Stop.
  Audio::Play(*oneShot, mute ? 0.0f : volume * volumeScale, pitch, false, InstanceId(), Channel());
}

void AudioSource::PlayOneShotNamed(const std::string& clipName) {
  const AudioClip* c = AudioClips::Find(clipName);
  if (!c) Log::Warning(transform().Path() + ": AudioSource.PlayOneShot: unknown sound '" + clipName + "'");
  // An unknown name passes null on, which PlayOneShot ignores.
  PlayOneShot(c);
}

void AudioSource::Stop() {
  Audio::StopOwner(InstanceId());
  voice_ = 0;
}

bool AudioSource::isPlaying() const { return Audio::OwnerPlaying(InstanceId()); }

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace grocer

using grocer::AudioSource;

GROCER_COMPONENT(AudioSource, t) {
  t.Field("clip", &AudioSource::clip);
  t.Field("volume", &AudioSource::volume);
  t.Field("pitch", &AudioSource::pitch);
  t.Field("loop", &AudioSource::loop);
  t.Field("playOnAwake", &AudioSource::playOnAwake);
  t.Field("mute", &AudioSource::mute);
  t.Field("music", &AudioSource::music);
  t.Method("Play", &AudioSource::Play);
  t.Method("Stop", &AudioSource::Stop);
  t.Method("PlayOneShot", &AudioSource::PlayOneShotNamed);
}
