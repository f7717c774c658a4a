// The page's side of the web host (glue.js). The sleeping calls return to
// the program once the browser has had its turn. None throws, so a call
// needs no landing for an exception to pass.
#pragma once

extern "C" {
void kelmor_sleep(double ms) noexcept;
void kelmor_wait_frame() noexcept;
// Returns when kelmor_wake is called, or after `ms` milliseconds at most.
void kelmor_wait_input(double ms) noexcept;
void kelmor_wake() noexcept;
// Puts the rectangle (x, y, w, h) of `width` x `height` RGBA pixels into the
// canvas.
void kelmor_put_frame(const void* rgba, int width, int height, int x, int y,
                      int w, int h) noexcept;
// Moves the canvas's corner (by a relative offset of half of `css_step` CSS
// pixels at most) to the nearest whole multiple of `css_step` CSS pixels of
// the page; back where the stage puts it when `css_step` is 0.
void kelmor_align_canvas(double css_step) noexcept;
// The canvas's top-left corner in the page's client coordinates.
void kelmor_canvas_origin(double* x, double* y) noexcept;
void kelmor_toggle_fullscreen() noexcept;
// The page's events go to `host` (web_host.cc's kelmor_on_*) until
// kelmor_unlisten.
void kelmor_listen(void* host) noexcept;
void kelmor_unlisten() noexcept;
// A malloc'd string, or null (status: the HTTP status, 0 without one).
char* kelmor_fetch_text(const char* url, int* status) noexcept;
void kelmor_program_ended(int status) noexcept;
// What the program waits for at its key polls (platform::KeyWait).
void kelmor_keys_wanted(int wait) noexcept;
// The program's text rows as they stand (its status lines on the graphics
// screen), for the page to show as text.
void kelmor_screen_text(const char* text) noexcept;
// The next request of the page's toolbar ("png", "finger right", ...) as a
// malloc'd string, or null when none waits.
char* kelmor_take_request() noexcept;
// Shows `text` in the page's message line.
void kelmor_say(const char* text) noexcept;
// Decodes the PNG file in `bytes` with the browser's own decoder, without
// colour conversion, into `rgba` (straight alpha, width * height * 4 bytes).
// Returns 0 when the browser cannot decode it or its size is not the one
// given.
int kelmor_decode_png(const void* bytes, int size, void* rgba, int width,
                      int height) noexcept;
// Offers the file at `path` (in the program's file system) for download as
// `name`.
void kelmor_offer_download(const char* path, const char* name) noexcept;
// The time-lapse: a GIF of `width` x `height` begins, its colour table the
// 256 RGB triples at `palette`; a frame of colour
// numbers (`width` x `height` bytes at `pixels`) drawn at (left, top) for
// `delay` hundredths of a second; how far the replay has come; the GIF is
// whole and offered; or why there is none.
void kelmor_timelapse_begin(int width, int height,
                            const void* palette) noexcept;
void kelmor_timelapse_frame(int left, int top, int width, int height,
                            const void* pixels, int delay) noexcept;
void kelmor_timelapse_progress(double done_ms, double total_ms) noexcept;
void kelmor_timelapse_end() noexcept;
void kelmor_timelapse_failed(const char* why) noexcept;
}
