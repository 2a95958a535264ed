// The unit's services around the turtle: entering graphics mode, fills that
// keep the drawing settings, the mouse, the wait for Esc and the tones.

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <sstream>
#include <string>

#include "grafiikka/grafiikka.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/script.h"
#include "tests/support/surface.h"

namespace {

using namespace platform;

// A unit on a headless machine that reads the given script.
class Unit : public ::testing::Test {
protected:
    // The transcript is declared before the host, so it already exists when the host receives it.
    // Derived fixtures pass their script here because the host takes it at construction.
    explicit Unit(std::string_view script = "") : host(headless::parse_script(script), transcript, {}) {}

    std::ostringstream transcript;
    headless::HeadlessHost host;
    Pc pc{host};
    grafiikka::Grafiikka g{pc};
};

// ---------------------------------------------------------- graphics mode

TEST_F(Unit, FirstEntryDetectsAndLaterEntriesReuseDriverAndMode) {
    // Before the first entry the driver asks for detection. The entry replaces driver and mode
    // with what was found, and these stored values serve later entries.
    EXPECT_EQ(g._GROHJAIN, DETECT);
    EXPECT_EQ(g._GRTILA, 0);
    g.GRAFTILAAN();
    EXPECT_TRUE(pc.surface.graphics_on());
    EXPECT_EQ(g._GROHJAIN, VGA);
    EXPECT_EQ(g._GRTILA, VGAHI);

    // Closing first makes the next call a real second entry, which the surface's entry count of 2
    // confirms. Driver and mode must survive the close.
    pc.surface.CLOSEGRAPH();
    g.GRAFIIKKATILAAN();
    EXPECT_TRUE(pc.surface.graphics_on());
    EXPECT_EQ(pc.surface.entries(), 2u);
    EXPECT_EQ(g._GROHJAIN, VGA);
    EXPECT_EQ(g._GRTILA, VGAHI);
}

TEST_F(Unit, EveryEntrySendsTheTurtleHomeAndKeepsThePen) {
    // The pen is set before the first entry and checked after the second, so it has to survive
    // both. The placement and the turn in between move the turtle away from home, without which
    // the checks below would prove nothing.
    for (bool raised : {false, true}) {
        raised ? g.KYNAYLOS() : g.KYNAALAS();
        g.GRAFIIKKATILAAN();
        g.PAIKKAAN(17, 33);
        g.VASEMMALLE(120);
        pc.surface.CLOSEGRAPH();

        g.GRAFIIKKATILAAN();
        EXPECT_EQ(g._KONNAX, 300);
        EXPECT_EQ(g._KONNAY, 200);
        EXPECT_EQ(g._KONNAK, 0);
        EXPECT_EQ(g._KYNAYLHAALLA, raised);
        // The turtle is sent home after the mode is set, which puts the
        // cursor at (0, 0).
        EXPECT_EQ(pc.surface.GETX(), 300);
        EXPECT_EQ(pc.surface.GETY(), 200);
        pc.surface.CLOSEGRAPH();
    }
}

// ------------------------------------------------------- settings and fills

struct Settings {
    std::uint16_t color, bkcolor;
    LINESETTINGSTYPE line;
    FILLSETTINGSTYPE fill;

    // Compares all seven values, down to the line pattern and thickness. The bytes of a user fill
    // pattern are not part of it: two settings with different user patterns are equal here, so
    // tests that care about the bytes compare pixels instead.
    bool operator==(const Settings& o) const {
        return color == o.color && bkcolor == o.bkcolor && line.LINESTYLE == o.line.LINESTYLE &&
               line.PATTERN == o.line.PATTERN && line.THICKNESS == o.line.THICKNESS && fill.PATTERN == o.fill.PATTERN &&
               fill.COLOR == o.fill.COLOR;
    }
    // Lets a failed comparison print the values by name rather than as raw bytes.
    friend std::ostream& operator<<(std::ostream& os, const Settings& s) {
        return os << "colour " << s.color << ", background " << s.bkcolor << ", line " << s.line.LINESTYLE << "/"
                  << s.line.PATTERN << "/" << s.line.THICKNESS << ", fill " << s.fill.PATTERN << "/" << s.fill.COLOR;
    }
};

// The index of the first pixel where the two surfaces differ, -1 if none.
long first_difference(const Surface& a, const Surface& b) {
    // Only the size of the first surface bounds the loop, so the second must hold at least as many
    // pixels.
    for (std::size_t i = 0; i < a.pixels().size(); ++i)
        if (a.pixels()[i] != b.pixels()[i]) return static_cast<long>(i);
    return -1;
}

// Shared by the unit's surface and the reference surface, so that any difference in their pixels
// comes from the fill and not from the pattern.
constexpr std::array<std::uint8_t, 8> USER_PATTERN{0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};

// In graphics mode, with a closed red box from (100, 100) to (200, 160).
class Fill : public Unit {
protected:
    // The Unit base is complete by now, so g and pc can be used. Graphics mode has to be entered
    // before the box is drawn.
    Fill() {
        g.GRAFIIKKATILAAN();
        draw_box(pc.surface);
    }

