// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/sdl/renderer_choice.h"

#include <array>
#include <cstdlib>
#include <cstring>

namespace host::window {

namespace {
// The kernel DRM drivers of real graphics hardware.
constexpr std::array<std::string_view, 16> kHardware = {
    "i915",     "xe",      "amdgpu", "radeon", "nouveau", "nvidia",  "nvidia-drm", "msm",
    "panfrost", "panthor", "lima",   "v3d",    "vc4",     "etnaviv", "asahi",      "mali"};
}  // namespace

// The match is exact and case-sensitive; any other word, the empty one included, gives nullopt,
// which leaves the caller to handle it.
std::optional<Renderer> rendererNamed(std::string_view name) {
  if (name == "auto") return Renderer::automatic;
  if (name == "gpu") return Renderer::gpu;
  if (name == "software") return Renderer::software;
  return std::nullopt;
}

const char* rendererName(Renderer r) {
  switch (r) {
    case Renderer::gpu: return "gpu";
    case Renderer::software: return "software";
    case Renderer::automatic: break;
  }
  return "auto";
}

// Compares whole names, not prefixes, which is why "nvidia" and "nvidia-drm" are both in the
// table.
bool isHardwareDriver(std::string_view driver) {
  for (std::string_view h : kHardware)
    if (driver == h) return true;
  return false;
}

// Gathers the facts from directory entries, links and the environment alone. If `drmClass` cannot
// be opened, the loop does not run and the other checks still do.
GraphicsFacts probeGraphics(const std::filesystem::path& drmClass) {
  namespace fs = std::filesystem;
  GraphicsFacts facts;
  std::error_code ec;
  for (fs::directory_iterator it(drmClass, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Only render nodes such as "renderD128" count; an entry such as "card0" is passed over.
    if (name.rfind("renderD", 0) != 0) continue;
    // The link's last component is the driver's name: a target ending in "drivers/i915" gives
    // "i915".
    const fs::path driver = fs::read_symlink(it->path() / "device" / "driver", ec);
    if (!ec && isHardwareDriver(driver.filename().string())) facts.hardwareGpu = true;
    // The loop condition tests the same `ec`, so one device without a readable driver link would
    // otherwise end the search before the nodes after it.
    ec.clear();
  }
  // The proprietary NVIDIA driver may serve OpenGL without a render node.
  if (fs::exists("/dev/nvidiactl", ec)) facts.hardwareGpu = true;
  if (const char* display = std::getenv("DISPLAY")) {
    // "host:0" is drawn over the network; ":0" and "unix:0" are local.
    const char* colon = std::strrchr(display, ':');
    // The host is what stands before the last colon: "box:10.0" gives "box", which is remote.
    // Without a colon it is empty, and a name starting with '/' is a local socket path; both count
    // as local.
    const std::string_view host(display, colon ? static_cast<std::size_t>(colon - display) : 0);
    facts.remoteDisplay = !host.empty() && host != "unix" && host.front() != '/';
  }
  // Unset, empty and "0" leave it off; any other value, even "false", turns it on.
  if (const char* sw = std::getenv("LIBGL_ALWAYS_SOFTWARE")) facts.softwareForced = *sw && std::strcmp(sw, "0") != 0;
  return facts;
}

Renderer decideRenderer(Renderer asked, const GraphicsFacts& facts) {
  // An explicit request wins over the facts, so `gpu` stays gpu even on a remote display.
  if (asked != Renderer::automatic) return asked;
  return facts.hardwareGpu && !facts.remoteDisplay && !facts.softwareForced ? Renderer::gpu : Renderer::software;
}

// Looks for a substring, since the names usually come with further details, as in "llvmpipe (LLVM
// ...)". Case matters.
bool isSoftwareGl(std::string_view glRenderer) {
  for (std::string_view s : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "swrast", "lavapipe"})
    if (glRenderer.find(s) != std::string_view::npos) return true;
  return false;
}

}  // namespace host::window
