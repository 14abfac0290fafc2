#pragma once
#include <SDL.h>

namespace velmora::sdl {

// SDL_image, opened the first time a picture is decoded or saved: a game that downloads no
// picture and takes no screenshot never maps it and its PNG, JPEG, TIFF and WebP libraries
// (some 0.7 MB resident). Its decoders, so pixels are as SDL_image makes them.
struct ImageLibrary {
    int (*init)(int flags) = nullptr;
    SDL_Surface* (*loadPng)(SDL_RWops* src) = nullptr;
    SDL_Surface* (*loadJpg)(SDL_RWops* src) = nullptr;
    int (*savePng)(SDL_Surface* surface, const char* file) = nullptr;

    // nullptr when the library cannot be opened or lacks a function (SDL's error says why).
    static const ImageLibrary* Get();
    static bool Loaded();  // whether Get has opened it
};

}  // namespace velmora::sdl
