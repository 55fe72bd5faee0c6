// The project file (*.nqp): UTF-8 JSON with the keys "format" and
// "version", the project information and the list of window types.
// Unknown keys are kept and written back; a file of a newer version, a
// damaged file or a file of another kind is refused and never overwritten.
// A type's last check result ("result") is read only while its stamp is
// that of the type's inputs as read, and written only then; a damaged one
// is left out without refusing the file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/result.h"
#include "project/project.h"

namespace nq::project {

inline constexpr std::string_view kFileFormat = "norquill-project";
// The newest version this program reads. A project is written as version
// 1 unless a type holds an elevation (分格), which version 2 brought: a
// program that knows only version 1 refuses such a file rather than check
// those types without their elevation. Version 3 keeps the types' last
// check results (written only when there are any).
inline constexpr int kFileVersion = 3;
inline constexpr int kElevationFileVersion = 2;
inline constexpr int kResultsFileVersion = 3;
// The key of a type's last check result, and of its inputs' stamp in it.
inline constexpr const char* kResultKey = "result";
inline constexpr const char* kResultStampKey = "stamp";
// The key of a type's elevation (the file form of calc/elevation.h).
inline constexpr const char* kElevationKey = "elevation";
// The key of the project's default edition in its "project" object.
inline constexpr const char* kProjectEditionKey = "edition";

// The project as JSON text (two-space indent, final line break).
std::string ProjectText(const Project& project);

// Reads project text. Fails with a Chinese reason (without the file name)
// when it is not JSON, not a project, of a newer version, or holds a value
// of the wrong kind.
Result<Project> ParseProject(std::string_view text);
// The same through a document of the whole JSON text: what ParseProject
// falls back on for a file its quick one-pass reading does not take (every
// damaged file among them), and what it must agree with.
Result<Project> ParseProjectDocument(std::string_view text);

// What a project file held when it was read or written: whether there was
// one, its size and the XXH3-64 hash of its bytes. Two stamps that differ
// mean another program changed the file in between (a file touched but
// unchanged is the same file).
struct ProjectFileStamp {
  bool exists = false;
  std::uint64_t size = 0;
  std::uint64_t hash = 0;
  bool operator==(const ProjectFileStamp&) const = default;
};

ProjectFileStamp StampOfBytes(std::string_view bytes);

// The stamp of what stands at path now (exists false when nothing does);
// fails with a Chinese message naming the file when it cannot be read.
Result<ProjectFileStamp> CurrentStamp(const std::string& path);

// Reads a project file, and the stamp of the bytes read when asked. Fails
// with a Chinese message naming the file.
Result<Project> ReadProject(const std::string& path, ProjectFileStamp* stamp = nullptr);

// Writes the project to a temporary file in the same folder, syncs it and
// renames it over path. An existing file at path that is not a project
// this program can read (damaged, newer, another kind) is left alone and
// the write refused. Fails with a Chinese message naming the file; the old
// file is then unchanged.
// `written` receives the stamp of the bytes written.
Status WriteProject(const std::string& path, const Project& project, ProjectFileStamp* written = nullptr);

}  // namespace nq::project
