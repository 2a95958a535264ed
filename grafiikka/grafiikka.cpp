#include "grafiikka/grafiikka.h"

#include <cmath>
#include <numbers>

namespace grafiikka {
namespace {

// 440 * 2^(s/12) to the nearest hertz, s semitones above A4. Built from the
// twelfth root of two by whole octaves and single semitones, so the table is
// fixed at compile time.
constexpr std::uint16_t equal_temperament(int s) {
    constexpr double SEMITONE = 1.0594630943592953;  // 2^(1/12)
    double hz = 440.0;
    while (s >= 12) {
        hz *= 2.0;
        s -= 12;
    }
    while (s < 0) {
        hz /= 2.0;
        s += 12;
    }
    for (; s > 0; --s) hz *= SEMITONE;
    return static_cast<std::uint16_t>(hz + 0.5);
}

// The white keys from C4 to A5, in semitones from A4.
constexpr std::array<int, 13> WHITE_KEYS{-9, -7, -5, -4, -2, 0, 2, 3, 5, 7, 8, 10, 12};

constexpr std::array<std::array<std::uint16_t, 3>, 13> note_table() {
    std::array<std::array<std::uint16_t, 3>, 13> table{};
    for (std::size_t note = 0; note < table.size(); ++note)
        for (int accidental = -1; accidental <= 1; ++accidental)
            table[note][static_cast<std::size_t>(accidental + 1)] = equal_temperament(WHITE_KEYS[note] + accidental);
    return table;
}

}  // namespace

constexpr std::array<std::array<std::uint16_t, 3>, 13> _TAAJUUDET = note_table();

// The three cells the game plays.
static_assert(_TAAJUUDET[0][1] == 262 && _TAAJUUDET[4][1] == 392 && _TAAJUUDET[7][1] == 523);

int to_pixel(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 32767.0) return 32767;
    if (v <= -32768.0) return -32768;
    return static_cast<int>(std::round(v));  // halves away from zero
}

double aspect_factor(std::uint16_t xasp, std::uint16_t yasp) {
    if (yasp == 0) return 1.0;
    return static_cast<double>(xasp) / static_cast<double>(yasp);
}

Grafiikka::Grafiikka(platform::Pc& pc) : _ASRAD(std::numbers::pi / 180.0), pc_(pc) {}

// ---------------------------------------------------------------- Turtle

void Grafiikka::KONNANALUSTUS() {
    PAIKKAAN(300, 200);
    SUUNTAAN(0);
    std::uint16_t xasp = 0;
    std::uint16_t yasp = 0;
    pc_.surface.GETASPECTRATIO(xasp, yasp);
    _SIVUSUHDE = aspect_factor(xasp, yasp);
}

void Grafiikka::PAIKKAAN(double x, double y) {
    _KONNAX = x;
    _KONNAY = y;
    pc_.surface.MOVETO(to_pixel(_KONNAX), to_pixel(_KONNAY));
}

void Grafiikka::SUUNTAAN(double a) { _KONNAK = _ASRAD * a; }

void Grafiikka::ETEEN(double d) {
    // Start from the turtle, whatever other drawing did to the current
    // position since the last turtle move.
    pc_.surface.MOVETO(to_pixel(_KONNAX), to_pixel(_KONNAY));
    _KONNAX = _KONNAX + std::cos(_KONNAK) * d;
    _KONNAY = _KONNAY - (std::sin(_KONNAK) * d) * _SIVUSUHDE;
    if (_KYNAYLHAALLA) pc_.surface.MOVETO(to_pixel(_KONNAX), to_pixel(_KONNAY));
    else pc_.surface.LINETO(to_pixel(_KONNAX), to_pixel(_KONNAY));
}

void Grafiikka::OIKEALLE(double a) { _KONNAK = _KONNAK - _ASRAD * a; }

void Grafiikka::VASEMMALLE(double a) { OIKEALLE(-a); }

void Grafiikka::KYNAYLOS() { _KYNAYLHAALLA = true; }

void Grafiikka::KYNAALAS() { _KYNAYLHAALLA = false; }

// ------------------------------------------------ Graphics mode and fills

void Grafiikka::GRAFTILAAN() { pc_.surface.INITGRAPH(_GROHJAIN, _GRTILA, _GRREITTI); }

void Grafiikka::GRAFIIKKATILAAN() {
    GRAFTILAAN();
    HIIRENALUSTUS();
    KONNANALUSTUS();
}

void Grafiikka::_TALLETAGRAFIIKKAASETUKSET() {
    auto& s = _GRAFIIKKAASETUKSET;
    s.PIIRTOVARI = static_cast<std::int16_t>(pc_.surface.GETCOLOR());
    s.TAUSTAVARI = static_cast<std::int16_t>(pc_.surface.GETBKCOLOR());
    pc_.surface.GETLINESETTINGS(s.VIIVA);
    pc_.surface.GETFILLSETTINGS(s.TAYTTO);
}

void Grafiikka::_PALAUTAGRAFIIKKAASETUKSET() {
    const auto& s = _GRAFIIKKAASETUKSET;
    pc_.surface.SETBKCOLOR(static_cast<std::uint16_t>(s.TAUSTAVARI));
    pc_.surface.SETCOLOR(static_cast<std::uint16_t>(s.PIIRTOVARI));
    pc_.surface.SETLINESTYLE(s.VIIVA.LINESTYLE, s.VIIVA.PATTERN, s.VIIVA.THICKNESS);
    pc_.surface.SETFILLSTYLE(s.TAYTTO.PATTERN, s.TAYTTO.COLOR);
}

void Grafiikka::_MAALAA(std::int16_t x, std::int16_t y, std::uint16_t fill, std::uint16_t border) {
    _TALLETAGRAFIIKKAASETUKSET();
    // The pattern in force stays; only its colour changes.
    pc_.surface.SETFILLSTYLE(_GRAFIIKKAASETUKSET.TAYTTO.PATTERN, fill);
    pc_.surface.FLOODFILL(x, y, border);
    _PALAUTAGRAFIIKKAASETUKSET();
}

void Grafiikka::_TAYTTOVARI(std::uint16_t c) { pc_.surface.SETFILLSTYLE(platform::SOLIDFILL, c); }

// ---------------------------------------------- Mouse, Esc wait and tones

void Grafiikka::HIIRENALUSTUS() { _HIIRIASENNUS = pc_.host.mouse_reset(); }

void Grafiikka::LUEHIIRI(std::int16_t& x, std::int16_t& y, std::int16_t& buttons) {
    if (!_HIIRIASENNUS) return;
    const platform::MouseState state = pc_.host.mouse_read();
    x = state.x;
    y = state.y;
    buttons = state.buttons;
}

void Grafiikka::ODOTAESC() {
    while (pc_.console.READKEY() != static_cast<std::uint8_t>(_ESC)) {
    }
}

void Grafiikka::_SOITA(std::int16_t note, std::int16_t accidental, std::uint16_t duration) {
    // A cell outside the table sounds nothing but still takes its time.
    if (note >= 1 && note <= 13 && accidental >= -1 && accidental <= 1)
        pc_.console.SOUND(_TAAJUUDET[static_cast<std::size_t>(note - 1)][static_cast<std::size_t>(accidental + 1)]);
    pc_.console.DELAY(duration);
    pc_.console.NOSOUND();
}

}  // namespace grafiikka
