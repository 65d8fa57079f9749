#include "files/text_file.h"

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <random>
#include <set>

#include "files/gbk_text.h"
#include "files/system_failure.h"
#include "platform/utf8_path.h"

namespace tolvane {
namespace fs = std::filesystem;
using platform::FileKind;
using platform::FileStatus;
using platform::Links;
using platform::OpenFile;

namespace {

// When this process started: temporaries older than that belong to a write
// that was killed, never to one still running here.
const fs::file_time_type kProcessStart = fs::file_time_type::clock::now();

// Only this program names a file so: a stale one can be told from a file of
// anybody else's by its name.
constexpr std::string_view kTemporaryMarker = ".3dtolvane-tmp";

// The program folders writes may sweep, and the folders swept so far. Made
// on first use: a program folder may be made before this file's globals.
struct SweepRecord {
  std::mutex mutex;
  std::vector<fs::path> ownFolders;
  std::set<fs::path> swept;
};

SweepRecord& sweepRecord() {
  static SweepRecord record;
  return record;
}

// The folder as the file system knows it, so that two spellings compare.
fs::path comparable(const fs::path& folder) {
  std::error_code error;
  fs::path canonical = fs::weakly_canonical(fs::absolute(folder, error), error);
  return error ? folder.lexically_normal() : canonical;
}

bool isWithin(const fs::path& folder, const fs::path& root) {
  auto part = folder.begin();
  for (auto rootPart = root.begin(); rootPart != root.end(); ++rootPart, ++part) {
    if (rootPart->empty()) continue;  // a trailing separator
    if (part == folder.end() || *part != *rootPart) return false;
  }
  return true;
}

}  // namespace

ReadResult readFileBytesChecked(const fs::path& path) {
  // A pipe put in a file's place cannot hang the program; it is refused
  // below like any other non-file.
  int error = 0;
  OpenFile file = OpenFile::forReading(path, error);
  if (!file.isOpen()) {
    if (error == ENOENT) return ReadResult::ofMissing();
    return ReadResult::failure(readFailureText(path, error));
  }
  const FileStatus status = file.status();
  if (status.error != 0) return ReadResult::failure(readFailureText(path, status.error));
  if (status.kind == FileKind::Folder) return ReadResult::failure(readFailureText(path, EISDIR));
  if (status.kind != FileKind::Regular)
    return ReadResult::failure(readFailureText(path, "这不是一个普通文件"));
  std::string bytes;
  if (status.size > 0) bytes.reserve(static_cast<size_t>(status.size));
  char buffer[65536];
  while (true) {
    const std::ptrdiff_t got = file.read(buffer, sizeof buffer, error);
    if (got == 0) break;
    if (got < 0) return ReadResult::failure(readFailureText(path, error));
    bytes.append(buffer, static_cast<size_t>(got));
  }
  return ReadResult::ofText(std::move(bytes));
}

ReadResult readTextFile(const fs::path& path) {
  ReadResult bytes = readFileBytesChecked(path);
  if (!bytes || bytes.missing()) return bytes;
  if (const Outcome refusal = gbkConversionRefusal(); refusal.refused)
    return ReadResult::failure(refusal.message);
  return ReadResult::ofText(gbkToUtf8(bytes.text()));
}

std::optional<std::string> readFileBytes(const fs::path& path) {
  ReadResult bytes = readFileBytesChecked(path);
  if (!bytes || bytes.missing()) return std::nullopt;
  return std::move(bytes).text();
}

std::string readWholeFile(const fs::path& path) { return std::move(readTextFile(path)).text(); }

namespace {

fs::path temporaryNameFor(const fs::path& path) {
  std::random_device device;
  fs::path name(".");
  name += path.filename();
  name += std::string(kTemporaryMarker) + std::to_string(device());
  return name;
}

bool isOurTemporaryName(const std::string& name) {
  if (name.size() < 2 || name[0] != '.') return false;
  const size_t marker = name.rfind(kTemporaryMarker);
  if (marker == std::string::npos || marker < 2) return false;
  const std::string_view digits = std::string_view(name).substr(marker + kTemporaryMarker.size());
  if (digits.empty()) return false;
  for (const char c : digits)
    if (c < '0' || c > '9') return false;
  return true;
}

// Removes temporaries of killed writes, once per folder and process, and
// only in a program folder: in a folder of the user's nothing but the file
// asked for is ever touched.
void sweepStaleTemporaries(const fs::path& folder) {
  {
    SweepRecord& record = sweepRecord();
    std::lock_guard lock(record.mutex);
    if (record.swept.count(folder) != 0) return;
    const fs::path looked = comparable(folder);
    if (std::none_of(record.ownFolders.begin(), record.ownFolders.end(),
                     [&looked](const fs::path& root) { return isWithin(looked, root); }))
      return;
    record.swept.insert(folder);
  }
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (!isOurTemporaryName(platform::utf8Text(entry->path().filename()))) continue;
    std::error_code entryError;
    if (!entry->is_regular_file(entryError) || entry->is_symlink(entryError)) continue;
    const auto written = entry->last_write_time(entryError);
    if (!entryError && written < kProcessStart) fs::remove(entry->path(), entryError);
  }
}

// The file that a write really replaces: a symbolic link's target (followed
// through every link), else the path itself.
fs::path writeTarget(const fs::path& path) {
  std::error_code error;
  if (!fs::is_symlink(path, error)) return path;
  fs::path target = fs::weakly_canonical(path, error);
  return error ? path : target;
}

constexpr std::string_view kLinkAtNameText = "这个名字上是一个符号链接，为安全起见不会通过它写入";
constexpr std::string_view kNameTakenMeanwhileText =
    "写入时这个名字上出现了另一个文件或链接，未替换它";

}  // namespace

