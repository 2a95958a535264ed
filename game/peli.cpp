// The drive loop: the car runs frame by frame until its tested pixel is
// green, then the stage's points are reported on the text screen.

#include <charconv>
#include <limits>
#include <string>

#include "game/rules.h"
#include "game/texts.h"
#include "game/vorky.h"

namespace game {

// The stage's result: its points, and in stages 1 to 4 whether they take
// the driver on. Esc is the key in every language.
const platform::Text POINTS{"Pisteesi: ", "Your points: "};
const platform::Text PASSED{"Hyv\x84! P\x84\x84sit jatkoon! Paina ESC.", "Good! You're through! Press ESC."};
const platform::Text NEARLY{"Hyv\x84! Melkein pohja-aika!", "Good! Almost a qualifying time!"};
const platform::Text NOT_ENOUGH{"Aikasi ei kuitenkaan riit\x84 jatkoon. Paina ESC.",
                                "Not quite enough to go on, though. Press ESC."};

namespace {

// n in decimal into text; a short string never allocates.
void to_decimal(std::string& text, std::int16_t n) {
    char digits[8];
    auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    text.assign(digits, end);
}

std::string decimal(std::int16_t n) {
    std::string text;
    to_decimal(text, n);
    return text;
}

}  // namespace

// A stage of more than 32767 frames, or a run total beyond that, stays at
// 32767 instead of turning negative.
std::int16_t add_points(std::int16_t a, std::int16_t b) {
    int sum = a + b;
    if (sum > std::numeric_limits<std::int16_t>::max()) return std::numeric_limits<std::int16_t>::max();
    if (sum < std::numeric_limits<std::int16_t>::min()) return std::numeric_limits<std::int16_t>::min();
    return static_cast<std::int16_t>(sum);
}

void Vorky::start_drive() {
    VIIVE = PROSESSORI;
    LASKURI = 0;
    g_.KYNAYLOS();
}

template <bool LAST_STAGE>
void Vorky::frame(std::uint16_t VARI) {
    platform::Surface& s = pc_.surface;
    auto x = [&s] { return static_cast<std::int16_t>(s.GETX()); };
    auto y = [&s] { return static_cast<std::int16_t>(s.GETY()); };

    // The car is seen only during the pause; it is erased in the stage's
    // background colour before the pixel under it is tested.
    s.SETCOLOR(CAR);
    s.CIRCLE(x(), y(), CAR_RADIUS);
    g_._MAALAA(x(), y(), CAR, CAR);
    pc_.console.DELAY(static_cast<std::uint16_t>(VIIVE));
    s.SETCOLOR(VARI);
    s.CIRCLE(x(), y(), CAR_RADIUS);
    g_._MAALAA(x(), y(), VARI, VARI);

    g_.LUEHIIRI(X, Y, STATUS);
    g_.ETEEN(STEP);
    // A turn acts on the next frame's step.
    switch (STATUS) {
        case LEFT: g_.VASEMMALLE(TURN); break;
        case RIGHT: g_.OIKEALLE(TURN); break;
        case BOTH: g_.ETEEN(STEP); break;
        default: break;
    }
    if (VIIVE > 1) VIIVE = static_cast<std::int16_t>(VIIVE - 1);

    if constexpr (!LAST_STAGE) {
        if (on_verge(s, x(), y())) VIIVE = 0;
        // The count of frames completed before this one.
        s.SETCOLOR(LASKURI < PASS ? COUNT_BELOW_PASS : CAR);
        to_decimal(JONO, LASKURI);
        g_._TAYTTOVARI(VERGE);
        s.BAR(0, 0, 200, 7);
        s.OUTTEXTXY(0, 0, JONO);
        LASKURI = add_points(LASKURI, 1);
    } else {
        // The last stage tests the pixel down and to the right of the car and
        // shows the frame's own number, always in blue.
        if (on_verge(s, x() + 1, y() + 1)) VIIVE = 0;
        LASKURI = add_points(LASKURI, 1);
        to_decimal(JONO, LASKURI);
        g_._TAYTTOVARI(VERGE);
        s.BAR(0, 0, 200, 7);
        s.SETCOLOR(CAR);
        s.OUTTEXTXY(0, 0, JONO);
    }
}

void Vorky::drive_frame(std::uint16_t VARI) { frame<false>(VARI); }

void Vorky::drive_frame5() { frame<true>(stage(STAGES).erase); }

void Vorky::PELI(std::uint16_t VARI) {
    start_drive();
    do {
        frame<false>(VARI);
    } while (VIIVE != 0);

    g_._SOITA(8, 0, 1000);
    pc_.surface.CLOSEGRAPH();
    pc_.console.WRITELN(std::string(in(POINTS, language)) + decimal(LASKURI));
    pc_.console.WRITELN();
    if (LASKURI > PASS - 1) {
        pc_.console.WRITE(in(PASSED, language));
    } else {
        pc_.console.WRITELN(in(NEARLY, language));
        pc_.console.WRITE(in(NOT_ENOUGH, language));
    }
    if (stage_driven) stage_driven(stage_, LASKURI);
    g_.ODOTAESC();
    SUMMA = add_points(SUMMA, LASKURI);
}

void Vorky::PELI5() {
    start_drive();
    do {
        frame<true>(stage(STAGES).erase);
    } while (VIIVE != 0);

    g_._SOITA(8, 0, 1000);
    pc_.surface.CLOSEGRAPH();
    pc_.console.WRITELN(std::string(in(POINTS, language)) + decimal(LASKURI));
    if (stage_driven) stage_driven(stage_, LASKURI);
    g_.ODOTAESC();
    SUMMA = add_points(SUMMA, LASKURI);
}

}  // namespace game
