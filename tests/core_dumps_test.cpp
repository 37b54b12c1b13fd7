// The process that holds the key and a token leaves no core file.
#include "platform/core_dumps.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zl {
namespace {

TEST(CoreDumpsTest, TheProcessIsNotDumpable) {
  // In a child, so that the test process itself stays as it was.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    const int before = prctl(PR_GET_DUMPABLE, 0, 0, 0, 0);
    forbid_core_dumps();
    _exit(before == 1 && prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace zl
