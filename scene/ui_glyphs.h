// The glyphs the game's texts may draw: every letter and digit (names and
// case details can change freely) and the punctuation the texts use. The
// font baker keeps only these in the atlas; a test plays the game and checks
// that no shown text needs any other. Add a character here before using it.
#pragma once
#include <string_view>

inline constexpr std::string_view kUiGlyphs =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 !',-./:?";