void allowTemporarySweepIn(const fs::path& programFolder) {
  // No folder (a per-user folder that could not be named) allows nothing:
  // an empty root would take in every folder.
  if (programFolder.empty()) return;
  const fs::path root = comparable(programFolder);
  if (root.empty()) return;
  SweepRecord& record = sweepRecord();
  std::lock_guard lock(record.mutex);
  if (std::find(record.ownFolders.begin(), record.ownFolders.end(), root) ==
      record.ownFolders.end())
    record.ownFolders.push_back(root);
}

AtomicFileWrite::AtomicFileWrite(const fs::path& requested, NameRule rule)
    : target_(rule == NameRule::FollowLink ? writeTarget(requested) : requested) {
  // The program's own files are looked at without following a link: one
  // planted at the name is refused, never written through.
  const FileStatus status = platform::fileStatus(
      target_, rule == NameRule::FollowLink ? Links::Follow : Links::DoNotFollow);
  std::optional<unsigned> permissions;
  if (status.error == 0 && status.kind == FileKind::Link) {
    result_ = WriteResult::failure(writeFailureText(target_, kLinkAtNameText));
    return;
  }
  if (status.error == 0) {
    if (status.kind == FileKind::Folder) {
      result_ = WriteResult::failure(writeFailureText(target_, EISDIR));
      return;
    }
    if (status.kind != FileKind::Regular) {
      result_ = WriteResult::failure(writeFailureText(target_, "这不是一个普通文件"));
      return;
    }
    if (!status.writable) {
      result_ = WriteResult::failure(writeFailureText(target_, "文件是只读的"));
      return;
    }
    permissions = status.permissions;
  } else if (status.error != ENOENT) {
    result_ = WriteResult::failure(writeFailureText(target_, status.error));
    return;
  } else {
    creating_ = rule == NameRule::OwnFileOnly;
  }
  sweepStaleTemporaries(folder());

  const fs::path temporary = folder() / temporaryNameFor(target_);
  int error = 0;
  file_ = OpenFile::createNew(temporary, error);
  if (!file_.isOpen()) {
    result_ = WriteResult::failure(writeFailureText(target_, error));
    return;
  }
  temporary_ = temporary;
  // An existing file keeps its own mode; a new one gets 0644 less the umask.
  if (permissions) {
    if (const int failed = file_.setPermissions(*permissions); failed != 0) fail(failed);
  }
}

