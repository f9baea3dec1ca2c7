/*
 * Each sound source gets its own child object under one root, so the sources can be set up and
 * found separately while a single AudioController holds pointers to them. The music source is made
 * first from the clip the scene asks for, then the controller's slot table is walked and each name
 * is matched with the definition. The parsed default definition is kept for later calls.
 */
#include "scenes/AudioBuilder.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "foundation/AudioController.h"
#include "foundation/ContentReader.h"
#include "scenes/AudioDefinition.h"
#include "scenes/CarSoundBuilder.h"
#include "scenes/GameContent.h"

namespace {
// Object names of the sources: the field's name with a capital.
std::string ObjectName(const char* field) {
    std::string n = field;
    // Shifts the first letter by the ASCII distance between the cases, so it must be lower-case:
    // "timeCounter" becomes "TimeCounter".
    if (!n.empty()) n[0] = static_cast<char>(n[0] - 'a' + 'A');
    return n;
}

AudioSource* Source(GameObject* parent, const std::string& name, const std::string& clip, float volume, bool loop) {
    GameObject* go = GameObject::Create(name, parent->transform());
    auto* src = go->AddComponent<AudioSource>();
    src->setPlayOnAwake(false);
    src->setSpatialBlend(0.0f);
    src->setClip(CarSoundBuilder::Clip(clip));
    src->setVolume(volume);
    src->setLoop(loop);
    return src;
}

const AudioDefinition& DefaultDefinition() {
    // Parsed on the first call that needs it; if that throws, the next call tries again.
    static const AudioDefinition def = [] {
        const std::string dir = GameContent::DefaultDir();
        return AudioDefinition::Parse(ContentReader::ReadFile(dir, "audio.json").dump(), "audio.json");
    }();
    return def;
}
}  // namespace

AudioController* AudioBuilder::Build(Music music) {
    const GameContent* content = GameContent::Current();
    return Build(content && content->audio ? *content->audio : DefaultDefinition(), music);
}

AudioController* AudioBuilder::Build(const AudioDefinition& def, Music music) {
    GameObject* go = GameObject::Create(kObjectName);
    auto* audio = go->AddComponent<AudioController>();
    audio->soundtrack = Source(go, "Soundtrack", music == Music::Menu ? def.menuMusic : def.raceMusic, def.musicVolume, true);
    for (const AudioController::Slot& slot : AudioController::Slots()) {
        auto it = def.sources.find(slot.name);
        // A slot without an entry keeps the pointer it had. Parse stores none for the soundtrack,
        // so the music source made above is not replaced.
        if (it == def.sources.end()) continue;
        const AudioDefinition::Source& s = it->second;
        audio->*slot.source = Source(go, ObjectName(slot.name), s.clip, s.volume, s.loop);
    }
    return audio;
}
