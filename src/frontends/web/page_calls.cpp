/*
 * Binds C functions to methods and fields of Module.page, so the driver can call the page script
 * directly. Numbers cross as int or double, while text and pixels cross as addresses in the
 * program's memory. Text going out is decoded during the call; text coming in is copied into a
 * malloc'd buffer that the caller must free.
 */
#include "frontends/web/page_calls.h"

#include <emscripten.h>

// Events come as a kind and three numbers written into HEAP32.
EM_JS(double, zolmer_page_now, (), { return performance.now(); });
// HEAP32 is indexed in 4-byte units, so the byte address is divided by 4: address 4096 is index
// 1024.
EM_JS(int, zolmer_page_event, (int* out), { return Module.page.nextEvent(HEAP32, out >> 2); });
EM_JS(void, zolmer_page_clear_events, (), { Module.page.clearEvents(); });
EM_JS(int, zolmer_page_buttons, (), { return Module.page.buttonsHeld; });
EM_JS(int, zolmer_page_flags, (), { return Module.page.takeFlags(); });
EM_JS(double, zolmer_page_speed, (), { return Module.page.speed; });
EM_JS(void, zolmer_page_box_open, (int open), { Module.page.setBoxOpen(open); });
EM_JS(double, zolmer_page_hidden_millis, (), { return Module.page.hiddenMillis(); });
// HEAPU8 is indexed in bytes, so here the address serves as the index unchanged.
EM_JS(void, zolmer_page_present, (const uint8_t* rgba), { Module.page.present(HEAPU8, rgba); });
EM_JS(void, zolmer_page_tone, (int frequency, double seconds), { Module.page.tone(frequency, seconds); });
// Asynchronous: the program is suspended until the frame comes.
EM_ASYNC_JS(double, zolmer_page_frame_async, (), { return await Module.page.nextFrame(); });

// To the caller this is an ordinary blocking call: its stack is kept while the browser runs other
// work, such as the exported dump and report calls.
double zolmer_page_frame() {
  return zolmer_page_frame_async();
}
// A double holds whole numbers exactly up to 2^53, which bounds the seeds that can pass this way.
EM_JS(double, zolmer_page_seed, (), { return Module.page.seed; });
EM_JS(double, zolmer_page_start_clock, (), { return Module.page.startClock; });
EM_JS(double, zolmer_page_end_clock, (), { return Module.page.storedEndClock; });
// An empty text is falsy in JavaScript and so gives null, just like a missing one. The extra byte
// is for the terminating zero, which lengthBytesUTF8 leaves out.
EM_JS(char*, zolmer_page_stored_recording, (), {
  const text = Module.page.storedRecording;
  if (!text) return 0;
  const size = lengthBytesUTF8(text) + 1;
  const ptr = _malloc(size);
  stringToUTF8(text, ptr, size);
  return ptr;
});
// UTF8ToString makes a JavaScript string of its own, so fresh need only live until the call
// returns.
EM_JS(void, zolmer_page_record, (const char* fresh, double clock, double lastClock),
      { Module.page.record(UTF8ToString(fresh), clock, lastClock); });
EM_JS(char*, zolmer_page_take_palette, (), {
  const name = Module.page.takePalette();
  if (!name) return 0;
  const size = lengthBytesUTF8(name) + 1;
  const ptr = _malloc(size);
  stringToUTF8(name, ptr, size);
  return ptr;
});
EM_JS(void, zolmer_page_typing, (int typing), { Module.page.typing(Boolean(typing)); });
EM_JS(int, zolmer_page_take_rewinds, (), { return Module.page.takeRewinds(); });
EM_JS(void, zolmer_page_rewound, (const char* text, double clock, double lastClock),
      { Module.page.rewound(UTF8ToString(text), clock, lastClock); });
EM_JS(char*, zolmer_page_take_over_text, (), {
  const text = Module.page.takeOverText;
  if (!text) return 0;
  const size = lengthBytesUTF8(text) + 1;
  const ptr = _malloc(size);
  stringToUTF8(text, ptr, size);
  return ptr;
});
// Has no null case, unlike the text above: an empty time arrives as "", which stands for the
// recording's end.
EM_JS(char*, zolmer_page_take_over_until, (), {
  const text = String(Module.page.takeOverUntil);
  const size = lengthBytesUTF8(text) + 1;
  const ptr = _malloc(size);
  stringToUTF8(text, ptr, size);
  return ptr;
});
// The seed goes as decimal text, not as a double.
EM_JS(void, zolmer_page_taken_over, (const char* seed, double startClock, const char* about),
      { Module.page.takenOver(UTF8ToString(seed), startClock, UTF8ToString(about)); });
EM_JS(void, zolmer_page_progress, (double done, double clock), { Module.page.progress(done, clock); });
EM_JS(void, zolmer_page_caught_up, (double millis), { Module.page.caughtUp(millis); });
EM_JS(void, zolmer_page_status, (const char* what), { Module.page.status(UTF8ToString(what)); });
EM_JS(void, zolmer_page_plan_complete, (int complete), { Module.page.planComplete(complete); });
EM_JS(void, zolmer_page_ended, (int code, const char* why), { Module.page.ended(code, UTF8ToString(why)); });
