// SPDX-License-Identifier: GPL-2.0-or-later
// The script's screenshot in the page: the same picture as the native PNG,
// encoded by the browser, since the page has no libpng.
#include <memory>

#include "host/common/capture.h"
#include "host/web/page.h"
#include "host/web/picture.h"

namespace host {

bool writeScreenshot(const pc::Vga& vga, const std::string& path, std::string& error) {
  const auto picture = std::make_unique<web::Picture>();
  if (web::pageWritePng(picture->take(vga, nullptr), path)) return true;
  error = "cannot write " + path;
  return false;
}

}  // namespace host
