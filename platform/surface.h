#pragma once
// The 640x480 graphics surface of colour indices 0-15 and the BGI-style
// operations the game draws with. Plain data: it can be drawn on and read
// back with no host at all.

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/flood_fill.h"

namespace platform {

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;

// Driver and mode numbers.
constexpr std::int16_t DETECT = 0;
constexpr std::int16_t VGA = 9;
constexpr std::int16_t VGAHI = 2;

// Fill patterns.
enum FillPattern : std::uint16_t {
    // clang-format off
    EMPTYFILL = 0, SOLIDFILL, LINEFILL, LTSLASHFILL, SLASHFILL, BKSLASHFILL,
    LTBKSLASHFILL, HATCHFILL, XHATCHFILL, INTERLEAVEFILL, WIDEDOTFILL,
    CLOSEDOTFILL, USERFILL
    // clang-format on
};

// Line styles and thicknesses.
enum LineStyle : std::uint16_t { SOLIDLN = 0, DOTTEDLN, CENTERLN, DASHEDLN, USERBITLN };
constexpr std::uint16_t NORMWIDTH = 1;
constexpr std::uint16_t THICKWIDTH = 3;

struct FILLSETTINGSTYPE {
    std::uint16_t PATTERN = SOLIDFILL;
    std::uint16_t COLOR = 15;
};

struct LINESETTINGSTYPE {
    std::uint16_t LINESTYLE = SOLIDLN;
    std::uint16_t PATTERN = 0xFFFF;
    std::uint16_t THICKNESS = NORMWIDTH;
};

// Whether a pixel lies on the surface.
constexpr bool on_surface(std::int64_t x, std::int64_t y) {
    return static_cast<std::uint64_t>(x) < static_cast<std::uint64_t>(SCREEN_WIDTH) &&
           static_cast<std::uint64_t>(y) < static_cast<std::uint64_t>(SCREEN_HEIGHT);
}

// Colour arguments are taken modulo 16, as the 16-colour hardware does.
constexpr std::uint8_t colour_index(std::uint16_t c) { return static_cast<std::uint8_t>(c & 0x0F); }

// What GETPIXEL reads off the surface: the background's index, as if the
// surface went on in it. What that means is the caller's to decide.
constexpr std::uint16_t OFF_SURFACE_PIXEL = 0;

// The standard 16-colour palette as 0xRRGGBB.
extern const std::array<std::uint32_t, 16> STANDARD_PALETTE;

class Surface;

// What entering and leaving graphics mode means outside the surface: whether
// the mode can be entered, and the text screen that comes back after it.
class GraphicsModeListener {
public:
    virtual ~GraphicsModeListener() = default;
    virtual bool can_enter_graphics() = 0;
    virtual void leaving_graphics(const Surface& surface) = 0;
    virtual void left_graphics() = 0;
};

class Surface {
public:
    Surface();

    // Without a listener graphics mode can always be entered.
    void set_listener(GraphicsModeListener* listener) { listener_ = listener; }

    // Mode.
    void INITGRAPH(std::int16_t& driver, std::int16_t& mode, std::string_view path);
    void CLOSEGRAPH();
    bool graphics_on() const { return on_; }
    // Counts entries into graphics mode.
    unsigned entries() const { return entries_; }

    // Settings.
    void SETCOLOR(std::uint16_t c);
    std::uint16_t GETCOLOR() const;
    void SETBKCOLOR(std::uint16_t c);
    std::uint16_t GETBKCOLOR() const;
    void SETFILLSTYLE(std::uint16_t pattern, std::uint16_t color);
    void SETFILLPATTERN(const std::array<std::uint8_t, 8>& pattern, std::uint16_t color);
    void GETFILLSETTINGS(FILLSETTINGSTYPE& settings) const;
    void SETLINESTYLE(std::uint16_t style, std::uint16_t pattern, std::uint16_t thickness);
    void GETLINESETTINGS(LINESETTINGSTYPE& settings) const;
    void GETASPECTRATIO(std::uint16_t& xasp, std::uint16_t& yasp) const;

    // Drawing.
    void PUTPIXEL(int x, int y, std::uint16_t c);
    std::uint16_t GETPIXEL(int x, int y) const;
    void CIRCLE(int x, int y, std::uint16_t r);
    void ELLIPSE(int x, int y, int start_angle, int end_angle, std::uint16_t xr, std::uint16_t yr);
    void RECTANGLE(int x1, int y1, int x2, int y2);
    void BAR(int x1, int y1, int x2, int y2);
    void LINE(int x1, int y1, int x2, int y2);
    void FLOODFILL(int x, int y, std::uint16_t border);
    void OUTTEXTXY(int x, int y, std::string_view text);

    // Current position.
    void MOVETO(int x, int y);
    void LINETO(int x, int y);
    int GETX() const;
    int GETY() const;

    // What the host shows.
    const std::array<std::uint8_t, SCREEN_WIDTH * SCREEN_HEIGHT>& pixels() const { return pixels_; }
    // The colour each stored index shows, from the standard colours or a
    // set the player chose: index 0 shows the background index's colour.
    std::array<std::uint32_t, 16> shown_palette(const std::array<std::uint32_t, 16>& colours = STANDARD_PALETTE) const;

private:
    void require_graphics() const;
    void reset_state();
    // Coordinates are 64-bit here so that far-off shapes cannot overflow.
    void plot(std::int64_t x, std::int64_t y, std::uint8_t c);
    void plot_curve_pixel(std::int64_t x, std::int64_t y);
    void write_circle(int x, int y, std::uint16_t r);
    void draw_line(int x1, int y1, int x2, int y2);
    void draw_ellipse(int x, int y, int start_angle, int end_angle, std::uint16_t xr, std::uint16_t yr);
    const std::array<std::uint8_t, 8>& fill_pattern_bits() const;
    // Paints x1..x2 of row y (all on the surface) with the fill settings.
    void fill_span(int x1, int x2, int y);

    GraphicsModeListener* listener_ = nullptr;
    bool on_ = false;
    unsigned entries_ = 0;

    // Rows start on cache lines: the fill reads and paints 64 pixels at a
    // time. The bytes are the system's zeroed memory, touched only once
    // drawn on: a game that ends at its title never maps them.
    class Pixels {
    public:
        using Bytes = std::array<std::uint8_t, SCREEN_WIDTH * SCREEN_HEIGHT>;
        Pixels();
        // A surface moved or copied takes bytes of its own.
        Pixels(const Pixels& other) : Pixels() { *bytes_ = *other.bytes_; }
        Pixels& operator=(const Pixels& other) {
            *bytes_ = *other.bytes_;
            return *this;
        }
        ~Pixels();
        operator const Bytes&() const { return *bytes_; }
        std::uint8_t& operator[](std::size_t i) { return (*bytes_)[i]; }
        std::uint8_t operator[](std::size_t i) const { return (*bytes_)[i]; }
        std::uint8_t* data() { return bytes_->data(); }
        void fill(std::uint8_t value) { bytes_->fill(value); }

    private:
        void* block_;
        Bytes* bytes_;
    };
    Pixels pixels_;
    std::uint8_t color_ = 15;
    std::uint8_t bkcolor_ = 0;
    FILLSETTINGSTYPE fill_{};
    std::array<std::uint8_t, 8> user_pattern_{};
    LINESETTINGSTYPE line_{};
    std::uint16_t line_bits_ = 0xFFFF;  // the pattern the line style draws with
    int cp_x_ = 0;
    int cp_y_ = 0;

    FloodFill flood_;  // the fill's work space
};

}  // namespace platform