    // Static and given its surface, so that a reference surface can get the same box. Red, 4, is
    // the border colour the fills stop at, and the drawing colour is left at 15 afterwards.
    static void draw_box(Surface& s) {
        s.SETCOLOR(4);
        s.RECTANGLE(100, 100, 200, 160);
        s.SETCOLOR(15);
    }

    // The two colours are returned by value, while the line and fill records are filled in through
    // reference parameters and so start out empty.
    Settings settings() const {
        Settings s{pc.surface.GETCOLOR(), pc.surface.GETBKCOLOR(), {}, {}};
        pc.surface.GETLINESETTINGS(s.line);
        pc.surface.GETFILLSETTINGS(s.fill);
        return s;
    }

    void apply(const Settings& s) {
        pc.surface.SETCOLOR(s.color);
        pc.surface.SETBKCOLOR(s.bkcolor);
        pc.surface.SETLINESTYLE(s.line.LINESTYLE, s.line.PATTERN, s.line.THICKNESS);
        // A user pattern needs its eight bytes, which Settings does not hold, so USER_PATTERN is
        // supplied here. The numbered patterns need only their number and a colour.
        if (s.fill.PATTERN == USERFILL) pc.surface.SETFILLPATTERN(USER_PATTERN, s.fill.COLOR);
        else pc.surface.SETFILLSTYLE(s.fill.PATTERN, s.fill.COLOR);
    }

