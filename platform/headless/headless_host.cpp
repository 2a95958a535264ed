/*
 * Stands in for the machine the game runs on: time is a counter that only waits move forward,
 * input comes from the script's streams, and output becomes lines of text, with PNG files if asked
 * for. show keeps the latest frame, and next_key writes its text screen before handing out a key.
 * A tone is written only once it stops, since its length is not known before.
 */
#include "platform/headless/headless_host.h"

#include <cerrno>
#include <cstdio>

#include "platform/shared/png_writer.h"
#include "platform/surface.h"
#include "platform/text_screen.h"

namespace platform::headless {

HeadlessHost::HeadlessHost(Script script, std::ostream& transcript, Options options)
    : streams_(std::move(script)), out_(transcript), options_(std::move(options)), ghost_(options_.ghost) {}

void HeadlessHost::check_written() {
    if (lost_ || out_) return;
    lost_ = true;
    // errno is read straight after the writes, before other calls can change it; lost_ keeps later
    // failures from replacing it.
    write_error_ = errno;
}

// With a unit of 1000 microseconds, 2000 gives "2" and 2500 gives "2.500". The unit must not be 0.
std::string HeadlessHost::units(Micros t) const {
    Micros whole = t / options_.unit_us;
    Micros rest = t % options_.unit_us;
    std::string text = std::to_string(whole);
    if (rest != 0) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(t) / static_cast<double>(options_.unit_us));
        text = buffer;
    }
    return text;
}

void HeadlessHost::show(const Frame& frame, ShowReason reason) {
    ghost_.observe(frame, reason);
    if (reason == ShowReason::Exit) {
        final_screen_ = *frame.text;
        // Drops the frame's pointers, so a later next_key writes no screen through them; finish
        // uses the copy made above.
        last_frame_ = {};
        return;
    }
    last_frame_ = frame;
    if (frame.graphics == nullptr) return;
    if (reason == ShowReason::Delay) ++frames_;
    bool first_pause = reason == ShowReason::Delay && frame.graphics->entries() != shown_entry_;
    if (first_pause) {
        // The text screen as graphics mode found it: the stage's title and
        // countdown.
        shown_entry_ = frame.graphics->entries();
        write_screen("screen", *frame.text);
    }
    if (first_pause || reason == ShowReason::CloseGraph) write_png(*frame.graphics);
}

void HeadlessHost::write_png(const Surface& surface) {
    if (!options_.png_prefix) return;
    char number[16];
    // The count goes up before the write, so a picture that fails still uses up its number.
    std::snprintf(number, sizeof number, "-%04zu.png", ++png_count_);
    std::string name = *options_.png_prefix + number;
    if (write_indexed_png(name, SCREEN_WIDTH, SCREEN_HEIGHT, surface.pixels(), surface.shown_palette()))
        out_ << "png " << name << " t=" << units(clock_) << '\n';
    else out_ << "png " << name << " could not be written\n";
    check_written();
}

void HeadlessHost::write_screen(const char* label, const TextScreen& screen) {
    out_ << label << " t=" << units(clock_) << " cursor=" << screen.cursor_row() + 1 << ','
         << screen.cursor_column() + 1 << '\n';
    out_ << transcript_rows(screen);
    check_written();
}

KeyEvent HeadlessHost::next_key() {
    if (last_frame_.text != nullptr && last_frame_.graphics == nullptr) write_screen("screen", *last_frame_.text);
    return streams_.next_key();
}

MouseState HeadlessHost::mouse_read() { return streams_.mouse_read(); }

void HeadlessHost::wait_until(Micros when) {
    if (when > clock_) clock_ = when;
}

void HeadlessHost::sound(unsigned hz) {
    nosound();
    playing_ = Tone{hz, clock_, 0};
}

void HeadlessHost::nosound() {
    if (!playing_) return;
    // A tone started at 1000 and stopped after a wait until 1500 has length 500.
    playing_->length = clock_ - playing_->start;
    tones_.push_back(*playing_);
    out_ << "tone " << playing_->hz << " Hz " << units(playing_->length) << " units t=" << units(playing_->start)
         << '\n';
    check_written();
    playing_.reset();
}

void HeadlessHost::finish(int exit_code) {
    nosound();
    if (final_screen_) write_screen("final screen", *final_screen_);
    out_ << "exit " << exit_code << '\n';
    // Flushed before the check, so that a failure to write buffered text is noticed too.
    out_.flush();
    check_written();
}

}  // namespace platform::headless
