// SPDX-License-Identifier: GPL-2.0-or-later
// How the window picks its way of drawing: the graphics card only where
// the machine has a real one and the display is local.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "host/sdl/renderer_choice.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using host::window::decideRenderer;
using host::window::GraphicsFacts;
using host::window::Renderer;

// An explicit request for the card or for software wins whatever the facts say; only automatic
// weighs them, and it takes the card only with a hardware GPU, a local display and no forced
// software GL.
TEST(SdlRendererChoice, AutoTakesTheCardOnlyWhenThereIsOneToUse) {
  struct Case {
    Renderer asked;
    GraphicsFacts facts;
    Renderer expected;
  };
  // The three flags run in the order hardwareGpu, remoteDisplay, softwareForced, so {true, true,
  // false} is a real card behind a remote display.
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
  // An unknown name gives an empty result, not a fallback to automatic.
  EXPECT_FALSE(host::window::rendererNamed("opengl"));
  EXPECT_TRUE(host::window::isSoftwareGl("llvmpipe (LLVM 15.0.6, 256 bits)"));
  EXPECT_FALSE(host::window::isSoftwareGl("Mesa Intel(R) UHD Graphics 620 (KBL GT2)"));
}

// The probe takes its device folder as an argument, so a scratch tree laid out like sysfs stands
// in for the machine; the display facts come from the process environment.
TEST(SdlRendererChoice, RenderNodesSayWhetherACardIsThere) {
  const testfiles::ScratchDir scratch;
  const fs::path& root = scratch.path();
  // The driver's name appears only as the last part of the link's target, as in sysfs.
  auto node = [&](const std::string& name, const std::string& driver) {
    fs::create_directories(root / "drivers" / driver);
    fs::create_directories(root / "devices" / name);
    fs::create_directories(root / "drm" / name);
    fs::create_symlink(root / "drivers" / driver, root / "devices" / name / "driver");
    fs::create_symlink(root / "devices" / name, root / "drm" / name / "device");
  };
  const char* display = std::getenv("DISPLAY");
  // Copied before setenv, which may invalidate getenv's pointer; nullopt keeps an unset DISPLAY
  // apart from an empty one.
  const std::optional<std::string> oldDisplay = display ? std::optional<std::string>(display) : std::nullopt;
  ::unsetenv("LIBGL_ALWAYS_SOFTWARE");
  ::setenv("DISPLAY", ":0", 1);
  // A folder that does not exist counts as no card.
  EXPECT_FALSE(host::window::probeGraphics(root / "none").hardwareGpu);
  node("card0", "i915");  // a card node alone is not a render node
  // vgem is a virtual driver, so its render node has no hardware behind it.
  node("renderD128", "vgem");
  EXPECT_FALSE(host::window::probeGraphics(root / "drm").hardwareGpu);
  // One real driver is enough, even with the vgem node still beside it.
  node("renderD129", "amdgpu");
  const GraphicsFacts facts = host::window::probeGraphics(root / "drm");
  EXPECT_TRUE(facts.hardwareGpu);
  EXPECT_FALSE(facts.remoteDisplay);
  ::setenv("DISPLAY", "far.example:10.0", 1);
  ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  // The tree is unchanged, so these two facts come from the environment alone.
  const GraphicsFacts remote = host::window::probeGraphics(root / "drm");
  EXPECT_TRUE(remote.remoteDisplay);
  EXPECT_TRUE(remote.softwareForced);
  ::unsetenv("LIBGL_ALWAYS_SOFTWARE");
  if (oldDisplay) ::setenv("DISPLAY", oldDisplay->c_str(), 1);
  else ::unsetenv("DISPLAY");
}

}  // namespace
