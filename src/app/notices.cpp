/*
 * Prints the shared notice that game files are checked for presence only.
 */
#include "app/notices.hpp"

#include "app/console.hpp"

namespace nivolt {

void print_release_not_pinned_notice() {
  print_text(stdout, "nivolt: release table not pinned in this build — game files are checked for presence only\n");
}

}  // namespace nivolt
