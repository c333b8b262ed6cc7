// Draws Quenwick's About picture (149 x 193: a night scene seen through night-vision
// goggles, a crescent moon over a jet on a runway) and writes it as a JPEG. Run once; its
// output is kept in nvg/res/about.jpg.
#include <cmath>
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
    std::vector<double> lum(w * h, 0.0);  // brightness 0..1, tinted green at the end
    auto put = [&](int x, int y, double v) {
        if (x >= 0 && y >= 0 && x < w && y < h) lum[y * w + x] = v;
    };
    const int horizon = 132;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double v = y < horizon ? 0.10 + 0.22 * y / horizon
                                   : 0.16 - 0.06 * (y - horizon) / (h - horizon);
            put(x, y, v);
        }
    // Stars from a fixed sequence.
    unsigned seed = 12345;
    for (int i = 0; i < 60; ++i) {
        seed = seed * 1103515245u + 12345u;
        int x = static_cast<int>((seed >> 8) % w);
        seed = seed * 1103515245u + 12345u;
        int y = static_cast<int>((seed >> 8) % (horizon - 10));
        put(x, y, 0.7 + 0.3 * ((seed >> 4) % 2));
    }
    // A crescent moon.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double a = std::hypot(x - 104.0, y - 36.0), b = std::hypot(x - 112.0, y - 30.0);
            if (a <= 17 && b > 14) put(x, y, 1.0 - 0.2 * a / 17);
        }
    // A runway in perspective with its centre line.
    for (int y = horizon; y < h; ++y) {
        double t = static_cast<double>(y - horizon) / (h - horizon);
        int half = static_cast<int>(4 + 60 * t);
        for (int x = 74 - half; x <= 74 + half; ++x)
            put(x, y, 0.28);
        if ((y / 6) % 2 == 0) put(74, y, 0.85), put(75, y, 0.85);
        put(74 - half, y, 0.7);
        put(74 + half, y, 0.7);
    }
    // A delta-wing jet seen from below, climbing away.
    for (int y = 70; y < 118; ++y)
        for (int x = 40; x < 110; ++x) {
            double dy = y - 70, dx = std::fabs(x - 74.5);
            bool wing = dy > 18 && dy < 40 && dx < (dy - 18) * 1.45;
            bool body = dx < 3.2 && dy < 46;
            bool fin = dx < 1.2 && dy > 34 && dy < 48;
            if (wing || body || fin) put(x, y, 0.55 + 0.25 * (body ? 1 : 0));
        }
    // Goggle view: a round field with a dark edge and faint scan lines.
    std::vector<unsigned char> rgb(w * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double r = std::hypot((x - w / 2.0) / (w / 2.0), (y - h / 2.0) / (h / 2.0));
            double v = lum[y * w + x] * (r > 1 ? 0.15 : 1.0 - 0.35 * r * r);
            if (y % 3 == 0) v *= 0.9;
            unsigned char* p = &rgb[(y * w + x) * 3];
            p[0] = static_cast<unsigned char>(std::fmin(255, 60 * v));
            p[1] = static_cast<unsigned char>(std::fmin(255, 255 * v));
            p[2] = static_cast<unsigned char>(std::fmin(255, 70 * v));
        }

    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) return 1;
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    jpeg_stdio_dest(&c, out);
    c.image_width = w;
    c.image_height = h;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    jpeg_start_compress(&c, TRUE);
    while (c.next_scanline < c.image_height) {
        JSAMPROW row = &rgb[c.next_scanline * w * 3];
        jpeg_write_scanlines(&c, &row, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::fclose(out);
    return 0;
}
