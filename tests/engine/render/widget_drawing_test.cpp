// The widget painter's geometry and the widget fonts, on the CPU (no GL context needed).
#include "engine/render/detail/widget_drawing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace engine::render::detail {
namespace {

DrawCommand Text(std::string text, ScreenRect rect, float size, bool bold = false) {
  DrawCommand command;
  command.kind = DrawKind::Text;
  command.text = std::move(text);
  command.rect = rect;
  command.fontSize = size;
  command.bold = bold;
  return command;
}

TEST(ButtonShape, APressedFaceSinksOntoItsLipAndTakesItsContentsAlong) {
  const ScreenRect rect{{100, 100}, {200, 100}};
  const ButtonShape normal = ShapeButton(rect, WidgetState::Normal, 1, 12);
  const ButtonShape pressed = ShapeButton(rect, WidgetState::Pressed, 1, 12);
  EXPECT_TRUE(normal.showLip);
  EXPECT_EQ(normal.face.min, rect.min);
  // The normal face starts at the top of the rect, so what it leaves free at the bottom is the
  // lip's height. A pressed face must move down by just that much and end at the rect's bottom,
  // and its contents move by the same offset.
  const float lip = rect.size.y - normal.face.size.y;
  EXPECT_GT(lip, 0);
  EXPECT_FALSE(pressed.showLip);
  EXPECT_EQ(pressed.face.min.y, rect.min.y + lip);
  EXPECT_EQ(pressed.face.Max().y, rect.Max().y);
  EXPECT_EQ(pressed.contentOffset, glm::vec2(0, lip));
  EXPECT_EQ(normal.contentOffset, glm::vec2(0));
  EXPECT_FALSE(ShapeButton(rect, WidgetState::Hover, 0.5f, 12).showLip) << "it would show through";
}

TEST(ButtonShape, TheLipIsTheBandBelowTheFacesStraightSides) {
  struct Case {
    const char* name;
    ScreenRect rect;
    float radius;
  };
  // The round button is the tight case: its radius is half the rect's height, so the face has
  // hardly any straight side for the band to start behind. The square one has no rounding, so the
  // band may start anywhere along the face.
  const Case cases[] = {
      {"rounded rectangle", {{0, 0}, {200, 100}}, 12},
      {"square corners", {{0, 0}, {200, 100}}, 0},
      {"round button", {{0, 0}, {170, 170}}, 85},
  };
  for (const Case& c : cases) {
    const ButtonShape shape = ShapeButton(c.rect, WidgetState::Normal, 1, c.radius);
    EXPECT_EQ(shape.lip.Max(), c.rect.Max()) << c.name;
    EXPECT_EQ(shape.lip.size.x, c.rect.size.x) << c.name;
    // Where the band starts the face is full width: its straight sides hide the band's square top.
    EXPECT_GE(shape.lip.min.y, shape.face.min.y + shape.rounding - 0.01f) << c.name;
    EXPECT_LE(shape.lip.min.y, shape.face.Max().y - shape.rounding + 0.01f) << c.name;
    EXPECT_LT(shape.lip.size.y, c.rect.size.y) << c.name;
  }
}

TEST(ShapeCorners, ARegularPolygonInTheLargestCircleFirstCornerUpTurnedClockwise) {
  std::vector<glm::vec2> corners;
  // The circle's radius is half the shorter side. Y grows downwards here, so the first of four
  // corners is at (100, 0) and the next, clockwise, at (150, 50).
  const ScreenRect rect{{0, 0}, {200, 100}};  // circle of radius 50 round (100, 50)
  ShapeCorners(rect, 4, 0, corners);
  ASSERT_EQ(corners.size(), 4u);
  EXPECT_NEAR(corners[0].x, 100, 1e-3f);
  EXPECT_NEAR(corners[0].y, 0, 1e-3f) << "straight up";
  EXPECT_NEAR(corners[1].x, 150, 1e-3f) << "then clockwise, to the right";
  ShapeCorners(rect, 3, 90, corners);
  EXPECT_NEAR(corners[0].x, 150, 1e-3f) << "a quarter turn points it right";
  EXPECT_NEAR(corners[0].y, 50, 1e-3f);
  // The vector still holds the triangle from the call before, so an unusable number of sides has
  // to clear it and not merely leave it alone.
  for (int sides : {0, 2, 13}) {
    ShapeCorners(rect, sides, 0, corners);
    EXPECT_TRUE(corners.empty()) << sides << " sides draw the circle";
  }
}

TEST(GreyedOut, DrainsColourAndSomeOpacity) {
  const UiColor grey = GreyedOut({1, 0, 0, 1});
  // Pure red starts with a difference of 1 between red and green; what is left of it shows how
  // much colour was drained.
  EXPECT_LT(grey.r - grey.g, 0.3f);
  EXPECT_LT(grey.a, 1);
  EXPECT_GT(grey.a, 0.5f);
}

TEST(SplitFill, FillsFromItsOriginAndLeavesTheRestEmpty) {
  const ScreenRect bar{{10, 20}, {100, 8}};
  struct Case {
    float fill;
    FillOrigin origin;
    ScreenRect filled, empty;
  };
  // A quarter of 100 pixels is 25: from the left that covers x 10 to 35, from the right 85 to 110.
  // Fills outside 0 to 1 are limited to that range, and the part with nothing in it keeps its
  // place at the bar's end with a width of 0.
  const Case cases[] = {
      {0.25f, FillOrigin::Left, {{10, 20}, {25, 8}}, {{35, 20}, {75, 8}}},
      {0.25f, FillOrigin::Right, {{85, 20}, {25, 8}}, {{10, 20}, {75, 8}}},
      {2.0f, FillOrigin::Left, bar, {{110, 20}, {0, 8}}},
      {-1.0f, FillOrigin::Right, {{110, 20}, {0, 8}}, bar},
  };
  for (const Case& c : cases) {
    const FillParts parts = SplitFill(bar, c.fill, c.origin);
    EXPECT_EQ(parts.filled, c.filled) << c.fill;
    EXPECT_EQ(parts.empty, c.empty) << c.fill;
  }
}

TEST(WidgetFonts, BakesEachAskedSizeOnceAndServesNearbySizes) {
  WidgetFonts fonts;
  // Before the first Prepare there is no face to fall back on, so Find gives null and a caller has
  // to expect it.
  EXPECT_EQ(fonts.Find(20, false), nullptr);
  const ScreenRect rect{{0, 0}, {100, 40}};
  EXPECT_TRUE(fonts.Prepare({Text("a", rect, 20), Text("b", rect, 48, true)}));
  EXPECT_EQ(fonts.BakedCount(), 2u);
  // 20.3 is 1.5% above 20 and 49 is about 2% above 48, so both are served by the faces already
  // baked.
  EXPECT_FALSE(fonts.Prepare({Text("a", rect, 20.3f), Text("b", rect, 49, true)})) << "within 4%";
  const ImFont* regular = fonts.Find(20, false);
  const ImFont* bold = fonts.Find(48, true);
  ASSERT_TRUE(regular && bold);
  EXPECT_EQ(regular->FontSize, 20);
  EXPECT_EQ(bold->FontSize, 48);
  // The only bold face is the one of 48, so weight counts for more than a matching size.
  EXPECT_NE(fonts.Find(20, true), regular) << "a bold request gets the bold face while there is one";
  int width = 0, height = 0;
  EXPECT_NE(fonts.Pixels(width, height), nullptr);
  EXPECT_GT(width * height, 0);
}

TEST(WidgetFonts, FacesOutliveTheReleasedPixelsAndTheNextRebuildMakesNewOnes) {
  WidgetFonts fonts;
  const ScreenRect rect{{0, 0}, {100, 40}};
  ASSERT_TRUE(fonts.Prepare({Text("a", rect, 20), Text("b", rect, 30, true)}));
  const char* text = "Smash the town";
  const float before = fonts.Find(20, false)->CalcTextSizeA(20, 1e9f, 0, text).x;
  fonts.ReleasePixels();
  // Starting at 1 shows that Pixels sets both sizes to 0 itself when there are no pixels to give.
  int width = 1, height = 1;
  EXPECT_EQ(fonts.Pixels(width, height), nullptr);
  EXPECT_EQ(width * height, 0);
  ASSERT_NE(fonts.Find(20, false), nullptr);
  // Text is measured from the face's glyph sizes, not from its pixels, so the width has to be
  // exactly the same after the release.
  EXPECT_EQ(fonts.Find(20, false)->CalcTextSizeA(20, 1e9f, 0, text).x, before);
  EXPECT_EQ(fonts.Find(30, true)->FontSize, 30);

  bool rebuilt = false;
  // Each Prepare call stands for one frame. Size 60 is far from both baked sizes, so a rebuild is
  // due, but it may wait until the gap since the last one has passed; the loop allows for that
  // wait and stops at the call that rebuilt, because the next one would return false again.
  for (int frame = 0; frame <= WidgetFonts::kRebuildGap && !rebuilt; ++frame) {
    rebuilt = fonts.Prepare({Text("a", rect, 20), Text("c", rect, 60)});
  }
  ASSERT_TRUE(rebuilt);
  EXPECT_NE(fonts.Pixels(width, height), nullptr);
  EXPECT_GT(width * height, 0);
  EXPECT_EQ(fonts.Find(60, false)->FontSize, 60);
  EXPECT_EQ(fonts.Find(20, false)->CalcTextSizeA(20, 1e9f, 0, text).x, before)
      << "a face baked again from the file read once measures as it did";
}

TEST(WidgetFonts, SpacesRebuildsSoChangingSizesScaleTheNearestFace) {
  WidgetFonts fonts;
  const ScreenRect rect{{0, 0}, {100, 40}};
  ASSERT_TRUE(fonts.Prepare({Text("a", rect, 20)}));
  EXPECT_FALSE(fonts.Prepare({Text("a", rect, 30)})) << "a rebuild just happened";
  // While the rebuild waits, the nearest face stands in, so a caller must draw at the size it
  // asked for and not at the face's FontSize.
  EXPECT_EQ(fonts.Find(30, false)->FontSize, 20);
  bool rebuilt = false;
  // The refused call above already counts as a frame, so this loop needs one turn fewer than the
  // gap plus one.
  for (int frame = 0; frame < WidgetFonts::kRebuildGap && !rebuilt; ++frame) {
    rebuilt = fonts.Prepare({Text("a", rect, 30)});
  }
  EXPECT_TRUE(rebuilt);
  EXPECT_EQ(fonts.Find(30, false)->FontSize, 30);
}

struct TextLayout : ::testing::Test {
  WidgetFonts fonts;
  const ImFont* font = nullptr;
  std::vector<TextLine> lines;
  void SetUp() override {
    // One text of size 20 is enough to have a regular face baked; its rect plays no part in that.
    // The font belongs to `fonts`, and no test here calls Prepare again after taking the pointer.
    fonts.Prepare({Text("x", {}, 20)});
    font = fonts.Find(20, false);
    ASSERT_NE(font, nullptr);
  }
  // Measures with no wrapping at the size the tests lay out with. A line is read through its begin
  // and end pointers, so the characters they point to must still exist.
  float Width(const TextLine& line) const { return font->CalcTextSizeA(20, 1e9f, 0, line.begin, line.end).x; }
};

TEST_F(TextLayout, AlignsEachLineInsideTheRect) {
  const ScreenRect rect{{100, 50}, {400, 100}};
  for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
    for (TextVAlign verticalAlign : {TextVAlign::Top, TextVAlign::Middle, TextVAlign::Bottom}) {
      LayOutText(*font, 20, "Score", rect, align, verticalAlign, lines);
      ASSERT_EQ(lines.size(), 1u);
      const float w = Width(lines[0]);
      const float left[] = {100, 100 + (400 - w) / 2, 500 - w};
      const float top[] = {50, 50 + 40, 150 - 20};
      // Half a pixel of slack leaves room for positions rounded to whole pixels.
      EXPECT_NEAR(lines[0].position.x, left[static_cast<int>(align)], 0.51f);
      EXPECT_NEAR(lines[0].position.y, top[static_cast<int>(verticalAlign)], 0.51f);
    }
  }
}

