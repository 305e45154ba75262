// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/practice/sign_quiz.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <system_error>

#include "core/codes/morse.h"
#include "core/file_writer.h"
#include "core/graphic/signal_tables.h"
#include "core/practice/practice_file.h"

namespace lettrix::practice {
namespace {

// Asks a learner to name signs and remembers how well each one is known. A round draws a sign with
// its choices; the answer is recorded in the statistics, which move the sign between boxes, and
// the box sets the sign's weight in later draws. A missed sign also waits in a queue to be asked
// again. The statistics are kept as text, one line a sign, and read back strictly. A family's enum
// value indexes the name table, the key table and the records, so all of them must keep the same
// order.
constexpr std::array<TextView, kQuizFamilies> kNames = {"Flaggen", "Winkeralphabet", "Braille-Schrift",
                                                        "MORSE als Bild", "MORSE als Ton"};
// The families' names in the statistics file.
constexpr std::array<std::string_view, kQuizFamilies> kKeys = {"flaggen", "winker", "braille", "morse-bild",
                                                               "morse-ton"};
// Parse compares the whole first line with this, the number included, so changing it makes
// existing files count as damaged.
constexpr std::string_view kHeader = "Lettrix Zeichen-Quiz 1";
// Morse has signs for more than the pictures' characters: the marks a
// Koch course teaches and the German umlauts.
constexpr TextView kMorseMore = "?=\xC4\xD6\xDC";

}  // namespace

char QuizCapital(char c) {
    // Plain char may be signed, which would make the umlauts negative and the comparisons with
    // 0xE4 fail. Small and capital letters lie 32 apart here: 0xE4 becomes 0xC4.
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
    if (b == 0xE4 || b == 0xF6 || b == 0xFC) return static_cast<char>(b - 32);  // \xE4\xF6\xFC
    return c;
}

namespace {

bool HasQuizSign(QuizFamily family, char c) {
    if (c == ' ') return false;
    if (family == QuizFamily::MorsePicture || family == QuizFamily::MorseSound) return !MorseSign(c).empty();
    return signal_codes::HasSignal(QuizPictureFamily(family), c);
}

}  // namespace

TextView QuizFamilyName(QuizFamily family) { return kNames[static_cast<std::size_t>(family)]; }

int QuizPictureFamily(QuizFamily family) {
    switch (family) {
        case QuizFamily::Flags: return 1;
        case QuizFamily::Semaphore: return 2;
        case QuizFamily::Braille: return 3;
        case QuizFamily::MorsePicture:
        case QuizFamily::MorseSound: return 4;
    }
    // Reached only by a value that none of the cases names.
    return 4;
}

Text QuizCharactersOf(QuizFamily family, TextView wanted) {
    std::array<bool, 256> seen{};
    Text result;
    for (char c : wanted) {
        // Capitals first, then the test for repeats: "aAb" gives "AB" where both have a sign. The
        // order of first appearance is kept.
        c = QuizCapital(c);
        auto& s = seen[static_cast<unsigned char>(c)];
        if (s || !HasQuizSign(family, c)) continue;
        s = true;
        result += c;
    }
    return result;
}

Text QuizCharacters(QuizFamily family) {
    Text all(signal_codes::kSignalCharacters);
    all += kMorseMore;
    return QuizCharactersOf(family, all);
}

SignRecord QuizStatistics::Total(QuizFamily family) const {
    SignRecord total;
    for (const SignRecord& r : records_[static_cast<std::size_t>(family)]) {
        total.right += r.right;
        total.wrong += r.wrong;
    }
    return total;
}

void QuizStatistics::Record(QuizFamily family, char c, bool right) {
    SignRecord& r = at(family, c);
    if (right) {
        ++r.right;
        // A right answer moves the sign up one box, and the last box holds it. A wrong one below
        // sends it back to the first from wherever it was.
        r.box = static_cast<std::uint8_t>(std::min<std::size_t>(r.box + 1, kBoxes - 1));
    } else {
        ++r.wrong;
        r.box = 0;
    }
}

// One line a sign asked at least once: family, the character's byte in
// hexadecimal, right, wrong, box.
Text QuizStatistics::Serialize() const {
    Text t(kHeader);
    t += '\n';
    for (std::size_t f = 0; f < kQuizFamilies; ++f) {
        for (std::size_t c = 0; c < 256; ++c) {
            const SignRecord& r = records_[f][c];
            if (r.right == 0 && r.wrong == 0) continue;
            // Flag A with 3 right, 1 wrong and box 2 becomes "flaggen 41 3 1 2". Writing the byte
            // in hexadecimal keeps every character a single plain word.
            t += kKeys[f];
            t += ' ';
            t += HexText(static_cast<std::uint32_t>(c), 2);
            t += ' ';
            t += DecimalText(r.right);
            t += ' ';
            t += DecimalText(r.wrong);
            t += ' ';
            t += DecimalText(r.box);
            t += '\n';
        }
    }
    return t;
}

bool QuizStatistics::Parse(TextView text) {
    records_ = {};
    // Records are filled line by line, so a failure halfway has to empty them again.
    auto fail = [this] {
        records_ = {};
        return false;
    };
    std::size_t at = text.find('\n');
    if (at == TextView::npos || text.substr(0, at) != kHeader) return fail();
    ++at;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == TextView::npos) return fail();  // cut short
        const TextView line = text.substr(at, end - at);
        at = end + 1;
        // Five fields, each a word.
        std::array<TextView, 5> fields;
        std::size_t count = 0;
        // The <= is meant: a trailing space or an empty line still yields an empty field, which
        // then fails the count or the number check. Views of five words such as the line above
        // Serialize describes pass exactly.
        for (std::size_t p = 0; p <= line.size();) {
            const std::size_t space = std::min(line.find(' ', p), line.size());
            if (count == fields.size()) return fail();
            fields[count++] = line.substr(p, space - p);
            p = space + 1;
        }
        if (count != fields.size()) return fail();
        const auto family = std::find(kKeys.begin(), kKeys.end(), std::string_view(fields[0])) - kKeys.begin();
        if (family == static_cast<std::ptrdiff_t>(kKeys.size())) return fail();
        std::array<std::uint32_t, 4> numbers{};
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const TextView f = fields[i + 1];
            const auto [end, error] = std::from_chars(f.data(), f.data() + f.size(), numbers[i], i == 0 ? 16 : 10);
            if (f.empty() || error != std::errc() || end != f.data() + f.size()) return fail();
        }
        // Both limits protect later use: the first number indexes the records, and a box of kBoxes
        // or more would make the shift in the draw's weight wrap.
        if (numbers[0] > 255 || numbers[3] >= kBoxes) return fail();
        SignRecord& r = records_[static_cast<std::size_t>(family)][numbers[0]];
        r = {numbers[1], numbers[2], static_cast<std::uint8_t>(numbers[3])};
    }
    return true;
}

