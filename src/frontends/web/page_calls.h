// The calls from the program into the page script (Module.page in page.js).
#pragma once

#include <cstdint>

extern "C" {

// The page's clock in ms, the one its animation frames are stamped with.
double zolmer_page_now();
// Waits for the next animation frame and returns its time.
double zolmer_page_frame();

// Input: the next event as a kind (0 none, 1 key, 2 move, 3 press, 4 release)
// and three numbers in out; what the page holds now; dropping what waits.
int zolmer_page_event(int* out);
int zolmer_page_buttons();
void zolmer_page_clear_events();
// 1 while paused, 2 once after the page was hidden; the speed asked for.
int zolmer_page_flags();
double zolmer_page_speed();

// A message box opened (1) or closed (0) in the canvas; the ms the page has
// been hidden in all, which the box's time leaves out.
void zolmer_page_box_open(int open);
double zolmer_page_hidden_millis();

void zolmer_page_present(const std::uint8_t* rgba);
void zolmer_page_tone(int frequency, double seconds);

// The session: seed, start clock, a stored recording to resume (malloc'd, or
// null) and the clock it had reached.
double zolmer_page_seed();
double zolmer_page_start_clock();
char* zolmer_page_stored_recording();
double zolmer_page_end_clock();
void zolmer_page_record(const char* fresh, double clock, double lastClock);

// Backspace presses since the last call: checkpoints to go back.
int zolmer_page_take_rewinds();
// The session was rewound: its recording is now text (the page keeps what it
// had as a dated recording) and stands paused.
void zolmer_page_rewound(const char* text, double clock, double lastClock);
// A recording the player opened to take over (malloc'd, or null) and the
// simulated time to start from as typed ("" for its end).
char* zolmer_page_take_over_text();
char* zolmer_page_take_over_until();
// The take-over is live: the session's seed (decimal), start clock, and what
// its header says it is ("" when nothing).
void zolmer_page_taken_over(const char* seed, double startClock, const char* about);
// A catch-up (resume, take-over, rewind) took this long, in page ms.
void zolmer_page_caught_up(double millis);

void zolmer_page_status(const char* what);
// 1 once the plan holds no line any more, 0 while it does.
void zolmer_page_plan_complete(int complete);
// How far a long catch-up has come (0 to 1) and the clock it stands at.
void zolmer_page_progress(double done, double clock);
// The palette the page chose since it was last asked (malloc'd), or null.
char* zolmer_page_take_palette();
// Whether a number is being typed, so the page shows its digit keys.
void zolmer_page_typing(int typing);
void zolmer_page_ended(int code, const char* why);
}
