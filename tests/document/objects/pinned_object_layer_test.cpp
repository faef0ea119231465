// The object layer's pictures, pinned by digests: however its drawing is arranged, not a byte of them may change.
// Every kind is drawn in scenes whose objects overlap, cross the edges of the client area and stick out of the
// picture, with and without shadows, translucent, smoothed by the canvas or by supersampling and while dragging, at
// every zoom from 25 % to 800 % and flattened into a picture with an alpha channel.
#include <gmock/gmock.h>

#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "document/objects/painting/object_layer.h"
#include "document/objects/polyline_points.h"
#include "document/viewport/viewport.h"
#include "imagecore/library/settings.h"
#include "platform/graphics/canvas.h"
#include "platform/scoped.h"
#include "support/pixel_digest.h"
#include "support/sample_objects.h"

namespace qm {
namespace {

constexpr QSize kPicture{400, 260};
constexpr QSize kClient{480, 320};  // at 100 % the picture lies in its middle, 40 and 30 pixels from its edges
// Zoomed in, the view shows the corners where the scenes' first two objects cross.
constexpr QPoint kZoomCenter{88, 66};

// An ellipse of the object's own, that draws its coverage white in the alpha pass.
struct Stamp : TIEVExtensionObject {
    void SaveToStream(TStream&) const override {}
    void LoadFromStream(TStream&) override {}
    std::unique_ptr<TIEVExtensionObject> Clone() const override { return std::make_unique<Stamp>(*this); }
    void Draw(TBitmap& destination, const TRect& corners, bool drawingAlpha, double, double) override {
        TCanvas canvas(destination);
        canvas.Pen = {.Color = drawingAlpha ? clWhite : clMaroon};
        canvas.Brush = {.Color = drawingAlpha ? clWhite : clAqua, .Style = bsSolid};
        canvas.Ellipse(WithLastPixel(corners.Ordered()));
    }
};

TIEBitmap GradientPicture() {
    TIEBitmap picture(16, 12, ie24RGB);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) {
            picture.SetRGBPixel(x, y, ToRGB(MakeColor(x * 16, y * 20, 255 - x * 8)));
            picture.SetAlphaPixel(x, y, static_cast<std::uint8_t>(40 + x * 13));
        }
    }
    picture.GetAlphaChannel()->Full = false;
    return picture;
}

// Three objects of one kind: one over the top left corner of the client area at 100 %, one in the middle under
// both others, and one over the bottom right corner. Zoomed in, the middle one is larger than the client area.
void AddScene(ObjectStore& objects, TIEVObjKind kind) {
    const std::array<TRect, 3> rects{TRect{-70, -45, 110, 80}, TRect{60, 50, 330, 200}, TRect{280, 170, 470, 330}};
    const std::array<TBrushStyle, 3> brushes{bsDiagCross, bsSolid, bsClear};
    for (std::size_t i = 0; i < rects.size(); ++i) {
        TIEVObjRecord& object = AddObject(objects, kind, rects[i]);
        object.PenColor = i == 1 ? clNavy : MakeColor(20, 110, 40);
        object.PenWidth = 3;
        object.BrushColor = MakeColor(255, 170, 60);
        object.BrushStyle = brushes[i];
        object.BeginShape = i == 0 ? iesInArrow : iesOutArrow;
        object.EndShape = iesOutArrow;
        object.Text = FormattedText(i == 1 ? "Quill and mark" : "Look here");
        if (object.LogFont) object.LogFont->lfHeight = -26;
        object.ArcStartAngle = 0.4 + static_cast<double>(i);
        object.ArcEndAngle = 4.5;
        object.RulerStyle = std::array{iertTicks, iertMeasureCentered, iertMeasureAtEnd}[i];
        object.AnglePoints = {object.Start() + QPoint(150, 90), object.Start() + QPoint(20, 110),
                              object.Start() + QPoint(100, 5)};
        if (kind == iokPolyline) {
            SetPolylinePoints(object, std::vector<QPoint>{{0, 0}, {10, 4}, {20, 0}, {16, 10}, {3, 8}, {9, 2}});
            object.SetRect(rects[i]);
            object.PolyClosed = i != 2;
        }
        if (kind == iokExtension) object.Extension = std::make_shared<Stamp>();
    }
    const std::size_t first = objects.DrawOrder().size() - rects.size();
    const auto inScene = [&](std::size_t i) -> TIEVObjRecord& { return objects[objects.DrawOrder()[first + i]]; };
    if (kind == iokMemo) {
        inScene(0).Text = MixedText();
        inScene(0).MemoFixedFormat = false;
        inScene(1).MemoHasBitmap = true;
        inScene(1).MemoBorderColor = clNavy;
        inScene(1).TextAlign = iejJustify;
        inScene(1).Text = FormattedText("The quick brown fox jumps over the lazy dog, again and again.");
        const TIEBitmap picture = GradientPicture();
        objects.AssignObjBitmap(objects.DrawOrder()[first + 1], &picture);
    }
    if (kind == iokBitmap) {
        inScene(1).BitmapBorder = true;
        const TIEBitmap hole = PictureWithHole();
        objects.AssignObjBitmap(objects.DrawOrder()[first], &hole);
        const TIEBitmap gradient = GradientPicture();
        objects.AssignObjBitmap(objects.DrawOrder()[first + 1], &gradient);
    }
    if (kind == iokText) inScene(2).TextPath = {{0, 1}, {0.5, 0.2}, {1, 0.9}};
}

