// Internal to the platform layer: how the window's message pump hands SDL's
// events to the input module. Game code never includes this.
#pragma once

union SDL_Event;

// Called by ProcessMessages for every event before the window handles it.
void InputHandleSdlEvent(const SDL_Event& event);

// Called once by KitStartup after SDL is initialised (opens game controllers)
// and once by KitShutdown.
void InputStartup();
void InputShutdown();
