// synth.cpp -- a sound recipe played into samples: oscillators, noise, envelopes, filters
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "soundrecipe.h"

namespace Synth {

namespace {

using Soundrecipe::glide;
using Soundrecipe::wave;

constexpr double pi = 3.14159265358979323846;

// Noise from a small generator seeded by the sound's name and the voice:
// the same recipe gives the same bytes on every build.
struct noisegen {
    std::uint32_t s;
    double next()
    {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s >> 8) * (2.0 / 16777216.0) - 1.0;
    }
};

std::uint32_t seedof(const std::string& name, std::size_t voice)
{
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    h ^= static_cast<std::uint32_t>(voice + 1) * 0x9E3779B9u;
    return h ? h : 1u;
}

// Exponential glide: even steps in pitch, as the ear hears them.
double at(const glide& g, double u) { return g.from == g.to ? g.from : g.from * std::pow(g.to / g.from, u); }

// The step a band-limited edge spreads over two samples (polyBLEP), so that
// square and saw waves do not fold their highs back down as hiss.
double blep(double t, double dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double oscillator(wave kind, double phase, double dt)
{
    switch (kind) {
    case wave::sine: return std::sin(2.0 * pi * phase);
    case wave::square: {
        double v = phase < 0.5 ? 1.0 : -1.0;
        v += blep(phase, dt);
        v -= blep(std::fmod(phase + 0.5, 1.0), dt);
        return v;
    }
    case wave::saw: return 2.0 * phase - 1.0 - blep(phase, dt);
    case wave::triangle: return 4.0 * std::fabs(phase - 0.5) - 1.0;
    case wave::noise: break;
    }
    return 0.0;
}

// A two-pole state-variable filter (trapezoidal), steady while its cutoff glides.
struct filter {
    double ic1 = 0.0, ic2 = 0.0;
    double run(double x, double cutoff, double q, int rate, bool low)
    {
        const double g = std::tan(pi * std::min(cutoff, 0.45 * rate) / rate);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        return low ? v2 : x - k * v1 - v2;
    }
};

}  // namespace

std::vector<float> render(const Soundrecipe::reciperec& r, int rate)
{
    const long n = std::max(1L, std::lround(r.seconds * rate));
    // A loop is played on past its end and that tail laid over its start, so
    // that the end runs on into the start without a step.
    const long fade = r.loop ? std::min(n / 4, std::lround(0.05 * rate)) : 0;
    const long total = n + fade;
    std::vector<double> mix(total, 0.0);

    for (std::size_t vi = 0; vi < r.voices.size(); ++vi) {
        const Soundrecipe::voicerec& v = r.voices[vi];
        const long start = std::lround(v.at * rate);
        if (start >= total) continue;
        const bool toend = v.length < 0.0;
        const long len = toend ? total - start : std::min(std::lround(v.length * rate), total - start);
        const bool released = !(toend && r.loop);
        noisegen noise{seedof(r.name, vi)};
        filter lp, hp;
        double phase = 0.0;
        for (long i = 0; i < len; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double u = len > 1 ? static_cast<double>(i) / (len - 1) : 0.0;
            double f = at(v.pitch, u);
            if (v.vibratodepth > 0.0) f *= std::pow(2.0, v.vibratodepth / 12.0 * std::sin(2.0 * pi * v.vibratorate * t));
            const double dt = f / rate;
            double x = v.kind == wave::noise ? noise.next() : oscillator(v.kind, phase, dt);
            phase += dt;
            phase -= std::floor(phase);
            if (v.lowpass.from > 0.0) x = lp.run(x, at(v.lowpass, u), v.q, rate, true);
            if (v.highpass.from > 0.0) x = hp.run(x, at(v.highpass, u), v.q, rate, false);

            const double te = v.every > 0.0 ? std::fmod(t, v.every) : t;
            double a = v.attack > 0.0 && te < v.attack ? te / v.attack : 1.0;
            if (v.decay > 0.0 && te >= v.attack) a *= std::exp(-6.907755 * (te - v.attack) / v.decay);
            const double left = static_cast<double>(len - i) / rate;
            if (released && v.release > 0.0 && left < v.release) a *= left / v.release;
            if (v.tremolodepth > 0.0) a *= 1.0 - v.tremolodepth * (0.5 - 0.5 * std::cos(2.0 * pi * v.tremolorate * t));
            mix[start + i] += v.gain * a * x;
        }
    }
    for (long i = 0; i < fade; ++i) {
        const double w = static_cast<double>(i) / fade;
        mix[i] = mix[i] * w + mix[n + i] * (1.0 - w);
    }
    double peak = 0.0;
    for (long i = 0; i < n; ++i) peak = std::max(peak, std::fabs(mix[i]));
    const double scale = peak > 0.0 ? r.peak / peak : 0.0;
    std::vector<float> out(n);
    for (long i = 0; i < n; ++i) out[i] = static_cast<float>(mix[i] * scale);
    return out;
}

}  // namespace Synth
