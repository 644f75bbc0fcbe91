// SPDX-License-Identifier: GPL-2.0-or-later
// How the window picks its way of drawing: the graphics card only where
// the machine has a real one and the display is local; and the picture is
// converted again only when something it is made of has changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "host/sdl/picture_cache.h"
#include "host/sdl/renderer_choice.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using host::window::decideRenderer;
using host::window::GraphicsFacts;
using host::window::Renderer;

TEST(SdlRendererChoice, AutoTakesTheCardOnlyWhenThereIsOneToUse) {
  struct Case {
    Renderer asked;
    GraphicsFacts facts;
    Renderer expected;
  };
  const Case cases[] = {
      {Renderer::automatic, {true, false, false}, Renderer::gpu},
      {Renderer::automatic, {false, false, false}, Renderer::software},  // Xvfb, a bare VM
      {Renderer::automatic, {true, true, false}, Renderer::software},    // a remote X display
      {Renderer::automatic, {true, false, true}, Renderer::software},    // software GL forced
      {Renderer::gpu, {false, true, true}, Renderer::gpu},
      {Renderer::software, {true, false, false}, Renderer::software},
  };
  for (const Case& c : cases) EXPECT_EQ(decideRenderer(c.asked, c.facts), c.expected);
  EXPECT_EQ(host::window::rendererNamed("auto"), Renderer::automatic);
  EXPECT_EQ(host::window::rendererNamed("software"), Renderer::software);
  EXPECT_FALSE(host::window::rendererNamed("opengl"));
  EXPECT_TRUE(host::window::isSoftwareGl("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_FALSE(host::window::isSoftwareGl("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
}

TEST(SdlRendererChoice, RenderNodesSayWhetherACardIsThere) {
  const testfiles::ScratchDir scratch;
  const fs::path& root = scratch.path();
  auto node = [&](const std::string& name, const std::string& driver) {
    fs::create_directories(root / "drivers" / driver);
    fs::create_directories(root / "devices" / name);
    fs::create_directories(root / "drm" / name);
    fs::create_symlink(root / "drivers" / driver, root / "devices" / name / "driver");
    fs::create_symlink(root / "devices" / name, root / "drm" / name / "device");
  };
  const char* display = std::getenv("DISPLAY");
  const std::optional<std::string> oldDisplay = display ? std::optional<std::string>(display) : std::nullopt;
  ::unsetenv("LIBGL_ALWAYS_SOFTWARE");
  ::setenv("DISPLAY", ":0", 1);
  EXPECT_FALSE(host::window::probeGraphics(root / "none").hardwareGpu);
  node("card0", "i915");  // a card node alone is not a render node
  node("renderD128", "vgem");
  EXPECT_FALSE(host::window::probeGraphics(root / "drm").hardwareGpu);
  node("renderD129", "amdgpu");
  const GraphicsFacts facts = host::window::probeGraphics(root / "drm");
  EXPECT_TRUE(facts.hardwareGpu);
  EXPECT_FALSE(facts.remoteDisplay);
  ::setenv("DISPLAY", "far.example:10.0", 1);
  ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  const GraphicsFacts remote = host::window::probeGraphics(root / "drm");
  EXPECT_TRUE(remote.remoteDisplay);
  EXPECT_TRUE(remote.softwareForced);
  ::unsetenv("LIBGL_ALWAYS_SOFTWARE");
  if (oldDisplay) ::setenv("DISPLAY", oldDisplay->c_str(), 1);
  else ::unsetenv("DISPLAY");
}

TEST(SdlPictureCache, ConvertsOnlyTheRowsThatChanged) {
  pc::Vga vga;
  vga.setMode(0x13);
  host::window::PictureCache cache;
  auto changedRows = [&] {
    std::vector<int> rows;
    for (int y = 0; y < 200; ++y)
      if (!cache.changes()[static_cast<std::size_t>(y)].empty()) rows.push_back(y);
    return rows;
  };
  auto span = [&](int y) { return cache.changes()[static_cast<std::size_t>(y)].runs[0]; };
  auto runs = [&](int y) { return cache.changes()[static_cast<std::size_t>(y)].count; };
  EXPECT_TRUE(cache.update(vga, std::nullopt));
  EXPECT_EQ(cache.pixelsConverted(), 64000u);
  EXPECT_FALSE(cache.update(vga, std::nullopt));
  EXPECT_EQ(cache.pixelsConverted(), 64000u);
  // A byte past the visible 64000 shows nothing.
  vga.memory()[64100] = 9;
  EXPECT_FALSE(cache.update(vga, std::nullopt));
  vga.memory()[63999] = 9;
  vga.memory()[320 * 7 + 5] = 9;
  vga.memory()[320 * 7 + 50] = 9;
  EXPECT_TRUE(cache.update(vga, std::nullopt));
  EXPECT_EQ(changedRows(), (std::vector<int>{7, 199}));
  // Two bytes far apart in one row are two runs, and only they are made.
  EXPECT_EQ(runs(7), 2);
  EXPECT_EQ(span(7).first, 5);
  EXPECT_EQ(span(7).end, 6);
  EXPECT_EQ(span(199).first, 319);
  EXPECT_EQ(cache.pixelsConverted(), 64000u + 3);
  const std::uint32_t rgb9 = pc::dacRgb(vga.colour(9));
  EXPECT_EQ(cache.rgb()[63999], rgb9);
  EXPECT_EQ(cache.rgb()[320 * 7 + 5], rgb9);
  // A colour no pixel shows changes nothing; a colour some show changes
  // those pixels alone.
  vga.write(0x3C8, 200);
  for (int k = 0; k < 3; ++k) vga.write(0x3C9, 63);
  EXPECT_FALSE(cache.update(vga, std::nullopt));
  vga.write(0x3C8, 9);
  for (int k = 0; k < 3; ++k) vga.write(0x3C9, 0);
  vga.memory()[320 * 9 + 100] = 200;
  const std::uint64_t recolouredFrom = cache.pixelsConverted();
  EXPECT_TRUE(cache.update(vga, std::nullopt));
  EXPECT_EQ(changedRows(), (std::vector<int>{7, 9, 199}));
  EXPECT_EQ(runs(7), 2);
  EXPECT_EQ(cache.pixelsConverted(), recolouredFrom + 4);
  EXPECT_EQ(cache.rgb()[63999], 0u);
  EXPECT_EQ(cache.rgb()[320 * 7 + 50], 0u);
  EXPECT_EQ(cache.rgb()[320 * 9 + 100], 0xFFFFFFu);
  // A pixel that came with a byte written this frame changes with its
  // colour the next time too.
  vga.write(0x3C8, 200);
  for (int k = 0; k < 3; ++k) vga.write(0x3C9, 0);
  EXPECT_TRUE(cache.update(vga, std::nullopt));
  EXPECT_EQ(changedRows(), (std::vector<int>{9}));
  EXPECT_EQ(cache.rgb()[320 * 9 + 100], 0u);
  vga.write(0x3C6, 0x0F);
  EXPECT_TRUE(cache.update(vga, std::nullopt));
  EXPECT_EQ(changedRows().size(), 200u);
  // The cursor: its rows, then the rows it left and the rows it came to.
  const std::uint64_t before = cache.pixelsConverted();
  EXPECT_TRUE(cache.update(vga, host::window::CursorSpot{10, 10}));
  EXPECT_EQ(changedRows().front(), 10);
  EXPECT_EQ(changedRows().back(), 22);
  EXPECT_EQ(span(10).first, 10);
  EXPECT_EQ(span(10).end, 18);
  EXPECT_NE(cache.rgb()[10 * 320 + 10], 0u);
  EXPECT_FALSE(cache.update(vga, host::window::CursorSpot{10, 10}));
  EXPECT_TRUE(cache.update(vga, host::window::CursorSpot{10, 30}));
  EXPECT_EQ(changedRows().size(), 26u);
  EXPECT_EQ(cache.rgb()[10 * 320 + 10], 0u);
  EXPECT_TRUE(cache.update(vga, std::nullopt));
  EXPECT_EQ(changedRows().size(), 13u);
  EXPECT_EQ(cache.pixelsConverted(), before + 8 * (13 + 26 + 13));
}

TEST(SdlPictureCache, AnyRunOfChangesEndsInThePictureAFreshConversionGives) {
  // Scattered bytes and runs anywhere in a row (inside a word, across
  // words, at both ends), a colour now and then, once the pixel mask:
  // after every frame the cached picture is what converting it all gives.
  pc::Vga vga;
  vga.setMode(0x13);
  host::window::PictureCache cache;
  ASSERT_TRUE(cache.update(vga, std::nullopt));
  std::mt19937 random(14);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int frame = 0; frame < 300; ++frame) {
    for (int k = pick(40); k > 0; --k) {
      const int y = pick(200), x = pick(320), n = 1 + pick(k % 5 == 0 ? 40 : 3);
      for (int i = x; i < std::min(x + n, 320); ++i) vga.memory()[y * 320 + i] = static_cast<std::uint8_t>(pick(256));
    }
    if (frame % 7 == 0) {
      vga.write(0x3C8, static_cast<std::uint8_t>(pick(256)));
      for (int c = 0; c < 3; ++c) vga.write(0x3C9, static_cast<std::uint8_t>(pick(64)));
    }
    if (frame == 150) vga.write(0x3C6, 0x7F);
    cache.update(vga, std::nullopt);
    host::window::PictureCache fresh;
    ASSERT_TRUE(fresh.update(vga, std::nullopt));
    ASSERT_TRUE(std::equal(cache.rgb(), cache.rgb() + 64000, fresh.rgb())) << "frame " << frame;
  }
}

}  // namespace
