/*
 * Moves RGBA images between memory and PNG files through stb, and works on their raw bytes to
 * judge whether a picture is blank or to reverse its rows.
 */
#include "platform/render/Png.h"

#include <algorithm>
#include <cstring>

#include <stb_image.h>
#include <stb_image_write.h>

namespace dog {

bool WritePng(const std::string& path, const RgbaImage& image) {
    // stb reads width * height * 4 bytes unchecked, so the buffer must match: a 2 by 2 image needs
    // 16.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4)
        return false;
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                          image.width * 4) != 0;
}

bool ReadPng(const std::string& path, RgbaImage& image) {
    image = {};
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb expand any image to RGBA, which the size below relies on.
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) return false;
    image.width = w;
    image.height = h;
    image.pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    return true;
}

bool LooksBlank(const RgbaImage& image, double maxShare) {
    const std::size_t count = image.pixels.size() / 4;
    if (count == 0) return true;
    // One bin for each 12-bit colour, alpha ignored: (255, 128, 16) becomes 15, 8, 1 and lands in
    // bin 3969.
    std::vector<std::uint32_t> histogram(4096, 0);
    const std::uint8_t* p = image.pixels.data();
    for (std::size_t i = 0; i < count; ++i, p += 4)
        ++histogram[static_cast<std::size_t>((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4))];
    std::uint32_t top = *std::max_element(histogram.begin(), histogram.end());
    // Of 1000 pixels at 0.99, 995 alike are blank and 980 are not.
    return static_cast<double>(top) > maxShare * static_cast<double>(count);
}

void FlipRows(RgbaImage& image) {
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> row(stride);
    // The rows swap from the outside in; the middle row of an odd height stays put.
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = image.pixels.data() + static_cast<std::size_t>(top) * stride;
        std::uint8_t* b = image.pixels.data() + static_cast<std::size_t>(bottom) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

}  // namespace dog
