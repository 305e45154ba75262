// SPDX-License-Identifier: GPL-3.0-or-later
// The sign quiz: a sign of one family is shown (or played), the learner
// names its character, typed or chosen from four.
//
// Signs come back by a simple spaced repetition: each character of a family
// stands in one of five boxes; a right answer moves it a box up, a wrong one
// back to the first. A round draws its signs at random with a weight that
// halves from box to box, so signs missed come up more often; a sign missed
// in a round is asked again kComeBackAfter questions later. The boxes and
// the counts of right and wrong answers are kept per family across runs
// (QuizStatistics, a file in the user's data folder).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <random>
#include <vector>

#include "core/text.h"

namespace lettrix::practice {

enum class QuizFamily : std::uint8_t { Flags, Semaphore, Braille, MorsePicture, MorseSound };
inline constexpr std::size_t kQuizFamilies = 5;

// "Flaggen", "Winkeralphabet", "Braille-Schrift", "MORSE als Bild", "MORSE als Ton".
TextView QuizFamilyName(QuizFamily family);
// The family's number for the sign painter (1 flags ... 4 Morse).
int QuizPictureFamily(QuizFamily family);
// Every character the family has a sign for, in the order of the tables.
Text QuizCharacters(QuizFamily family);
// The characters of `wanted` (small letters as capitals) that the family
// has a sign for, each once, in the order given.
Text QuizCharactersOf(QuizFamily family, TextView wanted);

// An answer as it is judged: small letters (and \xE4 \xF6 \xFC) as capitals.
char QuizCapital(char c);

inline constexpr std::size_t kBoxes = 5;
inline constexpr std::size_t kComeBackAfter = 3;
inline constexpr std::array<std::size_t, 3> kRoundSizes = {10, 20, 50};

struct SignRecord {
    std::uint32_t right = 0;
    std::uint32_t wrong = 0;
    std::uint8_t box = 0;
};

class QuizStatistics {
public:
    SignRecord& at(QuizFamily family, char c) {
        return records_[static_cast<std::size_t>(family)][static_cast<unsigned char>(c)];
    }
    const SignRecord& at(QuizFamily family, char c) const {
        return records_[static_cast<std::size_t>(family)][static_cast<unsigned char>(c)];
    }
    // Right and wrong answers of a family in all.
    SignRecord Total(QuizFamily family) const;
    void Record(QuizFamily family, char c, bool right);

    // The file's contents, and back; Parse gives false for a damaged text
    // (the statistics are then empty).
    Text Serialize() const;
    bool Parse(TextView text);

private:
    std::array<std::array<SignRecord, 256>, kQuizFamilies> records_{};
};

// Where the statistics are kept: "zeichen-quiz" in the user's data folder.
inline constexpr const char* kQuizFileName = "zeichen-quiz";

enum class LoadResult : std::uint8_t { Loaded, Missing, Damaged };
// Reads the file; a missing or damaged one leaves the statistics empty.
LoadResult LoadQuizStatistics(const std::filesystem::path& file, QuizStatistics& statistics);
// Writes the file whole or not at all (the folder made if needed); empty
// on success, else the reason in German.
Text SaveQuizStatistics(const std::filesystem::path& file, const QuizStatistics& statistics);

struct QuizSettings {
    QuizFamily family = QuizFamily::Flags;
    std::size_t questions = 10;
    Text characters;  // those asked; empty for all of the family
    std::uint64_t seed = 0;
};

class QuizRound {
public:
    // The statistics give the boxes and take each answer; they must outlive
    // the round.
    QuizRound(const QuizSettings& settings, QuizStatistics& statistics);

    bool done() const { return asked_ >= settings_.questions; }
    // The character asked now (0 once done).
    char current() const { return current_; }
    // Four choices, the right one among them, in random order; fewer when
    // the family has fewer signs.
    const std::vector<char>& choices() const { return choices_; }

    // Judges an answer to the sign asked now (small letters as capitals),
    // records it and asks the next; right or not.
    bool Answer(char answer);

    std::size_t asked() const { return asked_; }
    std::size_t right() const { return right_; }
    std::size_t questions() const { return settings_.questions; }
    const Text& characters() const { return characters_; }
    QuizFamily family() const { return settings_.family; }

private:
    void Next();
    std::size_t Below(std::size_t n);  // 0 .. n-1

    QuizSettings settings_;
    QuizStatistics& statistics_;
    Text characters_;
    std::mt19937_64 random_;
    char current_ = 0;
    std::vector<char> choices_;
    // Signs missed and how many questions until each comes back.
    std::vector<std::pair<char, std::size_t>> comeBack_;
    std::size_t asked_ = 0;
    std::size_t right_ = 0;
};

}  // namespace lettrix::practice
