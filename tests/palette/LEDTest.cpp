// The LED controls: fixed size, colour and state changes with their events, the cells they
// draw, the label's layouts and repaint on a new caption, the shared picture strip and the
// package's pictures.
#include <gtest/gtest.h>

#include <memory>

#include "ExtCtrls.h"
#include "LED.h"
#include "Register.h"

TEST(LED, AlwaysTwelveByThirteen) {
    TLED led;
    EXPECT_EQ(led.Width(), 12);
    EXPECT_EQ(led.Height(), 13);
    led.SetWidth(40);
    led.SetHeight(2);
    led.SetBounds(5, 6, 100, 100);
    EXPECT_EQ(led.BoundsRect(), Rect(5, 6, 17, 19));
}

TEST(LED, StateAndColourEvents) {
    TLED led;
    int events = 0;
    led.OnChangeState = [&](TObject*) { ++events; };
    led.SetLit(false);  // unchanged: no event
    led.SetColor(lcRed);
    EXPECT_EQ(events, 0);
    led.SetLit(true);
    led.SetColor(lcBlue);
    EXPECT_EQ(events, 2);
    EXPECT_FALSE(led.ChangeState());
    EXPECT_EQ(events, 3);
    led.SetColor(lcRed);
    events = 0;
    TLEDColor seen[4];
    for (TLEDColor& c : seen)
        c = led.ChangeColor();
    EXPECT_EQ(seen[0], lcGreen);
    EXPECT_EQ(seen[1], lcYellow);
    EXPECT_EQ(seen[2], lcBlue);
    EXPECT_EQ(seen[3], lcRed);  // four steps bring it back
    EXPECT_EQ(events, 4);
    led.SetEnabled(false);  // enabling or disabling raises it too
    EXPECT_EQ(events, 5);
    led.ComponentState |= csDesigning;  // in a designer a change only repaints
    led.SetLit(true);
    EXPECT_EQ(events, 5);
    EXPECT_TRUE(led.Lit());
}

TEST(LED, CellByStateColourAndEnabled) {
    TLED led;
    struct Case {
        bool lit;
        TLEDColor color;
        bool enabled;
        TRect cell;
    } cases[] = {
        {false, lcRed, true, LEDCell(0, 0)},   {true, lcRed, true, LEDCell(1, 0)},
        {true, lcYellow, true, LEDCell(1, 2)}, {false, lcBlue, true, LEDCell(0, 3)},
        {true, lcGreen, false, LEDCell(0, 4)}, {false, lcBlue, false, LEDCell(0, 4)},
    };
    for (const Case& c : cases) {
        led.SetLit(c.lit);
        led.SetColor(c.color);
        led.SetEnabled(c.enabled);
        EXPECT_EQ(led.CurrentCell(), c.cell);
        // The painted control is exactly that cell of the strip, its transparent pixels
        // in the parent's colour.
        TBitmap painted = led.PaintToBitmap();
        const TLEDBitmap& strip = *SharedLEDBitmap;
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 12; ++x) {
                std::uint32_t p = strip.LED_Pics.Pixel(c.cell.Left + x, c.cell.Top + y);
                std::uint32_t want = p == ColorToRGB(strip.Trans_Color) ? ColorToRGB(clBtnFace) : p;
                ASSERT_EQ(painted.Pixel(x, y), want) << x << "," << y;
            }
    }
}

TEST(LED, StripIsSharedWhileAnyLedExists) {
    EXPECT_EQ(SharedLEDBitmap, nullptr);
    auto a = std::make_unique<TLED>();
    TLEDBitmap* strip = SharedLEDBitmap;
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->LED_Pics.Width, 24);
    EXPECT_EQ(strip->LED_Pics.Height, 65);
    EXPECT_NE(strip->Trans_Color, clNone);
    auto b = std::make_unique<TLEDLabel>();
    auto c = std::make_unique<TLED>();
    EXPECT_EQ(SharedLEDBitmap->LED_List.size(), 3u);
    a.reset();
    b.reset();
    EXPECT_NE(SharedLEDBitmap, nullptr);
    c.reset();  // the last one frees the strip
    EXPECT_EQ(SharedLEDBitmap, nullptr);
    TLED again;  // and a later one loads it anew
    EXPECT_NE(SharedLEDBitmap, nullptr);
}

