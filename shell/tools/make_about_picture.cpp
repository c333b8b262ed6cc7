// Draws the About window's picture (149 x 193: a night sky over a runway with a delta
// wing) and writes it as a JPEG. Run once; its output is kept in shell/res/about.jpg.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_about_picture OUT.jpg\n");
        return 2;
    }
    const int w = 149, h = 193;
    std::vector<unsigned char> rgb(w * h * 3);
    auto put = [&](int x, int y, int r, int g, int b) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        unsigned char* p = &rgb[(y * w + x) * 3];
        p[0] = static_cast<unsigned char>(r);
        p[1] = static_cast<unsigned char>(g);
        p[2] = static_cast<unsigned char>(b);
    };
    // Sky: deep blue at the top to a dusky violet at the horizon.
    const int horizon = 140;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (y < horizon) {
                double t = static_cast<double>(y) / horizon;
                put(x, y, static_cast<int>(10 + 70 * t * t), static_cast<int>(14 + 30 * t),
                    static_cast<int>(48 + 60 * t));
            } else {
                double t = static_cast<double>(y - horizon) / (h - horizon);
                put(x, y, static_cast<int>(28 - 18 * t), static_cast<int>(30 - 18 * t),
                    static_cast<int>(34 - 20 * t));
            }
        }
    // Stars from a fixed sequence, so the picture is the same on every run.
    std::uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int i = 0; i < 70; ++i) {
        int x = static_cast<int>(next() % w), y = static_cast<int>(next() % (horizon - 20));
        int v = 150 + static_cast<int>(next() % 100);
        put(x, y, v, v, v);
    }
    // Runway in perspective with its centre line.
    for (int y = horizon; y < h; ++y) {
        double t = static_cast<double>(y - horizon) / (h - horizon);
        int half = static_cast<int>(4 + 60 * t);
        for (int x = w / 2 - half; x <= w / 2 + half; ++x)
            put(x, y, 70, 72, 76);
        if ((y / 6) % 2 == 0) put(w / 2, y, 230, 230, 200), put(w / 2 + 1, y, 230, 230, 200);
        put(w / 2 - half, y, 240, 200, 90);
        put(w / 2 + half, y, 240, 200, 90);
    }
    // A delta wing climbing away, drawn as a filled triangle with a fin.
    auto inside = [](double px, double py, double ax, double ay, double bx, double by, double cx,
                     double cy) {
        double d1 = (px - bx) * (ay - by) - (ax - bx) * (py - by);
        double d2 = (px - cx) * (by - cy) - (bx - cx) * (py - cy);
        double d3 = (px - ax) * (cy - ay) - (cx - ax) * (py - ay);
        bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        return !(neg && pos);
    };
    for (int y = 40; y < 110; ++y)
        for (int x = 20; x < 130; ++x) {
            if (inside(x, y, 74, 48, 34, 100, 114, 100)) put(x, y, 190, 196, 206);
            if (inside(x, y, 74, 62, 70, 100, 78, 100)) put(x, y, 120, 128, 140);
        }
    // Engine glow.
    for (int y = 100; y < 108; ++y)
        for (int x = 68; x <= 80; ++x)
            if (std::hypot(x - 74, y - 101) < 5) put(x, y, 255, 150 + (y - 100) * 10, 60);

    FILE* out = std::fopen(argv[1], "wb");
    if (!out) return 1;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = w;
    cinfo.image_height = h;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = &rgb[cinfo.next_scanline * w * 3];
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(out);
    return 0;
}
