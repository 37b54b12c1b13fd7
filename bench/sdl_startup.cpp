// The SDL-only reference for the start-up bench: SDL with image, font and
// mixer doing what the game's first frame needs (its three intro sheets, its
// fonts, its sounds), one frame presented, then out. It links SDL alone.
//
//   zindaloo_sdl_startup ASSETS_DIR
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <string>
#include <vector>

// Runs one start-up on a single straight path, from SDL_Init to SDL_Quit. Sounds, fonts and sheets
// are gathered into vectors, where a failed load stays in place as a null pointer, and one check
// before drawing turns any null into exit code 1. Code 2 means the directory argument is absent,
// and 0 that a frame was presented. The renderer must exist before the sheets and the text because
// textures belong to it, and each resource is released before the library that made it is closed.
int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string dir = argv[1];
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_AUDIO) != 0) return 1;
  IMG_Init(IMG_INIT_PNG);
  TTF_Init();
  // Without an open device Mix_LoadWAV returns null, so a failure here shows up in the check
  // before drawing.
  Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024);
  std::vector<Mix_Chunk*> chunks;
  for (const char* s : {"sndLose", "sndRecord", "sndRopeTurn", "sndJump", "sndPress", "sndDiamond",
                        "sndCoin", "sndClick", "sndBuy", "sndReward", "sndDenied", "sndTick",
                        "sndOink", "sndLoseHat", "sndLoseCharacter"})
    chunks.push_back(Mix_LoadWAV((dir + "/sounds/" + s + ".wav").c_str()));
  Mix_Music* music = Mix_LoadMUS((dir + "/sounds/sndMusic.ogg").c_str());
  std::vector<TTF_Font*> fonts;
  const char* const spartan_black =
      "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Black.otf";
  const char* const spartan_bold =
      "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf";
  const char* const comfortaa = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
  // The first entry spells out std::pair so that the list's element type can be deduced. The order
  // matters: fonts[4], used for the text below, is Comfortaa at 22.
  for (auto [file, size] : {std::pair{spartan_black, 88},
                            {spartan_black, 56},
                            {spartan_bold, 36},
                            {comfortaa, 24},
                            {comfortaa, 22},
                            {comfortaa, 16}})
    fonts.push_back(TTF_OpenFont(file, size));
  SDL_Window* w = SDL_CreateWindow("SDL only", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640,
                                   960, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  // As the game does: software asked for keeps OpenGL out of the window surface.
  if (const char* drv = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
      drv && SDL_strcasecmp(drv, "software") == 0)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!r) r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  if (!r) return 1;
  std::vector<SDL_Texture*> sheets;
  for (const char* s : {"sLogoUpper", "sLogoLower", "sPsst"})
    sheets.push_back(IMG_LoadTexture(r, (dir + "/sprites/" + s + ".png").c_str()));
  SDL_Texture* text = nullptr;
  // The texture holds its own copy of the pixels, so the surface is freed at once. A null font or
  // surface leaves text null.
  if (fonts[4])
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(fonts[4], "A GAME BY", {255, 255, 255, 255})) {
      text = SDL_CreateTextureFromSurface(r, s);
      SDL_FreeSurface(s);
    }
  // A reference that loaded less than the game would make the ratio flatter.
  bool all = music && text;
  for (Mix_Chunk* c : chunks) all = all && c;
  for (TTF_Font* f : fonts) all = all && f;
  for (SDL_Texture* t : sheets) all = all && t;
  if (!all) {
    // SDL_GetError keeps only the latest message, so after several failures it names one of them.
    std::fprintf(stderr, "zindaloo_sdl_startup: cannot load everything: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  // Null rectangles stretch the whole texture over the whole output, so each sheet is blended
  // across the full window.
  for (SDL_Texture* t : sheets) SDL_RenderCopy(r, t, nullptr, nullptr);
  SDL_RenderCopy(r, text, nullptr, nullptr);
  SDL_RenderPresent(r);

  // Textures go before the renderer, since destroying a renderer also frees the textures it owns.
  for (SDL_Texture* t : sheets) SDL_DestroyTexture(t);
  SDL_DestroyTexture(text);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  for (TTF_Font* f : fonts)
    if (f) TTF_CloseFont(f);
  for (Mix_Chunk* c : chunks)
    if (c) Mix_FreeChunk(c);
  if (music) Mix_FreeMusic(music);
  Mix_CloseAudio();
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
  return 0;
}
