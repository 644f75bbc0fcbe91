// SPDX-License-Identifier: GPL-2.0-or-later
// Which way the window draws. A graphics card draws the picture for next
// to nothing; without one, OpenGL is a software rasteriser with a dozen
// threads, far dearer than copying the picture into the window ourselves.
// So `auto` takes the card only when the machine plainly has one.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace host::window {

enum class Renderer { automatic, gpu, software };

std::optional<Renderer> rendererNamed(std::string_view name);  // auto, gpu, software
const char* rendererName(Renderer r);

// What the machine tells about its graphics, without loading any of it.
struct GraphicsFacts {
  bool hardwareGpu = false;     // a render node served by a hardware driver
  bool remoteDisplay = false;   // the X display is on another host
  bool softwareForced = false;  // LIBGL_ALWAYS_SOFTWARE is set
};

// Whether a kernel DRM driver drives real graphics hardware (not a virtual
// or display-only one, whose OpenGL would be a software rasteriser).
bool isHardwareDriver(std::string_view driver);
// The facts from the DRM devices under `drmClass` (/sys/class/drm) and the
// environment.
GraphicsFacts probeGraphics(const std::filesystem::path& drmClass);

// gpu or software: what was asked, and for `auto` the card only when the
// facts say there is one to use.
Renderer decideRenderer(Renderer asked, const GraphicsFacts& facts);

// Whether an OpenGL renderer string names a software rasteriser.
bool isSoftwareGl(std::string_view glRenderer);

}  // namespace host::window