AtomicFileWrite::AtomicFileWrite(AtomicFileWrite&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      creating_(other.creating_),
      file_(std::move(other.file_)),
      result_(std::move(other.result_)) {
  other.temporary_.clear();
}

AtomicFileWrite::~AtomicFileWrite() { removeTemporary(); }

fs::path AtomicFileWrite::folder() const {
  return target_.has_parent_path() ? target_.parent_path() : fs::path(".");
}

void AtomicFileWrite::removeTemporary() {
  file_.close();
  if (!temporary_.empty()) platform::removeFile(temporary_);
  temporary_.clear();
}

void AtomicFileWrite::fail(int error) {
  removeTemporary();
  if (result_) result_ = WriteResult::failure(writeFailureText(target_, error));
}

const WriteResult& AtomicFileWrite::append(std::string_view bytes) {
  if (!result_ || !file_.isOpen()) return result_;
  if (const int error = file_.writeAll(bytes); error != 0) fail(error);
  return result_;
}

const WriteResult& AtomicFileWrite::write(std::string_view bytes, bool flushToDisk) {
  if (!result_ || !file_.isOpen()) return result_;
  int error = file_.writeAll(bytes);
  if (error == 0 && flushToDisk) error = file_.flushToDisk();
  if (error != 0) {
    fail(error);
    return result_;
  }
  if (const int closed = file_.close(); closed != 0) fail(closed);
  return result_;
}

const WriteResult& AtomicFileWrite::commit() {
  if (!result_) return result_;
  // Only a temporary that was written and closed goes in place, once.
  if (temporary_.empty() || file_.isOpen()) {
    fail(EINVAL);
    return result_;
  }
  if (creating_) {
    if (const int error = platform::moveWithoutReplacing(temporary_, target_); error != 0) {
      removeTemporary();
      result_ =
          WriteResult::failure(error == EEXIST ? writeFailureText(target_, kNameTakenMeanwhileText)
                                               : writeFailureText(target_, error));
      return result_;
    }
  } else if (const int error = platform::replaceFile(temporary_, target_); error != 0) {
    fail(error);
    return result_;
  }
  temporary_.clear();
  return result_;
}

WriteResult writeFileBytesAtomically(const fs::path& path, std::string_view bytes, NameRule rule) {
  AtomicFileWrite write(path, rule);
  write.write(bytes, true);
  return write.commit();
}

WriteResult writeTextFileAtomically(const fs::path& path, std::string_view utf8Text,
                                    NameRule rule) {
  if (const Outcome refusal = gbkConversionRefusal(); refusal.refused)
    return WriteResult::failure(refusal.message);
  return writeFileBytesAtomically(path, utf8ToGbk(utf8Text), rule);
}

std::vector<std::string> splitCrLf(std::string_view text) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(kCrLf, start);
    if (end == std::string_view::npos) {
      pieces.emplace_back(text.substr(start));
      return pieces;
    }
    pieces.emplace_back(text.substr(start, end - start));
    start = end + kCrLf.size();
  }
}

std::vector<std::string> splitText(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      pieces.emplace_back(text.substr(start));
      return pieces;
    }
    pieces.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::string joinLinesCrLf(const std::vector<std::string>& lines) {
  size_t size = 0;
  for (const auto& line : lines) size += line.size() + kCrLf.size();
  std::string text;
  text.reserve(size);
  for (const auto& line : lines) {
    text += line;
    text += kCrLf;
  }
  return text;
}

}  // namespace tolvane
