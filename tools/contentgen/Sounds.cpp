// Sound effects and the menu, pause, calibration and game-over music.
#include <cmath>

#include "Audio.h"
#include "Content.h"
#include "Music.h"
#include "Pack.h"

namespace contentgen {

namespace {

// Lays the notes end to end, one every step seconds, and pads the track by 0.4 s so the last tone
// can die away. For {72, 76, 79, 84} at a step of 0.07 the tones start at 0, 0.07, 0.14 and 0.21 s
// in a track of 0.68 s.
Track blip(std::initializer_list<int> notes, double step, Wave wave, float gain = 0.4f) {
    Track track(step * notes.size() + 0.4);
    int i = 0;
    for (int note : notes) {
        Tone tone;
        tone.start = step * i++;
        // Sounding for nine tenths of the step leaves a short gap, so repeated or neighbouring
        // notes stay distinct: a 0.15 s step gives a 0.135 s tone.
        tone.length = step * 0.9;
        tone.frequency = noteFrequency(note);
        tone.wave = wave;
        tone.brightness = 0.6f;
        tone.envelope = {0.002, 0.05, 0.5, 0.06};
        tone.gain = gain;
        addTone(track, tone);
    }
    return track;
}

// Builds a track of whole bars from a backing bed with a melody over it. The length follows from
// four beats to the bar, so 8 bars at 128 bpm give 32 * 60 / 128 = 15 s. bpm must not be zero.
Track loopMusic(double bpm, int bars, Key key, BedStyle style, Wave lead, uint32_t seed) {
    double seconds = bars * 4 * 60.0 / bpm;
    Track track(seconds);
    addBed(track, bpm, 0, seconds, key, style, seed);
    // The melody takes seed + 1, so the bed and the melody of one song do not start from the same
    // seed.
    addMelody(track, bpm, 0, seconds, key, lead, 0.12f, seed + 1);
    // The loop must end exactly on its last bar.
    track.resize(seconds);
    // Normalising follows the cut, so the level is set from the samples that stay in the loop.
    track.normalise(0.8f);
    return track;
}

// The track runs 0.1 s past the noise. Callers pass different seeds, so two hits of like length
// and brightness still differ.
Track noiseHit(double length, float brightness, uint32_t seed, float gain = 0.6f) {
    Track track(length + 0.1);
    addNoise(track, 0, length, gain, seed, brightness);
    return track;
}

// A single tone from time zero whose frequency slides from one value to the other over its length.
// Callers give frequencies here, not note numbers as for blip: 220 to 110 falls by an octave.
Track sweep(double length, double from, double to, Wave wave, float gain = 0.35f) {
    Track track(length + 0.2);
    Tone tone;
    tone.length = length;
    tone.frequency = from;
    tone.slideTo = to;
    tone.wave = wave;
    tone.brightness = 0.5f;
    tone.envelope = {0.01, 0.2, 0.7, 0.15};
    tone.gain = gain;
    addTone(track, tone);
    return track;
}

void writeMenuSounds(Pack& pack) {
    Key key{57, false};
    BedStyle style;
    style.arpeggio = true;
    pack.writeOgg("assets/music/freakyMenu.ogg", loopMusic(102, 16, key, style, Wave::Square, 101), AssetType::Music);
    pack.writeOgg("assets/sounds/scrollMenu.ogg", blip({84}, 0.05, Wave::Square, 0.3f), AssetType::Sound);
    pack.writeOgg("assets/sounds/confirmMenu.ogg", blip({72, 76, 79, 84}, 0.07, Wave::Square), AssetType::Sound);
    pack.writeOgg("assets/sounds/cancelMenu.ogg", blip({76, 69}, 0.08, Wave::Triangle), AssetType::Sound);
    pack.writeOgg("assets/sounds/dialogue.ogg", blip({79}, 0.03, Wave::Pulse25, 0.25f), AssetType::Sound);
    // Three notes for each jingle; the loop adds a fourth, 12 above the first, so the first jingle
    // plays 72, 76, 79, 84. File names count from 1 while i counts from 0.
    const int jingles[4][3] = {{72, 76, 79}, {74, 77, 81}, {69, 72, 76}, {67, 71, 74}};
    for (int i = 0; i < 4; ++i) {
        pack.writeOgg("assets/sounds/jingle" + std::to_string(i + 1) + ".ogg",
                      blip({jingles[i][0], jingles[i][1], jingles[i][2], jingles[i][0] + 12}, 0.15, Wave::Triangle),
                      AssetType::Sound);
    }
}

void writeGameplaySounds(Pack& pack) {
    const std::string dir = "assets/shared/sounds/";
    // Adds the folder, the extension and the asset type, so callers pass a bare name. It captures
    // by reference and must not outlive this function.
    auto sound = [&](const std::string& name, const Track& track) { pack.writeOgg(dir + name + ".ogg", track, AssetType::Sound); };
    // The countdown climbs 67, 69, 71 and ends on the pair 79, 83. The pixel set below repeats the
    // same notes and steps with another wave, so both sets keep the same timing; change them
    // together.
    sound("intro3", blip({67}, 0.15, Wave::Square));
    sound("intro2", blip({69}, 0.15, Wave::Square));
    sound("intro1", blip({71}, 0.15, Wave::Square));
    sound("introGo", blip({79, 83}, 0.12, Wave::Square));
    sound("intro3-pixel", blip({67}, 0.15, Wave::Pulse25));
    sound("intro2-pixel", blip({69}, 0.15, Wave::Pulse25));
    sound("intro1-pixel", blip({71}, 0.15, Wave::Pulse25));
    sound("introGo-pixel", blip({79, 83}, 0.12, Wave::Pulse25));
    sound("hitsound", blip({96}, 0.03, Wave::Sine, 0.5f));
    sound("missnote1", sweep(0.25, 220, 110, Wave::Saw));
    sound("missnote2", sweep(0.25, 200, 100, Wave::Saw));
    sound("missnote3", sweep(0.25, 240, 120, Wave::Saw));
    sound("thunder_1", noiseHit(2.5, 0.08f, 31, 0.9f));
    sound("thunder_2", noiseHit(3.0, 0.06f, 32, 0.9f));
    sound("Lights_Turn_On", blip({48, 60}, 0.2, Wave::Square));
    // The same two notes as the sound above in reverse order, so one rises and the other falls.
    sound("Lights_Shut_off", blip({60, 48}, 0.2, Wave::Square));
    {
        // The train is heard coming for a while before it passes (~4.7 s in).
        Track train(7.0);
        // Forty kicks 0.08 s apart, from 3.6 s to 6.72 s. The last argument climbs from 0.25 to
        // 0.65 at i = 20, which is 5.2 s in, then drops back to 0.27, so the rumble swells and
        // fades within the 7 s track.
        for (int i = 0; i < 40; ++i) addKick(train, 3.6 + i * 0.08, 0.25f + (i < 20 ? i * 0.02f : (40 - i) * 0.02f));
        addNoise(train, 0, 7.0, 0.3f, 33, 0.1f);
        Tone horn;
        // The horn sounds from 1.0 to 2.2 s, well before the first kick.
        horn.start = 1.0;
        horn.length = 1.2;
        horn.frequency = noteFrequency(57);
        horn.wave = Wave::Saw;
        horn.brightness = 0.3f;
        horn.gain = 0.2f;
        addTone(train, horn);
        sound("train_passes", train);
    }
    sound("dancerdeath", sweep(0.6, 600, 80, Wave::Square));
    sound("carPass0", noiseHit(1.5, 0.2f, 34));
    sound("carPass1", noiseHit(1.8, 0.25f, 35));
    sound("ANGRY", sweep(0.8, 80, 60, Wave::Saw, 0.5f));
    sound("ANGRY_TEXT_BOX", blip({45, 44}, 0.12, Wave::Saw));
    {
        // The track must hold both parts: the falling tone ends at 3.6 s and the noise runs from
        // 2.5 to 4.1 s, so they overlap for 1.1 s.
        Track dies(4.2);
        Tone tone;
        tone.length = 3.6;
        tone.frequency = 700;
        tone.slideTo = 60;
        tone.wave = Wave::Square;
        tone.brightness = 0.4f;
        tone.vibrato = 0.6;
        tone.envelope = {0.01, 0.5, 0.8, 0.4};
        tone.gain = 0.3f;
        addTone(dies, tone);
        addNoise(dies, 2.5, 1.6, 0.5f, 36, 0.2f);
        sound("Senpai_Dies", dies);
    }
    sound("pixelText", blip({88}, 0.03, Wave::Pulse25, 0.25f));
    sound("clickText", blip({76}, 0.04, Wave::Square, 0.3f));
    sound("dialogueClose", blip({76, 72}, 0.05, Wave::Triangle));
    sound("qvr_loss_sfx", sweep(1.0, 400, 60, Wave::Saw));
    sound("qvr_loss_sfx-pixel", sweep(1.0, 400, 60, Wave::Pulse25));
    // The same three-note figure moves up by one for each file: 61, 63, 59 for the first and 71,
    // 73, 69 for the eleventh.
    for (int i = 1; i <= 11; ++i) {
        Track line = blip({60 + i, 62 + i, 58 + i}, 0.12, Wave::Saw, 0.3f);
        pack.writeOgg(dir + "jumperr lines/jumperrline" + std::to_string(i) + ".ogg", line, AssetType::Sound);
    }
    sound("Metronome_Tick", blip({100}, 0.02, Wave::Sine, 0.5f));
    for (int i = 1; i <= 4; ++i) sound("GF_" + std::to_string(i), blip({72 + i * 2}, 0.12, Wave::Triangle));
}

void writeSharedMusic(Pack& pack) {
    const std::string dir = "assets/shared/music/";
    auto music = [&](const std::string& name, const Track& track) { pack.writeOgg(dir + name + ".ogg", track, AssetType::Music); };
    BedStyle calm;
    calm.intensity = 0;
    calm.drums = 0.4f;
    music("breakfast", loopMusic(96, 10, Key{60, false}, calm, Wave::Triangle, 201));
    music("tea-time", loopMusic(88, 8, Key{55, false}, calm, Wave::Sine, 202));
    BedStyle beat;
    beat.pad = false;
    music("offsetSong", loopMusic(128, 8, Key{60, false}, beat, Wave::Square, 203));
    BedStyle sombre;
    sombre.intensity = 0;
    sombre.drums = 0.25f;
    // Each pair is a file name and the root of its key. The name also picks the lead wave in the
    // loop below.
    const std::pair<const char*, int> overs[] = {{"gameOver", 57},           {"gameOver-pixel", 57},
                                                 {"gameOver-copyright", 55}, {"gameOver-inferno", 52},
                                                 {"gameOver-jumperr", 50},   {"gameOver-tormented", 49},
                                                 {"gameOver-victim", 53}};
    // Rises by one for each entry, so the seven songs take 210 to 216 and stay below the 220 used
    // further down.
    uint32_t seed = 210;
    for (const auto& [name, root] : overs)
        music(name, loopMusic(100, 4, Key{root, true}, sombre, std::string(name).find("pixel") != std::string::npos ? Wave::Pulse25 : Wave::Triangle, seed++));
    // Built with blip, not loopMusic: a single run of four notes lasting 4 * 0.25 + 0.4 = 1.4 s,
    // though it is stored as music.
    music("gameOverEnd", blip({69, 73, 76, 81}, 0.25, Wave::Triangle));
    music("gameOverEnd-pixel", blip({69, 73, 76, 81}, 0.25, Wave::Pulse25));
    music("Lunchbox", loopMusic(110, 8, Key{64, false}, calm, Wave::Pulse25, 220));
    music("LunchboxScary", loopMusic(80, 8, Key{52, true}, sombre, Wave::Saw, 221));
}

}  // namespace

// Only queues the three writers; no sound is made until a job is run. The writers keep their state
// in locals and share nothing with each other in this code.
void addSoundJobs(std::vector<Job>& jobs) {
    jobs.push_back({"menu sounds", writeMenuSounds});
    jobs.push_back({"gameplay sounds", writeGameplaySounds});
    jobs.push_back({"shared music", writeSharedMusic});
}

}  // namespace contentgen
