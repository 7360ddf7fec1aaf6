#pragma once
// What the host asks of the page it runs in (web_page.js): the canvas, the
// audio node, the time of day and the end of the game.
#include <cstdint>

extern "C" {

// The room for the picture in device pixels.
void shootz_page_output_size(int* width, int* height);

// Shows `rgba` (width * height pixels, four bytes each, rows top to bottom)
// enlarged to the box (in device pixels of the room the canvas has) with
// the nearest pixel, black around it; a width of 0 shows black alone. Only
// its rows from firstRow up to endRow need go out: the others are as shown
// last.
void shootz_page_show_picture(const std::uint8_t* rgba, int width, int height, int boxX, int boxY, int boxWidth,
                              int boxHeight, int firstRow, int endRow);

void shootz_page_toggle_fullscreen();

// Opens the audio output, whose square wave the browser's own nodes make
// on its audio thread; its sample rate once it runs, else 0.
void shootz_page_start_audio();
int shootz_page_audio_rate();
// The frames the audio thread has made so far, and how many it may make in
// one run: a sound handed over that far ahead is sure to be in time.
double shootz_page_audio_frames();
int shootz_page_audio_lead();
// The sounds to make, in place of those handed over before (what sounds
// now goes on without a click; what is over stays): `count` of them,
// each three numbers: the frame of its first sample, the frame after its
// last, its frequency in Hz (0: silence).
void shootz_page_audio_sounds(const double* spans, int count);
// The player's volume, 0 to 1, reached within a few milliseconds.
void shootz_page_audio_volume(double volume);
// The output rests (its audio thread sleeps: the context is suspended) or
// wakes; 1 once it is up again after a rest. A rest the browser will not
// end within half a second counts as the output stopped.
void shootz_page_audio_rest(int rest);
int shootz_page_audio_awake();
void shootz_page_stop_audio();

// Hands the thread to the browser for `ms` milliseconds, or until
// shootz_page_wake() (a key press) ends the wait sooner. Asyncify sleeps here.
void shootz_page_wait(int ms);
void shootz_page_wake();

// The page's title (as the window's: the game's name, and a short message).
void shootz_page_show_title(const char* title);

// The game pads with the browser's standard mapping, while the page has the
// focus: for each (at most `most`) four numbers into `pads`: its index, the
// inputs held as bits by PadButton (Up, Down, Left, Right, South, East,
// Start), the left stick across and up-down from -32768 to 32767. Returns
// how many.
int shootz_page_gamepads(int* pads, int most);
// Tells the program (shootz_gamepad_connected) when the page has seen the
// first pad come: before that the browser shows it none.
void shootz_page_watch_gamepads();

// Seconds since the local midnight, with the fraction.
double shootz_page_seconds_since_midnight();

// The game has ended (endProgram): the page says so.
void shootz_page_game_ended();

// The game stopped on an error ("Illegal function call"): the page says so.
void shootz_page_game_failed(const char* message);

// A setting the page handed over cannot be used: the page says why.
void shootz_page_setting_refused(const char* message);

// The replay the page was given to play (?replay=URL, a file dropped on the
// page): its size in bytes (0: none), its text copied into `buffer` (room for
// `size` bytes and a zero), and its name for messages.
int shootz_page_replay_size();
void shootz_page_replay_text(char* buffer, int size);
void shootz_page_replay_name(char* buffer, int size);

// The game being played as a replay, its newest text: the page keeps it (the
// last game, in its storage) and offers it as a download.
void shootz_page_keep_replay(const char* text);

// The replay played to its stop, or cannot be played (`message`: one line).
void shootz_page_replay_over();
void shootz_page_replay_failed(const char* message);
}
