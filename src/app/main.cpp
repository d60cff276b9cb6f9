#include <fmt/format.h>

int main() {
  fmt::print(stderr, "nivolt: nothing to run yet\n");
  return 2;
}
