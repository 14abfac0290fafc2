#pragma once
#include <string_view>

// The name of every picture the art painters put into the PictureBank. Scene builders
// refer to pictures only through these constants.
//
// Sizes: board pictures are 96 x 96 pixels at 96 pixels per unit, so one jewel or one
// cell is one world unit. User-interface pictures are drawn at their size on the
// 480 x 800 design canvas (also tagged 96 pixels per unit). Pivots are the centre
// unless stated.
namespace velmora::art::names {

// --- jewels (96 x 96) ------------------------------------------------------------
// Colours 0-6 differ in outline as well as colour: 0 red heart, 1 green emerald cut
// (a wide rectangle), 2 blue drop, 3 yellow hexagon, 4 purple triangle, 5 orange
// rhombus, 6 white twinkle (a four-pointed star).
inline constexpr int kColours = 7;
inline constexpr std::string_view kJewel[kColours] = {"jewel_0", "jewel_1", "jewel_2", "jewel_3",
                                                      "jewel_4", "jewel_5", "jewel_6"};
// Power BOOM: the jewel carrying a lit bomb.
inline constexpr std::string_view kJewelBomb[kColours] = {
    "jewel_0_bomb", "jewel_1_bomb", "jewel_2_bomb", "jewel_3_bomb",
    "jewel_4_bomb", "jewel_5_bomb", "jewel_6_bomb"};
// Power ROW_LIGHTING: a horizontal lightning with arrow heads left and right.
inline constexpr std::string_view kJewelRow[kColours] = {
    "jewel_0_row", "jewel_1_row", "jewel_2_row", "jewel_3_row",
    "jewel_4_row", "jewel_5_row", "jewel_6_row"};
// Power COLLUMN_LIGHTING: the same lightning upright.
inline constexpr std::string_view kJewelColumn[kColours] = {
    "jewel_0_column", "jewel_1_column", "jewel_2_column", "jewel_3_column",
    "jewel_4_column", "jewel_5_column", "jewel_6_column"};
inline constexpr std::string_view kJewelMagic = "jewel_magic";  // rainbow orb in rays, type 8
inline constexpr std::string_view kJewelStar = "jewel_star";    // collectible star, type 99
// The clock mark of a TIME jewel: a 96 x 96 overlay whose badge sits in the lower right,
// so it is attached at the jewel's centre with no offset. Also the flying clock icon.
inline constexpr std::string_view kClockMark = "jewel_clock";

// --- board (96 x 96 unless stated) ----------------------------------------------------
// Checkerboard squares in the order of the board manager's list: [0] where x + y is odd
// (the dark one), [1] where x + y is even (the light one).
inline constexpr std::string_view kBoardSquare[2] = {"board_square_dark", "board_square_light"};
// Mission layers left on a cell: [0] one layer, [1] two, [2] three.
inline constexpr std::string_view kCellLayer[3] = {"cell_layer_1", "cell_layer_2", "cell_layer_3"};
inline constexpr std::string_view kCellLock = "cell_lock";  // overlay over the jewel
inline constexpr std::string_view kCellIce = "cell_ice";    // overlay over the jewel
// A plain opaque white square for mask squares and tinted fills (8 x 8).
inline constexpr std::string_view kWhite = "white";

// Border sides in the order of the board manager's list: [0] bottom, [1] top, [2] left,
// [3] right. Each is 96 long and kBorderOut + kBorderIn thick; its pivot lies on the
// cell's edge line, so the piece is placed at the cell's position plus kBorderOffset.
inline constexpr int kBorderOut = 13;  // pixels outside the cell
inline constexpr int kBorderIn = 4;    // pixels reaching into the cell
inline constexpr std::string_view kBorder[4] = {"border_bottom", "border_top", "border_left",
                                                "border_right"};
struct Offset {
    float x, y;  // world units, y up
};
inline constexpr Offset kBorderOffset[4] = {{0, -0.5f}, {0, 0.5f}, {-0.5f, 0}, {0.5f, 0}};
// Corner pieces in the order of the board manager's list: [0] outer top-left, [1] outer
// top-right, [2] outer bottom-left, [3] outer bottom-right, then the inner corners
// [4]-[7], named after the corner of the hole they sit on: [4] the hole's top-left
// corner (placed at the position left of the hole), [5] its top-right (placed at the
// hole), [6] its bottom-left (placed at the position down-left of the hole), [7] its
// bottom-right (placed at the position below the hole). Every corner piece is a square of
// kBorderOut + kBorderIn pixels whose pivot is the grid corner point itself.
inline constexpr std::string_view kCorner[8] = {"corner_out_top_left",    "corner_out_top_right",
                                                "corner_out_bottom_left", "corner_out_bottom_right",
                                                "corner_in_top_left",     "corner_in_top_right",
                                                "corner_in_bottom_left",  "corner_in_bottom_right"};
// Offsets from the position each piece is placed at (see above) to its pivot.
inline constexpr Offset kCornerOffset[8] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f},
                                            {0.5f, -0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                            {0.5f, 0.5f},  {0.5f, 0.5f}};

