// soundrecipe.cpp -- reading sound recipes
#include "soundrecipe.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "base/regularfile.h"

namespace Soundrecipe {

namespace {

// The upper bound for a sound's length and for every time option of a voice.
constexpr double longest = 30.0;  // seconds: far more than any sound of the game
// The cap passed to Regularfile::read: 1048576 bytes.
constexpr std::uint64_t mostbytes = 1u << 20;  // the game's fifteen recipes take 2 kB

// Splits on whitespace; a blank or all-whitespace line gives an empty vector.
std::vector<std::string> words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

// Holds the file name by reference, so it must not outlive the string parse was given. line is
// advanced by parse and goes into every message that fail raises.
struct reader {
    const std::string& file;
    int line = 0;

    [[noreturn]] void fail(const std::string& msg) const { throw error(file, line, msg); }

    // Only a string that strtod consumes entirely and that is finite and within [lo, hi] passes.
    // "0.5" passes, "0.5s" is rejected as not a number, and with lo 0.01 the value "0" is rejected
    // as outside the range.
    double number(const std::string& s, const char* what, double lo, double hi) const
    {
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v))
            fail(std::string(what) + " '" + s + "' is not a number");
        if (v < lo || v > hi) {
            std::ostringstream m;
            m << what << " " << s << " is outside " << lo << ".." << hi;
            fail(m.str());
        }
        return v;
    }

    // "200>50" gives from 200 and to 50, while "440" gives 440 for both. Each end is checked
    // against the same range, and "200>" fails because the empty text after the arrow is not a
    // number.
    glide glidevalue(const std::string& s, const char* what, double lo, double hi) const
    {
        const std::size_t arrow = s.find('>');
        glide g;
        g.from = number(s.substr(0, arrow), what, lo, hi);
        g.to = arrow == std::string::npos ? g.from : number(s.substr(arrow + 1), what, lo, hi);
        return g;
    }

    voicerec voice(const std::vector<std::string>& w, const std::string& text, double seconds) const
    {
        voicerec v;
        v.text = text;
        const std::string& k = w[0];
        if (k == "sine")
            v.kind = wave::sine;
        else if (k == "square")
            v.kind = wave::square;
        else if (k == "saw")
            v.kind = wave::saw;
        else if (k == "triangle")
            v.kind = wave::triangle;
        else if (k == "noise")
            v.kind = wave::noise;
        else
            fail("unknown voice '" + k + "' (sine, square, saw, triangle or noise)");
        // i indexes the first option. It is 1 for noise, which keeps its pitch glide at 0, and 2
        // after a pitch.
        std::size_t i = 1;
        if (v.kind != wave::noise) {
            if (w.size() < 2) fail(k + " needs a pitch in Hz");
            v.pitch = glidevalue(w[1], "pitch", 1.0, 20000.0);
            i = 2;
        }
        // Moves i onto the option's value, so the loop's own ++i then lands on the next option; an
        // option given as the last word fails.
        auto value = [&](const std::string& opt) -> const std::string& {
            if (i + 1 >= w.size()) fail("'" + opt + "' needs a value");
            return w[++i];
        };
        // A repeated option overwrites its earlier value. at is bounded by the sound's length, not
        // by longest.
        for (; i < w.size(); ++i) {
            const std::string& opt = w[i];
            if (opt == "at")
                v.at = number(value(opt), "at", 0.0, seconds);
            else if (opt == "for")
                v.length = number(value(opt), "for", 0.001, longest);
            else if (opt == "attack")
                v.attack = number(value(opt), "attack", 0.0, longest);
            else if (opt == "decay")
                v.decay = number(value(opt), "decay", 0.001, longest);
            else if (opt == "release")
                v.release = number(value(opt), "release", 0.0, longest);
            else if (opt == "every")
                v.every = number(value(opt), "every", 0.01, longest);
            else if (opt == "gain")
                v.gain = number(value(opt), "gain", 0.0, 10.0);
            else if (opt == "lowpass")
                v.lowpass = glidevalue(value(opt), "lowpass", 10.0, 20000.0);
            else if (opt == "highpass")
                v.highpass = glidevalue(value(opt), "highpass", 10.0, 20000.0);
            else if (opt == "q")
                v.q = number(value(opt), "q", 0.3, 20.0);
            else if (opt == "vibrato") {
                // vibrato and tremolo each take two values, read in order by two separate calls to
                // value.
                v.vibratorate = number(value(opt), "vibrato rate", 0.0, 100.0);
                v.vibratodepth = number(value(opt), "vibrato depth", 0.0, 24.0);
            } else if (opt == "tremolo") {
                v.tremolorate = number(value(opt), "tremolo rate", 0.0, 100.0);
                v.tremolodepth = number(value(opt), "tremolo depth", 0.0, 1.0);
            } else
                fail("unknown option '" + opt + "'");
        }
        return v;
    }
};

}  // namespace

