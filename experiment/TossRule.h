#pragma once

namespace morvane {

inline constexpr int frontFace = 1;
inline constexpr int backFace = 2;

// The word the table writes for a face; the copy, the file and the page write the same.
constexpr const char* faceWord(int face)
{
    return face == frontFace ? "表" : "裏";
}

// The face a draw in [0, 1) gives: the lower half front, the upper half back.
constexpr int faceOf(float draw)
{
    return static_cast<int>(draw * 2.0f) + 1;
}

// How a face moves the balance of 500-yen coins.
constexpr int balanceStep(int face)
{
    return face == frontFace ? 1 : -1;
}

} // namespace morvane
