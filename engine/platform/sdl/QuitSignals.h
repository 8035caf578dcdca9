#pragma once
// SIGTERM and SIGINT ask the game to quit: SDL turns the first into a quit
// event that the next frame reads. A frame that is blocked never reads it, so
// a second one ends the process at once (saves are written atomically;
// nothing half-written is left).
namespace QuitSignals {

// Takes over both signals, passing the first on to the handler installed
// before (SDL's). Call once SDL has started; later calls do nothing.
void install();

}  // namespace QuitSignals