void AddHighlighters(ObjectStore& objects) {
    AddScene(objects, iokBox);
    const std::array colors{clYellow, MakeColor(120, 255, 255), MakeColor(255, 140, 255)};
    for (std::size_t i = 0; i < colors.size(); ++i) {
        TIEVObjRecord& marker = objects[objects.DrawOrder()[i]];
        marker.BoxHighlight = true;
        marker.BrushColor = colors[i];
    }
}

struct PinnedScene {
    std::string Name;
    std::function<void(ObjectStore&)> Add;
};

const std::vector<PinnedScene>& Scenes() {
    static const std::vector<PinnedScene> scenes = [] {
        std::vector<PinnedScene> all;
        const std::vector<std::pair<std::string, TIEVObjKind>> kinds{
            {"line", iokLine},   {"label", iokLineLabel},   {"box", iokBox},     {"ellipse", iokEllipse},
            {"arc", iokArc},     {"bitmap", iokBitmap},     {"text", iokText},   {"memo", iokMemo},
            {"ruler", iokRuler}, {"polyline", iokPolyline}, {"angle", iokAngle}, {"extension", iokExtension}};
        for (const auto& [name, kind] : kinds) all.push_back({name, [kind](ObjectStore& s) { AddScene(s, kind); }});
        all.push_back({"highlighter", AddHighlighters});
        all.push_back({"every kind", [](ObjectStore& s) { AddSampleObjects(s, {-90, -70}); }});
        return all;
    }();
    return scenes;
}

enum class Smooth : std::uint8_t { Canvas, Supersampled, Dragging };

struct Look {
    bool Shadow;
    bool Translucent;
    Smooth Smoothing;
};

constexpr std::array kLooks{
    Look{false, false, Smooth::Canvas},       Look{true, false, Smooth::Canvas},
    Look{false, true, Smooth::Canvas},        Look{true, true, Smooth::Canvas},
    Look{false, false, Smooth::Supersampled}, Look{true, false, Smooth::Supersampled},
    Look{false, true, Smooth::Supersampled},  Look{true, true, Smooth::Supersampled},
    Look{true, true, Smooth::Dragging},
};

void Apply(ObjectStore& objects, const Look& look) {
    for (std::size_t i = 0; i < objects.DrawOrder().size(); ++i) {
        TIEVObjRecord& object = objects[objects.DrawOrder()[i]];
        object.Transparency = look.Translucent ? std::array{128, 200, 70}[i % 3] : 255;
        object.SoftShadow = {.Enabled = look.Shadow,
                             .Radius = i % 3 == 2 ? 0.0 : 3.0,
                             .OffsetX = 6,
                             .OffsetY = i % 2 == 0 ? 4 : -3,
                             .ShadowColor = {40, 20, 10}};
    }
}

