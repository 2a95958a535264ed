#pragma once
// The file a recording is written to. A recording is the player's to keep
// when it works and never the game's undoing when it does not: a write that
// fails (a full disk, a pipe whose reader went away) stops the recording and
// nothing else. SIGPIPE is held back around its writes, and only whole lines
// reach the file, so what was written before the failure still plays.

#include <string>
#include <string_view>

#include "platform/text_out.h"

namespace app {

// What the recorder writes to.
class RecordFile : public platform::TextOut {
public:
    RecordFile() = default;
    ~RecordFile() override;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Creates (or empties) the file; false when it cannot be opened.
    bool open(const std::string& path);
    // A failure is kept in error(), not told to the writer: the recorder and
    // the game go on as if the file took everything.
    void write(std::string_view text) override;
    void flush() override { write_lines(false); }
    // A recording that starts again from its first line (a replay that
    // jumps plays its game again) empties the file first: only a regular
    // file can be emptied.
    bool restartable() const { return regular_; }
    void restart();
    // Writes what is left; false when some of the recording was lost.
    bool finish();
    // The error that stopped the recording, 0 when none did.
    int error() const { return error_; }

private:
    bool write_lines(bool all);

    int fd_ = -1;
    int error_ = 0;
    bool regular_ = false;   // a regular file, which can be cut back to its last line
    long long written_ = 0;  // bytes in the file, all of them whole lines
    std::string pending_;
};

}  // namespace app