TEST_F(TextLayout, WrapsAtWordsToTheRectWidthAndBreaksAtNewlines) {
  const ScreenRect rect{{0, 0}, {120, 200}};
  LayOutText(*font, 20, "eat the people and smash the town\nnow", rect, TextAlign::Left, TextVAlign::Top,
             lines);
  // "now" takes one line by the newline, and the words before it are too wide for 120 pixels, so
  // they need at least two.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(std::string(lines.back().begin, lines.back().end), "now");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(Width(lines[i]), 120) << i;
    EXPECT_NE(*lines[i].begin, ' ') << "no line starts with the space it broke at";
    EXPECT_EQ(lines[i].position.y, 20.0f * static_cast<float>(i));
  }
  LayOutText(*font, 20, "Incomprehensibilities", {{0, 0}, {30, 20}}, TextAlign::Left, TextVAlign::Top, lines);
  EXPECT_GE(lines.size(), 2u) << "a word wider than the rect is broken rather than lost";
  // The same vector held the broken word's lines, so an empty text must clear it.
  LayOutText(*font, 20, "", rect, TextAlign::Left, TextVAlign::Top, lines);
  EXPECT_TRUE(lines.empty());
}

// Paints into a real ImGui frame's background list (no backend needed to record vertices).
struct Painting : ::testing::Test {
  WidgetFonts fonts;
  WidgetPainter painter;
  void SetUp() override {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no layout file in the working folder
    io.DisplaySize = ImVec2(1280, 720);
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // Asking for the pixels builds ImGui's default font atlas, which a backend would otherwise
    // have done before NewFrame. The pixels themselves are not used.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    ImGui::NewFrame();
  }
  void TearDown() override {
    ImGui::EndFrame();
    ImGui::DestroyContext();
  }
  // The top of everything painted, in pixels.
  float PaintTop(const std::vector<DrawCommand>& commands, std::size_t skipVertices = 0) {
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    // Emptying the list makes each call measure its own commands alone. The reset drops the clip
    // rectangles too, so a full-screen one is pushed before anything is painted.
    list._ResetForNewFrame();
    list.PushClipRectFullScreen();
    fonts.Prepare(commands);
    painter.Paint(list, commands, fonts);
    // With no vertices after the skipped ones this value comes back unchanged, far below any real
    // position.
    float top = 1e9f;
    for (int i = static_cast<int>(skipVertices); i < list.VtxBuffer.Size; ++i)
      top = std::min(top, list.VtxBuffer[i].pos.y);
    return top;
  }
};

