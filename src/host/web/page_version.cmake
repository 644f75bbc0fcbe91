# SPDX-License-Identifier: GPL-2.0-or-later
# Writes sw-build.js, what the page's worker keeps: the files of FILE_LIST
# (one a line, relative to DIR) from its first visit, those of LATER_LIST
# once the page has fetched them, and the build's version, a hash of their
# names and contents and of the worker's own, so that any change to a file
# served is a new version.
#   cmake -DDIR=<the page> -DFILE_LIST=<list> -DLATER_LIST=<list> -DWORKER=sw.js -DOUT=<file> -P page_version.cmake
file(STRINGS ${FILE_LIST} files)
file(STRINGS ${LATER_LIST} later)
set(sums "")
foreach(f ${files} ${later} ${WORKER})
  file(SHA256 ${DIR}/${f} sum)
  string(APPEND sums "${sum}  ${f}\n")
endforeach()
string(SHA256 version "${sums}")
string(SUBSTRING ${version} 0 16 version)
# A JSON list of `items`, each on a line of its own, into `out`.
function(json_list out items)
  list(JOIN items "\",\n    \"" joined)
  set(${out} "[\n    \"${joined}\"\n  ]" PARENT_SCOPE)
endfunction()
json_list(names "${files}")
json_list(later_names "${later}")
file(WRITE ${OUT} "// Written by the build: the files the page's worker keeps, and their version.\n"
                 "self.karvoselBuild = {\n  \"version\": \"${version}\",\n  \"files\": ${names},\n"
                 "  \"later\": ${later_names}\n};\n")
