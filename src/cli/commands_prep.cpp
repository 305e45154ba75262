// SPDX-License-Identifier: GPL-3.0-or-later
// Commands of the text preparation: cleaning, ENIGMA / Raster 44, blocks.
#include <cstdint>

#include "cli/cli.h"
#include "core/messages.h"
#include "core/prep/blocks.h"
#include "core/prep/cleaning.h"
#include "core/prep/enigma.h"

namespace lettrix::cli {
namespace {

// Mends a block layout whose space cuts a line break: "\r \n" becomes
// "\r\n" followed by the space, and a space left over at the very end is
// dropped, as a layout has none there. The layout arrives in pieces.
class LineBreakKeeper {
public:
    // The state lives on between calls, so a CR at the end of one piece and its space or LF at the
    // start of the next are still joined. The short way is open only in Plain: in the other states
    // something is held back or owed and must be settled before the piece is written.
    void Feed(TextView piece, Text& out) {
        if (state_ == State::Plain && piece.find('\r') == TextView::npos) {
            out.append(piece);  // no line break to mend: as it is
            return;
        }
        for (const char c : piece) Put(c, out);
    }
    // Writes what was held back in case an LF followed. A lone CR at the end of the text would be
    // lost without this call.
    void Finish(Text& out) {
        if (state_ == State::Cr) out.push_back('\r');
        if (state_ == State::CrSpace) out.append("\r ");
        state_ = State::Plain;  // a space after the pair ends the layout: none
    }

private:
    // Cr: a CR was read but not yet written. CrSpace: a CR and a space are both held back.
    // SpaceDue: the pair CR LF is written and its space is still owed. Plain: nothing is pending.
    enum class State : std::uint8_t { Plain, Cr, CrSpace, SpaceDue };
    // Takes one character further. In "A\r \nB", A is written, the CR and the space are held back,
    // the LF brings out "\r\n" and leaves the space owed, and B is written as " B": the result is
    // "A\r\n B".
    void Put(char c, Text& out) {
        switch (state_) {
            case State::Cr:
                if (c == ' ') {
                    state_ = State::CrSpace;
                    return;
                }
                // No space cut in after this CR, so it is written and c is treated below like any
                // other character; an uncut "\r\n" passes unchanged this way.
                out.push_back('\r');
                break;
            case State::CrSpace:
                state_ = State::Plain;
                if (c == '\n') {
                    out.append("\r\n");
                    state_ = State::SpaceDue;
                    return;
                }
                // The CR and the space were not followed by an LF, so there is no pair to mend and
                // both go out as they came.
                out.append("\r ");
                break;
            // Another character does follow, so the owed space is written in front of it.
            case State::SpaceDue: out.push_back(' '); break;
            case State::Plain: break;
        }
        // What was pending is settled by now, but c may be a CR itself and then has to be held
        // back in turn, as in "\r\r\n".
        state_ = State::Plain;
        if (c == '\r')
            state_ = State::Cr;
        else
            out.push_back(c);
    }
    State state_ = State::Plain;
};

}  // namespace

std::vector<Command> PrepCommands() {
    std::vector<Command> v;
    v.push_back(Command{"clean",
                        "clean the text under a cleaning mode, as \"Eingabetext bereinigen\" does",
                        "Raises letters to capitals, spells digits and umlauts out and removes or\n"
                        "converts punctuation and line breaks. Modes:\n"
                        "  0 standard cleaning           5 capitals only\n"
                        "  1 digits stay (6 x 6 square)  6 spaces stay\n"
                        "  2 digits and full stop stay   7 spaces, full stop and comma stay\n"
                        "  3 space to slash, full stop   8 Polybius 5 x 5 square (J becomes I)\n"
                        "    stays\n"
                        "  4 space and full stop to X\n"
                        "An empty input gives the program's warning and exit code 1.",
                        {Option{"--mode", "N", 0, 8, false, "cleaning mode 0 to 8 (default 0)"},
                         Option{"--ss", "", 0, 0, false, "\"\xC3\x9F\" becomes \"SS\" (default \"SZ\")"}},
                        [](const Args& a) {
                            Result r;
                            // The early return leaves the list of texts empty, so the result
                            // carries the warning alone.
                            if (a.input.empty()) {
                                r.warning = Text(messages::kEmptyInput);
                                return r;
                            }
                            r.texts.push_back(
                                CleanInputText(a.input, static_cast<int>(a.value("--mode", 0)), a.flag("--ss")));
                            return r;
                        }});
    // The function slot at the end stays empty, since the work is done by the scanner set below.
    Command enigma{"enigma",
                   "rewrite the text after the ENIGMA / Raster 44 message conventions",
                   "Raises letters to capitals, drops line breaks and every character outside\n"
                   "the message alphabet, spells umlauts and \"\xC3\x9F\" out (\"\xC3\x9F\" always as SZ),\n"
                   "writes digits as number words followed by X and punctuation as words\n"
                   "framed by X, writes a run of spaces as one X (none after an X), and CH and\n"
                   "CK as Q.\n"
                   "An empty input gives the program's warning and exit code 1.",
                   {}};
    // The scan looks back only at the last character written: streamed.
    enigma.scanner = [](const Args&) -> std::unique_ptr<TextScanner> {
        // Fits EnigmaScanner to the TextScanner interface. Each call of the factory makes a new
        // object, so no state is carried from one text to the next.
        struct Scanner final : TextScanner {
            EnigmaScanner scan;
            void Feed(TextView piece, Text& out) override { scan.Feed(piece, out); }
            void Finish(Text& out) override { scan.Finish(out); }
        };
        return std::make_unique<Scanner>();
    };
    // A scanner sees only pieces and has no Result to put a warning in, so the warning for an
    // empty input is set on the command; "clean" tests for it in its own function.
    enigma.emptyWarning = messages::kEmptyInput;
    v.push_back(std::move(enigma));
    // No emptyWarning is set for this command, in keeping with the empty result that its help text
    // promises.
    Command blocks{"blocks",
                   "lay the text out in blocks of 2 to 5 characters, as the block buttons do",
                   "Cuts the text into blocks of K characters from the start, with one space\n"
                   "between blocks and none at the end. Every character counts, spaces and\n"
                   "line-break bytes included, so give it a cleaned text. Without --raw a\n"
                   "line break stays whole: a space that falls between its CR and LF follows\n"
                   "it instead (none at the end), and it is written as LF. An empty input\n"
                   "gives an empty result.",
                   {Option{"--size", "K", kMinBlockSize, kMaxBlockSize, true, "block size 2 to 5"}}};
    blocks.scanner = [](const Args& a) -> std::unique_ptr<TextScanner> {
        struct Scanner final : TextScanner {
            explicit Scanner(int k) : scan(k) {}
            BlockScanner scan;
            void Feed(TextView piece, Text& out) override { scan.Feed(piece, out); }
            // Nothing is added at the end: the layout is complete with what Feed wrote.
            void Finish(Text&) override {}
        };
        // Without --raw a line break stays whole: a block space that falls
        // between its CR and LF follows the pair instead.
        struct TextModeScanner final : TextScanner {
            explicit TextModeScanner(int k) : scan(k) {}
            BlockScanner scan;
            // Holds the layout of the current piece between the two steps; as a member it can
            // reuse its memory from piece to piece.
            Text blocks;
            LineBreakKeeper keeper;
            void Feed(TextView piece, Text& out) override {
                // Without this the layout of earlier pieces would be fed to the keeper again.
                blocks.clear();
                // The layout comes first and the mending second, because CR and LF count as
                // characters of a block. With size 2, "A\r\nB" is cut into "A\r" and "\nB", and
                // only then is there a space inside the pair to move.
                scan.Feed(piece, blocks);
                keeper.Feed(blocks, out);
            }
            // The keeper may still hold a CR from the last piece, which has to be written now.
            void Finish(Text& out) override { keeper.Finish(out); }
        };
        const int k = static_cast<int>(a.value("--size"));
        // With --raw the spaces stay exactly where the block size puts them, even inside a line
        // break.
        if (a.raw) return std::make_unique<Scanner>(k);
        return std::make_unique<TextModeScanner>(k);
    };
    v.push_back(std::move(blocks));
    return v;
}

}  // namespace lettrix::cli