TEST_F(Painting, ALabelOnAPressedButtonSinksWithItButNotOneBeside) {
  DrawCommand button;
  button.kind = DrawKind::Button;
  button.rect = {{100, 100}, {200, 80}};
  const DrawCommand inside = Text("GO", {{100, 100}, {200, 80}}, 30);
  const DrawCommand beside = Text("GO", {{400, 100}, {200, 80}}, 30);
  // Worked out from the same function the painter's shapes are tested with: the rect's height of
  // 80 less the height of the resting face.
  const float lip = 80 - ShapeButton(button.rect, WidgetState::Normal, 1, 0).face.size.y;

  // Text alone, so only its vertices count.
  const float restingTop = PaintTop({inside});
  button.state = WidgetState::Pressed;
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  PaintTop({button});
  // Commands are painted in order, so in the next two calls the button's vertices come first and
  // skipping this many leaves the label's. Without the skip the button's own top could be the one
  // measured.
  const std::size_t buttonVertices = static_cast<std::size_t>(list.VtxBuffer.Size);
  EXPECT_NEAR(PaintTop({button, inside}, buttonVertices), restingTop + lip, 0.01f);
  EXPECT_NEAR(PaintTop({button, beside}, buttonVertices), restingTop, 0.01f);
}

class FillingPanels : public ::testing::Test {
 protected:
  static DrawCommand panel(ScreenRect rect, float alpha, float corner = 0, std::string image = "") {
    DrawCommand command;
    command.kind = DrawKind::Panel;
    command.rect = rect;
    command.color = {0.1f, 0.1f, 0.1f, alpha};
    command.cornerRadius = corner;
    command.image = std::move(image);
    return command;
  }
  // Members are initialised in the order they are declared: `whole` reads `window`, and the
  // label's lambda reads `whole`, so these three must stay in this order.
  const glm::vec2 window{1280, 720};
  const ScreenRect whole{{0, 0}, window};
  DrawCommand label = [this] {
    DrawCommand text;
    text.kind = DrawKind::Text;
    text.rect = whole;
    return text;
  }();
};

