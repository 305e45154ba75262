// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/practice/koch_progress.h"

#include <charconv>
#include <limits>

#include "core/cp1252.h"
#include "core/file_writer.h"
#include "core/practice/practice_file.h"

namespace lettrix::practice {
namespace {

// Turns a Koch learner's progress into lines of text and back, and keeps it up to date in between.
// The formatter and the parser are counterparts: a keyword, word count or range changed in one
// must change in the other, or saved files come back as damaged. Loading reads the file, parses it
// and falls back to default progress with a note when either step fails. Recording a session and
// advancing the lesson change only the progress in memory, so they last only once it is saved.
constexpr std::string_view kHeader = "lettrix-koch-fortschritt";

// The words of a line, split at spaces.
std::vector<std::string_view> Words(std::string_view line) {
    // The words are views into the caller's bytes, so whatever outlives the parse has to be copied
    // into a string.
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && line[at] == ' ') ++at;
        const std::size_t end = std::min(line.find(' ', at), line.size());
        // Trailing spaces leave at and end both at the line's size; the test keeps that from
        // adding an empty word.
        if (end > at) words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

// The whole word has to be the number: "5x" fails, and so does a number too large for the type.
// `value` may already be overwritten when the range check fails, so callers drop it on false.
template <typename Number>
bool ParseNumber(std::string_view word, Number min, Number max, Number& value) {
    const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    return ec == std::errc() && ptr == word.data() + word.size() && value >= min && value <= max;
}

// "2026-12-18".
bool IsDate(std::string_view word) {
    // The length comes first, so that places 4 and 7 exist. Only the shape is checked, not the
    // calendar.
    if (word.size() != 10 || word[4] != '-' || word[7] != '-') return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (i != 4 && i != 7 && (word[i] < '0' || word[i] > '9')) return false;
    return true;
}

}  // namespace

void KochProgress::Record(int practised, const Score& score, const std::string& date) {
    for (std::size_t b = 0; b < tallies.size(); ++b) {
        const auto add = [](std::uint32_t& to, std::uint32_t n) {
            // Stops at the largest value instead of wrapping round. Comparing with the room left
            // cannot overflow itself: at 4294967290 the room is 5, so adding 10 gives 4294967295.
            to =
                n > std::numeric_limits<std::uint32_t>::max() - to ? std::numeric_limits<std::uint32_t>::max() : to + n;
        };
        add(tallies[b].hits, score.tallies[b].hits);
        add(tallies[b].misses, score.tallies[b].misses);
    }
    if (started.empty()) started = date;
    last = date;
    sessions.push_back({date, practised, score.percent});
    // Sessions are appended in order, so the oldest stand in front: at 1001 entries the first one
    // goes.
    if (sessions.size() > kKeptSessions) sessions.erase(sessions.begin(), sessions.end() - kKeptSessions);
}

bool KochProgress::Advance(int passed) {
    const int next = std::min(passed + 1, kLastLesson);
    // Repeating an earlier lesson cannot lower the one reached: with lesson 5, passing 3 gives 4
    // and false. After the last lesson the clamp above leads here too.
    if (next <= lesson) return false;
    lesson = next;
    return true;
}

std::string FormatKochProgress(const KochProgress& p) {
    std::string out = "# Lettrix: Fortschritt beim MORSE-H\xC3\xB6ren lernen (Koch)\n";
    out += std::string(kHeader) + " " + std::to_string(kKochProgressVersion) + "\n";
    out += "lektion " + std::to_string(p.lesson) + "\n";
    // An empty date gets no line, because the parser refuses the keyword without a valid date.
    if (!p.started.empty()) out += "begonnen " + p.started + "\n";
    if (!p.last.empty()) out += "zuletzt " + p.last + "\n";
    for (const char c : kKochOrder) {
        const Tally& t = p.tallies[Byte(c)];
        // Characters without a tally are left out; parsing leaves them at zero, so nothing is
        // lost.
        if (t.hits == 0 && t.misses == 0) continue;
        out += "zeichen " + Cp1252ToUtf8(TextView(&c, 1)) + " " + std::to_string(t.hits) + " " +
               std::to_string(t.misses) + "\n";
    }
    for (const KochSession& s : p.sessions)
        out += "sitzung " + s.date + " " + std::to_string(s.lesson) + " " + std::to_string(s.percent) + "\n";
    return out;
}

std::optional<KochProgress> ParseKochProgress(std::string_view bytes) {
    KochProgress p;
    bool headed = false;
    bool lessonRead = false;
    while (!bytes.empty()) {
        const std::size_t end = std::min(bytes.find('\n'), bytes.size());
        std::string_view line = bytes.substr(0, end);
        // The last line may lack its newline; then end + 1 would lie past the bytes, which
        // remove_prefix does not allow.
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const std::vector<std::string_view> w = Words(line);
        if (!headed) {
            int version = 0;
            if (w.size() != 2 || w[0] != kHeader || !ParseNumber(w[1], 1, 1000, version) ||
                version != kKochProgressVersion)
                return std::nullopt;
            headed = true;
        } else if (w[0] == "lektion" && w.size() == 2) {
            if (!ParseNumber(w[1], kFirstLesson, kLastLesson, p.lesson)) return std::nullopt;
            lessonRead = true;
        } else if ((w[0] == "begonnen" || w[0] == "zuletzt") && w.size() == 2 && IsDate(w[1])) {
            (w[0] == "begonnen" ? p.started : p.last) = std::string(w[1]);
        } else if (w[0] == "zeichen" && w.size() == 4) {
            const Text c = Utf8ToCp1252(w[1]);
            Tally t;
            constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();
            // The size is tested before c[0] is used. A character that LearnerCase would change is
            // refused, so that one character cannot have tallies in two places.
            if (c.size() != 1 || LessonOf(c[0]) == 0 || LearnerCase(c[0]) != c[0] ||
                !ParseNumber(w[2], 0u, kMax, t.hits) || !ParseNumber(w[3], 0u, kMax, t.misses))
                return std::nullopt;
            // A second line for the same character replaces the first; it is not added to it.
            p.tallies[Byte(c[0])] = t;
        } else if (w[0] == "sitzung" && w.size() == 4 && IsDate(w[1])) {
            KochSession s;
            s.date = std::string(w[1]);
            if (!ParseNumber(w[2], kFirstLesson, kLastLesson, s.lesson) || !ParseNumber(w[3], 0, 100, s.percent))
                return std::nullopt;
            p.sessions.push_back(std::move(s));
        } else {
            // One line that fits no form discards everything read so far.
            return std::nullopt;
        }
    }
    if (!headed || !lessonRead) return std::nullopt;
    if (p.sessions.size() > kKeptSessions) p.sessions.erase(p.sessions.begin(), p.sessions.end() - kKeptSessions);
    return p;
}

LoadedKochProgress LoadKochProgress(const std::filesystem::path& path) {
    LoadedKochProgress loaded;
    const PracticeFileText file = ReadPracticeFile(path);
    switch (file.state) {
        case PracticeFileText::State::Missing: break;
        case PracticeFileText::State::Unreadable:
            // The literal is split because the b after \xDC is a hexadecimal digit and would be
            // taken into the escape.
            loaded.note = "Der \xDC"
                          "bungsstand " +
                          QuotedPath(path) + " kann nicht gelesen werden (" + FileErrorReason(file.error) +
                          "). Es geht mit Lektion 1 neu los.";
            break;
        case PracticeFileText::State::Read:
            if (std::optional<KochProgress> p = ParseKochProgress(file.bytes))
                loaded.progress = std::move(*p);
            else
                loaded.note = "Der \xDC"
                              "bungsstand " +
                              QuotedPath(path) +
                              " ist besch\xE4"
                              "digt und wurde nicht gelesen. Es geht mit Lektion 1 neu los; "
                              "beim n\xE4"
                              "chsten Speichern wird die Datei ersetzt.";
            break;
    }
    return loaded;
}

int SaveKochProgress(const std::filesystem::path& path, const KochProgress& progress) {
    return WritePracticeFile(path, FormatKochProgress(progress));
}

}  // namespace lettrix::practice
