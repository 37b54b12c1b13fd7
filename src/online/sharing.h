#pragma once
// Sharing a best score, and the one-time rating prompt on the phones.
#include <cstdint>
#include <string>

namespace zl {

struct Game;

// The share message for the current mode's best.
std::string share_message(int mode, std::int64_t best);
// Opens the share page with the message, the site and the hashtag.
void tweet(Game& g);
// Run once per round end after the buttons appear: on the phones, at the end of
// the 50th round, asks once for a rating.
void rating_prompt(Game& g);

}  // namespace zl