TEST_F(FillingPanels, OnlyAnOpaqueSquarePanelOverTheWholeWindowCoversWhatCameBefore) {
  struct Case {
    std::vector<DrawCommand> commands;
    std::optional<std::size_t> cover;
  };
  // The expected value is the index of the last panel that covers. In the second case both panels
  // do, and the later one at 2 wins; it reaches from -10 to 1390 and 790, so overhanging the
  // window is fine. The panel at {0, 1} leaves the top row of pixels free, and an image or a
  // rounded corner rules a panel out as well.
  const Case cases[] = {
      {{label, panel(whole, 1), label}, 1},
      {{panel(whole, 1), label, panel({{-10, -10}, {1400, 800}}, 1)}, 2},
      {{label, panel(whole, 0.97f)}, std::nullopt},
      {{label, panel(whole, 1, 8)}, std::nullopt},
      {{label, panel(whole, 1, 0, "splash")}, std::nullopt},
      {{label, panel({{0, 1}, window}, 1)}, std::nullopt},
      {{label}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(LastCover(c.commands, window), c.cover);
}

TEST_F(FillingPanels, TheFirstSquarePanelOverTheWholeWindowAtLeastAShadeOpaqueIsTheShade) {
  struct Case {
    std::vector<DrawCommand> commands;
    std::optional<std::size_t> shade;
  };
  // Here the first match counts instead of the last: in the second case the panels at 1 and 2 both
  // qualify and the answer is 1. Full opacity is more than a shade needs, so it counts too.
  const Case cases[] = {
      {{label, panel(whole, kShadeAlpha), label}, 1},
      {{label, panel(whole, 1), panel(whole, kShadeAlpha)}, 1},
      {{label, panel(whole, 0.5f)}, std::nullopt},
      {{label, panel(whole, kShadeAlpha, 8)}, std::nullopt},
      {{label, panel(whole, kShadeAlpha, 0, "splash")}, std::nullopt},
      {{label, panel({{0, 1}, window}, kShadeAlpha)}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FirstShade(c.commands, window), c.shade);
}

}  // namespace
}  // namespace engine::render::detail
