#pragma once
// The phones' achievements and leaderboards service. Nothing it returns is read
// but whether it is available; posts made while it is not are harmless.
#include <cstdint>
#include <string>
#include <vector>

namespace zl {

class AchievementService {
 public:
  virtual ~AchievementService() = default;
  virtual void sign_in() = 0;
  virtual bool available() = 0;
  virtual void post_progress(const std::string& id, double percent) = 0;
  virtual void post_score(const std::string& id, std::int64_t score) = 0;
  virtual void show_leaderboards() = 0;
};

// Headless runs and tests: remembers every call, in order.
class RecordingAchievements : public AchievementService {
 public:
  struct Post {
    enum class Kind { Progress, Score } kind;
    std::string id;
    double value;
  };

  explicit RecordingAchievements(bool available = true) : is_available(available) {}
  void sign_in() override { ++sign_ins; }
  bool available() override { return is_available; }
  // Kept also while unavailable: the service is the one that ignores them.
  void post_progress(const std::string& id, double percent) override {
    posts.push_back({Post::Kind::Progress, id, percent});
  }
  void post_score(const std::string& id, std::int64_t score) override {
    posts.push_back({Post::Kind::Score, id, static_cast<double>(score)});
  }
  void show_leaderboards() override { ++shown; }

  bool is_available;
  int sign_ins = 0;
  int shown = 0;
  std::vector<Post> posts;
};

}  // namespace zl
