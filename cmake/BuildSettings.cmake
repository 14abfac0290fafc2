# Product settings baked into the build. Tests override them through the platform layer.
# Empty: the game runs offline (built-in app list and pictures, remote-configuration defaults)
# and contacts nothing. Point it at a real server, e.g. tools/velmora-server (docs/promo.md).
set(VELMORA_SERVER_URL "" CACHE STRING "Base address of the game's web server; empty: offline")
set(VELMORA_PACKAGE_ID "com.velmora.jewels" CACHE STRING "The app's package identifier")
set(VELMORA_VERSION_TEXT "1.1.01" CACHE STRING "Version text shown to players")
set(VELMORA_VERSION_CODE "5" CACHE STRING "Version code compared with the server's")
set(VELMORA_AD_BANNER_ID "velmora-banner-1" CACHE STRING "Banner ad-unit identifier")
set(VELMORA_AD_INTERSTITIAL_ID "velmora-interstitial-1" CACHE STRING "Interstitial ad-unit identifier")
set(VELMORA_AD_REWARDED_ID "velmora-rewarded-1" CACHE STRING "Rewarded-video ad-unit identifier")
set(VELMORA_VIDEO_GAME_ID "velmora-video-game" CACHE STRING "Second video network game identifier")
set(VELMORA_AD_CHILD_DIRECTED "1" CACHE STRING "Whether ad requests ask for child-directed treatment (1) or not (0)")
set(VELMORA_AD_FILL "1" CACHE STRING "Whether the desktop ad stand-ins have an ad to show (1) or not (0)")
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildSettings.h.in ${CMAKE_BINARY_DIR}/generated/velmora/BuildSettings.h @ONLY)