// Mission counters' icons for missions 1-3 (64 x 64) and their check mark (48 x 48).
inline constexpr std::string_view kMissionIcon[3] = {"mission_1", "mission_2", "mission_3"};
inline constexpr std::string_view kCheck = "check";

// --- play marks and effects -------------------------------------------------------
inline constexpr std::string_view kHintArrow = "hint_arrow";  // points right, 48 x 48
inline constexpr std::string_view kSelection = "selection";   // 96 x 96 glowing frame
// The burst of a removed jewel, one per colour (shards in that colour, 128 x 128).
inline constexpr std::string_view kFxCrash[kColours] = {"fx_crash_0", "fx_crash_1", "fx_crash_2",
                                                        "fx_crash_3", "fx_crash_4", "fx_crash_5",
                                                        "fx_crash_6"};
inline constexpr std::string_view kFxBurst = "fx_burst";                 // white ring, 128
inline constexpr std::string_view kFxParticleStar = "fx_particle_star";  // 32 x 32
// The bolt flies towards its target pointing right; its pivot is the glowing head.
inline constexpr std::string_view kFxBolt = "fx_bolt";
inline constexpr std::string_view kFxArrow = "fx_arrow";           // row sweep beam, points right
inline constexpr std::string_view kFxBoom = "fx_boom";             // bomb blast, 192 x 192
inline constexpr std::string_view kFxIceCrash = "fx_ice_crash";    // scattered shards, 128
inline constexpr std::string_view kFxIceShard = "fx_ice_shard";    // one shard, 32
inline constexpr std::string_view kFxLockCrash = "fx_lock_crash";  // broken lock, 128
inline constexpr std::string_view kFxLockPiece = "fx_lock_piece";  // one chain link, 32
inline constexpr std::string_view kFxSpecialGlow = "fx_special_glow";  // halo behind specials
inline constexpr std::string_view kFxStarGlow = "fx_star_glow";        // rays behind the star
inline constexpr std::string_view kFxRedGlass = "fx_red_glass";        // 480 x 800 red flash

// --- HUD ---------------------------------------------------------------------------
// The fills are drawn with a horizontal fill amount inside their frames. A fill is
// 2 * kBarInset smaller than its frame both ways and sits centred on it; its pivot is
// its left edge (pivotX 0) so a fill scaled or cut from the right stays in place.
inline constexpr int kBarInset = 6;
inline constexpr std::string_view kEnergyBarFrame = "energy_bar_frame";
inline constexpr std::string_view kEnergyBarFill = "energy_bar_fill";
inline constexpr std::string_view kTimeBarFrame = "time_bar_frame";
inline constexpr std::string_view kTimeBarFill = "time_bar_fill";
inline constexpr std::string_view kTimeBarWarning = "time_bar_warning";  // frame-sized
inline constexpr std::string_view kHudPlate = "hud_plate";  // rounded plate for score texts

