#include <string>
#include <vector>

#include "app/startup.hpp"
#include "frontend/platform.hpp"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return nivolt::run_startup(args, nivolt::sdl_platform());
}
