#pragma once
// Short notification sounds: a few soft sine notes as a 16-bit mono WAV.
#include <cstdint>
#include <string>
#include <vector>

struct Note {
    double frequency = 0;  // Hz; 0 is a rest
    int milliseconds = 0;
};

// "880:90" = 880 Hz for 90 ms. False when the text is not a note.
bool ParseNote(const std::string& text, Note& note);
std::vector<uint8_t> MakeToneWav(const std::vector<Note>& notes);
