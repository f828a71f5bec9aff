// Owning handles for SDL's objects: each is destroyed exactly once, by the
// function SDL pairs with its creation, when its handle is reset or goes.
#pragma once

#include <SDL.h>

#include <memory>

template <class T, void (*destroy)(T*)>
struct sdl_deleter {
  void operator()(T* p) const {
    if (p != nullptr) destroy(p);
  }
};

using window_handle = std::unique_ptr<SDL_Window, sdl_deleter<SDL_Window, SDL_DestroyWindow>>;
using renderer_handle =
    std::unique_ptr<SDL_Renderer, sdl_deleter<SDL_Renderer, SDL_DestroyRenderer>>;
using texture_handle = std::unique_ptr<SDL_Texture, sdl_deleter<SDL_Texture, SDL_DestroyTexture>>;
using surface_handle = std::unique_ptr<SDL_Surface, sdl_deleter<SDL_Surface, SDL_FreeSurface>>;
