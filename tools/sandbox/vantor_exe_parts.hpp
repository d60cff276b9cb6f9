#pragma once
// The pieces vantor.exe is assembled from, each placing its own regions.

#include "sandbox/image_builder.hpp"

namespace nivolt::sandbox {

// Column starts, plates and masks by level word, object bands, level tables, per-island values,
// island pictures and the map's mark positions.
void place_world_tables(Image& exe);
// Placement lists, kit and part bits, trap panel slots, dynamite marks, snowball targets, trails.
void place_item_tables(Image& exe);
// The computer player's decision table and thresholds, which share bytes with the kit tables.
void place_computer_player_tables(Image& exe);
// The pose table, action tables and paths, both vantors' sprite banks, translation tables.
void place_pose_tables(Image& exe);
// Object sprites, mound, snowball, rocket, flames, rider pictures.
void place_object_sprites(Image& exe);
// Rows and columns of the panels drawn over the play screen.
void place_panel_layout(Image& exe);
// The kit slots' pictures, held and not held, which the trap panel also shows.
void place_kit_pictures(Image& exe);
// The clock's digits, the heat meter, the part panel and the island map's trail pieces and marks.
void place_chrome_pictures(Image& exe);
// The snow of the storm, read straight from the file.
void place_storm_pattern(Image& exe);
// The plates in the art segment.
void place_plates(Image& exe);
// The note table, the background tune, the effect scripts and the sound player's resume level.
void place_sounds(Image& exe);
// The setup selector's option pictures, its fixed pictures and its cursor zones.
void place_selector_art(Image& exe);

}  // namespace nivolt::sandbox
