// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/graphic/picture_names.h"

#include <array>

#include "core/cp1252.h"

namespace lettrix {
namespace {

constexpr std::array<TextView, 4> kPrefixes = {"flag", "wink", "braille", "morse"};
constexpr TextView kExtension = ".bmp";

bool IsFamily(int family) { return family >= kFamilyFlags && family <= kFamilyMorse; }

}  // namespace

TextView PicturePrefix(int family) {
    return IsFamily(family) ? kPrefixes[static_cast<std::size_t>(family - 1)] : TextView();
}

TextView FamilyTitle(int family) {
    constexpr TextView kTitles[] = {"Flaggenzeichen", "Signalgast-Code", "Braille-Schrift", "MORSE-Code"};
    return IsFamily(family) ? kTitles[family - 1] : TextView();
}

unsigned char PictureNameCharacter(int family, unsigned char byte) {
    if (family == kFamilyMorse && byte <= 64) return byte;
    return static_cast<unsigned char>(byte + 32);
}

Text PictureName(int family, unsigned char byte) {
    if (!IsFamily(family)) return Text(kPlaceholderPicture);
    const TextView prefix = PicturePrefix(family);
    Text name;
    name.reserve(prefix.size() + 1 + kExtension.size());
    name += prefix;
    name.push_back(static_cast<char>(PictureNameCharacter(family, byte)));
    name += kExtension;
    return name;
}

std::vector<Text> CellPictureNames(int family, TextView workText) {
    std::vector<Text> names;
    names.reserve(kPictureCellCount);
    for (std::size_t cell = 0; cell < static_cast<std::size_t>(kPictureCellCount); ++cell) {
        if (IsFamily(family) && cell < workText.size())
            names.push_back(PictureName(family, Byte(workText[cell])));
        else
            names.emplace_back(kPlaceholderPicture);
    }
    return names;
}

bool IsValidPictureFileName(TextView name) {
    if (name.empty()) return false;
    for (char c : name) {
        if (Byte(c) < 32) return false;
        switch (c) {
            case '*':
            case '?':
            case '"':
            case '<':
            case '>':
            case '|':
            case ':':
            case '\\': return false;
            default: break;
        }
    }
    return true;
}

std::string PictureFilePath(TextView name) { return Cp1252ToUtf8(name); }

}  // namespace lettrix
