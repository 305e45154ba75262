// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/practice/sign_quiz.h"

namespace {

using lettrix::Text;
using namespace lettrix::practice;

TEST(SignQuiz, EachFamilyAsksOnlyItsSigns) {
    // Flags have no marks, semaphore no marks, Braille its marks, Morse more.
    EXPECT_EQ(QuizCharacters(QuizFamily::Flags), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    EXPECT_EQ(QuizCharacters(QuizFamily::Semaphore), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    EXPECT_EQ(QuizCharacters(QuizFamily::Braille), "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,-/();");
    EXPECT_NE(QuizCharacters(QuizFamily::MorseSound).find("?=\xC4\xD6\xDC"), Text::npos);
    // A chosen set: small letters as capitals, twice once, no sign left out.
    EXPECT_EQ(QuizCharactersOf(QuizFamily::Flags, "kmK r.s"), "KMRS");
}

TEST(SignQuiz, RoundIsSeededScoredAndAsksMissedSignsAgainSoon) {
    QuizStatistics a;
    QuizStatistics b;
    QuizRound first({QuizFamily::Braille, 20, "", 7}, a);
    QuizRound second({QuizFamily::Braille, 20, "", 7}, b);
    std::vector<char> asked;
    std::size_t missedAt = 0;
    while (!first.done()) {
        ASSERT_EQ(first.current(), second.current());
        ASSERT_EQ(first.choices(), second.choices());
        const std::vector<char>& choices = first.choices();
        ASSERT_EQ(choices.size(), 4u);
        EXPECT_NE(std::find(choices.begin(), choices.end(), first.current()), choices.end());
        asked.push_back(first.current());
        // The fourth question is missed: it is asked again within the next
        // kComeBackAfter + 1 questions.
        const bool miss = asked.size() == 4;
        if (miss) missedAt = asked.size() - 1;
        const char answer = miss ? '#' : static_cast<char>(std::tolower(first.current()));
        EXPECT_EQ(first.Answer(answer), !miss);
        second.Answer(answer);
    }
    EXPECT_EQ(first.asked(), 20u);
    EXPECT_EQ(first.right(), 19u);
    EXPECT_EQ(first.current(), 0);
    const auto back =
        std::find(asked.begin() + static_cast<std::ptrdiff_t>(missedAt) + 1, asked.end(), asked[missedAt]);
    ASSERT_NE(back, asked.end());
    EXPECT_LE(back - asked.begin() - static_cast<std::ptrdiff_t>(missedAt),
              static_cast<std::ptrdiff_t>(kComeBackAfter + 1));
    EXPECT_EQ(a.Total(QuizFamily::Braille).right, 19u);
    EXPECT_EQ(a.Total(QuizFamily::Braille).wrong, 1u);
}

TEST(SignQuiz, SignsMissedBeforeComeUpMoreOften) {
    // K was missed last time, M known well: K is drawn far more often.
    QuizStatistics statistics;
    for (int i = 0; i < 4; ++i) statistics.Record(QuizFamily::MorseSound, 'M', true);
    statistics.Record(QuizFamily::MorseSound, 'K', false);
    std::size_t k = 0;
    std::size_t m = 0;
    for (std::uint64_t seed = 0; seed < 50; ++seed) {
        QuizStatistics copy = statistics;
        QuizRound round({QuizFamily::MorseSound, 1, "KMR", seed}, copy);
        k += round.current() == 'K';
        m += round.current() == 'M';
    }
    EXPECT_GT(k, 4 * m);
}

TEST(SignQuiz, StatisticsSurviveAFileAndADamagedOneStartsFresh) {
    const auto folder = std::filesystem::temp_directory_path() / "lettrix-quiz-test" / "data";
    std::filesystem::remove_all(folder.parent_path());
    const auto file = folder / kQuizFileName;
    QuizStatistics statistics;
    EXPECT_EQ(LoadQuizStatistics(file, statistics), LoadResult::Missing);
    statistics.Record(QuizFamily::Flags, 'A', true);
    statistics.Record(QuizFamily::MorsePicture, '\xC4', false);
    ASSERT_EQ(SaveQuizStatistics(file, statistics), "");  // the folder is made
    QuizStatistics read;
    ASSERT_EQ(LoadQuizStatistics(file, read), LoadResult::Loaded);
    EXPECT_EQ(read.Serialize(), statistics.Serialize());
    EXPECT_EQ(read.at(QuizFamily::MorsePicture, '\xC4').wrong, 1u);

    const char* damaged[] = {
        "",                                            // empty
        "Lettrix Zeichen-Quiz 1\nflaggen 41 1 0",      // cut short
        "Lettrix Zeichen-Quiz 1\nflaggen 41 1 0 9\n",  // no such box
        "Lettrix Zeichen-Quiz 1\nfahnen 41 1 0 1\n",   // no such family
        "Lettrix Zeichen-Quiz 1\nflaggen 41 x 0 1\n",  // not a number
        "Lettrix Zeichen-Quiz 2\n",                    // another version
    };
    for (const char* text : damaged) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        QuizStatistics fresh;
        fresh.Record(QuizFamily::Flags, 'B', true);
        EXPECT_EQ(LoadQuizStatistics(file, fresh), LoadResult::Damaged) << text;
        EXPECT_EQ(fresh.Total(QuizFamily::Flags).right, 0u) << text;
    }
    // A folder where the file should be: the reason, and nothing written.
    std::filesystem::remove(file);
    std::filesystem::create_directories(file / "x");
    EXPECT_NE(SaveQuizStatistics(file, statistics), "");
    std::filesystem::remove_all(folder.parent_path());
}

}  // namespace
