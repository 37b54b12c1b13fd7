#pragma once
// Drawing depths of every object kind, back to front (larger is further back).
// Ropes swing between 2 (behind the jumper) and -2 (in front of it).

namespace zl::depth {

inline constexpr double kControl = 10000;  // sky, ground and the heads-up display
inline constexpr double kDust = 1;
inline constexpr double kPlayer = 0;
inline constexpr double kStar = -1;
inline constexpr double kCoin = -5;
inline constexpr double kLose = -10;
inline constexpr double kButton = -20;
inline constexpr double kButtonTop = -21;  // the replay button, above the others
inline constexpr double kConfetti = -30;
inline constexpr double kShop = -100;
inline constexpr double kShopRow = -101;
inline constexpr double kReward = -200;
inline constexpr double kNotif = -300;
inline constexpr double kRenderer = -10000;  // pause veil, countdown, the white flash

}  // namespace zl::depth
