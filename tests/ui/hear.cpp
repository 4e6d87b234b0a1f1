// hear.cpp -- reads what OpenAL Soft's wave writer recorded and says what is in it, for
// test_sound.sh
//
//   hear FILE length                 seconds recorded
//   hear FILE window FROM TO         "peak=P left=L right=R rms=M high=H highleft=HL
//                                    highright=HR" for FROM..TO seconds: peak of both
//                                    channels, RMS of each and of both, and the share of the
//                                    energy above 4 kHz in both and in each
//   hear FILE bursts LEVEL           one line per burst, "start=S end=E peak=P high=H":
//                                    stretches whose 10 ms RMS is above LEVEL, gaps under
//                                    80 ms bridged
//   hear FILE over                   "peak=P over=N": the largest sample and how many lie
//                                    beyond +-1.0
//
// The file is read here, not with libsndfile: a test may read it while the game still writes
// it, before the header has its lengths (the data then runs to the end of the file).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct recording {
    int rate = 0;
    std::vector<float> left, right;
};

std::uint32_t u32(const std::string& b, std::size_t at)
{
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
unsigned u16(const std::string& b, std::size_t at) { return std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8; }

bool load(const char* path, recording& r)
{
    std::ifstream in(path, std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return false;
    int channels = 0, bits = 0;
    bool isfloat = false;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string id = b.substr(at, 4);
        std::size_t len = u32(b, at + 4);
        if (id == "fmt " && at + 24 <= b.size()) {
            unsigned tag = u16(b, at + 8);
            channels = int(u16(b, at + 10));
            r.rate = int(u32(b, at + 12));
            bits = int(u16(b, at + 22));
            if (tag == 0xFFFE && at + 34 <= b.size()) tag = u16(b, at + 32);  // the sub-format
            isfloat = tag == 3;
        } else if (id == "data") {
            if (len == 0 || at + 8 + len > b.size()) len = b.size() - at - 8;
            const int frame = channels * bits / 8;
            if (channels < 1 || frame <= 0) return false;
            for (std::size_t f = at + 8; f + frame <= at + 8 + len; f += frame) {
                float s[2] = {0, 0};
                for (int c = 0; c < std::min(channels, 2); ++c) {
                    const std::size_t p = f + std::size_t(c) * bits / 8;
                    if (isfloat && bits == 32) {
                        std::uint32_t w = u32(b, p);
                        std::memcpy(&s[c], &w, 4);
                    } else if (bits == 16) {
                        s[c] = std::int16_t(u16(b, p)) / 32768.0f;
                    }
                }
                r.left.push_back(s[0]);
                r.right.push_back(channels > 1 ? s[1] : s[0]);
            }
            return r.rate > 0;
        }
        at += 8 + len + (len & 1);
    }
    return false;
}

// Energy above 4 kHz over all energy, from a second-order high-pass (RBJ),
// of the left channel (-1), the right (1) or both (0).
double highshare(const recording& r, std::size_t from, std::size_t to, int side = 0)
{
    const double w = 2.0 * M_PI * 4000.0 / r.rate, alpha = std::sin(w) / (2.0 * 0.707), c = std::cos(w);
    const double a0 = 1 + alpha, b0 = (1 + c) / 2 / a0, b1 = -(1 + c) / a0, b2 = b0, a1 = -2 * c / a0,
                 a2 = (1 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0, high = 0, all = 0;
    for (std::size_t i = from; i < to; ++i) {
        const double x = side < 0 ? r.left[i] : side > 0 ? r.right[i] : 0.5 * (r.left[i] + r.right[i]);
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        high += y * y;
        all += x * x;
    }
    return all > 0 ? high / all : 0.0;
}

void window(const recording& r, double from, double to)
{
    const std::size_t a = std::min(r.left.size(), std::size_t(std::max(0.0, from) * r.rate));
    const std::size_t b = std::min(r.left.size(), std::size_t(std::max(0.0, to) * r.rate));
    double peak = 0, l = 0, rr = 0;
    for (std::size_t i = a; i < b; ++i) {
        peak = std::max({peak, double(std::fabs(r.left[i])), double(std::fabs(r.right[i]))});
        l += double(r.left[i]) * r.left[i];
        rr += double(r.right[i]) * r.right[i];
    }
    const double n = b > a ? double(b - a) : 1.0;
    std::printf("peak=%.6f left=%.6f right=%.6f rms=%.6f high=%.4f highleft=%.4f highright=%.4f\n", peak,
                std::sqrt(l / n), std::sqrt(rr / n), std::sqrt((l + rr) / (2 * n)), highshare(r, a, b),
                highshare(r, a, b, -1), highshare(r, a, b, 1));
}

void bursts(const recording& r, double level)
{
    const std::size_t step = std::size_t(r.rate / 100);
    long start = -1, last = -1;
    auto report = [&](long s, long e) {
        double peak = 0;
        for (long i = s; i < e; ++i) peak = std::max({peak, double(std::fabs(r.left[i])), double(std::fabs(r.right[i]))});
        std::printf("start=%.3f end=%.3f peak=%.6f high=%.4f\n", double(s) / r.rate, double(e) / r.rate, peak,
                    highshare(r, std::size_t(s), std::size_t(e)));
    };
    for (std::size_t w = 0; w + step <= r.left.size(); w += step) {
        double e = 0;
        for (std::size_t i = w; i < w + step; ++i) e += 0.5 * (double(r.left[i]) * r.left[i] + double(r.right[i]) * r.right[i]);
        const bool loud = std::sqrt(e / step) > level;
        if (loud) {
            if (start >= 0 && long(w) - last > long(r.rate * 0.08)) {
                report(start, last);
                start = -1;
            }
            if (start < 0) start = long(w);
            last = long(w + step);
        }
    }
    if (start >= 0) report(start, last);
}

}  // namespace

int main(int argc, char** argv)
{
    recording r;
    if (argc < 3 || !load(argv[1], r)) {
        std::fprintf(stderr, "usage: hear FILE length|window FROM TO|bursts LEVEL|over (a WAVE recording)\n");
        return 2;
    }
    const std::string what = argv[2];
    if (what == "length") {
        std::printf("%.3f\n", double(r.left.size()) / r.rate);
    } else if (what == "window" && argc == 5) {
        window(r, std::atof(argv[3]), std::atof(argv[4]));
    } else if (what == "bursts" && argc == 4) {
        bursts(r, std::atof(argv[3]));
    } else if (what == "over") {
        double peak = 0;
        long over = 0;
        for (std::size_t i = 0; i < r.left.size(); ++i)
            for (float s : {r.left[i], r.right[i]}) {
                peak = std::max(peak, double(std::fabs(s)));
                over += std::fabs(s) > 1.0f;
            }
        std::printf("peak=%.6f over=%ld\n", peak, over);
    } else {
        std::fprintf(stderr, "hear: unknown request %s\n", what.c_str());
        return 2;
    }
    return 0;
}
