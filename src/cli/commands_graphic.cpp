// SPDX-License-Identifier: GPL-3.0-or-later
// Commands of the graphic code window: the picture names of "Code eintragen".
#include "cli/cli.h"
#include "core/graphic/picture_names.h"

namespace lettrix::cli {
namespace {

// Without --raw each name goes on a line of its own; a name character that is
// a control byte (a Morse CR or LF, or a byte from 224 to 255 in families 1 to
// 3) would break or hide the line, so it is written visibly (VisibleText):
// in caret notation as cat -v does, an undefined byte as U+XXXX.
Result PictureNames(const Args& a) {
    const int family = static_cast<int>(a.value("--family"));
    Text out;
    out.reserve(static_cast<std::size_t>(kPictureCellCount) * 14);
    bool first = true;
    for (const Text& name : CellPictureNames(family, a.input)) {
        if (a.raw) {
            out += name;
            out.push_back('\n');
        } else {
            if (!first) out.push_back('\n');
            out += VisibleText(name);
        }
        first = false;
    }
    return Result{{std::move(out)}, std::nullopt};
}

}  // namespace

std::vector<Command> GraphicCommands() {
    std::vector<Command> v;
    Command names{"picture-names",
                  "list the 312 picture files \"Code eintragen\" loads for the text",
                  "Prints one name per cell, 312 lines in the order of the cells (row by\n"
                  "row, 26 cells a row): the family's prefix (flag, wink, braille, morse),\n"
                  "the name character of the text's byte and \".bmp\"; beyond the text's end\n"
                  "the placeholder flag0.bmp. Without --raw the input's line breaks become\n"
                  "CR LF, as in the input pane, and names are written in UTF-8; a name\n"
                  "character that is a control byte (Morse keeps CR and LF) is shown in\n"
                  "caret notation (^M for CR, ^J for LF, ^@ for byte 0, ^? for 127), so a\n"
                  "line always holds one name. With --raw the names are Windows-1252 bytes\n"
                  "as built, each followed by one LF byte; a name is always prefix, one\n"
                  "byte and \".bmp\", so a CR or LF inside a name is still told apart.",
                  {Option{"--family", "F", 1, 4, true, "1 flags, 2 semaphore (wink), 3 Braille, 4 Morse"}},
                  PictureNames};
    names.inputLimit = kPictureCellCount;  // the rest of the text shows in no cell
    v.push_back(std::move(names));
    return v;
}

}  // namespace lettrix::cli
