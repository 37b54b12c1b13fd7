// Start-up to the first presented frame and out, the game against the
// SDL-only reference (bench/sdl_startup.cpp), each a fresh process. Run it with
// a display (Xvfb is fine). Prints medians and their ratio; it asserts nothing.
//
//   zindaloo_startup_bench [RUNS]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dummy_audio.h"
#include "save_dir.h"

extern char** environ;

namespace {

struct Run {
  double wall_ms = 0, cpu_ms = 0;
  long rss_kb = 0;
};

// One process from spawn to exit; false if it could not run or failed.
bool run(const std::vector<std::string>& args, Run& out) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int err = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (err != 0) return false;
  int status = 0;
  rusage use{};
  if (wait4(pid, &status, 0, &use) != pid) return false;
  out.wall_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  out.cpu_ms = ms(use.ru_utime) + ms(use.ru_stime);
  out.rss_kb = use.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  zl::bench::use_dummy_audio_unless_asked();
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const zl::bench::SaveDir save;
  const std::vector<std::string> game = {ZL_GAME, "--frames", "1", "--save-dir", save.path};
  const std::vector<std::string> sdl = {ZL_SDL_STARTUP, std::string(ZL_SOURCE_DIR) + "/assets"};
  std::vector<double> gw, gc, sw, sc;
  long grss = 0, srss = 0;
  // Alternating, so that a busy moment on the machine hits both alike.
  for (int i = 0; i < runs; ++i) {
    Run g, s;
    if (!run(game, g) || !run(sdl, s)) {
      std::fprintf(stderr, "a run failed (is there a display?)\n");
      return 1;
    }
    gw.push_back(g.wall_ms), gc.push_back(g.cpu_ms), grss = std::max(grss, g.rss_kb);
    sw.push_back(s.wall_ms), sc.push_back(s.cpu_ms), srss = std::max(srss, s.rss_kb);
  }
  std::printf("%-10s %9s %9s %9s\n", "median", "wall ms", "cpu ms", "peak MB");
  std::printf("%-10s %9.1f %9.1f %9.1f\n", "game", median(gw), median(gc), grss / 1024.0);
  std::printf("%-10s %9.1f %9.1f %9.1f\n", "SDL only", median(sw), median(sc), srss / 1024.0);
  std::printf("%-10s %9.2f %9.2f %9.2f\n", "ratio", median(gw) / median(sw),
              median(gc) / median(sc), static_cast<double>(grss) / static_cast<double>(srss));
  return 0;
}
