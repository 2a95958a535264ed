// The run of special stages: five tracks in turn, each after its title and
// countdown, up to the first stage under 500 points.

#include <array>

#include "game/rules.h"
#include "game/texts.h"
#include "game/vorky.h"

namespace game {
namespace {

using platform::colours::BROWN;
using platform::colours::DARKGRAY;
using platform::colours::GREEN;

// The pause after each step of stage 2's own countdown.
constexpr std::uint16_t FIXED_COUNTDOWN_PAUSE = 1000;

// "3..", "2..", "1.." and "AJA!!" on one line, each with its tone and a pause
// after it; then graphics mode.
void countdown(platform::Console& console, grafiikka::Grafiikka& g, std::uint16_t pause, platform::Language language) {
    for (const char* step : {"3..", "2..", "1.."}) {
        console.WRITE(step);
        g._SOITA(1, 0, 4000);
        console.DELAY(pause);
    }
    console.WRITE(in(GO, language));
    g._SOITA(5, 0, 4000);
    console.DELAY(pause);
    g.GRAFIIKKATILAAN();
}

// The tracks. The track is the background colour; everything green is the
// verge that ends the stage.

// A brown ring between two green circles.
void ring(platform::Surface& s, grafiikka::Grafiikka& g) {
    s.SETCOLOR(GREEN);
    s.SETBKCOLOR(BROWN);
    s.CIRCLE(300, 225, 225);
    s.CIRCLE(300, 225, 100);
    g._MAALAA(0, 0, GREEN, GREEN);
    g._MAALAA(300, 225, GREEN, GREEN);
}

// A dark-grey elliptical ring.
void ellipse_ring(platform::Surface& s, grafiikka::Grafiikka& g) {
    s.SETBKCOLOR(DARKGRAY);
    s.SETCOLOR(GREEN);
    s.ELLIPSE(325, 225, 0, 360, 300, 200);
    s.ELLIPSE(325, 225, 0, 360, 200, 100);
    g._MAALAA(325, 225, GREEN, GREEN);
    g._MAALAA(0, 0, GREEN, GREEN);
}

// A brown triangular ring drawn by the turtle: each triangle's base first,
// eastward, then left turns up to the apex and back. The six turns of 120
// degrees leave the heading pointing east again.
void triangle_ring(platform::Surface& s, grafiikka::Grafiikka& g) {
    s.SETCOLOR(GREEN);
    s.SETBKCOLOR(BROWN);
    g.KYNAALAS();
    g.PAIKKAAN(50, 450);
    for (int side = 0; side < 3; ++side) {
        g.ETEEN(500);
        g.VASEMMALLE(120);
    }
    g.PAIKKAAN(225, 325);
    for (int side = 0; side < 3; ++side) {
        g.ETEEN(150);
        g.VASEMMALLE(120);
    }
    g._MAALAA(300, 250, GREEN, GREEN);
    g._MAALAA(50, 50, GREEN, GREEN);
}

// Two overlapping brown discs with a green hole in each. The circles are
// drawn brown, so once the background turns brown they are track, not verge.
void two_discs(platform::Surface& s, grafiikka::Grafiikka& g) {
    s.SETCOLOR(BROWN);
    s.CIRCLE(150, 225, 140);
    s.CIRCLE(425, 225, 160);
    s.CIRCLE(150, 225, 35);
    s.CIRCLE(425, 225, 40);
    g._MAALAA(0, 0, GREEN, BROWN);
    g._MAALAA(150, 225, GREEN, BROWN);
    g._MAALAA(425, 225, GREEN, BROWN);
    s.SETBKCOLOR(BROWN);
}

// A dark-grey rectangular ring 50 pixels wide.
void rectangle_ring(platform::Surface& s, grafiikka::Grafiikka& g) {
    s.SETCOLOR(GREEN);
    s.SETBKCOLOR(DARKGRAY);
    s.RECTANGLE(50, 50, 550, 450);
    s.RECTANGLE(100, 100, 500, 400);
    g._MAALAA(0, 0, GREEN, GREEN);
    g._MAALAA(250, 250, GREEN, GREEN);
}

}  // namespace

// The countdown's start signal: "drive!".
const platform::Text GO{"AJA!!", "GO!!"};

const std::array<Stage, STAGES> STAGE_TABLE{{
    {{"Erikoiskoe 1!", "Special stage 1!"}, Countdown::ByProcessor, 200, 400, BROWN, ring},
    {{"Erikoiskoe 2!", "Special stage 2!"}, Countdown::FixedPauses, 200, 350, DARKGRAY, ellipse_ring},
    {{"Erikoiskoe 3!", "Special stage 3!"}, Countdown::ByProcessor, 125, 375, BROWN, triangle_ring},
    {{"Erikoiskoe 4!", "Special stage 4!"}, Countdown::ByProcessor, 100, 300, BROWN, two_discs},
    {{"Erikoiskoe 5!", "Special stage 5!"}, Countdown::ByProcessor, 75, 425, DARKGRAY, rectangle_ring},
}};

void Vorky::LAHTO() { countdown(pc_.console, g_, static_cast<std::uint16_t>(PROSESSORI), language); }

void Vorky::draw_stage(int k) {
    stage(k).draw(pc_.surface, g_);
    g_.PAIKKAAN(stage(k).start_x, stage(k).start_y);
}

void Vorky::special_stage(int k) {
    // The host learns the stage by its number, not by its title's words.
    pc_.host.stage_begins(k);
    stage_ = k;
    pc_.console.CLRSCR();
    pc_.console.WRITELN(in(stage(k).title, language));
    pc_.console.WRITELN();
    if (stage(k).countdown == Countdown::FixedPauses) countdown(pc_.console, g_, FIXED_COUNTDOWN_PAUSE, language);
    else LAHTO();
    draw_stage(k);
    if (k == 1) SUMMA = 0;
    if (k == STAGES) PELI5();
    else PELI(stage(k).erase);
}

void Vorky::special_stages() {
    for (int k = 1; k <= STAGES; ++k) {
        special_stage(k);
        if (k == STAGES || LASKURI < PASS) return;
    }
}

}  // namespace game
