// The floor for the page's start-up: the least a page built with Emscripten
// does before its first frame. It starts and paints one frame of the same
// canvas (640x480, the picture's size, with putImageData as the page does),
// and marks the time as the page marks its first frame.
// scripts/measure-web.mjs times navigation to it beside the game's page.

#include <emscripten.h>

#include <cstdint>
#include <vector>

// clang-format off
EM_JS(void, floor_present, (const void* pixels, int width, int height), {
    var canvas = document.getElementById('screen');
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    canvas.getContext('2d').putImageData(new ImageData(bytes, width, height), 0, 0);
    if (!window.vorkyFirstFrame) window.vorkyFirstFrame = performance.now();
});
// clang-format on

int main() {
    constexpr int WIDTH = 640;
    constexpr int HEIGHT = 480;
    // Black, and a grey bar where a title would be.
    std::vector<std::uint32_t> pixels(WIDTH * HEIGHT, 0xff000000u);
    for (int i = 0; i < WIDTH * 16; ++i) pixels[static_cast<std::size_t>(i)] = 0xffaaaaaau;
    floor_present(pixels.data(), WIDTH, HEIGHT);
}