// Something other than one colour under the objects, so that highlighting and transparency show.
TBitmap MakeGround(QSize size) {
    TBitmap ground(size.width(), size.height());
    for (int y = 0; y < size.height(); ++y) {
        std::uint8_t* row = ground.GetScanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            row[3 * x] = static_cast<std::uint8_t>(x * 3 + y);
            row[3 * x + 1] = static_cast<std::uint8_t>(200 + (x ^ y) % 56);
            row[3 * x + 2] = static_cast<std::uint8_t>(255 - y / 2);
        }
    }
    return ground;
}

TBitmap Ground(QSize size) {
    static const TBitmap picture = MakeGround(kPicture);
    static const TBitmap client = MakeGround(kClient);
    return size == kPicture ? picture : client;
}

// The picture and its alpha channel once the objects are flattened into it at 100 %.
void AddFlattened(PixelDigest& digest, ObjectStore& objects, ObjectPaintOptions options) {
    TIEBitmap picture;
    picture.CopyFromTBitmap(Ground(kPicture));
    for (int y = 0; y < kPicture.height(); ++y) {
        for (int x = 0; x < kPicture.width(); ++x) picture.SetAlphaPixel(x, y, static_cast<std::uint8_t>(x + y));
    }
    ObjectLayer().DrawObjectsToImage(objects, iehAll, picture, options);
    digest.Add(picture);
    digest.Add(*picture.GetAlphaChannel());
}

void AddOnScreen(PixelDigest& digest, ObjectStore& objects, ObjectPaintOptions options, double zoom) {
    Viewport viewport;
    viewport.SetImageSize(kPicture);
    viewport.SetClientSize(kClient, kClient);
    viewport.X.Zoom = viewport.Y.Zoom = zoom;
    viewport.SetOrigin(kZoomCenter * zoom / 100 - QPoint(kClient.width(), kClient.height()) / 2);
    options.Mapping.View = &viewport;
    TBitmap screen = Ground(kClient);
    ObjectLayer().DrawObjectsToBitmap(objects, iehAll, screen, options);
    TIEBitmap wrapper;
    wrapper.EncapsulateTBitmap(&screen, false);
    digest.Add(wrapper);
}

// 0 stands for flattening into the picture.
std::uint64_t DigestOf(const PinnedScene& scene, double zoom) {
    PixelDigest digest;
    for (const Look& look : kLooks) {
        if (zoom == 0 && look.Smoothing == Smooth::Dragging) continue;
        ObjectStore objects;
        scene.Add(objects);
        Apply(objects, look);
        const ScopedValue canvasSmooths(IEGdiplusAllowed, look.Smoothing != Smooth::Supersampled);
        const ObjectPaintOptions options{.Dragging = look.Smoothing == Smooth::Dragging,
                                         .Supersample = look.Smoothing == Smooth::Supersampled};
        if (zoom == 0) {
            AddFlattened(digest, objects, options);
        } else {
            AddOnScreen(digest, objects, options, zoom);
        }
    }
    return digest.Value();
}

constexpr std::array kZooms{0.0, 25.0, 50.0, 100.0, 200.0, 400.0, 800.0};

