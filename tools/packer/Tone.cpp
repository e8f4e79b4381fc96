/*
 * Parses notes given as frequency and length, and renders a list of them back to back into a
 * complete WAV file held in memory. The samples are collected before the header is written,
 * because the header precedes them and must carry their total size. An empty list still gives a
 * valid header with no samples.
 */
#include "Tone.h"

#include <cmath>
#include <cstdlib>

namespace {

const int SAMPLE_RATE = 22050;
const double PEAK = 0.45 * 32767;
const double ATTACK_SECONDS = 0.006;

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

} // namespace

bool ParseNote(const std::string& text, Note& note)
{
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    char* end = nullptr;
    const std::string hz = text.substr(0, colon), ms = text.substr(colon + 1);
    note.frequency = std::strtod(hz.c_str(), &end);
    // An empty string leaves *end at the terminator just as a full parse does, so it needs its own
    // test.
    if (hz.empty() || *end || note.frequency < 0 || note.frequency > 10000)
        return false;
    const long length = std::strtol(ms.c_str(), &end, 10);
    if (ms.empty() || *end || length <= 0 || length > 2000)
        return false;
    note.milliseconds = int(length);
    return true;
}

std::vector<uint8_t> MakeToneWav(const std::vector<Note>& notes)
{
    std::vector<int16_t> samples;
    const double pi = std::acos(-1.0);
    for (const Note& note : notes) {
        const int count = SAMPLE_RATE * note.milliseconds / 1000;
        // Taken from the truncated count, so the fade fits the samples really written: 90 ms gives
        // 1984, not 1984.5.
        const double seconds = double(count) / SAMPLE_RATE;
        for (int i = 0; i < count; ++i) {
            const double t = double(i) / SAMPLE_RATE;
            // Quick attack, bell-like decay, and a short fade so notes never click.
            const double envelope = std::min(1.0, t / ATTACK_SECONDS) * std::exp(-4.0 * t / seconds) *
                                    std::min(1.0, (seconds - t) / ATTACK_SECONDS);
            const double phase = 2 * pi * note.frequency * t;
            const double wave = std::sin(phase) + 0.2 * std::sin(2 * phase);
            // The two sines sum to at most 1.2, so dividing by it keeps samples within PEAK and
            // int16_t.
            samples.push_back(int16_t(std::lround(PEAK * envelope * wave / 1.2)));
        }
    }
    std::vector<uint8_t> wav;
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    wav.insert(wav.end(), {'R', 'I', 'F', 'F'});
    // 36 is the header after this field: 4 for WAVE, 24 for the format chunk, 8 for the data
    // chunk's head.
    PutLe(wav, 36 + dataBytes, 4);
    wav.insert(wav.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLe(wav, 16, 4);
    PutLe(wav, 1, 2);  // PCM
    PutLe(wav, 1, 2);  // mono
    PutLe(wav, SAMPLE_RATE, 4);
    PutLe(wav, SAMPLE_RATE * 2, 4);
    PutLe(wav, 2, 2);
    PutLe(wav, 16, 2);
    wav.insert(wav.end(), {'d', 'a', 't', 'a'});
    PutLe(wav, dataBytes, 4);
    for (int16_t s : samples)
        PutLe(wav, uint16_t(s), 2);
    return wav;
}