    int count_inside_box(std::uint16_t colour) const {
        int n = 0;
        // The bounds leave out the border: x 101 to 199 and y 101 to 159, so a completely filled
        // box counts 99 * 59 = 5841 pixels.
        for (int y = 101; y < 160; ++y)
            for (int x = 101; x < 200; ++x) n += pc.surface.GETPIXEL(x, y) == colour;
        return n;
    }
};

// ODD and OTHER differ in all seven values. After switching from one to the other, a restore that
// misses any single value therefore leaves a visible difference.
const Settings ODD{3, 5, {USERBITLN, 0x3333, THICKWIDTH}, {HATCHFILL, 7}};
const Settings OTHER{9, 1, {DOTTEDLN, 0xFFFF, NORMWIDTH}, {SLASHFILL, 12}};

TEST_F(Fill, FillLeavesAllSettingsAsTheyWere) {
    // The third case has a user pattern in force, which has to be put back by a different call
    // than the numbered ones.
    for (const Settings& wanted : {ODD, OTHER, Settings{3, 5, {SOLIDLN, 0xFFFF, NORMWIDTH}, {USERFILL, 7}}}) {
        apply(wanted);
        // Read back from the surface, so that the later comparison is between two of its own
        // reports. The two assertions below make sure apply() took hold before the fill is tried.
        const Settings before = settings();
        ASSERT_EQ(before.color, wanted.color);
        ASSERT_EQ(before.fill.PATTERN, wanted.fill.PATTERN);
        // The arguments are the starting point, the fill colour and the border colour: fill with 1
        // from (150, 130) until red is met.
        g._MAALAA(150, 130, 1, 4);
        EXPECT_EQ(settings(), before);
        EXPECT_GT(count_inside_box(1), 0);
        // Without this, pixels of colour 1 left by one case would satisfy the count in the next
        // even if its fill did nothing.
        g._MAALAA(150, 130, 0, 4);  // wipe for the next case
    }
}

TEST_F(Fill, SolidFillColourThenFillInAnother) {
    // Puts a solid fill in colour 2 in force. The fill below uses colour 1 for its own duration
    // only, and 2 must be back afterwards.
    g._TAYTTOVARI(2);
    g._MAALAA(150, 130, 1, 4);
    EXPECT_EQ(count_inside_box(1), 99 * 59);  // solid blue
    // The border keeps its colour and the pixel just outside the corner stays dark, so the fill
    // neither overwrote the box nor leaked out of it.
    EXPECT_EQ(pc.surface.GETPIXEL(100, 100), 4);
    EXPECT_EQ(pc.surface.GETPIXEL(99, 99), 0);
    EXPECT_EQ(settings().fill.PATTERN, SOLIDFILL);
    EXPECT_EQ(settings().fill.COLOR, 2u);  // solid green again

    pc.surface.BAR(300, 300, 301, 301);  // the fill colour stays in force
    EXPECT_EQ(pc.surface.GETPIXEL(300, 300), 2);
}

// The pattern in force fills in the given colour: the same pixels as a plain
// flood fill with that pattern and colour, and the pattern still in force after.
class PatternKept : public Fill, public ::testing::WithParamInterface<std::uint16_t> {};

TEST_P(PatternKept, FillsWithThePatternInForceInTheNewColour) {
    const std::uint16_t pattern = GetParam();
    // The reference gets the pattern directly in the new colour 1, while the unit's surface has it
    // in colour 7 and must switch to 1 by itself. Equal pixels then show that the pattern was kept
    // and only its colour changed.
    auto reference = vorky_test::entered_surface();
    draw_box(*reference);
    if (pattern == USERFILL) {
        pc.surface.SETFILLPATTERN(USER_PATTERN, 7);
        reference->SETFILLPATTERN(USER_PATTERN, 1);
    } else {
        pc.surface.SETFILLSTYLE(pattern, 7);
        reference->SETFILLSTYLE(pattern, 1);
    }
    g._MAALAA(150, 130, 1, 4);
    reference->FLOODFILL(150, 130, 4);
    // Covers the whole surface, so stray pixels outside the box fail as well as wrong ones inside
    // it.
    EXPECT_EQ(first_difference(pc.surface, *reference), -1);
    EXPECT_EQ(count_inside_box(7), 0);
    EXPECT_GT(count_inside_box(1), 0);
    // Fewer than 5841 pixels in the new colour means the pattern left gaps. A fallback to a solid
    // fill would pass the check above this one but not this.
    EXPECT_LT(count_inside_box(1), 99 * 59);  // not solid

    EXPECT_EQ(settings().fill.PATTERN, pattern);
    EXPECT_EQ(settings().fill.COLOR, 7u);
    // A bar drawn now uses the same pattern in the old colour.
    reference->SETFILLSTYLE(SOLIDFILL, 0);
    reference->BAR(300, 300, 340, 340);
    if (pattern == USERFILL) reference->SETFILLPATTERN(USER_PATTERN, 7);
    else reference->SETFILLSTYLE(pattern, 7);
    reference->BAR(300, 300, 340, 340);
    // The settings give only the number of the pattern in force. For a user pattern the bar is
    // what shows that its bytes were put back too.
    pc.surface.BAR(300, 300, 340, 340);
    EXPECT_EQ(first_difference(pc.surface, *reference), -1);
}

INSTANTIATE_TEST_SUITE_P(Patterns, PatternKept,
                         ::testing::Values(std::uint16_t{HATCHFILL}, std::uint16_t{XHATCHFILL},
                                           std::uint16_t{LTSLASHFILL}, std::uint16_t{USERFILL}));

// There is a single slot for saved settings and a fill uses it as well. The caller saves the
// defaults, the fill then saves ODD over them, and the caller's restore brings back ODD. Code that
// saves, fills and restores must not count on getting its own earlier settings back.
TEST_F(Fill, CallerRestoreGetsTheSettingsInForceAtTheFill) {
    const Settings defaults = settings();
    g._TALLETAGRAFIIKKAASETUKSET();
    apply(ODD);
    const Settings at_fill = settings();
    ASSERT_NE(at_fill, defaults);
    g._MAALAA(150, 130, 1, 4);  // saves over the caller's slot
    apply(OTHER);
    g._PALAUTAGRAFIIKKAASETUKSET();
    EXPECT_EQ(settings(), at_fill);
}

TEST_F(Fill, SaveAndRestoreRoundTrip) {
    apply(ODD);
    const Settings saved = settings();
    g._TALLETAGRAFIIKKAASETUKSET();
    // The slot can be read directly: 3 and 5 are the drawing and background colours that ODD put
    // in force.
    EXPECT_EQ(g._GRAFIIKKAASETUKSET.PIIRTOVARI, 3);
    EXPECT_EQ(g._GRAFIIKKAASETUKSET.TAUSTAVARI, 5);
    apply(OTHER);
    // Guards against an empty success: if nothing had changed since the save, the check after the
    // restore would hold even if the restore did nothing.
    ASSERT_NE(settings(), saved);
    g._PALAUTAGRAFIIKKAASETUKSET();
    EXPECT_EQ(settings(), saved);
}

// ------------------------------------------------------------------- mouse

class Mouse : public Unit {
protected:
    // Each line gives the buttons first and then x and y, and each read takes the next line, so
    // the first read yields buttons 1 at (10, 20).
    Mouse()
        : Unit(
              "mouse 1 10 20\n"
              "mouse 2 30 40\n"
              "mouse 3 50 60\n"
              "mouse 4 70 80\n"
              "mouse 5 90 100\n"
              "mouse 6 639 479\n") {}
};

TEST_F(Mouse, ButtonsAndPositionAsTheDriverGivesThem) {
    // The reset has to come before any read, since LUEHIIRI leaves its arguments alone until a
    // mouse has answered.
    g.HIIRENALUSTUS();
    ASSERT_TRUE(g._HIIRIASENNUS);
    struct Read {
        std::int16_t x, y, buttons;
    };
    for (Read want :
         {Read{10, 20, 1}, Read{30, 40, 2}, Read{50, 60, 3}, Read{70, 80, 4}, Read{90, 100, 5}, Read{639, 479, 6}}) {
        // None of the expected values is -1, so an argument that was not written shows up at once.
        std::int16_t x = -1, y = -1, buttons = -1;
        g.LUEHIIRI(x, y, buttons);
        EXPECT_EQ(buttons, want.buttons);
        EXPECT_EQ(x, want.x);
        EXPECT_EQ(y, want.y);
    }
}

TEST_F(Mouse, WritesXThenYThenButtons) {
    g.HIIRENALUSTUS();
    std::int16_t v = 0;
    // One variable stands in for all three reference arguments, so only the last write remains.
    // The script's first line gives x 10, y 20 and buttons 1; ending at 10 or 20 would mean the
    // buttons were not written last.
    g.LUEHIIRI(v, v, v);
    EXPECT_EQ(v, 1);
}

// Where no mouse answers, or none has been reset yet, a read writes
// nothing: x, y and the buttons keep what they held, and the driver is not
// asked.
struct UnansweredCase {
    const char* name;
    const char* script;
    bool reset;       // graphics mode entered (which resets the mouse) before the read
    bool after_read;  // whether a mouse answers the reset that follows the read
};

class UnansweredRead : public Unit, public ::testing::WithParamInterface<UnansweredCase> {
protected:
    UnansweredRead() : Unit(GetParam().script) {}
};

TEST_P(UnansweredRead, ValuesKeptAndNothingRead) {
    if (GetParam().reset) {
        // The entry must clear a stale true when no mouse answers; otherwise the read below would
        // go on to ask the driver.
        g._HIIRIASENNUS = true;  // as an earlier reset may have left it
        g.GRAFIIKKATILAAN();
    }
    EXPECT_FALSE(g._HIIRIASENNUS);
    std::int16_t x = 7, y = 8, buttons = 3;
    g.LUEHIIRI(x, y, buttons);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    EXPECT_EQ(buttons, 3);
    // Unchanged values alone could also come from a read whose result was dropped. The host's
    // count shows that the driver was never asked.
    EXPECT_EQ(host.mouse_reads(), 0u);

    // In the BeforeTheReset case this entry finds the mouse and the flag turns true; in the
    // NoMouse case it stays false.
    g.GRAFIIKKATILAAN();  // resets the mouse too
    EXPECT_EQ(g._HIIRIASENNUS, GetParam().after_read);
}

// The first case reads before any reset although a mouse is there, the second after a reset that
// found none. The lambda names the tests after the cases instead of numbering them.
INSTANTIATE_TEST_SUITE_P(Cases, UnansweredRead,
                         ::testing::Values(UnansweredCase{"BeforeTheReset", "mouse 1 10 20\n", false, true},
                                           UnansweredCase{"NoMouse", "mouse none\n", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- Esc wait

struct EscCase {
    const char* script;
    std::size_t left;   // keys still queued afterwards
    // Checked only when keys are left, so the 0 in the first case is a mere filler.
    std::uint8_t next;  // the first of them
    friend std::ostream& operator<<(std::ostream& os, const EscCase& c) { return os << '"' << c.script << '"'; }
};

class EscWait : public ::testing::TestWithParam<EscCase> {};

TEST_P(EscWait, ConsumesEverythingUpToTheFirstEsc) {
    std::ostringstream transcript;
    headless::HeadlessHost host(headless::parse_script(GetParam().script), transcript, {});
    Pc pc(host);
    grafiikka::Grafiikka g(pc);
    // Returns once an Esc has been taken from the queue. Keys before it are thrown away, and the
    // Esc itself is consumed too.
    g.ODOTAESC();
    EXPECT_EQ(host.keys_left(), GetParam().left);
    if (GetParam().left > 0) {
        EXPECT_EQ(pc.console.READKEY(), GetParam().next);
    }
}

// In the third case the wait stops at the first of two Escs, leaving the second, 27, and the
// Enter: two keys. In the last case neither the zero byte nor the byte after it ends the wait, so
// just the q remains.
INSTANTIATE_TEST_SUITE_P(Keys, EscWait,
                         ::testing::Values(EscCase{"keys \\e", 0, 0}, EscCase{"keys \\r\\sab XY\\eq", 1, 'q'},
                                           EscCase{"key enter space f1 up\nkeys u\\e\\e\\r", 2, 27},
                                           EscCase{"keys \\0\\x84\\eq", 1, 'q'}));

// ------------------------------------------------------------------- tones

TEST(NoteTable, EqualTemperamentToTheNearestHertz) {
    // Rows are notes 1 to 13 and columns the accidentals -1, 0 and 1. Neighbours overlap: note 1
    // raised and note 2 lowered are both 277. Note 8 is an octave above note 1, twice the
    // unrounded frequency, hence 523 and not 2 * 262 = 524.
    constexpr std::uint16_t WANT[13][3] = {
        {247, 262, 277}, {277, 294, 311}, {311, 330, 349}, {330, 349, 370}, {370, 392, 415},
        {415, 440, 466}, {466, 494, 523}, {494, 523, 554}, {554, 587, 622}, {622, 659, 698},
        {659, 698, 740}, {740, 784, 831}, {831, 880, 932},
    };
    for (int note = 0; note < 13; ++note)
        for (int acc = 0; acc < 3; ++acc)
            EXPECT_EQ(grafiikka::_TAAJUUDET[note][acc], WANT[note][acc]) << "note " << note + 1 << ", " << acc - 1;
}

struct ToneCase {
    std::int16_t note, accidental;
    std::uint16_t duration;
    unsigned hz;  // 0: nothing sounds
    friend std::ostream& operator<<(std::ostream& os, const ToneCase& c) {
        return os << "note " << c.note << ", " << c.accidental << ", " << c.duration << " units";
    }
};

class SoundCell : public Unit, public ::testing::WithParamInterface<ToneCase> {};

TEST_P(SoundCell, SoundsForItsDurationThenSilence) {
    const ToneCase c = GetParam();
    // Moves the clock off its starting point, so a tone recorded with a fixed start time would not
    // match.
    pc.console.DELAY(7);  // the tone starts where the clock stands
    const Micros start = host.now();
    g._SOITA(c.note, c.accidental, c.duration);
    // Durations count milliseconds and the host's clock microseconds, so 25 units take 25000. The
    // call lasts its full time even when nothing sounds, which keeps a rest as long as a note.
    EXPECT_EQ(host.now(), start + Micros{c.duration} * 1000);
    if (c.hz == 0) {
        EXPECT_TRUE(host.tones().empty());
    } else {
        ASSERT_EQ(host.tones().size(), 1u);
        EXPECT_EQ(host.tones()[0].hz, c.hz);
        EXPECT_EQ(host.tones()[0].start, start);
        EXPECT_EQ(host.tones()[0].length, Micros{c.duration} * 1000);
    }
    // Silent afterwards: a pause adds no tone and lengthens none.
    pc.console.DELAY(500);
    // Had the sound been left on, the pause would show up as a second tone or as a longer first
    // one.
    EXPECT_EQ(host.tones().size(), c.hz == 0 ? 0u : 1u);
    if (c.hz != 0) {
        EXPECT_EQ(host.tones()[0].length, Micros{c.duration} * 1000);
    }
}

// Note 6 raised and note 7 lowered reach the same 466 Hz from different table cells. Note 14 and
// accidental 2 lie just outside the table: no tone is made, but the 40 ms still pass.
INSTANTIATE_TEST_SUITE_P(Cells, SoundCell,
                         ::testing::Values(ToneCase{1, 0, 4000, 262}, ToneCase{5, 0, 4000, 392},
                                           ToneCase{8, 0, 1000, 523}, ToneCase{6, 1, 25, 466}, ToneCase{7, -1, 25, 466},
                                           ToneCase{3, 1, 3, 349}, ToneCase{13, 1, 2, 932}, ToneCase{14, 0, 40, 0},
                                           ToneCase{1, 2, 40, 0}));

}  // namespace
