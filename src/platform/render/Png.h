#pragma once
// Screenshots: RGBA images saved as PNG (through stb_image_write) and read
// back, and the check the smoke test makes that a screenshot shows something.
#include <cstdint>
#include <string>
#include <vector>

namespace dog {

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4, top row first
};

// False when the file cannot be written.
bool WritePng(const std::string& path, const RgbaImage& image);
// False (and an empty image) when the file is missing or not an image.
bool ReadPng(const std::string& path, RgbaImage& image);

// Blank: nearly every pixel is one colour (a cleared window with nothing on
// it). Colours are compared at 4 bits a channel so noise does not count.
// `maxShare` is the fraction of pixels one colour may cover and still count
// as a picture.
bool LooksBlank(const RgbaImage& image, double maxShare = 0.99);

// Turns rows read from OpenGL (bottom row first) into top-row-first order.
void FlipRows(RgbaImage& image);

}  // namespace dog
