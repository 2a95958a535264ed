#pragma once
// The turtle-graphics unit: a turtle that carries the car, graphics mode made
// ready in one call, area fills that leave the drawing settings as they were,
// the mouse, the wait for Esc and the tones of the note table.
//
// The names are the unit's own, leading underscores included; the unit keeps
// its state in members, one instance per program.

#include <array>
#include <cstdint>

#include "platform/pc.h"

namespace grafiikka {

struct __GRAFIIKKAASETUKSET {
    std::int16_t PIIRTOVARI = 0;
    std::int16_t TAUSTAVARI = 0;
    platform::LINESETTINGSTYPE VIIVA{};
    platform::FILLSETTINGSTYPE TAYTTO{};
};

constexpr char _ESC = 27;

// Tone frequencies in Hz, [note 1..13][accidental -1..1] stored at
// [note - 1][accidental + 1].
extern const std::array<std::array<std::uint16_t, 3>, 13> _TAAJUUDET;

// A real coordinate taken to the nearest pixel, an exact half away from zero,
// kept within -32768..32767 (a value beyond is held at the nearer end; a NaN
// gives 0).
int to_pixel(double v);

// The vertical scale of turtle steps for the surface's aspect values: xasp /
// yasp, and 1.0 (square pixels) when yasp is 0.
double aspect_factor(std::uint16_t xasp, std::uint16_t yasp);

class Grafiikka {
public:
    // The unit's start-up: sets _ASRAD.
    explicit Grafiikka(platform::Pc& pc);

    // Turtle.
    void KONNANALUSTUS();
    void PAIKKAAN(double x, double y);
    void SUUNTAAN(double a);
    void ETEEN(double d);
    void OIKEALLE(double a);
    void VASEMMALLE(double a);
    void KYNAYLOS();
    void KYNAALAS();

    // Graphics mode, settings and fills.
    void GRAFTILAAN();
    void GRAFIIKKATILAAN();
    void _TALLETAGRAFIIKKAASETUKSET();
    void _PALAUTAGRAFIIKKAASETUKSET();
    void _MAALAA(std::int16_t x, std::int16_t y, std::uint16_t fill, std::uint16_t border);
    void _TAYTTOVARI(std::uint16_t c);

    // Mouse, Esc wait and tones.
    void HIIRENALUSTUS();
    void LUEHIIRI(std::int16_t& x, std::int16_t& y, std::int16_t& buttons);
    void ODOTAESC();
    void _SOITA(std::int16_t note, std::int16_t accidental, std::uint16_t duration);

    // The unit's variables.
    double _KONNAX = 0;
    double _KONNAY = 0;
    double _KONNAK = 0;
    bool _KYNAYLHAALLA = false;
    double _SIVUSUHDE = 1.0;
    double _ASRAD = 0;
    std::int16_t _GROHJAIN = platform::DETECT;
    std::int16_t _GRTILA = 0;
    static constexpr const char* _GRREITTI = "";
    __GRAFIIKKAASETUKSET _GRAFIIKKAASETUKSET{};
    bool _HIIRIASENNUS = false;

private:
    platform::Pc& pc_;
};

}  // namespace grafiikka