TEST(LEDLabel, LayoutTable) {
    struct Case {
        TCaptionAlignment alignment;
        TRect led, text;
        unsigned flags;
    } cases[] = {
        {caRight, {0, 2, 12, 15}, {15, 0, 97, 17}, 0x24},
        {caLeft, {85, 2, 97, 15}, {0, 0, 82, 17}, 0x24},
        {caTop, {42, 4, 54, 17}, {0, 0, 97, 1}, 0x29},
        {caBottom, {42, 0, 54, 13}, {0, 16, 97, 17}, 0x21},
    };
    for (const Case& c : cases) {
        TLEDLabel label;
        EXPECT_EQ(label.Width(), 97);
        EXPECT_EQ(label.Height(), 17);
        label.SetAlignment(c.alignment);
        EXPECT_EQ(label.LEDRect(), c.led) << int(c.alignment);
        EXPECT_EQ(label.TextRect(), c.text) << int(c.alignment);
        label.Caption = "State";
        std::vector<TCanvasText> texts;
        label.PaintToBitmap(&texts);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].flags, c.flags);
        EXPECT_EQ(texts[0].rect, c.text);
    }
    TLEDLabel big;
    big.SetBounds(0, 0, 200, 40);  // a label keeps any size
    EXPECT_EQ(big.Width(), 200);
    EXPECT_EQ(big.LEDRect(), Rect(0, 13, 12, 26));
}

TEST(LEDLabel, NewCaptionIsRepainted) {
    TLEDLabel label;
    label.Caption = "Idle";
    unsigned before = label.PaintRequests();
    label.SetCaption("Idle");  // unchanged: nothing to draw
    EXPECT_EQ(label.PaintRequests(), before);
    label.SetCaption("Recording");
    EXPECT_GT(label.PaintRequests(), before);
    std::vector<TCanvasText> texts;
    label.PaintToBitmap(&texts);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Recording");
}

TEST(LEDLabel, DisabledCaptionIsEmbossedAndLongCaptionsCut) {
    TPanel panel;
    panel.Color = 0x336699;
    TLEDLabel label(nullptr, &panel);
    label.Caption = std::string(300, 'x');
    label.SetEnabled(false);
    std::vector<TCanvasText> texts;
    TBitmap b = label.PaintToBitmap(&texts);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].color, clBtnHighlight);
    EXPECT_EQ(texts[0].rect, Rect(16, 1, 98, 18));  // one pixel right and down
    EXPECT_EQ(texts[1].color, clBtnShadow);
    EXPECT_EQ(texts[1].rect, label.TextRect());
    EXPECT_EQ(texts[1].text.size(), 255u);
    EXPECT_EQ(b.Pixel(50, 0), 0x336699u);  // opaque: filled with the parent's colour
    label.SetTransparent(true);
    EXPECT_TRUE(label.Transparent());
}

// The caption keeps up to 255 characters; a UTF-8 character counts as one and is never cut.
TEST(LEDLabel, CaptionKeeps255CharactersWhole) {
    const std::string a254(254, 'a'), a255(255, 'a');
    const std::string ae = "\xC3\xA4", euro = "\xE2\x82\xAC", smile = "\xF0\x9F\x98\x80";
    std::string aes255;
    for (int i = 0; i < 255; ++i)
        aes255 += ae;
    struct Case {
        std::string caption, shown;
    } cases[] = {
        {std::string(300, 'x'), std::string(255, 'x')},
        {a255, a255},
        {a254 + ae + "x", a254 + ae},  // 256 bytes, 255 characters
        {a254 + euro, a254 + euro},    // 257 bytes, 255 characters
        {a255 + euro, a255},           // the 256th character goes whole
        {a254 + smile + smile, a254 + smile},
        {aes255 + ae + "tail", aes255},  // 510 bytes
    };
    for (const Case& c : cases) {
        TLEDLabel label;
        label.Caption = c.caption;
        std::vector<TCanvasText> texts;
        label.PaintToBitmap(&texts);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, c.shown) << c.caption.size() << " bytes";
    }
}

// The caption is drawn through PaintCaption, which a control built on the label may replace.
TEST(LEDLabel, PaintCaptionCanBeReplaced) {
    struct Boxed : TLEDLabel {
        int captions = 0;
        void PaintCaption(TCanvas&) override { ++captions; }
    } label;
    label.Caption = "State";
    std::vector<TCanvasText> texts;
    label.PaintToBitmap(&texts);
    EXPECT_EQ(label.captions, 1);
    EXPECT_TRUE(texts.empty());
}

TEST(Palette, RegisterPutsTheComponentsOnTheirPage) {
    Register();
    Register();
    ASSERT_EQ(PaletteComponents().size(), 4u);
    for (const PaletteEntry& e : PaletteComponents())
        EXPECT_EQ(e.page, "ZAZO");
    // Every unit carries its picture, those without a component too; each its own.
    std::vector<TBitmap> pictures;
    for (const char* name : {"TSINGLETON", "TBROWSEBINDER", "TLED", "TLEDLABEL", "TDRAWER",
                             "TLEDBUTTON", "TRECORDING"}) {
        TBitmap picture;
        ASSERT_TRUE(LoadBitmapResource(name, picture)) << name;
        EXPECT_EQ(picture.Width, 24);
        EXPECT_EQ(picture.Height, 24);
        for (const TBitmap& other : pictures)
            EXPECT_NE(picture.Pixels, other.Pixels) << name;
        pictures.push_back(picture);
    }
}
