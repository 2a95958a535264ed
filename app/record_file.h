#pragma once
// The file a recording is written to. A recording is the player's to keep
// when it works and never the game's undoing when it does not: a write that
// fails (a full disk, a pipe whose reader went away) stops the recording and
// nothing else. SIGPIPE is held back around its writes, and only whole lines
// reach the file, so what was written before the failure still plays.

#include <ostream>
#include <streambuf>
#include <string>

namespace app {

class RecordFile {
public:
    RecordFile() = default;
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Creates (or empties) the file; false when it cannot be opened.
    bool open(const std::string& path);
    // What the recorder writes to.
    std::ostream& stream() { return stream_; }
    // A recording that starts again from its first line (a replay that
    // jumps plays its game again) empties the file first: only a regular
    // file can be emptied.
    bool restartable() const { return sink_.regular; }
    void restart();
    // Writes what is left; false when some of the recording was lost.
    bool finish();
    // The error that stopped the recording, 0 when none did.
    int error() const { return sink_.error; }

private:
    class Sink : public std::streambuf {
    public:
        int fd = -1;
        int error = 0;
        bool regular = false;  // a regular file, which can be cut back to its last line
        long long written = 0;  // bytes in the file, all of them whole lines

        bool write_lines(bool all);
        void restart();

    protected:
        int_type overflow(int_type c) override;
        std::streamsize xsputn(const char* s, std::streamsize n) override;
        // A failure is kept in error, not in the stream's state: the recorder
        // and the game go on as if the file took everything.
        int sync() override {
            write_lines(false);
            return 0;
        }

    private:
        std::string pending_;
    };

    Sink sink_;
    std::ostream stream_{&sink_};
};

}  // namespace app