// --- buttons, panels ----------------------------------------------------------------
inline constexpr std::string_view kButtonGreen = "button_green";
inline constexpr std::string_view kButtonGreenPressed = "button_green_pressed";
inline constexpr std::string_view kButtonBlue = "button_blue";
inline constexpr std::string_view kButtonBluePressed = "button_blue_pressed";
inline constexpr std::string_view kButtonOrange = "button_orange";
inline constexpr std::string_view kButtonOrangePressed = "button_orange_pressed";
// Round icon buttons, 80 x 80. The switch pictures in the order the sound buttons use
// them: music on, music off, sound on, sound off.
inline constexpr std::string_view kButtonPause = "button_pause";
inline constexpr std::string_view kButtonHint = "button_hint";
inline constexpr std::string_view kButtonPlay = "button_play";
inline constexpr std::string_view kButtonHome = "button_home";
inline constexpr std::string_view kButtonRestart = "button_restart";
inline constexpr std::string_view kButtonNext = "button_next";
inline constexpr std::string_view kButtonMusicOn = "button_music_on";
inline constexpr std::string_view kButtonMusicOff = "button_music_off";
inline constexpr std::string_view kButtonSoundOn = "button_sound_on";
inline constexpr std::string_view kButtonSoundOff = "button_sound_off";
inline constexpr std::string_view kButtonClose = "button_close";
inline constexpr std::string_view kButtonBack = "button_back";
inline constexpr std::string_view kButtonInfo = "button_info";
inline constexpr std::string_view kButtonRate = "button_rate";
inline constexpr std::string_view kButtonMoreGames = "button_more_games";
inline constexpr std::string_view kRoundButtons[15] = {
    kButtonPause, kButtonHint,    kButtonPlay,     kButtonHome,    kButtonRestart,
    kButtonNext,  kButtonMusicOn, kButtonMusicOff, kButtonSoundOn, kButtonSoundOff,
    kButtonClose, kButtonBack,    kButtonInfo,     kButtonRate,    kButtonMoreGames};
inline constexpr std::string_view kPanel = "panel";    // 440 x 600 big panel
inline constexpr std::string_view kPopup = "popup";    // 400 x 320 small popup
inline constexpr std::string_view kRibbon = "ribbon";  // 360 x 80 title ribbon
inline constexpr std::string_view kDotOn = "dot_on";   // page dots, 20 x 20
inline constexpr std::string_view kDotOff = "dot_off";
inline constexpr std::string_view kToggleOn = "toggle_on";  // 96 x 48 switch
inline constexpr std::string_view kToggleOff = "toggle_off";

// --- world map ------------------------------------------------------------------------
// Level buttons (80 x 80) in the map's order: [0] locked, [1] open and never won,
// [2] won, [3] open while pressed, [4] won while pressed.
inline constexpr std::string_view kMapLevel[5] = {"map_level_locked", "map_level_open",
                                                  "map_level_won", "map_level_open_pressed",
                                                  "map_level_won_pressed"};
// The player's pin, 64 x 80; its pivot is the pin's tip.
inline constexpr std::string_view kMapMarker = "map_marker";
// Star badges under a level button with 0-3 stars lit (84 x 32).
inline constexpr std::string_view kStarBadge[4] = {"star_badge_0", "star_badge_1", "star_badge_2",
                                                   "star_badge_3"};
// The mark of a hard level (40 x 40): on its map button and beside the level popup's title.
inline constexpr std::string_view kMapHardBadge = "map_hard_badge";
inline constexpr std::string_view kStarSmallOn = "star_small_on";  // 28 x 28
inline constexpr std::string_view kStarSmallOff = "star_small_off";
inline constexpr std::string_view kStarBigOn = "star_big_on";  // 96 x 96, win panel
inline constexpr std::string_view kStarBigOff = "star_big_off";

// --- scenery (480 x 800 unless stated) -------------------------------------------------
inline constexpr int kPlayBackgrounds = 4;
inline constexpr std::string_view kBgPlay[kPlayBackgrounds] = {"bg_play_0", "bg_play_1",
                                                               "bg_play_2", "bg_play_3"};
inline constexpr std::string_view kBgHome = "bg_home";
inline constexpr std::string_view kBgLoading = "bg_loading";
// One tile of the world map's landscape; its top row continues its bottom row, so
// tiles stack vertically without a seam.
inline constexpr std::string_view kBgMap = "bg_map";
inline constexpr std::string_view kSplash = "splash";                      // logo on its backdrop
inline constexpr std::string_view kLogo = "logo";                          // "Velmora", 420 x 180
inline constexpr std::string_view kLoadingBarFrame = "loading_bar_frame";  // 360 x 40
inline constexpr std::string_view kLoadingBarFill = "loading_bar_fill";    // 348 x 28

}  // namespace velmora::art::names
