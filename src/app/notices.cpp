#include "app/notices.hpp"

#include <fmt/format.h>

namespace nivolt {

void print_release_not_pinned_notice() {
  fmt::print("nivolt: release table not pinned in this build — game files are checked for presence only\n");
}

}  // namespace nivolt
