#pragma once
// Informational console lines that more than one mode prints.

namespace nivolt {

// Said when this build carries no sizes and digests for the supported release, so
// nobody takes a presence check for a release check.
void print_release_not_pinned_notice();

}  // namespace nivolt
