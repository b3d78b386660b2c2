#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace game
{
// Bounds on what an invitation dialog's answer may hold. The answer comes from outside the
// program, so nothing in it is trusted beyond these.
inline constexpr size_t MAX_INVITE_ANSWER_BYTES = 64 * 1024;
inline constexpr size_t MAX_INVITE_ID_DIGITS = 20;   // every 64-bit id fits
inline constexpr size_t MAX_INVITE_INDEX_DIGITS = 6; // the friend's position in the answer
inline constexpr size_t MAX_INVITED_PER_ANSWER = 1000;

// The friends' ids in an invitation dialog's answer ("request=123&to%5B0%5D=111&to%5B1%5D=222").
//
// The answer is split at "&" first, then each field is URL-decoded ("+" to space, %XX to its
// byte), so an escaped "&" stays inside its field. Every field that starts with "to[" and
// reads exactly to[N]=ID, N and ID runs of decimal digits within their bounds, adds a friend;
// a "to[" field of any other shape (a letter in the id, an empty or missing N, an id or N
// longer than its bound) is dropped alone. The ids come back ordered by N; a later field
// with the same N replaces the earlier one. Other fields are not looked at.
//
// Past the bounds nothing is trusted: an answer longer than MAX_INVITE_ANSWER_BYTES, or one
// naming more than MAX_INVITED_PER_ANSWER friends, gives no id at all.
//
// Pure: it needs no engine and no other module, so it can be built and fuzzed on its own.
std::vector<std::string> ParseInviteAnswer(std::string_view answer);
} // namespace game
