// SPDX-License-Identifier: GPL-2.0-or-later
// The screenshot's PNG in the page: the same picture as the native one,
// encoded by the browser, since the page has no libpng.
#include <memory>

#include "host/common/capture.h"
#include "host/web/page.h"
#include "host/web/picture.h"

namespace host {

bool encodeScreenshot(const pc::Vga& vga, std::vector<std::uint8_t>& png, std::string& error) {
  const auto picture = std::make_unique<web::Picture>();
  picture->take(vga, nullptr);
  if (web::pageEncodePng(picture->rgba(), png)) return true;
  error = "the browser gave no PNG";
  return false;
}

}  // namespace host