LoadResult LoadQuizStatistics(const std::filesystem::path& file, QuizStatistics& statistics) {
    // Emptied first, so that a missing or unreadable file leaves no earlier results behind.
    statistics = QuizStatistics();
    const PracticeFileText read = ReadPracticeFile(file);
    if (read.state == PracticeFileText::State::Missing) return LoadResult::Missing;
    if (read.state == PracticeFileText::State::Unreadable) return LoadResult::Damaged;
    return statistics.Parse(read.bytes) ? LoadResult::Loaded : LoadResult::Damaged;
}

Text SaveQuizStatistics(const std::filesystem::path& file, const QuizStatistics& statistics) {
    const int error = WritePracticeFile(file, statistics.Serialize());
    return error == 0 ? Text() : FileErrorReason(error);
}

QuizRound::QuizRound(const QuizSettings& settings, QuizStatistics& statistics)
    : settings_(settings), statistics_(statistics), random_(settings.seed) {
    characters_ = settings_.characters.empty() ? QuizCharacters(settings_.family)
                                               : QuizCharactersOf(settings_.family, settings_.characters);
    // None of the wished characters may have a sign in this family. The whole family steps in
    // then, since the draw needs at least one character.
    if (characters_.empty()) characters_ = QuizCharacters(settings_.family);
    Next();
}

// Gives 0 to n - 1; n must be above 0.
std::size_t QuizRound::Below(std::size_t n) { return static_cast<std::size_t>(random_() % n); }

bool QuizRound::Answer(char answer) {
    if (done()) return false;
    const bool right = QuizCapital(answer) == current_;
    // Recorded before Next() runs, so that the new box already counts in the next draw.
    statistics_.Record(settings_.family, current_, right);
    ++asked_;
    if (right) {
        ++right_;
    } else {
        comeBack_.emplace_back(current_, kComeBackAfter);
    }
    Next();
    return right;
}

void QuizRound::Next() {
    const char previous = current_;
    current_ = 0;
    choices_.clear();
    if (done()) return;
    // A sign missed comes back when its turn is due.
    for (auto& [c, wait] : comeBack_) {
        // The call right after a miss counts too: a wait of 3 goes to 2, 1 and 0, so the sign is
        // due as the third question after it.
        if (wait > 0) --wait;
    }
    const auto due = std::find_if(comeBack_.begin(), comeBack_.end(), [](const auto& e) { return e.second == 0; });
    // A due sign that was only just asked stays in the queue at 0, and the weighted draw decides
    // this time.
    if (due != comeBack_.end() && due->first != previous) {
        current_ = due->first;
        comeBack_.erase(due);
    } else {
        // Drawn by weight: 16 for the first box down to 1 for the last;
        // never the sign just asked, where there is another.
        std::size_t sum = 0;
        auto weight = [&](char c) -> std::size_t {
            if (c == previous && characters_.size() > 1) return 0;
            return std::size_t{1} << (kBoxes - 1 - statistics_.at(settings_.family, c).box);
        };
        for (char c : characters_) sum += weight(c);
        // The pick walks along the weights. With boxes 0, 2 and 4 they are 16, 4 and 1, the sum
        // 21: a pick of 17 passes the first, leaving 1, and falls on the second. The sum is above
        // 0 because characters_ holds no repeats, so another sign remains when the previous one
        // weighs nothing.
        std::size_t pick = Below(sum);
        for (char c : characters_) {
            const std::size_t w = weight(c);
            if (pick < w) {
                current_ = c;
                break;
            }
            pick -= w;
        }
    }
    // The choices: the right one and three others, from those asked where
    // they are enough, else from the whole family.
    const Text& pool = characters_.size() >= 4 ? characters_ : QuizCharacters(settings_.family);
    choices_.push_back(current_);
    // A family with fewer than four signs gets fewer choices; without this limit the loop below
    // would search for ever.
    const std::size_t wanted = std::min<std::size_t>(4, pool.size());
    while (choices_.size() < wanted) {
        const char c = pool[Below(pool.size())];
        if (std::find(choices_.begin(), choices_.end(), c) == choices_.end()) choices_.push_back(c);
    }
    // Shuffles from the back, each place swapped with one at or before it. Without this the right
    // choice would stand first every time.
    for (std::size_t i = choices_.size(); i > 1; --i) std::swap(choices_[i - 1], choices_[Below(i)]);
}

}  // namespace lettrix::practice