// One row for each scene, one digest for each zoom.
const std::map<std::string, std::array<std::uint64_t, kZooms.size()>> kPinned{
    {"line",
     {0xec158779e4a8a7f3, 0xf3600f54542788cc, 0xd38abe90b3091f4d, 0xe4dfbeada0e24591, 0x0c929a3a027979dc,
      0x60254b75a4745bf4, 0xf36eb7e22ea219a7}},
    {"label",
     {0x30d3bdc36bbde944, 0xfc844fb651c00254, 0x404129d4d6ff6ce7, 0x72e018468068570d, 0x1491535490bd9f77,
      0xf25fec866ea3505c, 0x00ba2fea3b193e24}},
    {"box",
     {0x2f97eeaed43c377d, 0xbb2e401d516e87ba, 0x5d2ab7cfaf4d1d89, 0x9a7cd0d580c35e56, 0x5d4387b0477871de,
      0x8c9c737ab6b6629d, 0x27e9da59cc018104}},
    {"ellipse",
     {0x77e04aac0339dc19, 0x517b30c56c26a940, 0xa4b2371cce6c509d, 0xb5d2c9de73c9981e, 0x3c6ba45ec56fc835,
      0x77e046583cd8057b, 0x7627842b855f113a}},
    {"arc",
     {0x56214abffde79749, 0x3963dac54d5a9157, 0xcf36be340753e85d, 0x369acd6540dd6737, 0x45fce9e1167df9d5,
      0xc53eb27b21cd50a5, 0xadd58f59a5e5e2bd}},
    {"bitmap",
     {0x5fc19121e5d483f6, 0x7f34983d54c143fa, 0x475999d3c3dab2b6, 0x8d675de677b4e1d6, 0xad5bd76ba229e231,
      0x949994512f6b393e, 0xad395b7ebb8380bb}},
    {"text",
     {0xa15cfe9f546fa948, 0xb140deec11a90872, 0xcc6a700503e57b71, 0xff4b657a9f60a1fe, 0x8c7f8953ab3845dc,
      0x537ab90a556a7224, 0xa078a0ed5c2afe38}},
    {"memo",
     {0x47e98551f1ce5b87, 0x84da5cc8f1f49525, 0x65f1790aec7b5915, 0x81a2b80ead8db0cf, 0x5a6b27592ff0a140,
      0xae343ae97bc6b1be, 0x5464d479fba06270}},
    {"ruler",
     {0x666539cb5f0d3353, 0xfeecc559a209f955, 0x755dda70a16bce58, 0x1f931fb89482b94d, 0x633cb06937f8819d,
      0xb8ba608309772c77, 0xd3605474fad85a02}},
    {"polyline",
     {0x9f4b4d5915f5a4fc, 0x0799a96075aec6d6, 0xa2a655e4f6f991a4, 0x18e25e5fba56ffb0, 0x4e090376fe96ff32,
      0x910533c0e492557b, 0x4315b0f258eac2e5}},
    {"angle",
     {0x1c8394bd1eb67de1, 0x037cce6bf60f1ff7, 0x0d1a10215c84f3fb, 0x65561e234e54dece, 0x663576efa181eef8,
      0xca16f720319de2ba, 0x5fc2af8bb90c6595}},
    {"extension",
     {0x926aabb257b84235, 0xa766e378a3d1f6e4, 0xc57f7f47b94a3625, 0x3ece316dc12eefb8, 0xfbc60c809ea4d7bf,
      0x27b353be0b4b2355, 0x0e544829c29b2370}},
    {"highlighter",
     {0x29bc0b9a963932fe, 0x642e756e1b28f2a6, 0xf9789d245e547677, 0x019392dc88d6909b, 0xd0f3a3c336da01d9,
      0x4c9ebba5630a703a, 0x23e68fba07b4c4be}},
    {"every kind",
     {0xf87d7e7cbcb312b8, 0x8634eb1b572d1752, 0x769f2489d67934d7, 0x6474d87189cf1c54, 0x3490f569a6b35eb2,
      0x199e472918b8fae4, 0x71b442424a316426}},
};

std::string Hex(std::uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(value));
    return text;
}

TEST(PinnedObjectLayer, EveryKindLooksAsItDidAtEveryZoom) {
    for (const PinnedScene& scene : Scenes()) {
        const auto pinned = kPinned.find(scene.Name);
        ASSERT_NE(pinned, kPinned.end()) << scene.Name;
        std::string row = "{\"" + scene.Name + "\", {";
        bool same = true;
        for (std::size_t z = 0; z < kZooms.size(); ++z) {
            const std::string found = Hex(DigestOf(scene, kZooms[z]));
            row += found + (z + 1 < kZooms.size() ? ", " : "}},");
            same &= found == Hex(pinned->second[z]);
            EXPECT_EQ(found, Hex(pinned->second[z]))
                << scene.Name
                << (kZooms[z] == 0 ? " flattened" : " at " + std::to_string(static_cast<int>(kZooms[z])) + " %");
        }
        if (!same) std::printf("found %s\n", row.c_str());
    }
}

}  // namespace
}  // namespace qm
