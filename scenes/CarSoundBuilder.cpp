/*
 * Turns a sound definition into a small tree of objects under the car: an engine node with the
 * mixer, and one child for each companion sound. Clips are resolved by name through a cache shared
 * by all callers, so cars using the same name share one clip. Attach fills the companions first,
 * then the mixer with its layers, and binds the two together as its last step.
 */
#include "scenes/CarSoundBuilder.h"

#include <filesystem>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "vehicles/sound/CrashSound.h"
#include "vehicles/sound/Purrmix_mobile.h"
#include "vehicles/sound/ShiftingSound_mobile.h"
#include "vehicles/sound/SkidSound.h"
#include "vehicles/sound/SuperCharger_mobile.h"
#include "vehicles/sound/TurboCharger_mobile.h"

namespace {
GameObject* Child(const char* name, GameObject* parent) { return GameObject::Create(name, parent->transform()); }
}  // namespace

std::string CarSoundBuilder::SoundsDir() { return RALLY_MEDIA_DIR "/sounds"; }

std::shared_ptr<AudioClip> CarSoundBuilder::Clip(const std::string& name) {
    static std::map<std::string, std::shared_ptr<AudioClip>> cache;
    auto it = cache.find(name);
    // A null entry counts as found, so a missing file is looked for and logged just once; adding
    // the file during the run has no effect for that name.
    if (it != cache.end()) return it->second;
    std::shared_ptr<AudioClip> clip;
    const std::string path = SoundsDir() + "/" + name + ".wav";
    if (std::filesystem::exists(path)) clip = AudioClip::Load(path);
    else Log::Warning("car sounds: no clip '" + name + "' in " + SoundsDir() + "; that sound stays silent");
    // The cache keeps its own reference, so a loaded clip stays in memory until the program ends.
    cache.emplace(name, clip);
    return clip;
}

void CarSoundBuilder::Attach(GameObject& car, const EngineSoundDefinition& def, const EngineSoundDefinition::Engine& engine,
                             float engineZ) {
    GameObject* go = GameObject::Create(kEngineSound, car.transform());
    // Relative to the car's origin on the ground: 0.6 m up and engineZ ahead. The template builder
    // passes 0.3 of the length, so a 4.0 m car has its sounds at z = 1.2.
    go->transform()->setLocalPosition({0, 0.6f, engineZ});

    // The companions first, so the mixer finds them when it is created.
    auto* shift = Child("ShiftSound", go)->AddComponent<ShiftingSound_mobile>();
    shift->shiftingSoundClip = Clip(def.shiftClip);
    shift->exhaustSoundClip = Clip(def.exhaustClip);
    // Both volume fields take the same designer value here, as they do for the other paired
    // volumes below; a change to one must be made to the other.
    shift->masterVolumeShift = shift->_masterVolumeShift = def.shiftVolume;
    shift->masterVolumeExhaust = shift->_masterVolumeExhaust = def.exhaustVolume;

    auto* skid = Child("SkidSound", go)->AddComponent<SkidSound>();
    skid->skidSoundClip = Clip(def.skidClip);
    skid->masterVolume = skid->_masterVolume = def.skidVolume;
    skid->skidVolCurve = def.skidVolumeCurve;
    skid->skidPitchCurve = def.skidPitchCurve;

    auto* crash = Child("CrashSound", go)->AddComponent<CrashSound>();
    crash->crashSoundClip = Clip(def.crashClip);
    crash->masterVolume = crash->_masterVolume = def.crashVolume;

    // Tested apart from the supercharger, so an engine may have either, both or neither. Without
    // one, no child object is made for it.
    if (engine.turbo) {
        const auto& t = *engine.turbo;
        auto* turbo = Child("Turbo", go)->AddComponent<TurboCharger_mobile>();
        turbo->turboLoopClip = Clip(t.loopClip);
        turbo->maxRpmLoopClip = Clip(t.maxRpmLoopClip);
        turbo->shortShotClip = Clip(t.shortShotClip);
        turbo->longShotClip = Clip(t.longShotClip);
        turbo->m_masterVolume = turbo->masterVolume = t.volume;
        turbo->longShotTreshold = t.longShotThreshold;
        turbo->chargerVolCurve = t.volumeCurve;
        turbo->chargerPitchCurve = t.pitchCurve;
        turbo->oneShotVolCurve = t.shotVolumeCurve;
        turbo->oneShotPitchCurve = t.shotPitchCurve;
    }
    if (engine.supercharger) {
        const auto& s = *engine.supercharger;
        auto* charger = Child("Supercharger", go)->AddComponent<SuperCharger_mobile>();
        charger->chargerOnLoopClip = Clip(s.onLoopClip);
        charger->chargerOffLoopClip = Clip(s.offLoopClip);
        charger->masterVolume = s.volume;
        charger->chargerVolCurve = s.volumeCurve;
        charger->chargerPitchCurve = s.pitchCurve;
    }

    auto* mixer = go->AddComponent<Purrmix_mobile>();
    mixer->mMasterVolume = mixer->masterVolume = engine.volume;
    mixer->pitchMultiplier = engine.pitchMultiplier;
    mixer->rolloffCurve = def.rolloff;
    mixer->minDistance = def.minDistance;
    mixer->maxDistance = def.maxDistance;
    // Copies one layer into the mixer's matching clip and curves. The targets are references to
    // the mixer's own fields, so each call below must name fields of the same layer; a mixed-up
    // pair would still compile.
    auto layer = [](const EngineSoundDefinition::Layer& l, std::shared_ptr<AudioClip>& clip, AnimationCurve& volume,
                    AnimationCurve* pitch) {
        clip = Clip(l.clip);
        volume = l.volume;
        if (pitch) *pitch = l.pitch;
    };
    layer(engine.idle, mixer->idleClip, mixer->idleVolCurve, &mixer->idlePitchCurve);
    layer(engine.low, mixer->lowOnClip, mixer->lowVolCurve, &mixer->lowPitchCurve);
    layer(engine.medium, mixer->medOnClip, mixer->medVolCurve, &mixer->medPitchCurve);
    layer(engine.high, mixer->highOnClip, mixer->highVolCurve, &mixer->highPitchCurve);
    // The limiter passes no pitch target, so a pitch curve in its layer is not used.
    layer(engine.limiter, mixer->maxRPMClip, mixer->maxRPMVolCurve, nullptr);
    // Reverse sound is optional: the flag is raised only once its clip and curves are in place,
    // and otherwise keeps the mixer's own default.
    if (engine.reversing) {
        layer(*engine.reversing, mixer->reversingClip, mixer->reversingVolCurve, &mixer->reversingPitchCurve);
        mixer->enableReverseGear = true;
    }
    // Comes last, when the companions exist and both they and the mixer have their clips, curves
    // and volumes.
    mixer->BindCompanions();
}
