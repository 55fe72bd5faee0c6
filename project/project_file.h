// The project file (*.nqp): UTF-8 JSON with the keys "format" and
// "version", the project information and the list of window types.
// Unknown keys are kept and written back; a file of a newer version, a
// damaged file or a file of another kind is refused and never overwritten.
#pragma once

#include <string>
#include <string_view>

#include "core/result.h"
#include "project/project.h"

namespace nq::project {

inline constexpr std::string_view kFileFormat = "norquill-project";
inline constexpr int kFileVersion = 1;
// The key of the project's default edition in its "project" object.
inline constexpr const char* kProjectEditionKey = "edition";

// The project as JSON text (two-space indent, final line break).
std::string ProjectText(const Project& project);

// Reads project text. Fails with a Chinese reason (without the file name)
// when it is not JSON, not a project, of a newer version, or holds a value
// of the wrong kind.
Result<Project> ParseProject(std::string_view text);

// Reads a project file. Fails with a Chinese message naming the file.
Result<Project> ReadProject(const std::string& path);

// Writes the project to a temporary file in the same folder, syncs it and
// renames it over path. An existing file at path that is not a project
// this program can read (damaged, newer, another kind) is left alone and
// the write refused. Fails with a Chinese message naming the file; the old
// file is then unchanged.
Status WriteProject(const std::string& path, const Project& project);

}  // namespace nq::project