error::error(const std::string& file, int line, const std::string& msg)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + msg)
{
}

std::vector<reciperec> parse(const std::string& text, const std::string& file)
{
    std::vector<reciperec> out;
    reader rd{file};
    std::istringstream in(text);
    // Lines are counted from 1. Everything from the first '#' is dropped before splitting, so no
    // word can contain a '#'.
    for (std::string raw; std::getline(in, raw);) {
        ++rd.line;
        std::string line = raw.substr(0, raw.find('#'));
        const std::vector<std::string> w = words(line);
        if (w.empty()) continue;
        if (w[0] == "sound") {
            if (w.size() < 3) rd.fail("'sound' needs a name and a length in seconds");
            reciperec r;
            r.name = w[1];
            r.line = rd.line;
            // Names must be unique. The check runs before the length is read, so a duplicate is
            // reported even when its length is also bad.
            for (const reciperec& o : out)
                if (o.name == r.name) rd.fail("a second sound named '" + r.name + "'");
            r.seconds = rd.number(w[2], "length", 0.01, longest);
            for (std::size_t i = 3; i < w.size(); ++i) {
                if (w[i] == "loop")
                    r.loop = true;
                else if (w[i] == "peak" && i + 1 < w.size())
                    r.peak = rd.number(w[++i], "peak", 0.01, 1.0);
                else
                    rd.fail("unknown word '" + w[i] + "' after the sound's length (loop, peak LEVEL)");
            }
            out.push_back(r);
            continue;
        }
        // Every other non-empty line is a voice of the most recent sound.
        if (out.empty()) rd.fail("a voice before the first 'sound'");
        std::string trimmed = line;
        // The kept text is the comment-free line with leading spaces and tabs, and trailing
        // spaces, tabs and a carriage return, removed, so lines ending in CRLF describe cleanly.
        trimmed.erase(0, trimmed.find_first_not_of(" \t"));
        trimmed.erase(trimmed.find_last_not_of(" \t\r") + 1);
        out.back().voices.push_back(rd.voice(w, trimmed, out.back().seconds));
    }
    // This is checked only after all lines are read, and the error carries the line of the sound's
    // own header rather than the last line read.
    for (const reciperec& r : out)
        if (r.voices.empty()) throw error(file, r.line, "sound '" + r.name + "' has no voice");
    return out;
}

std::vector<reciperec> parsefile(const std::string& path)
{
    std::vector<unsigned char> bytes;
    const std::string why = Regularfile::read(path, mostbytes, bytes);
    if (!why.empty()) throw error(path, 0, "cannot read the file: " + why);
    return parse(std::string(bytes.begin(), bytes.end()), path);
}

std::string describe(const reciperec& r)
{
    std::ostringstream out;
    out << r.name << " (" << r.seconds << " s" << (r.loop ? ", loop" : "") << "): ";
    // Voices are joined with " + " in the order they were written.
    for (std::size_t i = 0; i < r.voices.size(); ++i) out << (i ? " + " : "") << r.voices[i].text;
    return out.str();
}

}  // namespace Soundrecipe
