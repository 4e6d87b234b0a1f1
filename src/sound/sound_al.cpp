// sound_al.cpp -- the sound device, the sound files as OpenAL buffers, the listener, the guards'
// loops and the effects
#include "sound/sound.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>  // atexit

#include "base/quietstderr.h"
#include "base/tr.h"
#include "sound/hearing.h"
#include "sound/soundfile.h"

namespace Sound {

namespace {

constexpr int effectsources = 12;  // effects at once; the oldest gives way
constexpr double deg = 0.017453293;

struct guardslot {
    const badguyrec* guard = nullptr;  // compared, never followed: the level may be gone
    ALuint source = 0;
    ALuint filter = 0;  // 0 without EFX
};

// The EFX entry points, when the device has the extension.
struct efxrec {
    LPALGENFILTERS genfilters = nullptr;
    LPALDELETEFILTERS deletefilters = nullptr;
    LPALFILTERI filteri = nullptr;
    LPALFILTERF filterf = nullptr;
};

struct soundstate {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    efxrec efx;
    ALuint buffers[soundcount] = {};  // 0: that sound is silent
    ALuint effects[effectsources] = {};
    unsigned long startedat[effectsources] = {};  // when each effect last started, counted in starts
    unsigned long starts = 0;
    guardslot guards[mostguards];
    earrec ear;
    int volume = 100;
    bool warned[soundcount] = {};  // each unusable file is named once a run
    bool nodevicewarned = false;
};
soundstate st;

void loadefx()
{
    if (!alcIsExtensionPresent(st.device, "ALC_EXT_EFX")) return;
    st.efx.genfilters = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
    st.efx.deletefilters = reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
    st.efx.filteri = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
    st.efx.filterf = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
    if (!st.efx.genfilters || !st.efx.deletefilters || !st.efx.filteri || !st.efx.filterf) st.efx = {};
}

void loadbuffers()
{
    for (int i = 0; i < soundcount; ++i) {
        const std::string path = std::string("Data/") + name(static_cast<soundname>(i)) + ".wav";
        const readrec r = readfile(path);
        std::string problem = r.problem;
        if (problem.empty()) {
            alGetError();
            alGenBuffers(1, &st.buffers[i]);
            alBufferData(st.buffers[i], AL_FORMAT_MONO16, r.sound.samples.data(),
                         static_cast<ALsizei>(r.sound.samples.size() * sizeof(std::int16_t)), r.sound.rate);
            if (alGetError() != AL_NO_ERROR) {
                if (st.buffers[i]) alDeleteBuffers(1, &st.buffers[i]);
                st.buffers[i] = 0;
                problem = "was refused by the sound device";
            }
        }
        if (!problem.empty() && !st.warned[i]) {
            st.warned[i] = true;
            // The problem is a reason worded by the file readers, in English: the line stays whole in
            // English.
            std::fprintf(stderr, "vesk: sound file %s %s; that sound stays silent\n", path.c_str(), problem.c_str());
        }
    }
    std::fflush(stderr);
}

// Distances as hearing.h reckons them, for everything placed in the world.
void placed(ALuint s)
{
    alSourcef(s, AL_REFERENCE_DISTANCE, static_cast<ALfloat>(refdistance));
    alSourcef(s, AL_ROLLOFF_FACTOR, static_cast<ALfloat>(rolloff));
    alSourcef(s, AL_MAX_DISTANCE, static_cast<ALfloat>(hearingrange));
}

void makesources()
{
    for (ALuint& s : st.effects) {
        alGetError();
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) s = 0;
        if (s) placed(s);
    }
    for (guardslot& g : st.guards) {
        alGetError();
        alGenSources(1, &g.source);
        if (alGetError() != AL_NO_ERROR) g.source = 0;
        if (!g.source) continue;
        placed(g.source);
        alSourcei(g.source, AL_LOOPING, AL_TRUE);
        alSourcei(g.source, AL_BUFFER, static_cast<ALint>(st.buffers[guard]));
        if (st.efx.genfilters) {
            st.efx.genfilters(1, &g.filter);
            st.efx.filteri(g.filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
        }
    }
}

bool playing(ALuint s)
{
    ALint state = AL_STOPPED;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// Starts one effect on a free source, or on the one started longest ago.
bool start(const cuerec& c)
{
    const ALuint buffer = st.buffers[c.sound];
    if (!buffer) return false;
    int pick = -1;
    for (int i = 0; i < effectsources; ++i) {
        if (!st.effects[i]) continue;
        if (!playing(st.effects[i])) {
            pick = i;
            break;
        }
        if (pick < 0 || st.startedat[i] < st.startedat[pick]) pick = i;
    }
    if (pick < 0) return false;
    const ALuint s = st.effects[pick];
    st.startedat[pick] = ++st.starts;
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(s, AL_SOURCE_RELATIVE, c.atlistener ? AL_TRUE : AL_FALSE);
    alSource3f(s, AL_POSITION, static_cast<ALfloat>(c.place.x), static_cast<ALfloat>(c.place.y),
               static_cast<ALfloat>(c.place.z));
    alSourcef(s, AL_GAIN, static_cast<ALfloat>(c.gain));
    alSourcef(s, AL_PITCH, static_cast<ALfloat>(c.pitch));
    alSourcePlay(s);
    return true;
}

void listenat(const Vesk::eyerec& eye)
{
    const double h = eye.heading * deg, p = eye.pitch * deg;
    alListener3f(AL_POSITION, static_cast<ALfloat>(eye.x), static_cast<ALfloat>(eye.y), static_cast<ALfloat>(eye.z));
    // Heading h looks along (sin h, 0, -cos h); a positive pitch looks down.
    const ALfloat orientation[6] = {
        static_cast<ALfloat>(std::cos(p) * std::sin(h)), static_cast<ALfloat>(-std::sin(p)),
        static_cast<ALfloat>(-std::cos(p) * std::cos(h)), static_cast<ALfloat>(std::sin(p) * std::sin(h)),
        static_cast<ALfloat>(std::cos(p)),                 static_cast<ALfloat>(-std::sin(p) * std::cos(h)),
    };
    alListenerfv(AL_ORIENTATION, orientation);
}

// Each guard heard keeps its slot while it is heard, so its loop runs on.
void placeguards(const levelrec& level, const placerec& eye)
{
    const std::vector<voicerec> heard = voices(level, eye);
    for (guardslot& slot : st.guards) {
        if (!slot.guard) continue;
        const bool still = std::any_of(heard.begin(), heard.end(), [&slot](const voicerec& v) { return v.guard == slot.guard; });
        if (!still) {
            alSourceStop(slot.source);
            slot.guard = nullptr;
        }
    }
    for (const voicerec& v : heard) {
        guardslot* slot = nullptr;
        for (guardslot& s : st.guards)
            if (s.guard == v.guard) slot = &s;
        for (guardslot& s : st.guards)
            if (!slot && !s.guard) slot = &s;
        if (!slot || !slot->source || !st.buffers[guard]) continue;
        const ALuint s = slot->source;
        const box& b = v.guard->box;
        alSource3f(s, AL_POSITION, static_cast<ALfloat>(b.x), static_cast<ALfloat>(b.y), static_cast<ALfloat>(b.z));
        alSourcef(s, AL_GAIN, static_cast<ALfloat>(st.efx.genfilters ? v.gain : v.gain * v.gainhf));
        if (slot->filter) {
            st.efx.filterf(slot->filter, AL_LOWPASS_GAIN, 1.0f);
            st.efx.filterf(slot->filter, AL_LOWPASS_GAINHF, static_cast<ALfloat>(v.gainhf));
            alSourcei(s, AL_DIRECT_FILTER, static_cast<ALint>(slot->filter));
        }
        if (slot->guard != v.guard || !playing(s)) {
            // Guards apart from each other: each its own pitch and its own
            // place in the loop, by its place in the level's list.
            const long index = std::find(level.badguys.begin(), level.badguys.end(), v.guard) - level.badguys.begin();
            ALint bytes = 0;
            alGetBufferi(st.buffers[guard], AL_SIZE, &bytes);
            const ALint frames = std::max<ALint>(1, bytes / 2);
            alSourcef(s, AL_PITCH, static_cast<ALfloat>(0.92 + 0.04 * (index % 5)));
            alSourcei(s, AL_SAMPLE_OFFSET, static_cast<ALint>((index * 7919L) % frames));
            alSourcePlay(s);
            slot->guard = v.guard;
        }
    }
}

}  // namespace

bool open()
{
    if (st.context) return true;
    // However the program ends, the device is closed first: left open, OpenAL
    // says so on stderr as the program ends.
    static bool closesatexit = false;
    if (!closesatexit) closesatexit = std::atexit(close) == 0;
    {
        // Without a sound device the libraries under OpenAL (ALSA's among
        // them) write their own complaints while one is looked for; the
        // game's one line says what matters.
        Quietstderr::quiet quiet;
        st.device = alcOpenDevice(nullptr);
        if (st.device) {
            st.context = alcCreateContext(st.device, nullptr);
            if (!st.context || !alcMakeContextCurrent(st.context)) {
                if (st.context) alcDestroyContext(st.context);
                alcCloseDevice(st.device);
                st.context = nullptr;
                st.device = nullptr;
            }
        }
    }
    if (!st.context) {
        if (!st.nodevicewarned) {
            st.nodevicewarned = true;
            std::fprintf(stderr, "%s\n",
                         _("vesk: no sound device could be opened; the game plays without sound"));
            std::fflush(stderr);
        }
        return false;
    }
    loadefx();
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    loadbuffers();
    makesources();
    setvolume(st.volume);
    st.ear = {};
    return true;
}

void close()
{
    if (!st.context) return;
    silence();
    for (ALuint& s : st.effects) {
        if (s) alDeleteSources(1, &s);
        s = 0;
    }
    for (guardslot& g : st.guards) {
        if (g.source) alDeleteSources(1, &g.source);
        if (g.filter) st.efx.deletefilters(1, &g.filter);
        g = {};
    }
    for (ALuint& b : st.buffers) {
        if (b) alDeleteBuffers(1, &b);
        b = 0;
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(st.context);
    alcCloseDevice(st.device);
    st.context = nullptr;
    st.device = nullptr;
    st.efx = {};
}

bool isopen() { return st.context != nullptr; }

void setvolume(int volume)
{
    st.volume = std::clamp(volume, 0, 100);
    if (!st.context) return;
    const double gain = st.volume > 0 ? std::pow(10.0, volumedb(st.volume) / 20.0) : 0.0;
    alListenerf(AL_GAIN, static_cast<ALfloat>(gain));
}

double volumedb(int volume) { return 0.24 * (std::clamp(volume, 0, 100) - 100); }

std::vector<soundname> hear(const reportrec& seen, const gamerec& g)
{
    std::vector<soundname> started;
    if (!st.context || g.current < 0 || g.current >= static_cast<int>(g.levels.size())) return started;
    const Vesk::eyerec eye = Vesk::get_eye(Game::drawnplayer(g));
    listenat(eye);
    placeguards(g.levels[g.current], {eye.x, eye.y, eye.z});
    for (const cuerec& c : cues(seen, st.ear))
        if (start(c)) started.push_back(c.sound);
    return started;
}

std::vector<soundname> outcome(gameresult r)
{
    std::vector<soundname> started;
    if (!st.context) return started;
    for (const cuerec& c : outcomecues(r))
        if (start(c)) started.push_back(c.sound);
    return started;
}

void silence()
{
    if (!st.context) return;
    for (ALuint s : st.effects)
        if (s) alSourceStop(s);
    for (guardslot& g : st.guards) {
        if (g.source) alSourceStop(g.source);
        g.guard = nullptr;
    }
}

}  // namespace Sound
