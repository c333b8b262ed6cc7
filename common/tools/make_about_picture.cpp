// Draws the About picture of either program (149 x 193) and writes it as a JPEG. Run once
// per program; the outputs are kept in talvora/res/about.jpg ("talvora": a night sky over a
// runway with a delta wing) and quenwick/res/about.jpg ("quenwick": a night scene seen through
// night-vision goggles, a crescent moon over a jet on a runway).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace {

const int w = 149, h = 193;

enum class RunwayPart { Surface, CentreLine, Edge };

// A runway in perspective from the horizon down, with its dashed centre line and its edges.
template <typename Paint>
void DrawRunway(int horizon, Paint paint) {
    for (int y = horizon; y < h; ++y) {
        double t = static_cast<double>(y - horizon) / (h - horizon);
        int half = static_cast<int>(4 + 60 * t);
        for (int x = w / 2 - half; x <= w / 2 + half; ++x)
            paint(x, y, RunwayPart::Surface);
        if ((y / 6) % 2 == 0)
            paint(w / 2, y, RunwayPart::CentreLine), paint(w / 2 + 1, y, RunwayPart::CentreLine);
        paint(w / 2 - half, y, RunwayPart::Edge);
        paint(w / 2 + half, y, RunwayPart::Edge);
    }
}

std::vector<unsigned char> DrawTalvora() {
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
    DrawRunway(horizon, [&](int x, int y, RunwayPart part) {
        switch (part) {
            case RunwayPart::Surface:
                return put(x, y, 70, 72, 76);
            case RunwayPart::CentreLine:
                return put(x, y, 230, 230, 200);
            case RunwayPart::Edge:
                return put(x, y, 240, 200, 90);
        }
    });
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
    return rgb;
}

std::vector<unsigned char> DrawQuenwick() {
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
    DrawRunway(horizon, [&](int x, int y, RunwayPart part) {
        put(x, y, part == RunwayPart::Surface ? 0.28 : part == RunwayPart::CentreLine ? 0.85 : 0.7);
    });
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
    return rgb;
}

bool WriteJpeg(const char* path, std::vector<unsigned char>& rgb) {
    FILE* out = std::fopen(path, "wb");
    if (!out) return false;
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
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    const bool talvora = argc == 3 && std::strcmp(argv[1], "talvora") == 0;
    const bool quenwick = argc == 3 && std::strcmp(argv[1], "quenwick") == 0;
    if (!talvora && !quenwick) {
        std::fprintf(stderr, "usage: make_about_picture talvora|quenwick OUT.jpg\n");
        return 2;
    }
    std::vector<unsigned char> rgb = talvora ? DrawTalvora() : DrawQuenwick();
    if (!WriteJpeg(argv[2], rgb)) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
