// SPDX-License-Identifier: GPL-2.0-or-later
// karvosel-artgen: draws the game's data file from the art sources.
//
//   karvosel-artgen --art DIR --out FILE [--png-dir DIR]
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "artgen/art_set.h"
#include "artgen/build_archive.h"
#include "artgen/preview.h"
#include "sys/save_file.h"

// Runs the build in one pass: read the options, load the art, paint and check the entries, write
// the data file, then the previews if a folder was given. Status 2 means bad usage and 1 a failure
// during the work; exceptions from loading and painting end in the one handler. The data file is
// saved only after paintArchive returns, so art that breaks a rule leaves an existing file as it
// was.
int main(int argc, char** argv) {
  std::string artDir, outFile, pngDir;
  for (int i = 1; i < argc; ++i) {
    // An option standing last has no value and falls through to the usage message.
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--art") == 0 && hasValue) {
      artDir = argv[++i];
    } else if (std::strcmp(argv[i], "--out") == 0 && hasValue) {
      outFile = argv[++i];
    } else if (std::strcmp(argv[i], "--png-dir") == 0 && hasValue) {
      pngDir = argv[++i];
    } else {
      std::fprintf(stderr, "usage: karvosel-artgen --art DIR --out FILE [--png-dir DIR]\n");
      return 2;
    }
  }
  if (artDir.empty() || outFile.empty()) {
    std::fprintf(stderr, "usage: karvosel-artgen --art DIR --out FILE [--png-dir DIR]\n");
    return 2;
  }
  try {
    // A folder that cannot be made is not reported here; the writes below report their own
    // failures.
    std::error_code ignored;
    for (const std::string& dir : {std::filesystem::path(outFile).parent_path().string(), pngDir})
      if (!dir.empty()) std::filesystem::create_directories(dir, ignored);
    const art::ArtSet set = art::loadArtSet(artDir);
    const art::BuiltArchive built = art::paintArchive(set);
    std::string error;
    if (!sys::saveFile(outFile, dat::serialize(built.archive), error)) {
      std::fprintf(stderr, "karvosel-artgen: cannot write %s: %s\n", outFile.c_str(), error.c_str());
      return 1;
    }
    if (!pngDir.empty() && !art::writePreviews(built, pngDir)) {
      std::fprintf(stderr, "karvosel-artgen: cannot write the pictures into %s\n", pngDir.c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "karvosel-artgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
